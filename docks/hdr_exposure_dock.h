// The dock of the exposure series: the series' first exposure in one exposure tile, and the HDR
// weight preset of the series (a combo box in a group that stays hidden), kept in projects.
#pragma once

#include "app/progress.h"
#include "app/project.h"
#include "docks/hdr_exposure_dock_host.h"
#include "hdrinfodialog.h"

class CExposureSeries;
class HDRExposureGroupBox;
class QGroupBox;
namespace GUI {
class CComboBox;
class IWindowServices;
}  // namespace GUI

class HDRExposureDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    // The tile's actions and the series commands go to `host`, the usage counts to `services`;
    // both must outlive the dock.
    HDRExposureDockWidget(const QString& title, IExposureDockHost& host, GUI::IWindowServices& services,
                          QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~HDRExposureDockWidget() override;

    void updateSeries(CExposureSeries* series, bool refreshOnly);
    void clearGroupBoxHighlight(CExposureSeries* series);
    void scrollToTop();
    static int masterSelectionMode() { return 2; }
    int indexOfGroupBox(HDRExposureGroupBox* tile) const { return tile && tile == m_pGroupBox ? 0 : -1; }
    void getInfoText(QString& text) override;

    void SaveProject(QSettings& settings, const QString& projectFolder) override;
    void LoadProject(QSettings& settings, const QString& projectFolder) override;

    // The series the dock shows (the last one handed to updateSeries), null when none.
    CExposureSeries* currentSeries() const { return m_pSeries; }
    QString nameString() const { return m_sName; }

    HDRExposureGroupBox* m_pGroupBox = nullptr;
    int m_iGroupBoxCount = 0;
    GUI::CComboBox* m_pWeightPresetComboBox = nullptr;
    QGroupBox* m_pWeightPresetGroupBox = nullptr;

public slots:
    void ResetPresetToIndex(int idx);
    void resetLabelHighlights();
    void GetAnalyseExposureValues(f32* sharpness, f32* shadow, f32* light);
    void comboBoxIndexChanged(int index);
    void invertOrder();
    void removeUnused();
    void removeUnusedClear();
    void skipImagesNone();
    void skipImagesSecond();
    void skipImagesThird();
    void resetAnalyseExposureSeries();
    void analyseExposureSeries();
    void selectWeightColor() {}
    void weightPresetButtonClicked() {}
    void masterModeButtonClicked() {}
    void SetWeightPresetButtonByComboBoxIndex() {}

private:
    IExposureDockHost& m_rHost;
    GUI::IWindowServices& m_rServices;
    CExposureSeries* m_pSeries = nullptr;
};
