// The commands of the stack area: the 360-degree panorama mode, the radius display, the copy of
// the result to the source (bakes the result into the exposures of the series, then switches
// every effect of the dock off) and the reset of the editing state that the copy and the LUT
// area's LUT-from-difference command share.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "postprocessing/panels/pp_panel_host.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QPushButton;
namespace GUI {
class CPushButton;
}  // namespace GUI

// Writes the result into every exposure that can take it: full-size buffer and preview buffer
// present, neither synthetic, dark nor flat, and of the result's size (others are skipped with
// a log line: the copy never changes the size of an exposure). The preview buffer is resampled
// from the new full-size picture. Returns the number of exposures written.
int PPCopyResultToExposures(const u16* image, int width, int height, std::vector<PPSourceExposure>& exposures,
                            const std::function<void(const QString&)>& log);

// The controls of the other panels that the reset of the editing state acts through; a null
// entry (a panel that is not built) is skipped.
struct PPEditingStateTargets {
    QAbstractButton* deactivateAllOperatorsButton = nullptr;  // "alle gewählten Filter deaktivieren"
    std::function<bool()> anyOptimizerOn;                     // one of the five categories checked
    std::function<void()> optimizeAllInActive;
    std::function<bool()> isVirtualDetailActive;
    std::function<void()> resetVirtualDetail;
    QAbstractButton* selectivePainterActiveButton = nullptr;
    QAbstractButton* colorModuleActiveButton = nullptr;
    QAbstractButton* stencilActiveButton = nullptr;
    QAbstractButton* naturalGrainButton = nullptr;
    QAbstractButton* fractalGrainButton = nullptr;
    QAbstractButton* filmTypeResetButton = nullptr;
    QAbstractButton* hslBlendResetButton = nullptr;
    QAbstractButton* colorTonesResetButton = nullptr;
    QAbstractButton* lutResetButton = nullptr;
    std::function<void()> updateInfoArea;
};

class PPStackCommands : public QWidget {
    Q_OBJECT
public:
    PPStackCommands(PPPanelHost* host, int screenWidth, QWidget* parent = nullptr);

    // Switches the dock's effects off through their controls; the LUT too when `resetLUT`.
    void resetEditingState(bool resetLUT);

    PPEditingStateTargets targets;
    // The button row of the "Post-Processing Filter" section (set by the dock).
    QBoxLayout* filterButtonRow = nullptr;

    QCheckBox* m_pPanoramaCheckBox = nullptr;
    GUI::CPushButton* m_pRadiusDisplayButton = nullptr;
    GUI::CPushButton* m_pCopyToOriginalButton = nullptr;

public slots:
    void panoramaModeClicked();
    void radiusDisplayClicked();
    void removeFilterButtonMargins();
    void copyToOriginalClicked();

private:
    PPPanelHost* m_pHost;
};
