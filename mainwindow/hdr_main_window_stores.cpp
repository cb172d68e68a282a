// The small per-user settings files of the main window ("collapsibles.ini", "lastsaveformat.ini",
// the two file-filter files), the add-on descriptions, the link information, the start page and
// the other installed programs of the product family.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <iostream>

#include "app/checked_ini.h"
#include "gui_inputs.h"
#include "hdr_main_window.h"
#include "core/mp_settings.h"
#include "translated_keys.h"

namespace {

const std::string kSeparator(61, '_');

}  // namespace

// ---- Collapsible sections, last dialog folder, last filters ---------------------------------

namespace {

// Bounds of the small stores: their keys are the program's own names (sections, dialogs), their
// texts folders, file names and filter lines.
constexpr int kMaxStoreKeys = 1000;
constexpr int kMaxStoreKeyLength = 200;
constexpr int kMaxStoreText = 4096;

// Reads a store whose keys the program makes up as it goes (collapsible sections, last save
// values) through the checks: every value a flag (`flags`) or a text of sane length, keys of sane
// length and number. What does not pass is dropped with a log line and the file written back.
QMap<QString, QVariant> ReadStore(const QString& path, const char* who, bool flags) {
    QMap<QString, QVariant> values;
    if (!QFileInfo::exists(path)) return values;
    CheckedIni ini(path, who);
    for (const QString& key : ini.Keys()) {
        if (key.size() > kMaxStoreKeyLength || values.size() >= kMaxStoreKeys) continue;  // dropped below
        values.insert(key, flags ? QVariant(ini.Bool(key, true)) : QVariant(ini.String(key, QString(), kMaxStoreText)));
    }
    ini.RepairIfNeeded();
    return values;
}

// Sets one value of such a store: the checked values and the new one are written whole
// (temporary file and rename), so a damaged file is never written into.
void WriteStoreValue(const QString& path, const char* who, bool flags, const QString& key, const QVariant& value) {
    QMap<QString, QVariant> values = ReadStore(path, who, flags);
    if (!values.contains(key) && values.size() >= kMaxStoreKeys) return;
    values.insert(key, value);
    if (!CheckedIni::WriteValues(path, values))
        std::cout << who << " -> " << QFileInfo(path).fileName().toStdString() << " could not be written" << std::endl;
}

// The one filter line of a file-filter file.
QString ReadFilter(const QString& path, const char* who) {
    if (!QFileInfo::exists(path)) return QString();
    CheckedIni ini(path, who);
    const QString filter = ini.String("FileFilter", QString(), kMaxStoreText);
    ini.RepairIfNeeded();
    return filter;
}

void WriteFilter(const QString& path, const QString& filter) {
    if (!CheckedIni::WriteValues(path, {{"FileFilter", filter.left(kMaxStoreText)}}))
        std::cout << "setLastFileFilter -> " << QFileInfo(path).fileName().toStdString() << " could not be written"
                  << std::endl;
}

}  // namespace

void HDRMainWindow::saveCollapsibleState(const QString& key, bool open) {
    if (key.isEmpty() || key.size() > kMaxStoreKeyLength) return;
    WriteStoreValue(m_Paths.userSettings + "collapsibles.ini", "saveCollapsibleState", true, key, open);
}

bool HDRMainWindow::loadCollapsibleState(const QString& key) {
    if (key.isEmpty()) return true;
    return ReadStore(m_Paths.userSettings + "collapsibles.ini", "loadCollapsibleState", true).value(key, true).toBool();
}

bool HDRMainWindow::hasCollapsibleState(const QString& key) {
    if (key.isEmpty()) return false;
    return ReadStore(m_Paths.userSettings + "collapsibles.ini", "hasCollapsibleState", true).contains(key);
}

void HDRMainWindow::setLastSaveValue(QString value, const QString& key, bool folderOnly) {
    if (key.isEmpty() || key.size() > kMaxStoreKeyLength) return;
    value.replace('\\', '/');
    if (folderOnly) {
        const qsizetype slash = value.lastIndexOf('/');
        if (slash >= 0) value = value.left(slash);
    }
    if (value.size() > kMaxStoreText) return;  // not a folder or file name this program keeps
    WriteStoreValue(m_Paths.userSettings + "lastsaveformat.ini", "setLastSaveValue", false, key, value);
}

QString HDRMainWindow::getLastSaveValue(const QString& key) {
    return ReadStore(m_Paths.userSettings + "lastsaveformat.ini", "getLastSaveValue", false).value(key).toString();
}

void HDRMainWindow::setLastFileFilter(const QString& filter) {
    WriteFilter(m_Paths.userSettings + "lastfilefilter.ini", filter);
}

void HDRMainWindow::setLastVideoFileFilter(const QString& filter) {
    WriteFilter(m_Paths.userSettings + "lastvideofilefilter.ini", filter);
}

QString HDRMainWindow::getLastFileFilter() {
    return ReadFilter(m_Paths.userSettings + "lastfilefilter.ini", "getLastFileFilter");
}

QString HDRMainWindow::getLastVideoFileFilter() {
    return ReadFilter(m_Paths.userSettings + "lastvideofilefilter.ini", "getLastVideoFileFilter");
}

// ---- Add-ons --------------------------------------------------------------------------------

bool HDRMainWindow::isAddonAccepted(int slot) const {
    return slot >= 0 && slot < kAddonSlotCount && m_AddonInformation[slot].accepted;
}

QString HDRMainWindow::getAddonPPXml(int slot) const {
    return slot >= 0 && slot < kAddonSlotCount ? m_AddonInformation[slot].ppxml : QString();
}

QString HDRMainWindow::getAddonPresets(int slot) const {
    return slot >= 0 && slot < kAddonSlotCount ? m_AddonInformation[slot].presets : QString();
}

void HDRMainWindow::removeUnusedAddonFiles() {}

void HDRMainWindow::loadAllAddons() {
    // Add-on packages are checked and accepted by the add-on services; until they exist every
    // slot stays empty and not accepted.
    std::cout << "Loading Addons..." << std::endl;
    for (SAddonInformation& info : m_AddonInformation) info.Reset();
}

// ---- The product family ---------------------------------------------------------------------

void HDRMainWindow::LoadAllProductSeriesIniInformation() {
    m_Siblings.displayNames.clear();
    m_Siblings.applications.clear();
    struct SEntry {
        QString application, path, name;
        int family, version;
    };
    QVector<SEntry> entries;
    const QDir folder(QDir::homePath() + "/" + "QuorvaneData" + "/");
    // Family numbers and versions outside the known ranges refuse the file; the entries are
    // ordered by family, then newest version first, without counting through a number read
    // from a file.
    constexpr int kMaxFamily = 99;
    constexpr int kMaxVersion = 4;
    constexpr int kMaxFiles = 256;
    const QStringList files = folder.entryList({"*.ini"}, QDir::Files, QDir::Name);
    for (const QString& file : files.mid(0, kMaxFiles)) {
        // Another program's file: read, never repaired or set aside.
        CheckedIni settings(folder.filePath(file), "LoadAllProductSeriesIniInformation", 64 * 1024, false);
        const int family = settings.Contains("Version_Family") ? settings.Int("Version_Family", -1, 0, kMaxFamily) : 0;
        const int version = settings.Contains("Version_Version") ? settings.Int("Version_Version", -1, 0, kMaxVersion) : 0;
        if (family < 0 || version < 0) {
            std::cout << "LoadAllProductSeriesIniInformation -> " << file.toStdString()
                      << " refused: family or version out of range" << std::endl;
            continue;
        }
        entries.append(SEntry{settings.String("Application", QString(), 256), settings.String("Path", QString(), 4096),
                              settings.String("Display_Name", QString(), 256), family, version});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
        return a.family != b.family ? a.family < b.family : a.version > b.version;
    });
    for (const SEntry& e : entries) {
        if (e.family == 6 && e.version == 3) continue;
        if (e.name.contains("Video", Qt::CaseInsensitive)) continue;
        // The family's programs are executables named by their display name.
        const QFileInfo program(e.path + "/" + e.name);
        if (!program.isFile() || !program.isExecutable()) continue;
        m_Siblings.displayNames.append(e.name);
        m_Siblings.applications.append(e.application);
    }
    std::cout << kSeparator << std::endl;
    std::cout << "Looking for other installed products" << std::endl;
    for (const QString& name : m_Siblings.displayNames) std::cout << name.toStdString() << std::endl;
    std::cout << kSeparator << std::endl;
}

void HDRMainWindow::saveSelectedExternalProduct(int index) {
    if (!m_pSelectedQuorvaneComboBox || m_Siblings.displayNames.isEmpty()) return;
    if (index < 0 || index >= m_Siblings.displayNames.size()) return;
    QSettings settings(m_Paths.userSettings + "selectedexternal.ini", QSettings::IniFormat);
    settings.setValue("Selected", m_Siblings.displayNames.at(index));
}

void HDRMainWindow::restoreSelectedExternalProduct() {
    if (!m_pSelectedQuorvaneComboBox) return;
    const QString path = m_Paths.userSettings + "selectedexternal.ini";
    if (!QFile::exists(path)) return;
    CheckedIni::Screen(path, "HDRMainWindow::restoreSelectedExternalProduct()");
    QSettings settings(path, QSettings::IniFormat);
    if (!settings.contains("Selected")) return;
    const QString stored = settings.value("Selected").toString();
    for (int i = 0; i < m_pSelectedQuorvaneComboBox->count(); ++i)
        if (m_pSelectedQuorvaneComboBox->itemText(i) == stored) m_pSelectedQuorvaneComboBox->setCurrentIndex(i);
}

// ---- Link information and start page --------------------------------------------------------

void HDRMainWindow::LoadAllLinkIniInformation() {
    m_Texts.caption.clear();
    const QString path = QDir::currentPath() + "/settings/" + "link_lumora.ini";
    if (QFile::exists(path)) {
        const QString caption = QSettings(path, QSettings::IniFormat).value("captiontext").toString();
        if (!caption.isEmpty()) m_Texts.caption = " - " + caption;
    }
    m_Texts.homepageURL =
        TranslatedKey("HDRMainWindow", QT_TRANSLATE_NOOP("HDRMainWindow", "HomepageURL NEUTRAL"), QString());
}

void HDRMainWindow::buildStartPage() {
    const QString background = QString::number(MP_UI_GetBackgroundColor() & 0xFFFFFF, 16).rightJustified(6, '0');
    m_Texts.start = QString("<html><body bgcolor=") + "\"" + "#" + background + "\"" + ">" + "<center> <p><img src=" +
                   "\"" + "images" + "/" + "lumora" + "back" + "pro" + ".png" + "\"" + " ></p></center>";
}
