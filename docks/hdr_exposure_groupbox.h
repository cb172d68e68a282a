// The exposure tile of the exposure dock: one exposure of the series with its picture, its
// weight picture, the transfer buttons for the selective painter, a delete button, the master
// mark and the weight and exposure-value sliders. The tile changes nothing itself: every action
// leaves it as a signal for the main window.
#pragma once

#include <QGroupBox>
#include <vector>

#include "app/progress.h"
#include "core/mp_types.h"
#include "series/exposure.h"

class CExposureSeries;
class HDRExposureLabel;
class HDRSlider;
class QCheckBox;
class QLabel;
namespace GUI {
class CPushButton;
}

class HDRExposureGroupBox : public QGroupBox {
    Q_OBJECT
    friend class HDRExposureDockWidget;

public:
    explicit HDRExposureGroupBox(QWidget* parent = nullptr);

    void setExposure(CExposure* exposure, bool refreshOnly);
    void setLabelHighlights(bool picture, bool weight);

    // The series the tile's exposure belongs to (the dock hands it on); decides whether the
    // only active exposure may be switched off or deleted.
    void setSeries(CExposureSeries* series) { m_pSeries = series; }

    // The mask the selective painter receives from an exposure's two full-size maps: the first
    // read unsigned plus the second read signed, clamped to 0..65535.
    static void BuildTransferMask(const u16* first, const i16* second, size_t pixels, u16* mask);

    CExposure* m_pExposure = nullptr;
    QLabel* m_pMasterLabel = nullptr;
    QCheckBox* m_pSyntheticCheckBox = nullptr;
    GUI::CPushButton* m_pDeleteButton = nullptr;
    HDRExposureLabel* m_pPictureLabel = nullptr;
    HDRExposureLabel* m_pWeightLabel = nullptr;
    GUI::CPushButton* m_pTransferImageButton = nullptr;
    GUI::CPushButton* m_pTransferMaskButton = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pExposureValueSlider = nullptr;
    QWidget* m_pSpacer = nullptr;
    bool m_bSelected = false;
    bool m_bStyled = false;

signals:
    void activateExposure(CExposure* pExposure, bool bActive);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    void displayExposureColour(CExposure* pExposure);
    void displayExposureWeightmap(CExposure* pExposure);
    void selectWeightColor();
    void globalWeightChanged(CExposure* pExposure, f32 fGlobalWeight);
    void synExposureValueChanged(CExposure* pExposure, f32 fExposureValue);
    // The up or down button swapped the tile's exposure with its neighbour in the series.
    void exposuresSwapped();

public slots:
    void activateClicked(bool checked);
    void labelClicked();
    void syntheticClicked();
    void deleteClicked();
    void upButtonClicked();
    void downButtonClicked();
    void setMasterClicked() {}
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();
    void selectivePainterOpenTransferImage();
    void selectivePainterOpenTransferMask();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CExposureSeries* m_pSeries = nullptr;
};
