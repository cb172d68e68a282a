/*
 * Builds the optimizer panel and keeps three numbers per entry: the estimate handed in from
 * outside, the user's trend as an offset from it, and the learnt trend read from m_trendFile.
 * applyEstimate() turns estimate plus trend into a slider position, and entrySliderChanged() turns
 * a moved slider back into a trend. User actions end in changed(), after which the listener can
 * read everything through settings(). The setter methods themselves mostly stay silent, so their
 * callers emit once per action. The type browser steps through the combo box and captures the
 * picture after each changed(), so it relies on that picture being ready when the emit returns.
 */
#include "postprocessing/panels/pp_optimizer_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_protect_list.h"

namespace {

// Texts of the panel are the dock's: translated in its context.
QString dockText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

// The markup makes Qt treat the tip as rich text, which it wraps, while plain text would stay on
// one long line.
QString tooltip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// The icon is a theme name and is used untranslated; the other members are source texts that go
// through dockText() when the widgets are built.
struct EntryTexts {
    const char* icon;
    const char* button;
    const char* buttonTip;
    const char* low;
    const char* high;
    const char* sliderTip;
};
// The row number is the entry index shared by m_pButton, m_pSlider and the trend arrays, so the
// order must match the ePP_OPT constants. QT_TRANSLATE_NOOP only marks the literals for
// extraction; the lookup happens later in dockText(), whose context has to be the same as the one
// given here.
const EntryTexts kEntries[ePP_OPT_COUNT] = {
    {"OptimizerEntrauschen", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Entrauschung"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Entrauschen Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwächer"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stärker"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Entrauschen Slider")},
    {"OptimizerTonwert", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimaler Tonwert"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Gamma Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "dunkel"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hell"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Gamma Slider")},
    {"OptimizerKlarheity", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Klarheit"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Klarheit Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwach"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stark"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Klarheit Slider")},
    {"OptimizerColor", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Dynamik"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbdynamik Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gering"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hoch"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbdynamik Slider")},
    {"OptimizerScharf", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Schärfe"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Schärfen Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gering"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hoch"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Schärfen Slider")},
};

// The position in this table becomes the combo box index and leaves the panel as settings().type,
// so reordering the texts changes which type a number selects.
const char* const kTypes[12] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich kühl"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich warm"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: weich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: fein"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: brillant"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: intensiv"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: gedeckte Farben"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Farbenfroh"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: High Key"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Low Key"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Low Key Farbenfroh"),
};

}  // namespace

// Signals are connected only after the combo boxes are filled, because adding the first item
// already changes the current index and would emit changed() from a half-built panel.
PPOptimizerPanel::PPOptimizerPanel(const QString& trendFile, int screenWidth, QWidget* parent)
    : QGroupBox(parent), m_trendFile(trendFile) {
    setTitle(QCoreApplication::translate("HDRPostProcessingDockWidget", "Optimierungs-Assistent"));
    const bool large = screenWidth >= 3840;
    // Minimum and maximum are set alike, which fixes the width: a 1920 screen gives 254 + 60 =
    // 314, 2560 gives 394 and 3840 gives 504.
    const int extra = screenWidth < 2560 ? 60 : (screenWidth < 3840 ? 140 : 250);
    setMinimumWidth(254 + extra);
    setMaximumWidth(254 + extra);
    auto* layout = new QVBoxLayout(this);

    auto* typeRow = new QHBoxLayout();
    auto* browser = m_pBrowserButton = new GUI::CPushButton(QIcon::fromTheme("HDRBrowser"), QString(), this);
    browser->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "Tooltip OptimizerVarianten Browser Button")));
    browser->setFixedSize(32, large ? 32 : 26);
    browser->setCheckable(false);
    browser->setFlat(false);
    browser->setEnabled(false);  // no picture yet
    m_pTypeComboBox = new GUI::CComboBox(this, true);
    m_pTypeComboBox->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "Tooltip OptimizeType Combobox")));
    m_pTypeComboBox->setFixedHeight(large ? 32 : 26);
    m_pTypeComboBox->setMaxVisibleItems(20);
    for (const char* type : kTypes) m_pTypeComboBox->addItem(dockText(type));
    typeRow->addWidget(browser);
    typeRow->addWidget(m_pTypeComboBox, 1);
    layout->addLayout(typeRow);
    layout->addSpacing(10);

    auto* allRow = new QHBoxLayout();
    m_pResetButton = new GUI::CPushButton(QIcon::fromTheme("ResetOptimizer"), QString(), this);
    m_pResetButton->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "Tooltip Optimizer Reset")));
    m_pResetButton->setFixedSize(18, 18);
    m_pResetButton->setFlat(true);
    m_pResetButton->setEnabled(false);
    m_pAllOnButton = new QPushButton(QCoreApplication::translate("HDRPostProcessingDockWidget", "Alle aktivieren"), this);
    m_pAllOnButton->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "tooltip Optimize Alle aktivieren")));
    m_pAllOffButton = new QPushButton(QCoreApplication::translate("HDRPostProcessingDockWidget", "Alle abschalten"), this);
    m_pAllOffButton->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "tooltip Optimize Alles abschalten")));
    // Both buttons are checkable to show a state. A click toggles the check mark by itself, so
    // updateOptimizerAllButtons() has to set both again after each action.
    for (QPushButton* b : {m_pAllOnButton, m_pAllOffButton}) {
        b->setFixedHeight(large ? 24 : 20);
        b->setCheckable(true);
        b->setFlat(true);
    }
    allRow->addWidget(m_pResetButton);
    allRow->addWidget(m_pAllOnButton);
    allRow->addWidget(m_pAllOffButton);
    layout->addLayout(allRow);
    layout->addSpacing(5);

    m_pOptimizeOpacitySlider = new HDRSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Deckkraft"), QStringLiteral("-"), QStringLiteral("+"),
                                             QStringLiteral("%"), 0, 100, 10, 1, false,
                                             QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false, 1);
    m_pOptimizeOpacitySlider->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "tooltip OptimizerOpacity Slider")));
    m_pOptimizeOpacitySlider->SetRelValueNoSignal(1.0f);
    // The default is what resetOptimizer() goes back to through ResetToDefault(), so it must agree
    // with the start value.
    m_pOptimizeOpacitySlider->SetDefaultRel(1.0f);
    m_pOptimizeOpacitySlider->hide();
    layout->addWidget(m_pOptimizeOpacitySlider);
    layout->addSpacing(5);

    m_pProtectLabel = new QLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "Optimizer: Bereiche schützen"), this);
    m_pProtectLabel->setAlignment(Qt::AlignCenter);
    m_pProtectLabel->setStyleSheet(large ? "font: 16px; font-weight: bold;" : "font: 14px; font-weight: bold;");
    layout->addWidget(m_pProtectLabel);
    m_pOptimizeProtectComboBox = new GUI::CComboBox(this, true);
    m_pOptimizeProtectComboBox->setToolTip(tooltip(QCoreApplication::translate("HDRPostProcessingDockWidget", "Tooltip OptimizeProtect Combobox")));
    // settings() reads the UserRole data of the selected item and not its index, so the filled
    // items have to carry that data.
    fillSharpenProtectMaskComboBox(m_pOptimizeProtectComboBox);
    m_pOptimizeProtectComboBox->setFixedHeight(large ? 32 : 26);
    layout->addWidget(m_pOptimizeProtectComboBox);
    // An empty label instead of layout spacing, because the gap has to disappear together with the
    // protect controls.
    m_pSpacerLabel = new QLabel(this);
    m_pSpacerLabel->setFixedHeight(16);
    layout->addWidget(m_pSpacerLabel);

    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        const EntryTexts& t = kEntries[e];
        m_pButton[e] = new GUI::CPushButton(QIcon::fromTheme(t.icon), dockText(t.button), this);
        m_pButton[e]->setToolTip(tooltip(dockText(t.buttonTip)));
        m_pButton[e]->setCheckable(true);
        m_pButton[e]->setFixedHeight(large ? 40 : 32);
        m_pSlider[e] = new HDRSlider(this, dockText(t.low), dockText(t.high));
        m_pSlider[e]->SetGradient(QStringLiteral("stop:0 #5f5f5f, stop:1 #5f5f5f"));
        m_pSlider[e]->setToolTip(tooltip(dockText(t.sliderTip)));
        // A middle position until the first applyEstimate() supplies the real value and default.
        m_pSlider[e]->SetRelValueNoSignal(0.5f);
        m_pSlider[e]->SetDefaultRel(0.5f);
        m_pSlider[e]->hide();
        layout->addWidget(m_pButton[e]);
        layout->addWidget(m_pSlider[e]);
        // clicked() comes from user clicks and not from setChecked(), so the methods that switch
        // buttons in code do not re-enter this handler. The index is captured by value because the
        // loop variable is gone by then.
        connect(m_pButton[e], &QPushButton::clicked, this, [this, e] { entryButtonClicked(e); });
        connect(m_pSlider[e], &HDRSlider::valueUpdated, this, [this, e] { entrySliderChanged(e); });
    }

    connect(m_pBrowserButton, &QPushButton::clicked, this, [this] { (void)optimizeTypBrowserButtonClicked(); });
    // Unlike clicked(), this signal also fires when code changes the index, which is why the type
    // browser blocks the combo box's signals around its own changes.
    connect(m_pTypeComboBox, &QComboBox::currentIndexChanged, this, [this](int) {
        std::printf("HDRPostProcessingDockWidget::optimizeTypComboBoxChanged()\n");
        emit changed();
    });
    connect(m_pOptimizeProtectComboBox, &QComboBox::currentIndexChanged, this, [this](int) { emit changed(); });
    connect(m_pOptimizeOpacitySlider, &HDRSlider::valueUpdated, this, [this] {
        updateOptimizerResetButton();
        emit changed();
    });
    // The emit follows the whole batch, so the listener sees one change with all entries switched
    // instead of one per entry.
    connect(m_pAllOnButton, &QPushButton::clicked, this, [this] {
        setAllOptimizersActive();
        emit changed();
    });
    connect(m_pAllOffButton, &QPushButton::clicked, this, [this] {
        setAllOptimizersInactive();
        emit changed();
    });
    connect(m_pResetButton, &QPushButton::clicked, this, [this] {
        // The question is optional: without a confirmReset callback the reset goes ahead at once.
        if (confirmReset && !confirmReset()) return;
        resetOptimizer();
        emit changed();
    });

    // The learnt trends must be loaded before they are copied as starting trends, and both must be
    // set before the visibility update, which also evaluates the reset button.
    SetupOptimizerTrends();
    for (int e = 0; e < ePP_OPT_COUNT; ++e) m_fTrend[e] = m_fLearnt[e];
    updateOptimizerSliderVisibility();
    updateOptimizerAllButtons();
}

QPushButton* PPOptimizerPanel::resetButton() const { return m_pResetButton; }

// There is no range check here; the entry must be from 0 to ePP_OPT_COUNT - 1.
bool PPOptimizerPanel::isEntryOn(int entry) const { return m_pButton[entry]->isChecked(); }

// Trends are offsets and not slider positions, and they are filled in for entries that are
// switched off too. Opacity is the relative value, so 100 % is 1.0.
PPOptimizerSettings PPOptimizerPanel::settings() const {
    PPOptimizerSettings s;
    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        s.on[e] = isEntryOn(e);
        s.trend[e] = m_fTrend[e];
    }
    s.opacity = m_pOptimizeOpacitySlider->GetRelValue();
    s.type = m_pTypeComboBox->currentIndex();
    // With no item selected the data is an invalid QVariant, which converts to 0.
    s.protectType = m_pOptimizeProtectComboBox->currentData(Qt::UserRole).toInt();
    return s;
}

// Places the slider at estimate plus trend without signalling, since a signal would run
// entrySliderChanged() and ask for another computation. An estimate of 0.4 with trend 0.15 gives
// 0.55. With 0.9 and 0.3 the slider stops at 1.0, but the trend stays 0.3, so a later estimate of
// 0.5 gives 0.8.
void PPOptimizerPanel::applyEstimate(int entry, float estimate) {
    if (entry < 0 || entry >= ePP_OPT_COUNT || !m_pSlider[entry]) return;
    HDRSlider* slider = m_pSlider[entry];
    m_fEstimate[entry] = estimate;
    slider->SetRelValueNoSignal(std::clamp(estimate + m_fTrend[entry], 0.0f, 1.0f));
    // The default is the bare estimate, so the slider's default position corresponds to a trend of
    // 0.
    slider->SetDefaultRel(estimate);
    // Both gradient positions are kept off the ends: an estimate of 0 is drawn at 0.01 and a
    // slider at 1 is drawn at 0.99.
    slider->SetGradient(PPOptimizerTrendGradient(std::clamp(estimate, 0.01f, 0.99f),
                                                 std::clamp(slider->GetRelValue(), 0.01f, 0.99f)));
    updateOptimizerResetButton();
}

// Hands the on flags and current trends to the file, then reloads the learnt values whether or not
// the append succeeded. The current trends are left alone; the result reports the append only.
bool PPOptimizerPanel::saveOptimizerTrends(quint32 now) {
    bool on[ePP_OPT_COUNT];
    for (int e = 0; e < ePP_OPT_COUNT; ++e) on[e] = isEntryOn(e);
    const bool ok = m_trendFile.appendSamples(on, m_fTrend, now);
    SetupOptimizerTrends();
    return ok;
}

// Refreshes m_fLearnt only. The trends in use change when a caller copies the learnt values over,
// as the constructor does.
void PPOptimizerPanel::SetupOptimizerTrends() {
    for (int e = 0; e < ePP_OPT_COUNT; ++e) m_fLearnt[e] = m_trendFile.loadTrend(PPOptimizerTrendFile::entryName(e));
}

void PPOptimizerPanel::resetOptimizer() {
    (void)m_trendFile.reset();
    // The zeros must be in place before the next loop, because applyEstimate() adds m_fTrend and
    // would otherwise put the sliders back at their old offsets. On states, type and protect
    // choice are not touched.
    for (int e = 0; e < ePP_OPT_COUNT; ++e) m_fTrend[e] = m_fLearnt[e] = 0.0f;
    for (int e = 0; e < ePP_OPT_COUNT; ++e) applyEstimate(e, m_fEstimate[e]);
    m_pOptimizeOpacitySlider->ResetToDefault();
    updateOptimizerResetButton();
}

// Entries that were already on also go back to their learnt trend, losing the current adjustment.
// Slider positions are not moved here; they follow with the next applyEstimate().
void PPOptimizerPanel::setAllOptimizersActive() {
    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        m_pButton[e]->setChecked(true);
        m_fTrend[e] = m_fLearnt[e];
    }
    updateOptimizerSliderVisibility();
    updateOptimizerAllButtons();
}

// The trends stay in m_fTrend, but switching an entry on again by button replaces its trend with
// the learnt one.
void PPOptimizerPanel::setAllOptimizersInactive() {
    for (GUI::CPushButton* b : m_pButton) b->setChecked(false);
    updateOptimizerSliderVisibility();
    updateOptimizerAllButtons();
}

// Holds a single state, so a second call overwrites the first. Opacity, type and protect choice
// are not part of it.
void PPOptimizerPanel::backupOptimizerState() {
    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        m_bBackupOn[e] = isEntryOn(e);
        m_fBackupTrend[e] = m_fTrend[e];
        m_fBackupLearnt[e] = m_fLearnt[e];
    }
}

// Expects an earlier backupOptimizerState(). It neither emits changed() nor moves the sliders, so
// recomputing is left to the caller.
void PPOptimizerPanel::restoreOptimizerState() {
    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        m_pButton[e]->setChecked(m_bBackupOn[e]);
        m_fTrend[e] = m_fBackupTrend[e];
        m_fLearnt[e] = m_fBackupLearnt[e];
    }
    updateOptimizerSliderVisibility();
    updateOptimizerAllButtons();
}

// Each slider follows its own button, while opacity, spacer and protect controls show as soon as
// one entry is on.
void PPOptimizerPanel::updateOptimizerSliderVisibility() {
    bool any = false;
    for (int e = 0; e < ePP_OPT_COUNT; ++e) {
        m_pSlider[e]->setVisible(isEntryOn(e));
        any = any || isEntryOn(e);
    }
    m_pOptimizeOpacitySlider->setVisible(any);
    m_pSpacerLabel->setVisible(any);
    m_pProtectLabel->setVisible(any);
    m_pOptimizeProtectComboBox->setVisible(any);
    updateOptimizerResetButton();
}

// The all-on button lights up when at least one entry is on, not only when all are: with a single
// active entry it is checked and all-off is unchecked.
void PPOptimizerPanel::updateOptimizerAllButtons() {
    bool any = false;
    for (int e = 0; e < ePP_OPT_COUNT; ++e) any = any || isEntryOn(e);
    m_pAllOnButton->setChecked(any);
    m_pAllOffButton->setChecked(!any);
}

void PPOptimizerPanel::updateOptimizerResetButton() {
    m_pResetButton->setEnabled(PPOptimizerResetEnabled(m_fTrend, m_fLearnt, m_pOptimizeOpacitySlider->GetRelValue()));
}

// The button has already toggled when this runs. Switching on starts from the learnt trend;
// switching off leaves the trend as it was.
void PPOptimizerPanel::entryButtonClicked(int entry) {
    if (isEntryOn(entry)) m_fTrend[entry] = m_fLearnt[entry];
    updateOptimizerSliderVisibility();
    updateOptimizerAllButtons();
    emit changed();
}

// The inverse of applyEstimate(): a slider at 0.7 over an estimate of 0.45 stores a trend of 0.25,
// and a new estimate of 0.5 then puts the slider at 0.75.
void PPOptimizerPanel::entrySliderChanged(int entry) {
    m_fTrend[entry] = m_pSlider[entry]->GetRelValue() - m_fEstimate[entry];
    updateOptimizerResetButton();
    emit changed();
}

void PPOptimizerPanel::setImageAvailable(bool available) { m_pBrowserButton->setEnabled(available); }

// Renders one variant per type, lets the user choose and selects the result. Returns the selected
// index, -1 when there is no picture or the user declines switching on, or
// kLayerModeBrowserCancelled.
int PPOptimizerPanel::optimizeTypBrowserButtonClicked() {
    const PPLayerModeBrowserHooks& hooks = browserHooks;
    // Hooks may be unset, and calling an empty std::function throws, so optional ones go through
    // this helper.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    // Without a picture there is nothing to compare.
    const u16* shown = nullptr;
    int shownWidth = 0, shownHeight = 0;
    if (!hooks.currentImage || !hooks.currentImage(&shown, &shownWidth, &shownHeight) || !shown) return -1;
    // The types differ in tone value and clarity: both should be on for the comparison.
    const bool switchOn = !isEntryOn(ePP_OPT_GAMMA) || !isEntryOn(ePP_OPT_CONTRAST);
    // Asked before anything is saved or switched, so declining leaves the panel and the view as
    // they were.
    if (switchOn && confirmSwitchOn && !confirmSwitchOn()) return -1;

    // Without the hook both this and the later query yield true, so the preview mode is not
    // toggled in either place.
    const bool previewBefore = hooks.previewMode ? hooks.previewMode() : true;
    call(hooks.saveViewState);
    call(hooks.stopPresetPreviews);
    if (!previewBefore) call(hooks.togglePreviewMode);  // the variants at preview size
    if (switchOn) {
        for (int entry : {ePP_OPT_GAMMA, ePP_OPT_CONTRAST}) {
            if (isEntryOn(entry)) continue;
            m_pButton[entry]->setChecked(true);
            // setChecked() does not raise clicked(), so the handler is called directly to load the
            // learnt trend, show the slider and emit changed().
            entryButtonClicked(entry);
        }
        call(hooks.stopPresetPreviews);
    }

    const int count = m_pTypeComboBox->count();
    const int current = m_pTypeComboBox->currentIndex();
    // The mode stays set until the matching call with 0 after the loop, so the loop must not
    // return early.
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserSubProgress(0.0f);
    QElapsedTimer timer;
    timer.start();
    std::vector<PPLayerModeVariant> variants;
    QStringList names;
    int reference = -1;
    for (int i = 0; i < count; ++i) {
        MP_UI_SetBrowserProgress((float)(i + 1) / (float)count);
        // With signals blocked, the explicit emit below is the only one for each type. It also
        // covers the type that is already selected, for which the combo box would report no
        // change.
        const bool blocked = m_pTypeComboBox->blockSignals(true);
        m_pTypeComboBox->setCurrentIndex(i);
        m_pTypeComboBox->blockSignals(blocked);
        // The listener must have finished the new picture when this returns, because the next
        // steps capture it; a queued connection would pair each name with an earlier type's
        // picture.
        emit changed();
        // The timer is not restarted per type, so this passes the milliseconds since the loop
        // began.
        MP_UI_SetBrowserSubProgress((float)timer.elapsed());
        PPLayerModeVariant variant = PPVariantOfCurrentImage(hooks.currentImage);
        // Marks the variant of the type that was selected at the start; it stays -1 if nothing was
        // selected.
        if (i == current) reference = i;
        variants.push_back(std::move(variant));
        names.append(m_pTypeComboBox->itemText(i));
    }
    MP_UI_SetBrowserMode(0);
    call(hooks.stopPresetPreviews);
    const int chosen = hooks.choose ? hooks.choose(variants, names, reference) : -1;
    variants.clear();
    // This return comes ahead of the steps below, so the earlier type, preview mode and view state
    // are not put back in this case.
    if (chosen == kLayerModeBrowserCancelled) return kLayerModeBrowserCancelled;  // a project reset closed it

    // Anything outside the list keeps the earlier type: with 12 types and type 2 selected, a
    // choice of 5 gives 5 and a choice of -1 gives 2.
    const int index = chosen >= 0 && chosen < count ? chosen : current;
    const bool blocked = m_pTypeComboBox->blockSignals(true);
    m_pTypeComboBox->setCurrentIndex(index);
    m_pTypeComboBox->blockSignals(blocked);
    const bool previewAfter = hooks.previewMode ? hooks.previewMode() : true;
    // One recomputation is enough for the final type. If the preview mode is as it was, changed()
    // has to request it; otherwise toggling the mode back does.
    if (previewAfter == previewBefore)
        emit changed();
    else
        call(hooks.togglePreviewMode);  // back to full size, which recomputes
    call(hooks.restoreViewState);
    // All three conditions are needed: either callback may be unset, and the preset previews are
    // invalidated only while the presets are visible.
    if (presetsVisible && presetsVisible() && invalidatePresetPreviews) invalidatePresetPreviews(true);
    return index;
}
