// The LUT area of the post-processing dock: one group box holding the dock's current LUT (size,
// title, picture path, the table as loaded and the adjusted table), the buttons that load, create,
// reset and save it, the layer method and the 55 sliders of its four sections (parameters,
// balance, colour tones, protection) with their reset buttons. The area applies the LUT to the
// working image of a post-processing run (applyLutStage) and keeps its settings in the dock's
// project data.
//
// Dialogs, message boxes, usage events and the main window's settings are seams, so the area runs
// headless; the presets dock and the recomputation go through the panel host.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <array>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/mp_types.h"
#include "services/mp_lut.h"
#include "postprocessing/lut/pp_cube_lut.h"

class HDRSlider;
class PPPanelHost;
class QPushButton;
class QVBoxLayout;
struct PPLayerModeVariant;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

// A label that reports a left click (the LUT picture).
class _QLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class HDRLutArea : public QGroupBox, public CCurrentLut {
    Q_OBJECT
public:
    static constexpr int kValueCount = 56;
    static constexpr int kColortoneSliders = 24;

    HDRLutArea(int screenWidth, QWidget* parent = nullptr);

    // ---- Seams ---------------------------------------------------------------------------------
    PPPanelHost* host = nullptr;  // tiles and recomputation; none: nothing happens
    std::function<QString(const QString& caption, const QString& dir, const QString& filter)> getOpenFileName;
    std::function<QString(const QString& caption, const QString& proposed, const QString& filter)> getSaveFileName;
    // The security question before a new LUT replaces the current one: (title, text) -> yes.
    std::function<bool(const QString& title, const QString& text)> confirm;
    // A refused cube file: (title, text).
    std::function<void(const QString& title, const QString& text)> showMessage;
    std::function<void(const char* code)> reportUsage;
    std::function<QString(const QString& key)> getLastSaveValue;
    std::function<void(const QString& key, const QString& value)> setLastSaveValue;
    std::function<bool()> moduleEditing;  // default: the engine's module-editing flag
    QString presetsPath, resultsPath, userSettingsPath;
    // The LUT database folder; empty: the folder stored in "lutdatabasepath.ini" in
    // userSettingsPath, read afresh at every use.
    QString lutDatabasePath;
    // The image-open dialog; default: a file dialog with the image types.
    std::function<QString()> selectImageFile;
    // An image file at exactly width x height as RGB48 with the file's own size; 0 on success.
    // Default: decoded through the engine's image-file reader.
    std::function<int(const QString& file, int width, int height, u16* destination, int* fileWidth,
                      int* fileHeight)>
        loadImageToRGB48;
    // An image file as RGB48 at its own size (the Hald import); false when it cannot be read.
    std::function<bool(const QString& file, std::vector<u16>* pixels, int* width, int* height)> loadImage;
    // The central image writer (depth and format by the extension); true when written. Absent:
    // the Hald export and the LUT from the current image write nothing.
    std::function<bool(const QString& file, const u16* pixels, int width, int height)> writeImage;
    // The main window's style tokens and button styles; absent: left as they are.
    std::function<QString(const QString& styleSheet)> resolveStyleTokens;
    std::function<void(QPushButton* button)> greenButtonStyle, redButtonStyle;
    // The name of a new database entry: null when cancelled. Default: the program's input dialog.
    std::function<QString(const QString& title, const QString& label, const QString& text)> getText;
    std::function<QString(const QString& caption, const QString& dir)> getExistingDirectory;
    // Shows browser thumbnails with their names and the current one; the chosen entry, -1 without
    // a choice, -2 when cancelled from outside. Absent: nothing is chosen.
    std::function<int(const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int current)>
        chooseVariant;
    // Resets the dock's other editing state (colour module, painters, ...), keeping the LUT.
    std::function<void()> resetEditingState;

    // ---- State ---------------------------------------------------------------------------------
    void clearLUT();
    void updateLUTArea();
    // The 56 values handed to the engine (relative slider positions, value 25 the colour space).
    std::array<float, kValueCount> lutValues() const;
    SLutCalcSettings lutSettings() const;
    // Engine blend-mode number of the layer combo box's current item.
    int lutLayerBlendMode() const;
    bool isLUTActive() const;
    int selectedLutSize() const;  // 17, 25, 32 or 64 from the size buttons
    int selectedLutType() const;  // 1..3 from the type buttons
    // The database entries (the first two select nothing); index 0 afterwards, no signal.
    void setDatabaseEntries(const QStringList& entries);

    // ---- LUT database --------------------------------------------------------------------------
    QString currentLutDatabasePath() const;
    static QString defaultLutDatabasePath();
    // Stores the folder in "lutdatabasepath.ini" ("/" separators and a trailing "/", also in
    // the caller's string); false when it could not be written.
    bool setLutDatabasePath(QString& folder);
    // The file of combo index i (its real name in the folder).
    QString lutFilePath(int index) const;
    void rescanLUTDatabase();
    void selectLUTDatabaseEntry(const QString& name);
    // Entries a database browser shows at most.
    static constexpr int kMaxBrowserEntries = 512;

    // ---- LUTs from pictures --------------------------------------------------------------------
    void createLUTFromImageFile(const QString& path, bool clearFirst);
    void lutLoadIndexAddImage(qint32 addtoindex);
    // The file patterns the picture navigation lists.
    static QStringList lutPicturePatterns();
    // The LUT stage of a post-processing run: nothing when the area is switched off, a module
    // holds the engine or no LUT is held; else m_fLUTCalc from m_fLUT and the values, applied to
    // the image in place. True when the image was changed.
    bool applyLutStage(u16* image, int width, int height);
    // Project data: "PostProcessingDock/<member>" keys and the file "lut.cube" in the project
    // folder. Loading sets the controls without recomputation; a missing or refused "lut.cube"
    // leaves no LUT.
    void saveProjectState(QSettings& settings, const QString& projectFolder);
    void loadProjectState(const QSettings& settings, const QString& projectFolder);

    // ---- Controls ------------------------------------------------------------------------------
    GUI::CPushButton *m_pLUTResetButton = nullptr, *m_pLUTFromImageButton = nullptr, *m_pLUTActiveButton = nullptr;
    GUI::CPushButton *m_pLUTNewButton = nullptr, *m_pLUTFromFileButton = nullptr;
    GUI::CPushButton *m_pLUTPrevImageButton = nullptr, *m_pLUTNextImageButton = nullptr;
    _QLabel* m_pLUTImageLabel = nullptr;
    GUI::CPushButton *m_pLUTSize17Button = nullptr, *m_pLUTSize25Button = nullptr, *m_pLUTSize32Button = nullptr,
                     *m_pLUTSize64Button = nullptr;
    GUI::CPushButton *m_pLUTType1Button = nullptr, *m_pLUTType2Button = nullptr, *m_pLUTType3Button = nullptr;
    GUI::CPushButton* m_pLUTBrowserButton = nullptr;
    GUI::CComboBox* m_pLUTDatabaseComboBox = nullptr;
    GUI::CPushButton *m_pLUTAddDatabaseButton = nullptr, *m_pLUTDelDatabaseButton = nullptr,
                     *m_pLUTSetDatabaseFolderButton = nullptr;
    GUI::CPushButton *m_pLUTSaveButton = nullptr, *m_pLUTSaveHaldButton = nullptr;
    GUI::CPushButton* m_pLUTLayerBrowserButton = nullptr;
    GUI::CComboBox* m_pLUTLayerComboBox = nullptr;
    GUI::CPushButton *m_pLUTResetParameterButton = nullptr, *m_pLUTParameterButton = nullptr;
    GUI::CPushButton *m_pLUTResetBalanceButton = nullptr, *m_pLUTBalanceButton = nullptr;
    GUI::CPushButton *m_pLUTResetColortoneButton = nullptr, *m_pLUTColortoneButton = nullptr;
    GUI::CPushButton *m_pLUTColortoneSaturationButton = nullptr, *m_pLUTColortoneBrightnessButton = nullptr,
                     *m_pLUTColortoneContrastButton = nullptr;
    GUI::CComboBox* m_pLUTColortoneColorspaceComboBox = nullptr;
    GUI::CPushButton *m_pLUTResetProtectButton = nullptr, *m_pLUTProtectButton = nullptr;

    HDRSlider *m_pLUTIntensitySlider = nullptr, *m_pLUTBrightnessSlider = nullptr, *m_pLUTContrastSlider = nullptr,
              *m_pLUTSaturationSlider = nullptr, *m_pLUTCompressionSlider = nullptr,
              *m_pLUTWhitepointSlider = nullptr, *m_pLUTBlackpointSlider = nullptr;
    HDRSlider *m_pLUTBalanceLightsSlider = nullptr, *m_pLUTBalanceShadowsSlider = nullptr,
              *m_pLUTBalanceRedSlider = nullptr, *m_pLUTBalanceGreenSlider = nullptr,
              *m_pLUTBalanceBlueSlider = nullptr, *m_pLUTBalanceColortempSlider = nullptr,
              *m_pLUTBalanceHueSlider = nullptr;
    HDRSlider *m_pLUTBalanceLightRedSlider = nullptr, *m_pLUTBalanceLightGreenSlider = nullptr,
              *m_pLUTBalanceLightBlueSlider = nullptr, *m_pLUTBalanceLightColortempSlider = nullptr,
              *m_pLUTBalanceLightHueSlider = nullptr;
    HDRSlider *m_pLUTBalanceShadowRedSlider = nullptr, *m_pLUTBalanceShadowGreenSlider = nullptr,
              *m_pLUTBalanceShadowBlueSlider = nullptr, *m_pLUTBalanceShadowColortempSlider = nullptr,
              *m_pLUTBalanceShadowHueSlider = nullptr;
    // Red, yellow, green, cyan, blue, purple: hue, saturation, brightness, contrast (object names
    // "m_pLUTColortoneRedSlider", "m_pLUTColortoneRedSSlider", ...).
    HDRSlider* m_pLUTColortoneSliders[kColortoneSliders] = {};
    HDRSlider *m_pLUTProtectLightsSlider = nullptr, *m_pLUTProtectMidtonesSlider = nullptr,
              *m_pLUTProtectShadowsSlider = nullptr, *m_pLUTProtectSaturationSlider = nullptr,
              *m_pLUTProtectSkinSlider = nullptr, *m_pLUTProtectSkySlider = nullptr,
              *m_pLUTProtectOrganicSlider = nullptr;

    // The sliders of a section: 0 parameters (7), 1 balance (17), 2 colour tones (24), 3 protect (7).
    QList<HDRSlider*> sectionSliders(int section) const { return m_sections[section]; }
    QList<QWidget*> m_sectionExtras[4];  // headings, spacers, palette row and colour-space box

public slots:
    void lutResetButtonClicked();
    void lutCreateNewButtonClicked();
    void lutSaveButtonClicked();
    void lutLoadFromFileButtonClicked();
    void lutComboBoxChanged(int index);
    void lutResetParameterButtonClicked();
    void lutResetBalanceButtonClicked();
    void lutResetColortoneButtonClicked();
    void lutResetProtectButtonClicked();
    void lutActiveButtonClicked();
    // Hald images.
    void lutSaveHaldButtonClicked();
    void lutLoadFromHaldImageButtonClicked();
    // The database.
    void lutAddDatabaseButtonClicked();
    void lutDelDatabaseButtonClicked();
    void lutSetDatabaseFolderButtonClicked();
    // LUTs from pictures.
    void lutLoadFromImageButtonClicked();
    void lutLoadFromActualImageButtonClicked();
    void lutPrevImageButtonClicked() { lutLoadIndexAddImage(-1); }
    void lutNextImageButtonClicked() { lutLoadIndexAddImage(1); }
    void lutSizeButtonClicked();
    void lutTypeButtonClicked();
    void lutCreateFromImageDifferenceButtonClicked();
    // Browsers.
    void lutBrowserButtonClicked();
    void lutLayerBrowserButtonClicked();
    // Every slider, the layer method and the colour space: stop the tiles, then the finish.
    void lutIntensitySliderChanged() { lutValueChanged(); }
    void lutBrightnessSliderChanged() { lutValueChanged(); }
    void lutContrastSliderChanged() { lutValueChanged(); }
    void lutSaturationSliderChanged() { lutValueChanged(); }
    void lutCompressionSliderChanged() { lutValueChanged(); }
    void lutWhitepointSliderChanged() { lutValueChanged(); }
    void lutBlackpointSliderChanged() { lutValueChanged(); }
    void lutBalanceSliderChanged() { lutValueChanged(); }
    void lutColortoneSliderChanged() { lutValueChanged(); }
    void lutColortoneColorspaceComboBoxChanged(int) { lutValueChanged(); }
    void lutProtectLightsSliderChanged() { lutValueChanged(); }
    void lutProtectShadowsSliderChanged() { lutValueChanged(); }
    void lutProtectSaturationSliderChanged() { lutValueChanged(); }
    void lutProtectSkinSliderChanged() { lutValueChanged(); }
    void lutProtectSkySliderChanged() { lutValueChanged(); }
    void lutProtectOrganicSliderChanged() { lutValueChanged(); }
    void lutLayerComboBoxChanged(int) { lutValueChanged(); }
    // The section toggles and palette buttons only update the area.
    void lutParameterButtonClicked() { updateLUTArea(); }
    void lutBalanceButtonClicked() { updateLUTArea(); }
    void lutColortoneButtonClicked() { updateLUTArea(); }
    void lutColortoneShowButtonClicked() { updateLUTArea(); }
    void lutProtectButtonClicked() { updateLUTArea(); }

private:
    void lutValueChanged();
    void resetSection(int section);
    void lutChangedFinish(bool updateArea = true);
    void stopTiles();
    void usage(const char* code);
    bool sectionDiffers(int section) const;
    QString buttonStyle(bool wide) const;
    // Runs a message box through the program's runner; true when `yes` was clicked.
    bool askQuestion(const QString& title, const QString& text);
    void inform(const QString& title, const QString& text);
    void exclusiveClick(GUI::CPushButton* const* group, int count);
    void setThumbnail(const u16* picture, int width, int height, int fileWidth, int fileHeight, const QString& path);
    // One browser thumbnail of the current image after a recomputation.
    void addBrowserVariant(std::vector<PPLayerModeVariant>& variants);
    QStringList m_lutDatabaseFiles;  // real file names of combo indexes 2..

    int m_iScreenWidth;
    QList<HDRSlider*> m_sections[4];
    QList<QWidget*> m_hiddenAlways;  // size and type rows, layer rows and their spacers
    QLabel* m_pLayerSpacerAfter = nullptr;
};
