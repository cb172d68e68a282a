// The dock "HDR Algorithmen": the HDR merge operators of the embedded catalogue, one preset
// combo as the user's choice, and the hidden state behind it (operator list, one slider per
// parameter, the de-ghosting copy of the load options dialog, compression and depth-map values)
// plus the export area that hands a result back to the host application.
#pragma once

#include <QGroupBox>
#include <QListWidget>
#include <QMutex>
#include <QStackedWidget>
#include <QString>
#include <QVector>

#include "app/project.h"
#include "gui/gui_window_services.h"
#include "hdrinfodialog.h"

class HDRSlider;
struct SDeGhostControls;
class QCheckBox;
class QLabel;
class QDomDocument;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

// One HDR preset: the operator row it selects and the relative values of parameters 0 to 4.
struct SHDRPreset {
    float operatorRow;
    float values[5];
    const char* key;  // translation key in the context "HDROperatorDockWidget"; null for row 0
};
// The 79 rows; row 0 stands for no preset, the combo's entry i is row i + 1.
constexpr int HDR_PRESET_ROWS = 79;
extern const SHDRPreset g_HDRPresets[HDR_PRESET_ROWS];

// Rows and columns of the parameter table that the merge kernel receives.
constexpr int HDR_PARAMETER_ROWS = 11;
constexpr int HDR_PARAMETER_COLUMNS = 256;

// The de-ghosting settings that the dock and the series load options dialog keep in step: the
// group's and the check boxes' states, the local mode's combo index and the sliders' relative
// values.
struct SDeGhostValues {
    bool bEnabled = false;
    bool bLocal = true;
    int iLocalMode = 2;
    float fBlend = 0.0f;
    float fStrength = 0.0f;
    bool bPanorama = false;
    float fGradient = 0.0f;
    float fGradientMinimum = 0.0f;
};

// What the HDR operator dock asks of the rest of the program. Every call comes on the GUI thread.
class IOperatorDockHost {
public:
    virtual ~IOperatorDockHost() = default;
    // Whether an exposure series is loaded.
    virtual bool HasExposureSeries() const = 0;
    // Sends the result to the host application the program was started from (an export button).
    virtual void ExportToHostApplication() = 0;
    // Saves the current series' depth map.
    virtual void SaveDepthMap() = 0;
    // Ends the program; the dock has switched the question about saving the project off before.
    virtual void ExitProgram() = 0;
    // The de-ghosting values of the series load options dialog; false, and values untouched,
    // while there is no such dialog.
    virtual bool LoadOptionsDeGhostValues(SDeGhostValues& values) const = 0;
    // Lets the series load options dialog take the dock's de-ghosting values (deGhostValues()).
    virtual void CopyDeGhostValuesToLoadOptions() = 0;
};

class HDROperatorDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    // The host and the services must outlive the dock.
    HDROperatorDockWidget(const QString& title, IOperatorDockHost& host, GUI::IWindowServices& services,
                          QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~HDROperatorDockWidget() override;

    // The catalogue the next dock reads (tests); empty restores the embedded resource.
    static void setCatalogPath(const QString& path);

    void getInfoText(QString& text) override;
    void SaveProject(QSettings& settings, const QString& projectFolder) override;
    void LoadProject(QSettings& settings, const QString& projectFolder) override;

    // The current operator's kernel name and its parameter table (11 x 256 floats). On the GUI
    // thread they read the controls; on any other thread the copy that the GUI thread made after
    // its last change, so workers never touch a widget. Empty name and zero table without
    // operators.
    QString currentOperatorName() const;
    void currentOperatorParameters(float* table) const;

    void resetOperatorParameters(unsigned int row);
    void resetAllOperators();
    void ResetPreset();
    bool isPresetModified() const;

    // De-ghosting copy: takes the load options dialog's values (through the host), without
    // signals; and the dock's own values.
    void SetDeGhostValuesFromRAWDevelopment();
    SDeGhostValues deGhostValues() const;
    void updateDeGhostLocalComboState();

    // Compression, curve and dynamic range. The compression's relative value (0.5: none) is what
    // every HDR merge reads; off the GUI thread the copy of the last change.
    float compressionValue() const;
    void updateSigmoidCurve();
    void updateDynamicRangeLabel();
    // "Dynamik: ..." for a dynamic-range ratio (not translated).
    static QString dynamicRangeText(float ratio);
    // Resets smoothing, erosion and inversion (the project reset).
    void resetDepthMap();

    // Export area.
    void buildExportArea();
    void setExportButtons(const QString& application, const QString& mode);
    void updateExportButtonStyles();
    void applyTransparentBackground();

    // Members other parts of the program read.
    QListWidget* m_pOperatorList = nullptr;
    unsigned int m_iOperatorCount = 0;
    HDRSlider*** m_pParameterSliders = nullptr;
    int m_iParameterSliderRows = 0;
    QStackedWidget* m_pParameterStack = nullptr;
    QGroupBox* m_pParameterGroupBox = nullptr;
    QGroupBox* m_pPresetGroupBox = nullptr;
    GUI::CComboBox* m_pPresetComboBox = nullptr;

    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton[8] = {};
    HDRSlider* m_pDeGhostGradientSlider = nullptr;
    HDRSlider* m_pDeGhostGradientMinimumSlider = nullptr;

    QGroupBox* m_pDepthmapGroupBox = nullptr;
    HDRSlider* m_pDepthmapSmoothSlider = nullptr;
    HDRSlider* m_pDepthmapErodeSlider = nullptr;
    GUI::CPushButton* m_pDepthmapInvertButton = nullptr;
    QGroupBox* m_pSigmoidGroupBox = nullptr;
    HDRSlider* m_pSigmoidSlider = nullptr;
    QLabel* m_pSigmoidCurveLabel = nullptr;
    QLabel* m_pDynamicRangeLabel = nullptr;

    GUI::CPushButton* m_pExportLRButton = nullptr;
    GUI::CPushButton* m_pExportPSButton = nullptr;
    GUI::CPushButton* m_pExportPSEButton = nullptr;
    GUI::CPushButton* m_pExportCancelButton = nullptr;

signals:
    void operatorUpdated();
    void operatorUpdatedForced();

public slots:
    void comboBoxIndexChanged(int index);
    void operatorSelected(int row);
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();
    // Saves the current series' depth map through the host. No control of the dock is
    // connected to it: the depth-map group stays hidden.
    void depthmapSaveButtonClicked();

private:
    SDeGhostControls deGhostControls() const;
    void fillOperatorList(const QDomDocument& doc);
    void fillPresetCombo();
    void buildSliderPages(const QDomDocument& doc);
    void buildDeGhostGroup();
    void buildDepthAndDynamicGroups();
    void exportToHost();
    // Copies name and parameter table for readers on other threads (GUI thread only).
    void refreshSnapshot();
    int screenStep() const;
    void setStyleResolved(QWidget* widget, const QString& sheet) const;

    IOperatorDockHost& m_Host;
    GUI::IWindowServices& m_Services;
    mutable QMutex m_SnapshotMutex;
    QString m_sSnapshotName;
    QVector<float> m_SnapshotTable;
    float m_fSnapshotCompression = 0.5f;
};

extern HDROperatorDockWidget* g_pHDROperatorDock;
