// The series load options dialog: how single images and exposure series are loaded (RAW
// scaling, colour space, white balance, RAW options) and the hidden preparation options
// (image type, de-noise, exposure optimisation, alignment, de-ghosting). Its state lasts across
// runs in "rawdev.ini"; every change is copied into the load options store that the loaders
// and the series workers read, so no worker thread reads a widget.
#pragma once

#include <QLabel>
#include <QString>

#include "core/mp_types.h"
#include "docks/hdr_operator_dock.h"
#include "gui/gui_window_services.h"
#include "gui_spinbox.h"
#include "hdrinfodialog.h"

class HDRSlider;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
struct SSeriesLoadOptions;
struct SDeGhostControls;
namespace GUI {
class CComboBox;
class CDoubleSpinBox;
class CPushButton;
}  // namespace GUI

typedef float f32;

// The colour-temperature swatch: a press or a drag reports 1000 + 15500 * x / width Kelvin.
class HDRWhiteBalanceLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void valueSelected(f32 value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The temperature spin box; reports when it gets the keyboard focus.
class HDRWhiteBalanceSpinBox : public GUI::CSpinBox {
    Q_OBJECT
public:
    using GUI::CSpinBox::CSpinBox;

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// What the series load options dialog asks of the rest of the program, on the GUI thread.
class IRawDevelopmentHost {
public:
    virtual ~IRawDevelopmentHost() = default;
    // The HDR operator dock's de-ghosting values; false, and values untouched, while there is
    // no dock.
    virtual bool OperatorDockDeGhostValues(SDeGhostValues& values) const = 0;
    // Lets the HDR operator dock take the dialog's de-ghosting values (deGhostValues()).
    virtual void CopyDeGhostValuesToOperatorDock() = 0;
};

class HDRRAWDevelopmentWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // The host and the services must outlive the dialog.
    HDRRAWDevelopmentWindow(IRawDevelopmentHost& host, GUI::IWindowServices& services, QWidget* parent = nullptr);
    ~HDRRAWDevelopmentWindow() override;

    int selectedImageType() const;
    int denoiseQuality() const;
    int alignmentQuality() const;
    void saveGroupBoxStates();
    void restoreGroupBoxStates();
    void uncheckAllGroupBoxes();
    // Takes the operator dock's de-ghosting values (through the host) and publishes them.
    void setDeGhostValues();
    SDeGhostValues deGhostValues() const;
    void resetToDefaults();
    void saveSettings(const QString& name);
    void loadSettings(const QString& name);
    void setWhiteBalanceTemperature(f32 t);
    // The load options that the dialog's state gives.
    SSeriesLoadOptions loadOptions() const;
    // Writes loadOptions() into the process-wide store (GUI thread).
    void publishLoadOptions();

    // Image type.
    QGroupBox* m_pImageTypeGroupBox = nullptr;
    GUI::CPushButton* m_pTypButton[9] = {};
    // Scaling.
    QGroupBox* m_pScaleGroupBox = nullptr;
    GUI::CDoubleSpinBox* m_pScaleSpinBox = nullptr;
    GUI::CComboBox* m_pScaleComboBox = nullptr;
    // Colour space.
    QGroupBox* m_pColorspaceGroupBox = nullptr;
    GUI::CComboBox* m_pColorspaceComboBox = nullptr;
    // White balance.
    QGroupBox* m_pWhiteBalanceGroupBox = nullptr;
    QListWidget* m_pWhiteBalanceListWidget = nullptr;
    QLabel* m_pWhiteBalanceMinLabel = nullptr;
    QLabel* m_pWhiteBalanceCaptionLabel = nullptr;
    HDRWhiteBalanceSpinBox* m_pWhiteBalanceSpinBox = nullptr;
    QLabel* m_pWhiteBalanceMaxLabel = nullptr;
    HDRWhiteBalanceLabel* m_pWhiteBalanceLabel = nullptr;
    f32 m_fWhiteBalanceTemperature = -1.0f;
    // RAW options.
    QGroupBox* m_pRAWOptionsGroupBox = nullptr;
    QCheckBox* m_pRAWNormalizeCheckBox = nullptr;
    QCheckBox* m_pRAWjpgprvlumCheckBox = nullptr;
    QCheckBox* m_pRAWOptimizeCheckBox = nullptr;
    QCheckBox* m_pOrientationCheckBox = nullptr;
    // De-noise.
    QGroupBox* m_pDenoiseGroupBox = nullptr;
    QPushButton* m_pDenoiseQualityButton[3] = {};
    HDRSlider* m_pDenoiseSlider = nullptr;
    QCheckBox* m_pDenoiseDarkCheckBox = nullptr;
    QCheckBox* m_pDenoiseHotPixelCheckBox = nullptr;
    // Exposure optimisation.
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QCheckBox* m_pOptimizeExposureCheckBox = nullptr;
    QCheckBox* m_pOptimizeDarkGreyCheckBox = nullptr;
    QCheckBox* m_pOptimizeLightsCheckBox = nullptr;
    QCheckBox* m_pOptimizeUseSensorDataCheckBox = nullptr;
    // Alignment.
    QGroupBox* m_pAlignmentGroupBox = nullptr;
    QPushButton* m_pAlignmentQualityButton[5] = {};
    GUI::CComboBox* m_pAlignmentMTBsizeComboBox = nullptr;
    QCheckBox* m_pAlignmentAutoCropCheckBox = nullptr;
    GUI::CComboBox* m_pAlignmentReduceArtifactsComboBox = nullptr;
    QCheckBox* m_pAlignmentDisplacementCheckBox = nullptr;
    QCheckBox* m_pAlignmentRotateCheckBox = nullptr;
    QCheckBox* m_pAlignmentZoomCheckBox = nullptr;
    QCheckBox* m_pAlignmentDetailCheckBox = nullptr;
    QCheckBox* m_pAlignmentMicroDetailsCheckBox = nullptr;
    HDRSlider* m_pAlignmentPrecisionSlider = nullptr;
    HDRSlider* m_pAlignmentSearchRadiusSlider = nullptr;
    QCheckBox* m_pAlignmentAlignGeneticCheckBox = nullptr;
    // De-ghosting.
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QLabel* m_pDeGhostGradientLabel = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton[8] = {};
    HDRSlider* m_pDeGhostGradientSlider = nullptr;
    HDRSlider* m_pDeGhostGradientMinimumSlider = nullptr;
    // Bottom row.
    GUI::CPushButton* m_pDefaultButton = nullptr;
    QCheckBox* m_pShowAgainCheckBox = nullptr;
    GUI::CPushButton* m_pConfirmButton = nullptr;

    bool m_bConfirmed = false;

signals:
    void closed();

public slots:
    void whiteBalanceSelected(int row);
    void whiteBalanceSelected(f32 value);
    void whiteBalanceSpinboxUpdated();
    void whiteBalanceSpinboxChanged();
    void alignmentAlgorithmSelected();
    void confirmClicked();
    void defaultClicked();
    void imageTypeClicked();
    void deGhostLocalClicked();
    void denoiseQualityClicked();
    void alignQualityClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidgetItem* createWhiteBalanceItem(const QString& text, int kelvin);
    void buildLeftColumn(QVBoxLayout* column);
    void buildRightColumn(QVBoxLayout* column);
    void buildBottomRow(QVBoxLayout* rows);
    void updateLocalComboState();
    SDeGhostControls deGhostControls() const;
    void applyMTBSize();
    QString settingsFolder() const;
    QString resolved(const QString& sheet) const { return m_Services.ResolveStyleTokens(sheet); }

    IRawDevelopmentHost& m_Host;
    GUI::IWindowServices& m_Services;

    QString m_sSavedInfoText;
    bool m_bGroupStates[7] = {};
    bool m_bConstructed = false;
};

extern HDRRAWDevelopmentWindow* g_pRAWDevelopmentWindow;
