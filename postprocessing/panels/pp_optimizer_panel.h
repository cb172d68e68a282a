// The optimiser panel ("Optimierungs-Assistent") of the post-processing dock: five switchable
// corrections with their sliders (estimate + trend), opacity, optimisation type, protection
// type, all-on/all-off and reset. It learns the user's corrections through the trend file. The
// dock embeds it, publishes settings() with the other panel values and recomputes on changed().
#pragma once

#include <QGroupBox>
#include <functional>

#include "postprocessing/panels/pp_optimizer_trends.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_hooks.h"

class HDRSlider;
class QLabel;
class QPushButton;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

class PPOptimizerPanel : public QGroupBox {
    Q_OBJECT
public:
    // `trendFile`: "optimizer.ini" in the per-user settings folder; `screenWidth` picks the sizes.
    PPOptimizerPanel(const QString& trendFile, int screenWidth, QWidget* parent = nullptr);

    // The panel's values for a run (GUI thread).
    PPOptimizerSettings settings() const;

    // A fresh estimate of an entry: slider = clamp(estimate + trend), groove from the estimate.
    void applyEstimate(int entry, float estimate);
    // Appends one sample per entry that is on and reloads the learnt trends (after a save).
    bool saveOptimizerTrends(quint32 now);
    void SetupOptimizerTrends();
    // Forgets all learning: removes the trend file, zeroes trends and learnt trends.
    void resetOptimizer();
    void setAllOptimizersActive();
    void setAllOptimizersInactive();
    void backupOptimizerState();
    void restoreOptimizerState();
    void updateOptimizerSliderVisibility();
    void updateOptimizerAllButtons();
    void updateOptimizerResetButton();

    bool isEntryOn(int entry) const;
    float trend(int entry) const { return m_fTrend[entry]; }
    float learntTrend(int entry) const { return m_fLearnt[entry]; }
    float estimate(int entry) const { return m_fEstimate[entry]; }
    HDRSlider* entrySlider(int entry) const { return m_pSlider[entry]; }
    GUI::CPushButton* entryButton(int entry) const { return m_pButton[entry]; }
    HDRSlider* opacitySlider() const { return m_pOptimizeOpacitySlider; }
    QPushButton* resetButton() const;
    GUI::CComboBox* protectComboBox() const { return m_pOptimizeProtectComboBox; }
    GUI::CComboBox* typeComboBox() const { return m_pTypeComboBox; }

    // Asked before the reset button forgets everything (the options' security query); absent:
    // no question.
    std::function<bool()> confirmReset;

    // The variant browser: one rendering per optimisation type, shown in the window's variant
    // browser. `browserHooks` is what it needs of the view and the window (the dock fills it;
    // absent view hooks are skipped, without `choose` nothing is chosen). `confirmSwitchOn` asks
    // before tone value and clarity are switched on for the comparison (absent: yes). The
    // presets dock's tiles are invalidated afterwards while `presetsVisible` says so.
    PPLayerModeBrowserHooks browserHooks;
    std::function<bool()> confirmSwitchOn;
    std::function<bool()> presetsVisible;
    std::function<void(bool all)> invalidatePresetPreviews;
    // The browser works on a picture: the dock enables its button while there is one.
    void setImageAvailable(bool available);
    GUI::CPushButton* browserButton() const { return m_pBrowserButton; }
    // Runs the browser; returns the type selected afterwards, -1 when there is no picture or the
    // question was declined (nothing changed), or kLayerModeBrowserCancelled after a project
    // reset closed it.
    int optimizeTypBrowserButtonClicked();

signals:
    // A setting of the run changed: the dock recomputes.
    void changed();

private:
    void entryButtonClicked(int entry);
    void entrySliderChanged(int entry);

    PPOptimizerTrendFile m_trendFile;
    GUI::CPushButton* m_pBrowserButton = nullptr;
    GUI::CComboBox* m_pTypeComboBox = nullptr;
    GUI::CPushButton* m_pResetButton = nullptr;
    QPushButton* m_pAllOnButton = nullptr;
    QPushButton* m_pAllOffButton = nullptr;
    HDRSlider* m_pOptimizeOpacitySlider = nullptr;
    QLabel* m_pProtectLabel = nullptr;
    GUI::CComboBox* m_pOptimizeProtectComboBox = nullptr;
    QLabel* m_pSpacerLabel = nullptr;
    GUI::CPushButton* m_pButton[ePP_OPT_COUNT] = {};
    HDRSlider* m_pSlider[ePP_OPT_COUNT] = {};
    float m_fEstimate[ePP_OPT_COUNT] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    float m_fTrend[ePP_OPT_COUNT] = {};
    float m_fLearnt[ePP_OPT_COUNT] = {};
    bool m_bBackupOn[ePP_OPT_COUNT] = {};
    float m_fBackupTrend[ePP_OPT_COUNT] = {};
    float m_fBackupLearnt[ePP_OPT_COUNT] = {};
};
