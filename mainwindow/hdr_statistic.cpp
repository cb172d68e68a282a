/*
 * Keeps named integer counters in memory and mirrors them into an INI file. One macro list yields
 * both the members and, here, a table of name, member pointer and kind; lookup, loading and saving
 * all run over that table, so a member's name is also its key in the file. Callers enter through
 * methods that take the mutex, while loadLocked() and saveLocked() expect it to be held already.
 * Construction loads and then saves, a counted change is saved at once, and the report is built
 * from the values in memory.
 */
#include "hdr_statistic.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <iostream>
#include <limits>

#include "app/checked_ini.h"
#include "translated_keys.h"

namespace {

// The member pointer belongs to the class and not to an object, so one constant table serves
// whichever HDRStatistic applies it with this->*.
struct SCounterEntry {
    const char* name;
    int HDRStatistic::*member;
    bool maximum;
};

// The member name is turned into the key text here. Renaming a member therefore renames its key,
// and a count stored under the old name is no longer picked up.
#define HDR_STATISTIC_ADDITIVE(name) {#name, &HDRStatistic::name, false},
#define HDR_STATISTIC_MAXIMUM(name) {#name, &HDRStatistic::name, true},
const SCounterEntry kCounters[] = {HDR_STATISTIC_COUNTERS(HDR_STATISTIC_ADDITIVE, HDR_STATISTIC_MAXIMUM)};
#undef HDR_STATISTIC_ADDITIVE
#undef HDR_STATISTIC_MAXIMUM
// Adding or removing a counter in the list stops the build until kCounterCount is changed to
// match.
static_assert(sizeof(kCounters) / sizeof(kCounters[0]) == HDRStatistic::kCounterCount);

// Compares the exact name, including case, and returns null for an unknown one, which callers must
// test. The entry lies in the static table, so the pointer stays valid.
const SCounterEntry* FindCounter(const QString& name) {
    for (const SCounterEntry& entry : kCounters)
        if (name == QLatin1String(entry.name)) return &entry;
    return nullptr;
}

// Counters saturate instead of wrapping around.
int SaturatingAdd(int value, int amount) {
    // The sum is formed in 64 bits, where two int values cannot overflow. 2147483640 plus 100 is
    // then cut to 2147483647 instead of turning negative.
    const qint64 sum = qint64(value) + qint64(amount);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(sum);
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks of the report, or the lookup finds
// no translation and returns the German source text.
QString Tr(const char* text) { return QCoreApplication::translate("Statistic", text); }

}  // namespace

HDRStatistic::HDRStatistic(const QString& settingsFolder) : m_sSettingsPath(settingsFolder) {
    // Loading must come first: saving before it would overwrite the stored counts with the zeros
    // of a new object. The save that follows writes a key for each counter, including those the
    // file did not have yet.
    Load();
    Save();
}

HDRStatistic::~HDRStatistic() = default;

QString HDRStatistic::FilePath() const { return m_sSettingsPath + "statistic.ini"; }

int* HDRStatistic::counter(const QString& name) {
    const SCounterEntry* entry = FindCounter(name);
    return entry ? &(this->*(entry->member)) : nullptr;
}

int HDRStatistic::Value(const QString& name) const {
    // Another thread may be inside Count(), so reading takes the lock as well. The mutex is
    // mutable to allow this in a const method.
    QMutexLocker lock(&m_Mutex);
    const SCounterEntry* entry = FindCounter(name);
    return entry ? this->*(entry->member) : -1;
}

// The lock covers lookup, change and save together, so no other thread can alter a counter between
// its change and the write.
void HDRStatistic::Count(const QString& name, int amount) {
    QMutexLocker lock(&m_Mutex);
    const SCounterEntry* entry = FindCounter(name);
    if (entry && entry->maximum) {
        int& value = this->*(entry->member);
        // A maximum of 24 stays when 20 is passed, and the file is left alone. Passing 36 stores
        // 36 and goes on to the save.
        if (value >= amount) return;
        value = amount;
    } else if (entry) {
        int& value = this->*(entry->member);
        value = SaturatingAdd(value, amount);
    }
    // An unknown name changes nothing but still arrives here and rewrites the file.
    saveLocked();
}

void HDRStatistic::Load() {
    QMutexLocker lock(&m_Mutex);
    loadLocked();
}

void HDRStatistic::Save() {
    // The public methods only add the lock. QMutex is not recursive by default, so code that
    // already holds it, such as Count(), must call saveLocked(); calling Save() there would block
    // forever.
    QMutexLocker lock(&m_Mutex);
    saveLocked();
}

void HDRStatistic::loadLocked() {
    // Counts are 0..INT_MAX; a damaged or oversized file is set aside and counting starts at 0,
    // with a log line. The next save writes the file whole.
    CheckedIni settings(FilePath(), "HDRStatistic::Load()");
    bool anyCount = false;
    for (const SCounterEntry& entry : kCounters) {
        // One known key is enough to count the file as filled, so a file that lacks only some
        // counters is not reported.
        anyCount = anyCount || settings.Contains(entry.name);
        // Each counter is assigned, even when its key is absent, so a reload replaces the values
        // in memory and does not add to them.
        this->*(entry.member) =
            settings.Int(entry.name, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    // A missing file, as on a first start, gives no message; only a file that is there without a
    // single counter key does.
    if (settings.Exists() && !anyCount)
        std::cout << "HDRStatistic::Load() -> statistic.ini holds no counts, counting from 0" << std::endl;
}

void HDRStatistic::saveLocked() {
    // The file was checked (and set aside when damaged or oversized) when it was loaded; keys of
    // other versions in it are kept.
    QSettings settings(FilePath(), QSettings::IniFormat);
    settings.setValue("Title", "This values are generated for support and debug purposes.");
    settings.setValue("VERSION_FAMILY", "Lumora quorvane");
    settings.setValue("VERSION", 300);
    settings.setValue("VERSION_MAJOR", 4);
    settings.setValue("VERSION_MINOR", 33);
    settings.setValue("VERSION_BUILD", 3822);
    for (const SCounterEntry& entry : kCounters) settings.setValue(entry.name, this->*(entry.member));
    // The changes go to disk while the caller still holds the mutex, so two saves from this object
    // cannot overlap.
    settings.sync();
}

// Builds the report in m_sReport and returns a reference to it, not a copy. The next call clears
// and refills the same string, so a caller that needs the text for longer must copy it.
const QString& HDRStatistic::CreateReport() {
    QMutexLocker lock(&m_Mutex);
    QString& r = m_sReport;
    r.clear();
    r += "<center>";
    r += "<font size=\"5\">";
    r += ProgramTexts::DisplayName() + " " + ProgramTexts::EditionName() + " - " + ProgramTexts::VersionText() + " - " +
         Tr(QT_TRANSLATE_NOOP("Statistic", "Statistik")) + "<br/><br/>";
    r += "</font>";
    r += "<font size=\"4\">";
    r += Tr(QT_TRANSLATE_NOOP("Statistic", "Programmstarts")) + ": " + QString::number(m_iProgramStarted) + "<br/>" +
         "<br/>";

    // The three helpers append to the report through the captured reference. Their labels are
    // marked with QT_TRANSLATE_NOOP at the call, because the translation tools collect literals
    // and could not see a text passed on in a variable.
    auto section = [&](const char* title) { r += "<b>" + Tr(title) + "</b><br/>" + "<br/>"; };
    // "breaks" is the number of extra line breaks after the row: 0 keeps the next row close, 1
    // separates groups and 2 ends a section.
    auto row = [&](const char* label, int value, int breaks) {
        r += Tr(label) + ": " + QString::number(value) + "<br/>";
        for (int i = 0; i < breaks; ++i) r += "<br/>";
    };
    // No colon is added here, unlike in row(), so the value has to bring its own.
    auto rowFormatted = [&](const char* label, const QString& value, int breaks) {
        r += Tr(label) + value + "<br/>";
        for (int i = 0; i < breaks; ++i) r += "<br/>";
    };

    // The rows are listed by hand and do not follow the counter list. A new counter is stored
    // without further work but appears in the report only when a row is added.
    section(QT_TRANSLATE_NOOP("Statistic", "Laden & Speichern"));
    row(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder eingeladen"), m_iSingleImagesLoaded, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Ergebnisbilder gespeichert"), m_iImagesSaved, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Bestehende Projekte eingeladen"), m_iProjectsLoaded, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Neue Projekte angelegt"), m_iProjectsSaved, 1);
    // The counter is divided by one million for display, so 24000000 is shown as 24.00.
    rowFormatted(QT_TRANSLATE_NOOP("Statistic", "Größte geladene Bilddatei (in Megapixel)"),
                 QString::asprintf(": %6.2f", double(float(m_iLargestImageLoaded) / 1000000.0f)), 1);
    row(QT_TRANSLATE_NOOP("Statistic", "An Externe Programme übertragene Bilddateien"), m_iImagesExported, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Vom Plugin importierte Bilddateien"), m_iImagesFromPlugin, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Gesicherte Wiederherstellungspunkte"), m_iUndoSaved, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Geladene Wiederherstellungspunkte"), m_iUndoLoaded, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder per Drag & Drop geladen"), m_iDragDropLoadImage, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Projekte per Drag & Drop geladen"), m_iDragDropLoadProject, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Ordner per Drag & Drop geladen"), m_iDragDropLoadFolder, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Addons importiert"), m_iAddonImported, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Addons entfernt"), m_iAddonDeleted, 2);

    section(QT_TRANSLATE_NOOP("Statistic", "Post-Processing & Voreinstellungen"));
    // The counter is divided by 1000 to give seconds, so 2500 is shown as 2.50.
    rowFormatted(QT_TRANSLATE_NOOP("Statistic", "Aufwendigste Berechnung (in Sekunden)"),
                 QString::asprintf(": %.2f", double(float(m_iHighestPPCalcTime) / 1000.0f)), 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Echtzeit Animationsmodus"), m_iAnimModeUsed, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen erzeugt"), m_iPresetCreated, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen gelöscht"), m_iPresetDeleted, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen importiert"), m_iPresetsImported, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen exportiert"), m_iPresetsExported, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen umbenannt"), m_iPresetRenamed, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Preset-Combiner"), m_iPresetCombinerOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Preset-Gallery erstellt"), m_iPresetGalleryCreated, 2);

    section(QT_TRANSLATE_NOOP("Statistic", "Modulnutzung"));
    row(QT_TRANSLATE_NOOP("Statistic", "Bilddaten-Browser geöffnet"), m_iImageBrowserOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Stapelverarbeitung geöffnet"), m_iBatchProcessingOpened, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Panoramaviewer geöffnet"), m_iPanoramaViewerOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "EXIF-Informationen geöffnet"), m_iExifViewed, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Histogramm geöffnet"), m_iHistogramViewed, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Vergleichsfenster geöffnet"), m_iCompareWindowViewed, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "RAW-Entwicklung geöffnet"), m_iRawWindowOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Kratzer & Sensorfehlerkorrektur geöffnet"), m_iStencilWindowOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "lokale Anpassungen geöffnet"), m_iSelectivePaintWindowOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Farbmodul geöffnet"), m_iColorModuleOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Verlaufs-Browser geöffnet"), m_iHistoryBrowserOpened, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Grenzpixelanzeige angesehen"), m_iBorderPixelViewed, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Einstellungen geöffnet"), m_iOptionsOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Benchmark geöffnet"), m_iBenchmarkOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Hilfe geöffnet"), m_iHelpOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Homepage aufgerufen"), m_iHomepageOpened, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "About Fenster angezeigt"), m_iAboutOpened, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Fenster zurückgesetzt"), m_iWindowsResetted, 2);

    section(QT_TRANSLATE_NOOP("Statistic", "Zusatzfunktionen"));
    row(QT_TRANSLATE_NOOP("Statistic", "Eingangsbilddaten zugeschnitten"), m_iOriginalImageCropOpened, 1);
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe horizontal gespiegelt"), m_iHMirrorClicked, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe vertikal gespiegelt"), m_iVMirrorClicked, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach links rotiert"), m_iRotateLeftClicked, 0);
    row(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach rechts rotiert"), m_iRotateRightClicked, 0);

    // Closes the font tag opened before the first row, which spans all sections.
    r += "</font>";
    r += "</center>";
    return r;
}
