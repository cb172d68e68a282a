/*
 * Reads the film types from an XML file into combo box rows and attribute records, and runs the
 * panel that selects one with its intensity, graining and position. Each film type's combo item
 * carries the number of its record, which links the two lists even though separators take up rows.
 * A selection first runs handleFilmTypIndexChanged, which adapts the controls, and then
 * changeSequence, which announces it. The browser slot calls the first step by itself for each
 * film type, so that it can collect one image per type before the user chooses. The position is
 * kept in the engine, and the two position buttons mirror it.
 */
#include "postprocessing/panels/pp_filmtype_panel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_panel_util.h"

// The order defines the index in PPFilmTypeRecord::value. Constants such as
// kPPFilmTypeGrainStrength have to match it, so a name must not be moved on its own.
const char* const PPFilmTypeAttributes[kPPFilmTypeFields] = {
    "gradation",  "brightness", "contrast", "denoisesharp", "saturation", "temperature", "grainstrength",
    "grainsize",  "pal_red",    "pal_ora",  "pal_yel",      "pal_grn",    "pal_cya",     "pal_blu",
    "pal_pur",    "pal_mag",    "infrared", "colorize_i",   "colorize_r", "colorize_g",  "colorize_b",
    "aura",       "vignette",   "blackpoint", "whitepoint"};

// The names of the shipped film types (resources/tools/gen_filmtypes.py), marked for the translation
// files. The file's German name stays the film type's key; only the combo box shows it translated.
const char* const PPShippedFilmTypeNames[kPPShippedFilmTypes] = {
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Kein Filmtyp"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Farbnegativ 100 - natürlich"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Farbnegativ 200 - warm"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Farbnegativ 400 - Porträt"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Farbnegativ 800 - Reportage"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Farbnegativ 1600 - Nacht"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Diafilm 50 - brillant"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Diafilm 100 - neutral"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Diafilm 100 - kühl"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Diafilm cross-entwickelt"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Schwarzweiß 100 - fein"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Schwarzweiß 400 - klassisch"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Schwarzweiß 3200 - körnig"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Schwarzweiß - weich"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Schwarzweiß - Rotfilter"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Sepia - Kupfer"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Selen - kühl"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Vergilbter Abzug"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Sofortbild"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Verblasster Film"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Infrarot - Falschfarben"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Infrarot - Schwarzweiß"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Bleichbadüberbrückung"),
    QT_TRANSLATE_NOOP("PPFilmTypePanel", "Kino - Blaugrün und Orange"),
};

namespace {

// A number attribute: absent, unreadable or not finite gives 0.
float filmTypeNumberAttribute(const QXmlStreamAttributes& attributes, const char* name) {
    bool ok = false;
    const float v = attributes.value(QLatin1String(name)).toFloat(&ok);
    // The text "nan" or "inf" converts successfully, so ok alone is not enough to keep such values
    // out of the records.
    return ok && std::isfinite(v) ? v : 0.0f;
}

// Without a log hook the line goes to standard output in the local 8-bit encoding.
void filmTypeLog(const PPFilmTypeBrowserHooks& hooks, const QString& line) {
    if (hooks.log)
        hooks.log(line);
    else
        std::printf("%s\n", line.toLocal8Bit().constData());
}

}  // namespace

QString PPFilmTypeDisplayName(const QString& key) {
    // A name the translation files do not know (a film type added to the file by hand) is shown as it is.
    const QByteArray utf8 = key.toUtf8();
    // The context must be the one the shipped names are marked with; translate() returns its
    // source text when it finds no entry.
    return QCoreApplication::translate("PPFilmTypePanel", utf8.constData());
}

// Relative to the program's own folder, so the working directory does not matter.
QString PPFilmTypeFilePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/settings/") + QStringLiteral("filmtypes_lumora.xml");
}

// On a file or XML error the result has no rows and no records, just a log line, and ok is not set
// here.
PPFilmTypeList PPReadFilmTypes(const QString& path) {
    PPFilmTypeList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        list.log.append(QStringLiteral("filmtypes: cannot read %1: %2").arg(path, file.errorString()));
        return list;
    }
    // Rows are collected in a second list, so an XML error halfway through does not return part of
    // the film types.
    PPFilmTypeList read;
    QXmlStreamReader xml(&file);
    QString names;
    int depth = 0;
    int taken = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        // Counted before any of the filters below can skip the element. An empty element also
        // delivers an end token, so start and end always balance and the document element is depth
        // 1.
        ++depth;
        // Candidates are the "operator" elements below the document element.
        if (depth < 2 || xml.name() != QLatin1String("operator") || taken >= kPPFilmTypeMax) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value(QLatin1String("visible")) != QLatin1String("1")) continue;
        bool numeric = false;
        int version = a.value(QLatin1String("version")).toInt(&numeric);
        // A missing or unreadable version counts as 0 and is accepted. Version 300 is still taken,
        // 301 and above are skipped.
        if (!numeric) version = 0;
        if (version >= 301) continue;
        PPFilmTypeList::Row row;
        row.name = a.value(QLatin1String("name")).toString();
        names += row.name + QStringLiteral(", ");
        // A separator gets no number and no record, so it does not count towards kPPFilmTypeMax.
        // Once that limit is reached, the check above skips further separators too.
        if (row.name.contains(QLatin1String("Separator"))) {
            row.separator = true;
        } else {
            // The number equals the index of the record pushed below. For film type, separator,
            // film type the rows are 0, 1, 2 but the numbers are 0 and 1.
            row.number = taken++;
            PPFilmTypeRecord record;
            for (int f = 0; f < kPPFilmTypeFields; ++f) record.value[f] = filmTypeNumberAttribute(a, PPFilmTypeAttributes[f]);
            read.records.push_back(record);
        }
        read.rows.push_back(row);
    }
    // The loop also ends on a parse error, so only this check tells a complete file from a broken
    // one.
    if (xml.hasError()) {
        list.log.append(QStringLiteral("ERROR in filmtypes.xml: %1 at line %2 column %3")
                            .arg(xml.errorString())
                            .arg(xml.lineNumber())
                            .arg(xml.columnNumber()));
        return list;
    }
    read.ok = true;
    read.log.append(QStringLiteral("filmtypes: ") + names);
    return read;
}

// The signals are connected at the very end, so filling the box and setting the slider defaults do
// not run the slots.
PPFilmTypePanel::PPFilmTypePanel(const QString& filmTypeFile, int screenWidth, QWidget* parent) : QGroupBox(parent) {
    const bool tall = PPPanel::isTall(screenWidth);
    setTitle(QCoreApplication::translate("HDRPostProcessingDockWidget", "Filmtyp"));
    setMinimumWidth(PPPanel::panelWidth(screenWidth));
    setMaximumWidth(PPPanel::panelWidth(screenWidth));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);

    m_pFilmTypResetButton = new GUI::CPushButton(QIcon::fromTheme("FilmTypeToDefault"), QString(), this);
    m_pFilmTypResetButton->setFixedSize(18, tall ? 24 : 20);
    m_pFilmTypResetButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp ResetButton")));
    m_pFilmTypResetButton->setEnabled(false);
    m_pFilmTypResetButton->setCheckable(false);

    m_pFilmTypBrowserButton = new GUI::CPushButton(QIcon::fromTheme("HDRBrowser"), QString(), this);
    m_pFilmTypBrowserButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip FilmType Browser Button")));
    m_pFilmTypBrowserButton->setFixedSize(32, tall ? 32 : 26);
    m_pFilmTypBrowserButton->setCheckable(false);
    m_pFilmTypBrowserButton->setFlat(false);
    m_pFilmTypBrowserButton->setEnabled(false);  // no picture yet

    m_pFilmTypComboBox = new GUI::CComboBox(this, true);
    m_pFilmTypComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp")));
    const PPFilmTypeList list = PPReadFilmTypes(filmTypeFile);
    // Printed directly, because the owner can set browserHooks.log only after construction.
    for (const QString& line : list.log) std::printf("%s\n", line.toLocal8Bit().constData());
    fillComboBox(list);
    m_pFilmTypComboBox->setMaxVisibleItems(70);
    m_pFilmTypComboBox->setFixedHeight(tall ? 32 : 24);

    // 0 means before, any other value after; the two buttons always start in opposite states.
    const int position = MP_UI_GetFilmTypePrePost();
    m_pFilmTypPreButton = new GUI::CPushButton(QIcon::fromTheme("FilmTypPre"), QString(), this);
    m_pFilmTypPreButton->setFixedSize(18, tall ? 24 : 20);
    m_pFilmTypPreButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp PreButton")));
    m_pFilmTypPreButton->setCheckable(true);
    m_pFilmTypPreButton->setChecked(position == 0);
    m_pFilmTypPostButton = new GUI::CPushButton(QIcon::fromTheme("FilmTypPost"), QString(), this);
    m_pFilmTypPostButton->setFixedSize(18, tall ? 24 : 20);
    m_pFilmTypPostButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp PostButton")));
    m_pFilmTypPostButton->setCheckable(true);
    m_pFilmTypPostButton->setChecked(position != 0);
    m_pFilmTypPostButton->hide();  // the before button alone works as the toggle

    auto* row = new QHBoxLayout();
    row->addWidget(m_pFilmTypBrowserButton);
    row->addWidget(m_pFilmTypResetButton);
    row->addWidget(m_pFilmTypComboBox, 1);
    row->addWidget(m_pFilmTypPreButton);
    row->addWidget(m_pFilmTypPostButton);
    layout->addLayout(row);

    m_pFilmTypIntensitySlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Intensität"),
                                           QCoreApplication::translate("HDRPostProcessingDockWidget", "schwach"),
                                           QCoreApplication::translate("HDRPostProcessingDockWidget", "stark"), QStringLiteral("%"), 0,
                                           100, QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"));
    m_pFilmTypIntensitySlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Filmtype Intensity Slider")));
    // Full strength is the default here, and each newly selected film type starts with it again.
    m_pFilmTypIntensitySlider->SetDefaultRel(1.0f);
    m_pFilmTypIntensitySlider->ResetToDefault();
    m_pFilmTypIntensitySlider->hide();
    layout->addWidget(m_pFilmTypIntensitySlider);

    m_pFilmTypGrainingSlider = PPPanel::makeSlider(
        this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Körnung"),
        QCoreApplication::translate("HDRPostProcessingDockWidget", "gering"),
        QCoreApplication::translate("HDRPostProcessingDockWidget", "hoch"), QStringLiteral("%"), 0, 100,
        QStringLiteral("stop:0 #6f6f6f, stop:0.1 #8f8f8f, stop:0.2 #5f5f5f, stop:0.3 #9f9f9f, stop:0.4 #5f5f5f, "
                       "stop:0.5 #afafaf, stop:0.6 #4f4f4f, stop:0.7 #bfbfbf, stop:0.8 #3f3f3f, stop:0.9 #cfcfcf, "
                       "stop:1 #2f2f2f"));
    m_pFilmTypGrainingSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Filmtype Graining Slider")));
    // Holds only until a film type is selected; its own grain strength then becomes the default.
    m_pFilmTypGrainingSlider->SetDefaultRel(0.2f);
    m_pFilmTypGrainingSlider->ResetToDefault();
    m_pFilmTypGrainingSlider->hide();
    layout->addWidget(m_pFilmTypGrainingSlider);

    connect(m_pFilmTypResetButton, &QPushButton::clicked, this, &PPFilmTypePanel::filmTypResetButtonClicked);
    connect(m_pFilmTypComboBox, &QComboBox::currentIndexChanged, this, &PPFilmTypePanel::filmTypIndexChanged);
    connect(m_pFilmTypIntensitySlider, &HDRSlider::valueUpdated, this, &PPFilmTypePanel::filmTypIntensitySliderChanged);
    connect(m_pFilmTypGrainingSlider, &HDRSlider::valueUpdated, this, &PPFilmTypePanel::filmTypGrainingSliderChanged);
    connect(m_pFilmTypPreButton, &QPushButton::clicked, this, &PPFilmTypePanel::filmTypPreButtonClicked);
    connect(m_pFilmTypPostButton, &QPushButton::clicked, this, &PPFilmTypePanel::filmTypPostButtonClicked);
    connect(m_pFilmTypBrowserButton, &QPushButton::clicked, this, &PPFilmTypePanel::filmTypeTypBrowserButtonClicked);
}

// Expects an empty box: rows are appended while m_FilmTypes is replaced, and the item numbers are
// indices into the new records. Signals are blocked because adding the first item already changes
// the current index.
void PPFilmTypePanel::fillComboBox(const PPFilmTypeList& list) {
    const bool blocked = m_pFilmTypComboBox->blockSignals(true);
    for (const PPFilmTypeList::Row& row : list.rows) {
        if (row.separator)
            m_pFilmTypComboBox->insertSeparator(m_pFilmTypComboBox->count());
        else
            m_pFilmTypComboBox->addItem(PPFilmTypeDisplayName(row.name), row.number);
    }
    m_pFilmTypComboBox->setCurrentIndex(m_pFilmTypComboBox->count() > 0 ? 0 : -1);
    m_pFilmTypComboBox->blockSignals(blocked);
    m_FilmTypes = list.records;
}

// An empty box gives 0, the number of the first film type, which this panel treats as no film
// type: the sliders are hidden and reset is disabled.
int PPFilmTypePanel::currentFilmType() const {
    return m_pFilmTypComboBox->count() > 0 ? m_pFilmTypComboBox->currentData(Qt::UserRole).toInt() : 0;
}

float PPFilmTypePanel::intensity() const { return m_pFilmTypIntensitySlider->GetRelValue(); }
float PPFilmTypePanel::graining() const { return m_pFilmTypGrainingSlider->GetRelValue(); }

// Null for a number without a record, for instance 0 when the file could not be read. The pointer
// refers into m_FilmTypes and is valid until that list is replaced.
const PPFilmTypeRecord* PPFilmTypePanel::record(int number) const {
    return number >= 0 && number < (int)m_FilmTypes.size() ? &m_FilmTypes[(size_t)number] : nullptr;
}

void PPFilmTypePanel::setImageAvailable(bool available) { m_pFilmTypBrowserButton->setEnabled(available); }

// Same order as in the colour tones panel: stop the tiles, recompute, invalidate the tiles. The
// browser slot emits these signals singly, because it needs many recomputations without the tiles
// starting in between.
void PPFilmTypePanel::changeSequence() {
    emit stopPreviewGeneration();
    emit changed();
    emit invalidatePreviews(true);
}

// The rest follows from the box's index signal, which runs filmTypIndexChanged.
void PPFilmTypePanel::filmTypResetButtonClicked() { m_pFilmTypComboBox->setCurrentIndex(0); }

void PPFilmTypePanel::filmTypIndexChanged() {
    handleFilmTypIndexChanged();
    changeSequence();
}

// Adapts the controls to the selected film type but leaves changed() to the caller, so the browser
// can use it for every variant.
void PPFilmTypePanel::handleFilmTypIndexChanged() {
    const int n = currentFilmType();
    m_pFilmTypIntensitySlider->setVisible(n != 0);
    m_pFilmTypGrainingSlider->setVisible(n != 0);
    m_pFilmTypResetButton->setEnabled(n != 0);
    m_pFilmTypIntensitySlider->SetRelValueNoSignal(1.0f);
    const PPFilmTypeRecord* r = record(n);
    const float grain = r ? r->value[kPPFilmTypeGrainStrength] : 0.0f;
    // The film type's own grain becomes the slider default, limited to the slider's range: 0.35
    // stays 0.35, 1.4 becomes 1.0. Without a record it is 0.
    m_pFilmTypGrainingSlider->SetDefaultRel(std::clamp(grain, 0.0f, 1.0f));
    m_pFilmTypGrainingSlider->ResetToDefault();
    emit filmTypeSelected(n);
}

void PPFilmTypePanel::filmTypIntensitySliderChanged() { changeSequence(); }
void PPFilmTypePanel::filmTypGrainingSliderChanged() { changeSequence(); }

// Qt has already toggled the button when clicked arrives, so isChecked() is the new state. If
// before was active, the click unchecks it, after becomes checked and the engine receives 1.
// setChecked sends no clicked, so the two slots do not call each other.
void PPFilmTypePanel::filmTypPreButtonClicked() {
    m_pFilmTypPostButton->setChecked(!m_pFilmTypPreButton->isChecked());
    SetFilmTypPrePost();
}

void PPFilmTypePanel::filmTypPostButtonClicked() {
    m_pFilmTypPreButton->setChecked(!m_pFilmTypPostButton->isChecked());
    SetFilmTypPrePost();
}

int PPFilmTypePanel::prePost() const { return m_pFilmTypPreButton->isChecked() ? 0 : 1; }

void PPFilmTypePanel::SetFilmTypPrePost() {
    MP_UI_SetFilmTypePrePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    // The engine keeps the new position in any case, but without a film type no recomputation is
    // started for it.
    if (currentFilmType() > 0) changeSequence();
}

// Selects each film type in turn, lets changed() compute the picture and takes the current image
// as a variant; hooks.choose then picks one. This requires changed() to be handled before emit
// returns, so its receiver must be connected directly, or the variant would show the previous film
// type.
void PPFilmTypePanel::filmTypeTypBrowserButtonClicked() {
    const PPFilmTypeBrowserHooks& hooks = browserHooks;
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    // Without the hook preview mode counts as on, both here and after the choice, so it is not
    // toggled.
    const bool previewBefore = hooks.previewMode ? hooks.previewMode() : true;
    call(hooks.saveViewState);
    emit stopPreviewGeneration();
    if (!previewBefore) call(hooks.togglePreviewMode);  // the variants at preview size

    const int count = m_pFilmTypComboBox->count();
    const int current = m_pFilmTypComboBox->currentIndex();
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserSubProgress(0.0f);
    QElapsedTimer timer;
    timer.start();
    std::vector<PPLayerModeVariant> variants;
    // Maps a variant to its combo box row. The two differ as soon as a separator has been skipped:
    // with film type, separator, film type, variant 1 is row 2.
    std::vector<int> indexOfVariant;
    QStringList names;
    int reference = -1;
    for (int i = 0; i < count && (int)variants.size() < kPPFilmTypeMax; ++i) {
        // Separators count as well, so the value reaches 1 at the last row: the third of 24 rows
        // gives 0.125.
        MP_UI_SetBrowserProgress((float)(i + 1) / (float)count);
        const QString text = m_pFilmTypComboBox->itemText(i);
        if (text.isEmpty()) continue;  // separator line
        m_pFilmTypComboBox->SetCurrentIndex(i, true);
        // Each variant is thus computed at full intensity and with the film type's own grain, not
        // with the user's slider settings.
        handleFilmTypIndexChanged();
        emit changed();
        MP_UI_SetBrowserSubProgress((float)timer.elapsed());
        PPLayerModeVariant variant = PPVariantOfCurrentImage(hooks.currentImage);
        // Position of the current film type among the variants; it stays -1 if that row is not
        // among them.
        if (i == current) reference = (int)variants.size();
        variants.push_back(std::move(variant));
        indexOfVariant.push_back(i);
        names.append(text);
    }
    MP_UI_SetBrowserMode(0);
    filmTypeLog(hooks, QStringLiteral("Create Images: %1 ms").arg(timer.elapsed()));
    emit stopPreviewGeneration();
    // Without a choose hook the result is -1, the same as no choice.
    const int chosen = hooks.choose ? hooks.choose(variants, names, reference) : -1;
    // Releases the images before the final recomputation.
    variants.clear();
    if (chosen == -2) return;  // a project reset closed the browser

    // Any result outside the variants leads back to the row that was current when the browser
    // opened.
    const int index = chosen >= 0 && chosen < (int)indexOfVariant.size() ? indexOfVariant[(size_t)chosen] : current;
    m_pFilmTypComboBox->SetCurrentIndex(index, true);
    handleFilmTypIndexChanged();
    // Asked again, because the mode may have changed since the start. If it is already the
    // original one, changed() has to recompute; otherwise the toggle does so, and emitting both
    // would compute the picture twice.
    const bool previewAfter = hooks.previewMode ? hooks.previewMode() : true;
    if (previewAfter == previewBefore)
        emit changed();
    else
        call(hooks.togglePreviewMode);  // back to full size, which recomputes
    call(hooks.restoreViewState);
    // Without the hook the presets count as visible. Hidden tiles are not rendered again.
    if (!hooks.presetsVisible || hooks.presetsVisible()) emit invalidatePreviews(true);
}

// The position is taken from the engine, not from the buttons.
void PPFilmTypePanel::saveProjectState(QSettings& settings) const {
    PPPanel::saveRow(settings, QStringLiteral("FilmTyp"), m_pFilmTypComboBox);
    settings.setValue(PPPanel::projectKey(QStringLiteral("FilmTypPrePost")), MP_UI_GetFilmTypePrePost());
    PPPanel::saveRel(settings, QStringLiteral("FilmTypIntensitySlider"), m_pFilmTypIntensitySlider);
    PPPanel::saveRel(settings, QStringLiteral("FilmTypGrainingSlider"), m_pFilmTypGrainingSlider);
}

// Blocks the box so that setting its row starts no change sequence. Row 0 is set first, so a
// project without a stored film type does not keep the one selected before.
void PPFilmTypePanel::loadProjectState(const QSettings& settings) {
    const bool blocked = m_pFilmTypComboBox->blockSignals(true);
    if (m_pFilmTypComboBox->count() > 0) m_pFilmTypComboBox->setCurrentIndex(0);
    PPPanel::loadRow(settings, QStringLiteral("FilmTyp"), m_pFilmTypComboBox);
    const int n = currentFilmType();
    // Only the combo box is blocked, not the panel, so this signal still reaches its receivers.
    emit filmTypeSelected(n);
    m_pFilmTypResetButton->setEnabled(n != 0);
    m_pFilmTypComboBox->blockSignals(blocked);
    const PPFilmTypeRecord* r = record(n);
    // The default has to be set before the stored graining is loaded, because ResetToDefault would
    // otherwise overwrite the loaded value.
    m_pFilmTypGrainingSlider->SetDefaultRel(std::clamp(r ? r->value[kPPFilmTypeGrainStrength] : 0.0f, 0.0f, 1.0f));
    m_pFilmTypGrainingSlider->ResetToDefault();
    PPPanel::loadRel(settings, QStringLiteral("FilmTypIntensitySlider"), m_pFilmTypIntensitySlider);
    PPPanel::loadRel(settings, QStringLiteral("FilmTypGrainingSlider"), m_pFilmTypGrainingSlider);
    m_pFilmTypIntensitySlider->setVisible(n != 0);
    m_pFilmTypGrainingSlider->setVisible(n != 0);
    // The position: stored value, else after the stack.
    MP_UI_SetFilmTypePrePost(settings.value(PPPanel::projectKey(QStringLiteral("FilmTypPrePost")), 1).toInt());
    // Read back from the engine, so the buttons show the position it actually holds.
    const bool before = MP_UI_GetFilmTypePrePost() == 0;
    const bool b1 = m_pFilmTypPreButton->blockSignals(true), b2 = m_pFilmTypPostButton->blockSignals(true);
    m_pFilmTypPreButton->setChecked(before);
    m_pFilmTypPostButton->setChecked(!before);
    m_pFilmTypPreButton->blockSignals(b1);
    m_pFilmTypPostButton->blockSignals(b2);
}
