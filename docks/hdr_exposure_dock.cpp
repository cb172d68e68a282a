/*
 * Builds the dock around a single exposure tile and links it to the program. The tile's signals
 * and the series commands are passed on to the host, and the dock itself changes exposures only
 * when a weight preset is chosen. updateSeries sets the series that the preset handler later works
 * on, so without a filled series a preset choice has no effect. Selecting a preset from code goes
 * through ResetPresetToIndex, which blocks signals and leaves the weights alone.
 */
#include "docks/hdr_exposure_dock.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstdio>

#include "core/mp_settings.h"
#include "docks/hdr_exposure_groupbox.h"
#include "gui_inputs.h"
#include "gui_window_services.h"
#include "hdrslider.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

namespace {

// The markup makes Qt treat the tip as rich text, which it wraps over several lines.
QString ExposureDockTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

// Prints the time since the timer was started, so the figures of successive steps add up and are
// not per step.
void ExposureDockLog(const QElapsedTimer& timer, const char* step) {
    std::printf(" %lld%s\n", static_cast<long long>(timer.elapsed()), step);
}

}  // namespace

HDRExposureDockWidget::HDRExposureDockWidget(const QString& title, IExposureDockHost& host,
                                             GUI::IWindowServices& services, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), m_rHost(host), m_rServices(services) {
    QElapsedTimer timer;
    timer.start();
    QVBoxLayout* layout = contentLayout();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(5);
    layout->setContentsMargins(9, 11, 7, 11);

    m_pWeightPresetGroupBox = new QGroupBox(tr("HDR WeightPresets"), this);
    m_pWeightPresetGroupBox->setToolTip(ExposureDockTip(tr("tooltip HDRWeightPreset Groupbox")));
    layout->addWidget(m_pWeightPresetGroupBox);
    auto* presetLayout = new QVBoxLayout(m_pWeightPresetGroupBox);
    // Screens at least 3840 wide get a top margin of 7, smaller ones 1.
    presetLayout->setContentsMargins(4, MP_UI_GetScreenWidth() >= 3840 ? 7 : 1, 4, 5);
    m_pWeightPresetComboBox = new GUI::CComboBox(m_pWeightPresetGroupBox, false);
    m_pWeightPresetComboBox->setObjectName("m_pWeightPresetComboBox");
    presetLayout->addWidget(m_pWeightPresetComboBox);
    // The position in this list is the number given to CalcGlobalHDRWeights and stored in
    // projects. Inserting or reordering entries would change the meaning of saved projects.
    for (const char* entry : {QT_TR_NOOP("HDR WeightPreset custom"), QT_TR_NOOP("HDR WeightPreset equal"),
                              QT_TR_NOOP("HDR WeightPreset Luminance"), QT_TR_NOOP("HDR WeightPreset Congruence"),
                              QT_TR_NOOP("HDR WeightPreset LuminanceCongruence")})
        m_pWeightPresetComboBox->addItem(QIcon(), tr(entry));
    m_pWeightPresetComboBox->setMaxVisibleItems(10);
    {
        const QSignalBlocker block(m_pWeightPresetComboBox);
        // Entry 1 is "equal". The slot is connected only afterwards, so this first selection
        // calculates nothing.
        m_pWeightPresetComboBox->setCurrentIndex(1);
    }
    connect(m_pWeightPresetComboBox, &QComboBox::currentIndexChanged, this,
            &HDRExposureDockWidget::comboBoxIndexChanged);
    m_pWeightPresetGroupBox->setVisible(false);
    ExposureDockLog(timer, " ms - HDRWeightPresets");

    m_pGroupBox = new HDRExposureGroupBox(content());
    m_pGroupBox->setObjectName("m_pGroupBox");
    layout->addWidget(m_pGroupBox);
    // The tile's actions go to the program first, then the dock drops its highlights.
    connect(m_pGroupBox, &HDRExposureGroupBox::activateExposure, this,
            [this](CExposure* exposure, bool active) { m_rHost.ActivateExposure(exposure, active); });
    connect(m_pGroupBox, &HDRExposureGroupBox::syntheticExposure, this,
            [this](CExposure* exposure) { m_rHost.SyntheticExposure(exposure); });
    connect(m_pGroupBox, &HDRExposureGroupBox::deleteExposure, this,
            [this](CExposure* exposure) { m_rHost.DeleteExposure(exposure); });
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureColour, this,
            [this](CExposure* exposure) { m_rHost.DisplayExposureColour(exposure); });
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureWeightmap, this,
            [this](CExposure* exposure) { m_rHost.DisplayExposureWeightmap(exposure); });
    connect(m_pGroupBox, &HDRExposureGroupBox::globalWeightChanged, this,
            [this](CExposure* exposure, f32 weight) { m_rHost.GlobalWeightChanged(exposure, weight); });
    connect(m_pGroupBox, &HDRExposureGroupBox::synExposureValueChanged, this,
            [this](CExposure* exposure, f32 value) { m_rHost.SynExposureValueChanged(exposure, value); });
    // The signal's arguments, if any, are dropped: the host merges the whole series again.
    connect(m_pGroupBox, &HDRExposureGroupBox::exposuresSwapped, this, [this] { m_rHost.RecalculateHDR(); });
    // Qt calls the slots of one signal in the order they were connected. These two connections
    // must stay below the host's for the same signals, or the highlights would be cleared before
    // the host acts.
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureColour, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureWeightmap, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    connect(m_pGroupBox, &HDRExposureGroupBox::selectWeightColor, this, &HDRExposureDockWidget::selectWeightColor);
    m_pGroupBox->setToolTip(ExposureDockTip(tr("tooltip Belichtungsreihenbild an/aus")));
    ExposureDockLog(timer, " ms - HDRGroupBoxes");

    auto* spacer = new QWidget(this);
    spacer->setFixedHeight(200);
    spacer->setStyleSheet("QWidget { background: transparent; }");
    layout->addWidget(spacer);
    ExposureDockLog(timer, " ms - spacerItem");
}

HDRExposureDockWidget::~HDRExposureDockWidget() {
    QElapsedTimer timer;
    timer.start();
    // Deleted by hand so that the tile goes while the dock's own members still exist, and so that
    // its time can be measured. A deleted child leaves its parent's list, so Qt does not delete it
    // again.
    delete m_pGroupBox;
    m_pGroupBox = nullptr;
    std::printf("~HDRExposureDockWidget: %lld ms\n", static_cast<long long>(timer.elapsed()));
}

// With refreshOnly the tile is given the first exposure again and the stored series stays as it
// is; an empty or null series then does nothing. Otherwise the series becomes the current one.
// Only the pointer is kept and the dock never deletes it, so a full update with another series or
// null is needed before the series is destroyed.
void HDRExposureDockWidget::updateSeries(CExposureSeries* series, bool refreshOnly) {
    const bool filled = series && !series->m_vecExposures.isEmpty();
    if (refreshOnly) {
        if (filled) m_pGroupBox->setExposure(series->m_vecExposures.first(), true);
        return;
    }
    m_pSeries = series;
    m_pGroupBox->setSeries(series);
    if (filled) {
        // The height is taken before the exposure is set, and the count is 0 while setExposure
        // runs. A tile 300 high gives a content height of (300 + 20) * 1 = 320.
        const int h = m_pGroupBox->height();
        m_iGroupBoxCount = 0;
        m_pGroupBox->setExposure(series->m_vecExposures.first(), false);
        m_iGroupBoxCount = 1;
        // The count fills %n and also picks the singular or plural form of the translation.
        m_sName = tr("Belichtungsreihe mit %n Bild(ern)", "", int(series->m_vecExposures.size()));
        content()->setFixedHeight((h + 20) * m_iGroupBoxCount);
    } else {
        m_pGroupBox->setExposure(nullptr, false);
        m_sName = tr("Belichtungsreihe");
    }
}

void HDRExposureDockWidget::clearGroupBoxHighlight(CExposureSeries* series) {
    // The series only serves as a test that something is shown. Just the flag is cleared; no
    // repaint is requested here.
    if (series && !series->m_vecExposures.isEmpty()) m_pGroupBox->m_bSelected = false;
}

void HDRExposureDockWidget::scrollToTop() {
    if (m_pScrollArea) m_pScrollArea->verticalScrollBar()->setValue(0);
}

void HDRExposureDockWidget::getInfoText(QString& text) { text = tr("HDRExposureDockWidget lumora"); }

void HDRExposureDockWidget::SaveProject(QSettings& settings, const QString&) {
    settings.setValue("ExposureDock/Preset", m_pWeightPresetComboBox->currentIndex());
}

void HDRExposureDockWidget::LoadProject(QSettings& settings, const QString&) {
    // A project without this key yields an invalid QVariant, whose toInt() is 0, so the box shows
    // "custom".
    ResetPresetToIndex(settings.value("ExposureDock/Preset", QVariant()).toInt());
}

void HDRExposureDockWidget::ResetPresetToIndex(int idx) {
    // Blocked so that comboBoxIndexChanged does not run and overwrite the exposures' weights, for
    // instance while a project is loading.
    const QSignalBlocker block(m_pWeightPresetComboBox);
    m_pWeightPresetComboBox->setCurrentIndex(idx);
}

void HDRExposureDockWidget::resetLabelHighlights() { m_pGroupBox->setLabelHighlights(false, false); }

// Reports fixed values; a null pointer skips that value.
void HDRExposureDockWidget::GetAnalyseExposureValues(f32* sharpness, f32* shadow, f32* light) {
    if (sharpness) *sharpness = 0.25f;
    if (shadow) *shadow = 0.02f;
    if (light) *light = 0.9f;
}

// Applies a preset in a fixed order: calculate the weights, show the first one on the slider, mark
// the exposure, then report the change.
void HDRExposureDockWidget::comboBoxIndexChanged(int index) {
    CExposureSeries* series = m_pSeries;
    if (!series || series->m_vecExposures.isEmpty()) return;
    series->CalcGlobalHDRWeights(index);
    CExposure* first = series->m_vecExposures.first();
    // Must come before the field is overwritten with -1, or the slider would show the marker
    // instead of the weight. With a calculated weight of 0.5 the slider shows 0.5 and the field
    // then holds -1. The silent setter keeps the change from being reported before the marker is
    // in place.
    m_pGroupBox->m_pWeightSlider->SetRelValueNoSignal(first->m_fGlobalWeight);
    // -1 tells the main window that a preset set this weight, so it keeps the preset.
    first->m_fGlobalWeight = -1.0f;
    // Called by hand because the slider was set without a signal.
    m_pGroupBox->sliderWeightValueChanged();
    updateSeries(series, false);
}

void HDRExposureDockWidget::invertOrder() { m_rHost.ReverseExposureOrder(); }
void HDRExposureDockWidget::removeUnused() { m_rHost.RemoveNonSignificantImages(); }
void HDRExposureDockWidget::removeUnusedClear() {}

// An interval of 1 leaves each exposure active, which undoes the skipping of the two slots below.
void HDRExposureDockWidget::skipImagesNone() { m_rHost.ActivateEveryNthExposure(1); }
void HDRExposureDockWidget::skipImagesSecond() { m_rHost.ActivateEveryNthExposure(2); }
void HDRExposureDockWidget::skipImagesThird() { m_rHost.ActivateEveryNthExposure(3); }
void HDRExposureDockWidget::resetAnalyseExposureSeries() { m_rHost.ActivateAllExposures(); }

void HDRExposureDockWidget::analyseExposureSeries() {
    // Counted before the analysis starts, so the figures show requests and not successful runs.
    m_rServices.CountUsage(QStringLiteral("m_iAnalyseExposureSeries"));
    m_rServices.ReportUsageEvent(QStringLiteral("0325_SmartExposureAnalyse"));
    m_rHost.AnalyseExposureSeries();
}
