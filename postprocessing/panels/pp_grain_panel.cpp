/*
 * Builds the film grain controls and turns their state into the values of a run. The widgets
 * themselves hold the settings, apart from the two random values, so the getters, fillSnapshot and
 * saveProjectState read straight from them. Most user input goes through a slot to
 * controlsChanged, which refreshes the dependent controls and then emits changed; the button
 * groups go through exclusiveChoice, which emits only when the choice really moved. The reset
 * methods neither refresh nor emit, so their caller has to run updateGrainControls afterwards.
 * That method touches the controls of both engines and can run only once the constructor has
 * created them all.
 */
#include "postprocessing/panels/pp_grain_panel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_panel_util.h"
#include "postprocessing/panels/pp_protect_list.h"

namespace {

// Reset-button rule of a slider: it differs from its default by more than 0.001 (relative).
bool grainSliderDiffers(const HDRSlider* s) { return std::fabs(s->GetRelValue() - s->GetDefaultRel()) > 0.001f; }

// The two leading spaces leave a gap between the button's icon and its text.
QString grainButtonText(const char* text) { return QStringLiteral("  ") + PPPanel::dockText(text); }

}  // namespace

// Works as a chain: the result becomes the next call's input, so the old value alone decides the
// new one. It expects a value from 0 to 1, which is also the range it returns.
float PPRerollGrainRandom(float value) {
    // Spreads 0 to 1 over 11111 to 27495, so even a value of 0 gives a seed other than zero. The
    // start value 0.5 gives 19303.
    const float s = value * 16384.0f + 11111.0f;
    // Multiplies s by 65537 in all, which puts it into both the upper and the lower half of the
    // seed. For 0.5 the sum is 19303 * 65537, rounded in single precision to 1265060736. At a
    // value of 1 it is about 1.80 billion, still below the int limit of 2147483647; a float beyond
    // that limit has no defined conversion to int, so the input range matters.
    MP_SetRandomSeed((u32)(int)(s * 65536.0f + s));
    // The mask keeps the low 15 bits, 0 to 32767, and dividing by 32767 maps them to 0 to 1 with
    // both ends included. A draw of 16384, for example, gives about 0.500015.
    return (float)(MP_Random() & 0x7fff) / 32767.0f;
}

// Returns the stops of a style sheet gradient made of 20 flat bands, each 0.05 wide. Both ISO
// sliders use it.
QString PPGrainIsoGradient() {
    // One hex pair for each band after the first. The values alternate between darker and lighter
    // than the middle grey 7f and move further from it, so the contrast between neighbouring bands
    // grows towards the right end.
    static const char* const greys[19] = {"7b", "84", "77", "88", "73", "8c", "6f", "90", "6b", "94",
                                          "67", "98", "63", "9c", "5f", "a0", "5b", "a4", "57"};
    // The first band is written by hand because it starts at exactly 0, without the 0.001 offset
    // of the others.
    QString stops = QStringLiteral("stop:0 #7f7f7f, stop:0.049 #7f7f7f");
    // Each band repeats its colour at its start and its end, which keeps it flat. For k = 1 the
    // stops are 0.051 and 0.099 with #7b7b7b; for k = 2 they are 0.101 and 0.149 with #848484. The
    // 0.002 left between two bands makes the change look like a hard edge. The last band, k = 19,
    // ends at 0.999.
    for (int k = 1; k <= 19; ++k) {
        // Using the same pair for red, green and blue gives a neutral grey: "7b" becomes "7b7b7b".
        // The index is k - 1 because the table starts at 0 and the bands here count from 1.
        const QString grey = QString::fromLatin1(greys[k - 1]).repeated(3);
        // The marker %2 occurs twice and a single arg call fills both places, so three arguments
        // serve four gaps. Numbers formatted this way use a decimal point whatever the user's
        // locale, as style sheets require.
        stops += QStringLiteral(", stop:%1 #%2, stop:%3 #%2")
                     .arg(0.05 * k + 0.001, 0, 'f', 3)
                     .arg(grey)
                     .arg(0.05 * k + 0.049, 0, 'f', 3);
    }
    return stops;
}

// Creates the controls from top to bottom: quality, colour space, natural grain, fractal grain.
// Start values are set before a slider is connected, since a slot that ran halfway through would
// use controls that are still null. The resets and the first refresh come at the very end for the
// same reason.
PPGrainPanel::PPGrainPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    const bool tall = PPPanel::isTall(screenWidth);
    const int height = tall ? 32 : 24;
    setTitle(QCoreApplication::translate("HDRPostProcessingDockWidget", "Filmkorn"));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Natural Grain Engine")));
    // Equal minimum and maximum fix the width, while the height stays free to follow the controls
    // that updateGrainControls shows and hides.
    setMinimumWidth(PPPanel::panelWidth(screenWidth));
    setMaximumWidth(PPPanel::panelWidth(screenWidth));
    auto* layout = new QVBoxLayout(this);
    // Shared recipe for the colour space, shape and area buttons. They are checkable, but Qt does
    // not group them: exclusiveChoice keeps one of them checked. The panel is the parent and so
    // owns each button.
    const auto flatButton = [&](const char* icon, const QString& text, const char* tip) {
        auto* b = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), text, this);
        b->setToolTip(PPPanel::tooltip(tip));
        b->setFixedHeight(height);
        b->setCheckable(true);
        b->setFlat(true);
        return b;
    };

    m_pGrainQualityComboBox = new GUI::CComboBox(this, true);
    m_pGrainQualityComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GrainQuality ComboBox")));
    m_pGrainQualityComboBox->addItem(QIcon::fromTheme("GrainQuality1"),
                                     QCoreApplication::translate("HDRPostProcessingDockWidget", "GrainQuality 1 - körnig"));
    m_pGrainQualityComboBox->addItem(QIcon::fromTheme("GrainQuality2"),
                                     QCoreApplication::translate("HDRPostProcessingDockWidget", "GrainQuality 2 - ausgewogen"));
    m_pGrainQualityComboBox->addItem(QIcon::fromTheme("GrainQuality3"),
                                     QCoreApplication::translate("HDRPostProcessingDockWidget", "GrainQuality 3 - fein"));
    // Sized from the item count, so the open list shows every level without scrolling, also after
    // a level is added above.
    m_pGrainQualityComboBox->setMaxVisibleItems(m_pGrainQualityComboBox->count());
    m_pGrainQualityComboBox->setFixedHeight(height);
    // Connected after the items are added, because the first addItem moves the current index from
    // -1 to 0 and would otherwise already run the slot.
    connect(m_pGrainQualityComboBox, &QComboBox::currentIndexChanged, this, &PPGrainPanel::GrainQualityComboBoxClicked);
    // Starts on the middle level. The slot must not run from here: it ends in updateGrainControls,
    // which dereferences the engine buttons, and these do not exist yet.
    m_pGrainQualityComboBox->SetCurrentIndex(1, true);
    layout->addWidget(m_pGrainQualityComboBox);

    layout->addSpacing(12);
    auto* spaceRow = new QHBoxLayout();
    const char* const spaceIcons[3] = {"Space_RGB", "Space_HSV", "Space_HSL"};
    const QString spaceTexts[3] = {grainButtonText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "RGB")),
                                   grainButtonText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSV")),
                                   grainButtonText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL"))};
    const char* const spaceTips[3] = {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GrainSpace RGB"),
                                      QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GrainSpace HSV"),
                                      QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GrainSpace HSL")};
    // The buttons start disabled because the colour space matters only while an engine is on;
    // updateGrainControls enables them then. The first one is checked, so grainColorMode starts at
    // 0.
    for (int i = 0; i < 3; ++i) {
        m_pGrainSpaceButton[i] = flatButton(spaceIcons[i], spaceTexts[i], spaceTips[i]);
        m_pGrainSpaceButton[i]->setEnabled(false);
        m_pGrainSpaceButton[i]->setChecked(i == 0);
        // The clicked signal comes from user clicks and not from setChecked, so resets, project
        // loading and exclusiveChoice can set the buttons without running this slot again. The
        // other buttons of the panel rely on the same rule.
        connect(m_pGrainSpaceButton[i], &QPushButton::clicked, this, &PPGrainPanel::GrainSpaceButtonClicked);
        spaceRow->addWidget(m_pGrainSpaceButton[i]);
    }
    layout->addLayout(spaceRow);

    // Natural grain.
    layout->addSpacing(12);
    const int resetSide = tall ? 24 : 18, randomSide = tall ? 32 : 24;
    auto* analogRow = new QHBoxLayout();
    m_pGrainAnalogResetButton = new GUI::CPushButton(QIcon::fromTheme("FarbfilterToDefault"), QString(), this);
    m_pGrainAnalogResetButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain Reset")));
    m_pGrainAnalogResetButton->setFixedSize(resetSide, resetSide);
    m_pGrainAnalogResetButton->setCheckable(false);
    m_pGrainAnalogResetButton->setEnabled(false);
    m_pGrainAnalogButton = new GUI::CPushButton(
        QIcon::fromTheme("InfoArea_Grain"), grainButtonText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Natürliches Filmkorn")), this);
    m_pGrainAnalogButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain")));
    m_pGrainAnalogButton->setFixedHeight(height);
    m_pGrainAnalogButton->setCheckable(true);
    m_pGrainAnalogRandomButton = new GUI::CPushButton(QIcon::fromTheme("GrainRandom"), QString(), this);
    m_pGrainAnalogRandomButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain Random")));
    m_pGrainAnalogRandomButton->setFixedSize(randomSide, randomSide);
    m_pGrainAnalogRandomButton->setCheckable(false);
    analogRow->addWidget(m_pGrainAnalogResetButton);
    // The stretch factor of 1 gives the on/off button all the width that the two fixed-size
    // buttons beside it leave over.
    analogRow->addWidget(m_pGrainAnalogButton, 1);
    analogRow->addWidget(m_pGrainAnalogRandomButton);
    layout->addLayout(analogRow);
    connect(m_pGrainAnalogResetButton, &QPushButton::clicked, this, &PPGrainPanel::GrainAnalogResetButtonClicked);
    connect(m_pGrainAnalogButton, &QPushButton::clicked, this, &PPGrainPanel::GrainAnalogButtonClicked);
    connect(m_pGrainAnalogRandomButton, &QPushButton::clicked, this, &PPGrainPanel::GrainAnalogRandomButtonClicked);

    m_pGrainAnalogProtectComboBox = new GUI::CComboBox(this, true);
    m_pGrainAnalogProtectComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GrainAnalogProtect Combobox")));
    // Filled before the connection below, so adding the entries does not run the slot. The
    // entries' user data, not their row, is what fillSnapshot passes on.
    fillSharpenProtectMaskComboBox(m_pGrainAnalogProtectComboBox);
    m_pGrainAnalogProtectComboBox->setFixedHeight(tall ? 32 : 26);
    connect(m_pGrainAnalogProtectComboBox, &QComboBox::currentIndexChanged, this, &PPGrainPanel::GrainAnalogProtectComboBoxChanged);
    layout->addWidget(m_pGrainAnalogProtectComboBox);

    m_pGrainAnalogFormLabel = new QLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "Form"), this);
    layout->addWidget(m_pGrainAnalogFormLabel);
    auto* formRow = new QHBoxLayout();
    // Icon names count from 1 while the array counts from 0: index 0 uses GrainForm1 and index 5
    // uses GrainForm6. The temporary byte array behind constData lives until the whole call has
    // ended, so flatButton may read the pointer but must not keep it.
    for (int i = 0; i < 6; ++i) {
        m_pGrainAnalogFormButton[i] = flatButton(QStringLiteral("GrainForm%1").arg(i + 1).toLatin1().constData(), QString(),
                                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain Formbutton"));
        m_pGrainAnalogFormButton[i]->setChecked(i == 0);
        connect(m_pGrainAnalogFormButton[i], &QPushButton::clicked, this, &PPGrainPanel::GrainAnalogFormButtonClicked);
        formRow->addWidget(m_pGrainAnalogFormButton[i]);
    }
    layout->addLayout(formRow);

    m_pGrainAnalogISOSlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "ISO"), QStringLiteral("-"),
                                         QStringLiteral("+"), QStringLiteral(" "), 0, 6400, PPGrainIsoGradient());
    m_pGrainAnalogISOSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip AnalogGrain Iso Slider")));
    // The default goes in first because ResetToDefault takes the value from it. The connection
    // follows both calls, at a point where the fractal controls used by updateGrainControls are
    // still missing.
    m_pGrainAnalogISOSlider->SetDefault(100);
    m_pGrainAnalogISOSlider->ResetToDefault();
    connect(m_pGrainAnalogISOSlider, &HDRSlider::valueUpdated, this, &PPGrainPanel::GrainAnalogISOSliderChanged);
    layout->addWidget(m_pGrainAnalogISOSlider);
    m_pGrainAnalogSizeSlider = PPPanel::makeSlider(
        this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Größe"), QStringLiteral("-"), QStringLiteral("+"),
        QStringLiteral("%"), 0, 100,
        QStringLiteral("stop:0 #4f4f4f, stop:0.05 #afafaf, stop:0.11 #535353, stop:0.18 #ababab, stop:0.26 #575757, "
                       "stop:0.35 #a7a7a7, stop:0.45 #5b5b5b, stop:0.56 #a3a3a3, stop:0.68 #5f5f5f, stop:0.82 #9f9f9f, "
                       "stop:1 #5b5b5b"));
    m_pGrainAnalogSizeSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip AnalogGrain Size Slider")));
    m_pGrainAnalogSizeSlider->SetDefault(10);
    m_pGrainAnalogSizeSlider->ResetToDefault();
    connect(m_pGrainAnalogSizeSlider, &HDRSlider::valueUpdated, this, &PPGrainPanel::GrainAnalogSizeSliderChanged);
    layout->addWidget(m_pGrainAnalogSizeSlider);

    m_pGrainAnalogMaskLabel = new QLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "Wirkungsbereich"), this);
    layout->addWidget(m_pGrainAnalogMaskLabel);
    auto* maskRow = new QHBoxLayout();
    const char* const maskTips[4] = {
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain maskbutton vollständig"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain maskbutton lichter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain maskbutton schatten"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain maskbutton lichter+schatten")};
    // The first button stands for no tonal restriction, as its tooltip key says, and is the start
    // choice; grainTonalMask returns 0 for it.
    for (int i = 0; i < 4; ++i) {
        m_pGrainAnalogMaskButton[i] =
            flatButton(QStringLiteral("GrainMask%1").arg(i + 1).toLatin1().constData(), QString(), maskTips[i]);
        m_pGrainAnalogMaskButton[i]->setChecked(i == 0);
        connect(m_pGrainAnalogMaskButton[i], &QPushButton::clicked, this, &PPGrainPanel::GrainAnalogMaskButtonClicked);
        maskRow->addWidget(m_pGrainAnalogMaskButton[i]);
    }
    layout->addLayout(maskRow);

    // Fractal grain.
    layout->addSpacing(12);
    auto* fractalRow = new QHBoxLayout();
    m_pGrainFraktalResetButton = new GUI::CPushButton(QIcon::fromTheme("FarbfilterToDefault"), QString(), this);
    m_pGrainFraktalResetButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip FraktalGrain Reset")));
    m_pGrainFraktalResetButton->setFixedSize(resetSide, resetSide);
    m_pGrainFraktalResetButton->setCheckable(false);
    m_pGrainFraktalResetButton->setEnabled(false);
    m_pGrainFraktalButton = new GUI::CPushButton(
        QIcon::fromTheme("InfoArea_GrainFraktal"), grainButtonText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Fraktales Filmkorn")), this);
    m_pGrainFraktalButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip FraktalGrain")));
    m_pGrainFraktalButton->setFixedHeight(height);
    m_pGrainFraktalButton->setCheckable(true);
    m_pGrainFraktalRandomButton = new GUI::CPushButton(QIcon::fromTheme("GrainRandom"), QString(), this);
    m_pGrainFraktalRandomButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip AnalogGrain Random")));
    m_pGrainFraktalRandomButton->setFixedSize(randomSide, randomSide);
    m_pGrainFraktalRandomButton->setCheckable(false);
    fractalRow->addWidget(m_pGrainFraktalResetButton);
    fractalRow->addWidget(m_pGrainFraktalButton, 1);
    fractalRow->addWidget(m_pGrainFraktalRandomButton);
    layout->addLayout(fractalRow);
    connect(m_pGrainFraktalResetButton, &QPushButton::clicked, this, &PPGrainPanel::GrainFraktalResetButtonClicked);
    connect(m_pGrainFraktalButton, &QPushButton::clicked, this, &PPGrainPanel::GrainFraktalButtonClicked);
    connect(m_pGrainFraktalRandomButton, &QPushButton::clicked, this, &PPGrainPanel::GrainFraktalRandomButtonClicked);

    m_pGrainFraktalProtectComboBox = new GUI::CComboBox(this, true);
    m_pGrainFraktalProtectComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GrainFraktalProtect Combobox")));
    fillSharpenProtectMaskComboBox(m_pGrainFraktalProtectComboBox);
    m_pGrainFraktalProtectComboBox->setFixedHeight(tall ? 32 : 26);
    connect(m_pGrainFraktalProtectComboBox, &QComboBox::currentIndexChanged, this, &PPGrainPanel::GrainFraktalProtectComboBoxChanged);
    layout->addWidget(m_pGrainFraktalProtectComboBox);

    m_pGrainFraktalISOSlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "ISO"), QStringLiteral("-"),
                                          QStringLiteral("+"), QStringLiteral(" "), 0, 6400, PPGrainIsoGradient());
    m_pGrainFraktalISOSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip FraktalGrain Iso Slider")));
    // The fractal engine starts at ISO 200, the natural one at 100. Each slider keeps its own
    // default, and the reset buttons go back to that.
    m_pGrainFraktalISOSlider->SetDefault(200);
    m_pGrainFraktalISOSlider->ResetToDefault();
    connect(m_pGrainFraktalISOSlider, &HDRSlider::valueUpdated, this, &PPGrainPanel::GrainFraktalISOSliderChanged);
    layout->addWidget(m_pGrainFraktalISOSlider);
    m_pGrainFraktalIterationSlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Qualität"), QStringLiteral("-"),
                                                QStringLiteral("+"), QStringLiteral("%"), 0, 100,
                                                QStringLiteral("stop:0.0 #3f3f3f, stop:1.0 #bfbfbf"));
    m_pGrainFraktalIterationSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip FraktalGrain Iteration Slider")));
    m_pGrainFraktalIterationSlider->SetDefault(50);
    m_pGrainFraktalIterationSlider->ResetToDefault();
    connect(m_pGrainFraktalIterationSlider, &HDRSlider::valueUpdated, this, &PPGrainPanel::GrainFraktalIterationSliderChanged);
    layout->addWidget(m_pGrainFraktalIterationSlider);

    // Every control exists from here on, so the shared reset code can set the start state. The
    // refresh has to come last, because it derives visibility and enabled state from the values
    // the two resets leave behind.
    resetAnalogGrain();
    resetFractalGrain();
    updateGrainControls();
}

// Tests from the highest button down, so the result is defined even if several are checked. The
// first button needs no test: having none checked also reads as 0.
int PPGrainPanel::grainColorMode() const {
    if (m_pGrainSpaceButton[2]->isChecked()) return 2;
    return m_pGrainSpaceButton[1]->isChecked() ? 1 : 0;
}

// Scans downwards, so the highest checked button wins; the fifth one, index 4, gives 12. Several
// can be checked after loading a project that lacks some keys, since absent keys leave their
// button alone: with the first still checked and the third loaded as checked, the result is 6.
int PPGrainPanel::grainForm() const {
    for (int i = 5; i >= 0; --i)
        if (m_pGrainAnalogFormButton[i]->isChecked()) return 3 * i;
    return 0;
}

// Index 0 is left out of the scan because it gives the same 0 as having no button checked. If the
// second and fourth buttons are both checked, the result is 3.
int PPGrainPanel::grainTonalMask() const {
    for (int i = 3; i >= 1; --i)
        if (m_pGrainAnalogMaskButton[i]->isChecked()) return i;
    return 0;
}

// The start level, index 1, gives 2 passes. Without a current entry Qt reports index -1, which
// gives 0.
int PPGrainPanel::grainPasses() const { return m_pGrainQualityComboBox->currentIndex() + 1; }

// Slider values go out relative, not in ISO or percent. The settings of an engine that is switched
// off are written as well, so a reader has to check naturalGrainOn and fractalGrainOn first. Other
// fields of the snapshot keep what they held.
void PPGrainPanel::fillSnapshot(PPPanelSnapshot& s) const {
    // This is the index counted from 0, one less than grainPasses returns.
    s.grainQualityIndex = m_pGrainQualityComboBox->currentIndex();
    s.grainColorMode = grainColorMode();
    s.grainForm = grainForm();
    s.grainTonalMask = grainTonalMask();
    s.naturalGrainOn = m_pGrainAnalogButton->isChecked();
    // Takes the number stored with the entry, so the row order of the list can differ from the
    // mask numbers. An entry without such data gives 0.
    s.naturalGrainProtect = m_pGrainAnalogProtectComboBox->currentData(Qt::UserRole).toInt();
    s.naturalGrainIso = m_pGrainAnalogISOSlider->GetRelValue();
    s.naturalGrainSize = m_pGrainAnalogSizeSlider->GetRelValue();
    s.naturalGrainRandom = m_pGrainAnalogRandomValue;
    s.fractalGrainOn = m_pGrainFraktalButton->isChecked();
    s.fractalGrainProtect = m_pGrainFraktalProtectComboBox->currentData(Qt::UserRole).toInt();
    s.fractalGrainIso = m_pGrainFraktalISOSlider->GetRelValue();
    s.fractalGrainIterations = m_pGrainFraktalIterationSlider->GetRelValue();
    s.fractalGrainRandom = m_pGrainFraktalRandomValue;
}

// Goes back to the constructor's start level. No refresh is needed afterwards, since
// updateGrainControls does not depend on the level.
void PPGrainPanel::resetGrainQuality() { m_pGrainQualityComboBox->SetCurrentIndex(1, true); }

// Checks the first button and unchecks the rest in one pass. It does not emit changed itself, so a
// caller that wants a new run must see to that.
void PPGrainPanel::resetGrainColorMode() {
    for (int i = 0; i < 3; ++i) m_pGrainSpaceButton[i]->setChecked(i == 0);
}

// Restores the natural engine and switches it off. Quality and colour space are left alone because
// the fractal engine uses them too.
void PPGrainPanel::resetAnalogGrain() {
    m_pGrainAnalogProtectComboBox->SetCurrentIndex(0, true);
    m_pGrainAnalogButton->setChecked(false);
    for (int i = 0; i < 6; ++i) m_pGrainAnalogFormButton[i]->setChecked(i == 0);
    // Back to the start value, from which repeated re-rolls run through the same numbers again.
    m_pGrainAnalogRandomValue = 0.5f;
    m_pGrainAnalogISOSlider->ResetToDefault();
    m_pGrainAnalogSizeSlider->ResetToDefault();
    for (int i = 0; i < 4; ++i) m_pGrainAnalogMaskButton[i]->setChecked(i == 0);
}

// Counterpart of resetAnalogGrain for the fractal engine, which has no shape or area buttons.
// Quality and colour space stay as they are here too.
void PPGrainPanel::resetFractalGrain() {
    m_pGrainFraktalProtectComboBox->SetCurrentIndex(0, true);
    m_pGrainFraktalButton->setChecked(false);
    m_pGrainFraktalRandomValue = 0.5f;
    m_pGrainFraktalISOSlider->ResetToDefault();
    m_pGrainFraktalIterationSlider->ResetToDefault();
}

// Derives the visible and enabled state of the controls from the current settings alone, so it can
// be called at any time and repeatedly. It emits nothing and changes no setting.
void PPGrainPanel::updateGrainControls() {
    const bool a = m_pGrainAnalogButton->isChecked();
    const bool f = m_pGrainFraktalButton->isChecked();
    m_pGrainAnalogRandomButton->setEnabled(a);
    m_pGrainAnalogProtectComboBox->setVisible(a);
    for (GUI::CPushButton* b : m_pGrainAnalogFormButton) b->setVisible(a);
    m_pGrainAnalogISOSlider->setVisible(a);
    m_pGrainAnalogSizeSlider->setVisible(a);
    for (GUI::CPushButton* b : m_pGrainAnalogMaskButton) b->setVisible(a);
    // Both captions stay hidden even while the engine is on; the buttons below them have to
    // explain themselves through icons and tooltips.
    m_pGrainAnalogFormLabel->hide();
    m_pGrainAnalogMaskLabel->hide();
    // While the engine is on, the reset is offered even if everything is at its default, because
    // resetting also switches the engine off. While it is off, a moved slider or a shape other
    // than the first is enough. A relative slider offset of 0.0005 still counts as the default.
    m_pGrainAnalogResetButton->setEnabled(grainSliderDiffers(m_pGrainAnalogISOSlider) ||
                                          grainSliderDiffers(m_pGrainAnalogSizeSlider) ||
                                          !m_pGrainAnalogFormButton[0]->isChecked() || a);
    m_pGrainFraktalRandomButton->setEnabled(f);
    m_pGrainFraktalProtectComboBox->setVisible(f);
    m_pGrainFraktalISOSlider->setVisible(f);
    m_pGrainFraktalIterationSlider->setVisible(f);
    m_pGrainFraktalResetButton->setEnabled(grainSliderDiffers(m_pGrainFraktalISOSlider) ||
                                           grainSliderDiffers(m_pGrainFraktalIterationSlider) || f);
    // Quality and colour space belong to both engines, so one engine being on is enough to enable
    // them.
    m_pGrainQualityComboBox->setEnabled(a || f);
    for (GUI::CPushButton* b : m_pGrainSpaceButton) b->setEnabled(a || f);
}

// Refreshes before it emits, so that whoever handles changed finds the controls already consistent
// with the new settings.
void PPGrainPanel::controlsChanged() {
    updateGrainControls();
    emit changed();
}

void PPGrainPanel::GrainQualityComboBoxClicked() { controlsChanged(); }
void PPGrainPanel::GrainAnalogProtectComboBoxChanged(int) { controlsChanged(); }
void PPGrainPanel::GrainFraktalProtectComboBoxChanged(int) { controlsChanged(); }
void PPGrainPanel::GrainAnalogButtonClicked() { controlsChanged(); }
void PPGrainPanel::GrainFraktalButtonClicked() { controlsChanged(); }
void PPGrainPanel::GrainAnalogISOSliderChanged() { controlsChanged(); }
void PPGrainPanel::GrainAnalogSizeSliderChanged() { controlsChanged(); }
void PPGrainPanel::GrainFraktalISOSliderChanged() { controlsChanged(); }
void PPGrainPanel::GrainFraktalIterationSliderChanged() { controlsChanged(); }

void PPGrainPanel::GrainAnalogResetButtonClicked() {
    // Has to be read before the reset, which unchecks the button. If the engine was off, the reset
    // stays silent and no changed goes out.
    const bool wasOn = m_pGrainAnalogButton->isChecked();
    resetAnalogGrain();
    updateGrainControls();
    if (wasOn) emit changed();
}

void PPGrainPanel::GrainFraktalResetButtonClicked() {
    // Remembers the state before resetFractalGrain clears it, so that changed goes out only when
    // an active engine has been reset.
    const bool wasOn = m_pGrainFraktalButton->isChecked();
    resetFractalGrain();
    updateGrainControls();
    if (wasOn) emit changed();
}

void PPGrainPanel::GrainAnalogRandomButtonClicked() {
    // Feeds the old value back in, so the clicks form a fixed sequence. The value is saved with
    // the project, and the sequence continues from it after loading.
    m_pGrainAnalogRandomValue = PPRerollGrainRandom(m_pGrainAnalogRandomValue);
    controlsChanged();
}

void PPGrainPanel::GrainFraktalRandomButtonClicked() {
    m_pGrainFraktalRandomValue = PPRerollGrainRandom(m_pGrainFraktalRandomValue);
    controlsChanged();
}

// Makes a group of independent checkable buttons behave like radio buttons. Qt has already toggled
// the clicked button when the slot runs. Clicking an unchecked button therefore finds it checked:
// the others are cleared and changed is emitted. Clicking the checked button finds it unchecked:
// it is checked again and nothing is emitted. With the first shape active, a click on the fourth
// moves grainForm from 0 to 9, and a second click on it has no effect.
void PPGrainPanel::exclusiveChoice(GUI::CPushButton* const* group, int count, QObject* from) {
    bool inGroup = false, changedChoice = false;
    for (int i = 0; i < count; ++i)
        if (group[i] == from) {
            inGroup = true;
            // Must be read before the loop below sets the buttons, since after that the clicked
            // one is checked in either case.
            changedChoice = group[i]->isChecked();  // the click toggled it on
        }
    // Keeps the group as it is when the sender is not one of its buttons. That includes a slot
    // called directly, where sender() is null; without this check the loop below would uncheck the
    // whole group.
    if (!inGroup) return;
    for (int i = 0; i < count; ++i) group[i]->setChecked(group[i] == from);
    updateGrainControls();
    if (changedChoice) emit changed();
}

// The array is passed as a bare pointer, so the count has to match its declared size. The same
// holds for the two slots below.
void PPGrainPanel::GrainSpaceButtonClicked() { exclusiveChoice(m_pGrainSpaceButton, 3, sender()); }
void PPGrainPanel::GrainAnalogFormButtonClicked() { exclusiveChoice(m_pGrainAnalogFormButton, 6, sender()); }
void PPGrainPanel::GrainAnalogMaskButtonClicked() { exclusiveChoice(m_pGrainAnalogMaskButton, 4, sender()); }

// The keys are literal strings, so renaming a member does not touch them, while changing a string
// cuts the link to projects saved earlier. Button keys count from 1, array indices from 0. The
// reset and random buttons are written too, but loading does not read them back: their enabled
// state follows from the other settings.
void PPGrainPanel::saveProjectState(QSettings& settings) const {
    using namespace PPPanel;
    saveRow(settings, QStringLiteral("m_pGrainQualityComboBox"), m_pGrainQualityComboBox);
    saveChecked(settings, QStringLiteral("m_pGrainAnalogResetButton"), m_pGrainAnalogResetButton);
    saveChecked(settings, QStringLiteral("m_pGrainAnalogButton"), m_pGrainAnalogButton);
    saveChecked(settings, QStringLiteral("m_pGrainAnalogRandomButton"), m_pGrainAnalogRandomButton);
    settings.setValue(projectKey(QStringLiteral("m_pGrainAnalogRandomValue")), m_pGrainAnalogRandomValue);
    for (int i = 0; i < 6; ++i)
        saveChecked(settings, QStringLiteral("m_pGrainAnalogFormButton%1").arg(i + 1), m_pGrainAnalogFormButton[i]);
    // Stores the slider's default position beside its value, so that a loaded project keeps its
    // own reference for the reset.
    settings.setValue(projectKey(QStringLiteral("m_pGrainAnalogCenterISOSlider")), m_pGrainAnalogISOSlider->GetDefaultRel());
    saveRel(settings, QStringLiteral("m_pGrainAnalogISOSlider"), m_pGrainAnalogISOSlider);
    saveRel(settings, QStringLiteral("m_pGrainAnalogSizeSlider"), m_pGrainAnalogSizeSlider);
    for (int i = 0; i < 4; ++i)
        saveChecked(settings, QStringLiteral("m_pGrainAnalogMaskButton%1").arg(i + 1), m_pGrainAnalogMaskButton[i]);
    saveRow(settings, QStringLiteral("m_pGrainAnalogProtectComboBox"), m_pGrainAnalogProtectComboBox);
    saveChecked(settings, QStringLiteral("m_pGrainFraktalResetButton"), m_pGrainFraktalResetButton);
    saveChecked(settings, QStringLiteral("m_pGrainFraktalButton"), m_pGrainFraktalButton);
    saveChecked(settings, QStringLiteral("m_pGrainFraktalRandomButton"), m_pGrainFraktalRandomButton);
    settings.setValue(projectKey(QStringLiteral("m_pGrainFraktalRandomValue")), m_pGrainFraktalRandomValue);
    saveRel(settings, QStringLiteral("m_pGrainFraktalISOSlider"), m_pGrainFraktalISOSlider);
    settings.setValue(projectKey(QStringLiteral("m_pGrainFraktalCenterISOSlider")), m_pGrainFraktalISOSlider->GetDefaultRel());
    saveRel(settings, QStringLiteral("m_pGrainFraktalIterationSlider"), m_pGrainFraktalIterationSlider);
    for (int i = 0; i < 3; ++i)
        saveChecked(settings, QStringLiteral("m_pGrainSpaceButton%1").arg(i + 1), m_pGrainSpaceButton[i]);
    saveRow(settings, QStringLiteral("m_pGrainFraktalProtectComboBox"), m_pGrainFraktalProtectComboBox);
}

// Restores the settings one by one and refreshes once at the end. It does not emit changed, so
// starting a run is up to the caller.
void PPGrainPanel::loadProjectState(const QSettings& settings) {
    using namespace PPPanel;
    // Replaces the target only with a readable, finite number. For a missing key the conversion
    // reports failure, and text or NaN is dropped as well, so the value passed in survives.
    const auto loadFloat = [&](const char* name, float& value) {
        bool ok = false;
        const float v = settings.value(projectKey(QString::fromLatin1(name))).toFloat(&ok);
        if (ok && std::isfinite(v)) value = v;
    };
    loadRow(settings, QStringLiteral("m_pGrainQualityComboBox"), m_pGrainQualityComboBox);
    loadChecked(settings, QStringLiteral("m_pGrainAnalogButton"), m_pGrainAnalogButton);
    loadFloat("m_pGrainAnalogRandomValue", m_pGrainAnalogRandomValue);
    for (int i = 0; i < 6; ++i)
        loadChecked(settings, QStringLiteral("m_pGrainAnalogFormButton%1").arg(i + 1), m_pGrainAnalogFormButton[i]);
    // Starts from the current default, so a project without this key leaves it as it is. The
    // stored default is set before the value, and both must be in place before the final refresh,
    // which compares them to decide about the reset button.
    float centre = m_pGrainAnalogISOSlider->GetDefaultRel();
    loadFloat("m_pGrainAnalogCenterISOSlider", centre);
    m_pGrainAnalogISOSlider->SetDefaultRel(centre);
    loadRel(settings, QStringLiteral("m_pGrainAnalogISOSlider"), m_pGrainAnalogISOSlider);
    loadRel(settings, QStringLiteral("m_pGrainAnalogSizeSlider"), m_pGrainAnalogSizeSlider);
    for (int i = 0; i < 4; ++i)
        loadChecked(settings, QStringLiteral("m_pGrainAnalogMaskButton%1").arg(i + 1), m_pGrainAnalogMaskButton[i]);
    loadRow(settings, QStringLiteral("m_pGrainAnalogProtectComboBox"), m_pGrainAnalogProtectComboBox);
    loadChecked(settings, QStringLiteral("m_pGrainFraktalButton"), m_pGrainFraktalButton);
    loadFloat("m_pGrainFraktalRandomValue", m_pGrainFraktalRandomValue);
    // The variable is reused, so it has to be set again first; otherwise a missing fractal key
    // would hand the natural slider's default to the fractal slider.
    centre = m_pGrainFraktalISOSlider->GetDefaultRel();
    loadFloat("m_pGrainFraktalCenterISOSlider", centre);
    m_pGrainFraktalISOSlider->SetDefaultRel(centre);
    loadRel(settings, QStringLiteral("m_pGrainFraktalISOSlider"), m_pGrainFraktalISOSlider);
    loadRel(settings, QStringLiteral("m_pGrainFraktalIterationSlider"), m_pGrainFraktalIterationSlider);
    for (int i = 0; i < 3; ++i)
        loadChecked(settings, QStringLiteral("m_pGrainSpaceButton%1").arg(i + 1), m_pGrainSpaceButton[i]);
    loadRow(settings, QStringLiteral("m_pGrainFraktalProtectComboBox"), m_pGrainFraktalProtectComboBox);
    // Needed because setting the buttons from code does not run their clicked slots. Without it, a
    // project with an engine switched on would load with that engine's controls still hidden.
    updateGrainControls();
}
