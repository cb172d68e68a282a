// The program's options dialog and, at the same time, its store of options: every option lives in
// a control of this window (or in the two plain members below), "options.ini" in the user
// settings folder is the persistent copy of those controls, and the rest of the program reads
// the controls through g_pOptionsWindow whenever it needs an option.
#pragma once

#include <QString>

#include "gui/gui_services.h"
#include "gui/gui_window_services.h"
#include "gui/hdrinfodialog.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class HDRSlider;
namespace GUI {
class CComboBox;
class CDoubleSpinBox;
class CLineEdit;
class CPushButton;
}  // namespace GUI

class HDROptionsWindow : public HDRInfoDialog, public GUI::ISettingsProvider {
    Q_OBJECT
public:
    static constexpr int kPathCount = 5;
    static constexpr int kEditorCount = 12;
    static constexpr int kSampleRateCount = 6;

    // services: the main window's look for the dialog's buttons (none: the buttons keep theirs).
    explicit HDROptionsWindow(QWidget* parent = nullptr, const GUI::IWindowServices* services = nullptr);
    ~HDROptionsWindow() override;

    // ---- Options file and applying --------------------------------------------------------
    // "options.ini" in the per-user settings folder, formed anew at every use.
    static QString optionsFilePath();
    // Reads "options.ini" into the controls; a missing or damaged file reads as one without keys.
    void readOptions();
    // Puts the defaults of the flagged pages (program, export, calculation, file format,
    // automatics) into the controls; applies nothing but the supersampling word.
    void setDefaults(bool program, bool exportPage, bool calculation, bool fileFormat, bool automatics);
    // setDefaults with the flags, then applyClicked.
    void resetDefaultsAndApply(bool program, bool exportPage, bool calculation, bool fileFormat, bool automatics);
    void updateLuminanceControls();
    void selectCurrentLanguage();

    // ---- Accessors of the rest of the program ---------------------------------------------
    // Folder of path field 0..4 when it exists (an empty field: empty), else the current folder.
    QString defaultPath(int index) const;
    QString projectFolderPath() const { return defaultPath(0); }
    QString seriesPath() const { return defaultPath(1); }
    QString singleImagePath() const { return defaultPath(2); }
    QString resultsPath() const { return defaultPath(3); }
    QString presetsPath() const { return defaultPath(4); }
    // Program of editor 0..11 when the field names an executable program file, else empty.
    QString externalEditorPath(int index) const;
    QString currentExternalEditorPath() const { return externalEditorPath(m_iCurrentExternalEditor); }
    QString externalEditorName(int index) const;
    // 0..11 makes that editor the current one; other values change nothing. Nothing is stored.
    void setCurrentExternalEditor(int index);
    int currentExternalEditor() const { return m_iCurrentExternalEditor; }
    QString exportPrefix() const;
    QString exportSuffix() const;
    // The file ending of the export format: ".tif", ".jpg" or ".tiff" (any other index).
    QString exportFormat() const;
    bool useOriginalPath() const;
    // The undo points to keep for the entry of "maximale Undo-Stufen" and the free space (GB).
    int maxUndoPoints() const;
    double undoSafetyMemGB() const;
    // 1, 5, 10, 20, 50 and, for "beliebig", 2^27 - 1; 1 for any other entry.
    static int UndoPointsForIndex(int index);
    void applyLuminanceWeights();
    void setLuminanceWeights(float r, float g, float b);

    // GUI::ISettingsProvider: the two switches of the message boxes.
    bool AlwaysShowSecurityQueries() const override;
    bool AlwaysShowInformation() const override;

    // The choosers of the editor and path rows; tests answer in their place. Null: the file dialogs.
    static void SetFileChooser(QString (*chooser)(QWidget*, const QString& caption, const QString& start,
                                                  const QString& filter, bool folder));

public slots:
    void selectPathClicked();
    void selectExternalCheckboxClicked();
    void selectRenameExternalClicked();
    void selectExternalClicked();
    void defaultClicked();
    void confirmClicked();
    void cancelClicked();
    void applyClicked();
    void CompressionLevelChanged();
    void UndoSaveChanged();
    void previewSizeClicked();
    void sampleRateClicked();
    void qualityChanged();
    void optimizeChanged();
    void TM3dChanged();
    void luminancePresetSelected();
    void luminanceSliderUpdated();
    void luminanceUpdated();
    void tabChanged(int index);
    void luminanceAutoCheckBoxClicked();
    void luminanceAutoPerPixelCheckBoxClicked();
    void anythingChanged();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Tool tips of the whole program are suppressed while "ToolTips Aktivieren" is off.
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // The controls are the options: other code reads them directly.
    bool m_bApplied = false;
    QWidget* m_pProgramPage = nullptr;
    QWidget* m_pExportPage = nullptr;
    QWidget* m_pCalcPage = nullptr;
    QWidget* m_pFileFormatPage = nullptr;
    QWidget* m_pAutomaticsPage = nullptr;
    QLabel* m_pPathLabel[kPathCount] = {};
    GUI::CLineEdit* m_pPathLineEdit[kPathCount] = {};
    QPushButton* m_pPathButton[kPathCount] = {};
    int m_iCurrentExternalEditor = 0;
    QCheckBox* m_pUseOriginalPathCheckBox = nullptr;
    QLabel* m_pExportFormatLabel = nullptr;
    GUI::CComboBox* m_pExportFormatComboBox = nullptr;
    QString m_sExternalEditorName[kEditorCount];
    QCheckBox* m_pExternalEditorCheckBox[kEditorCount] = {};
    GUI::CPushButton* m_pExternalEditorRenameButton[kEditorCount] = {};
    GUI::CLineEdit* m_pExternalEditorLineEdit[kEditorCount] = {};
    QPushButton* m_pExternalEditorButton[kEditorCount] = {};
    QLabel* m_pExportPrefixLabel = nullptr;
    GUI::CLineEdit* m_pExportPrefixLineEdit = nullptr;
    QLabel* m_pExportSuffixLabel = nullptr;
    GUI::CLineEdit* m_pExportSuffixLineEdit = nullptr;
    QLabel* m_pExportExampleLabel = nullptr;
    GUI::CDoubleSpinBox* m_pGammaSpinBox = nullptr;
    QCheckBox* m_pGammaViewCheckBox = nullptr;
    GUI::CDoubleSpinBox* m_pPreviewSizeSpinBox = nullptr;
    QPushButton* m_pPreviewSize1to1Button = nullptr;
    QPushButton* m_pPreviewSizeFastButton = nullptr;
    QLabel* m_pLanguageLabel = nullptr;
    GUI::CComboBox* m_pLanguageComboBox = nullptr;
    QLabel* m_pRestartLabel = nullptr;
    QCheckBox* m_pOpenCLCheckBox = nullptr;
    HDRSlider* m_pCompressionSlider = nullptr;
    QCheckBox* m_pMultithreadCompressionCheckBox = nullptr;
    QCheckBox* m_pUndoSaveCheckBox = nullptr;
    GUI::CComboBox* m_pUndoMaxAmount = nullptr;
    GUI::CDoubleSpinBox* m_pUndoSafetyMemSpinBox = nullptr;
    QCheckBox* m_pToolTipsCheckBox = nullptr;
    QLabel* m_pProgressBarLabel = nullptr;
    GUI::CComboBox* m_pProgressBarComboBox = nullptr;
    HDRSlider* m_pQualitySlider = nullptr;
    HDRSlider* m_pSuperquadricSlider = nullptr;
    QLabel* m_pQualityLabel = nullptr;
    QPushButton* m_pSampleRateButton[kSampleRateCount] = {};
    QLabel* m_pBlurModeLabel = nullptr;
    GUI::CComboBox* m_pBlurModeComboBox = nullptr;
    HDRSlider* m_pOptimizeSlider = nullptr;
    QLabel* m_pOptimizeLabel = nullptr;
    HDRSlider* m_pTM3dRSlider = nullptr;
    QCheckBox* m_pLuminanceAutoCheckBox = nullptr;
    QCheckBox* m_pLuminancePerPixelCheckBox = nullptr;
    QLabel* m_pLuminancePresetsLabel = nullptr;
    GUI::CComboBox* m_pLuminancePresetsComboBox = nullptr;
    HDRSlider* m_pLuminanceRSlider = nullptr;
    HDRSlider* m_pLuminanceGSlider = nullptr;
    HDRSlider* m_pLuminanceBSlider = nullptr;
    QLabel* m_pLuminanceColorLabel = nullptr;
    QLabel* m_pLuminanceArrowLabel = nullptr;
    QLabel* m_pLuminanceGrayLabel = nullptr;
    uint32_t* m_pLuminanceColorPattern = nullptr;
    QLabel* m_pVRMaskLabel = nullptr;
    GUI::CComboBox* m_pVRMaskComboBox = nullptr;
    HDRSlider* m_pFFjpgQualitySlider = nullptr;
    QCheckBox* m_pFFjpgProgressiveCheckBox = nullptr;
    QCheckBox* m_pFFjpgOptimizeCheckBox = nullptr;
    QLabel* m_pFFtifCompressionLabel = nullptr;
    GUI::CComboBox* m_pFFtifCompressionComboBox = nullptr;
    QLabel* m_pFFpngCompressionLabel = nullptr;
    GUI::CComboBox* m_pFFpngCompressionComboBox = nullptr;
    QCheckBox* m_pFFpngInterlaceCheckBox = nullptr;
    QLabel* m_pAutoFirstImageLabel = nullptr;
    GUI::CComboBox* m_pAutoFirstImageComboBox = nullptr;
    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoInfoBoxCheckBox = nullptr;
    QCheckBox* m_pVideoSettingsResetCheckBox = nullptr;
    QCheckBox* m_pVideoTimelineReducedCheckBox = nullptr;
    QCheckBox* m_pAutoUndoRAWCheckBox = nullptr;
    QCheckBox* m_pAutoUndoHDRpaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoStencilCheckBox = nullptr;
    QCheckBox* m_pAutoUndoSelectivePaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoColorModuleCheckBox = nullptr;
    QCheckBox* m_pAutoRawDevOnImportCheckBox = nullptr;
    QCheckBox* m_pResetPPOptimizerCheckBox = nullptr;
    QCheckBox* m_pResetGrainEngineCheckBox = nullptr;
    QCheckBox* m_pResetVirtualDetailCheckBox = nullptr;
    QCheckBox* m_pAutoSaveImagePreviewModeCheckBox = nullptr;
    QCheckBox* m_pAutoSaveImageCropWindowCheckBox = nullptr;
    QCheckBox* m_pBatchRecsursiveCheckBox = nullptr;
    QCheckBox* m_pBatchAutoLoadCheckBox = nullptr;
    QCheckBox* m_pBatchAutoAddExtensionCheckBox = nullptr;
    GUI::CPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;

    // The information dock's text while the dialog is open.
    QString m_sSavedInfoText;

signals:
    // The names of the external editors in the controls changed (edited, or read back on cancel).
    void editorNamesChanged();

private:
    const GUI::IWindowServices* m_pWindowServices = nullptr;

    void buildProgramPage();
    void buildExportPage();
    void buildCalcPage();
    void buildFileFormatPage();
    void buildAutomaticsPage();
    void buildButtonRow(QVBoxLayout* column);
    QString tabInfoText(int index) const;
    void showWarning(const QString& key);
    void setPixmapFromBuffer(QLabel* label, const uint32_t* pixels, int width, int height);
    // The sample rate of the checked button (the last checked wins; none: 0.65).
    float checkedSampleRate() const;
    int previewSizeMode() const;
    // The series' and engine's copies of the controls they read.
    void publishProgramOptions();

    QGroupBox* m_pPathGroup = nullptr;
    QGroupBox* m_pLanguageGroup = nullptr;
    QGroupBox* m_pOpenCLGroup = nullptr;
    QGroupBox* m_pQualityGroup = nullptr;
    QGroupBox* m_pHDROptionsGroup = nullptr;
    QGroupBox* m_pLuminanceGroup = nullptr;
};

extern HDROptionsWindow* g_pOptionsWindow;
