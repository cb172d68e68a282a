// The presets dock: every post-processing preset of the program (system presets beside the
// program, add-on presets, user presets) as a tile in a scrolling grid, narrowed by category,
// favourites and search text. A click on a tile's picture applies its preset; the tile pictures
// are rendered from a timer on the GUI thread, the selected preset first.
#pragma once

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <vector>

#include "app/project.h"
#include "docks/hdr_presets_dock_host.h"
#include "hdrinfodialog.h"

class CPostProcessing;
class HDRPresetGroupBox;
class QGridLayout;
class QScrollArea;
namespace GUI {
class CComboBox;
class CLineEdit;
class CPushButton;
class IWindowServices;
}  // namespace GUI

// A category button: a push button that knows its category key and its caption.
// A category filter button of the fixed-width dock: its caption is shortened with "…" where the
// button is too narrow for it (a long translation), the count after it always shown, and the
// tooltip then gives the whole text.
class _QPushButton : public QPushButton {
    Q_OBJECT
public:
    _QPushButton(QWidget* parent, const QString& caption, const QString& key)
        : QPushButton(caption, parent), m_sKey(key), m_sCaption(caption), m_sShownCaption(caption) {}
    QString m_sKey;
    QString m_sCaption;

    // Shows `caption` followed by `suffix` (the count), fitted to the button's width.
    void setCaptionText(const QString& caption, const QString& suffix = QString());

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitText();
    QString m_sShownCaption;
    QString m_sSuffix;
};

// Where the presets come from: the program's settings folder, the user settings folder and the
// "Addon/presets" file-name prefixes of the accepted add-ons in slot order.
struct SPresetSources {
    QString systemFolder;
    QString userFolder;
    QStringList addonPrefixes;
    QStringList addonNames;  // the add-ons' "Addon/ppxml" values, same index (log lines)
};

// One preset file found by the discovery, in dock order.
struct SPresetFile {
    QString path;
    bool editable = false;
};

// What the preset tools (import, export, browser, gallery) use: file dialogs, the current and
// unprocessed images, the image writer, the thumbnail browser and the preview's mode and view.
// By default the dock's own file dialogs, the application state's preview mode and the rest from
// the dock's host; tests install their own. An empty member keeps the default.
struct SPresetToolHooks {
    std::function<QStringList(const QString& caption, const QString& folder, const QString& filter)> getOpenFileNames;
    std::function<QString(const QString& caption, const QString& proposed, const QString& filter)> getSaveFileName;
    std::function<QString(const QString& caption, const QString& folder)> getExistingDirectory;
    std::function<QString()> dialogFolder;
    std::function<quint16*(int& width, int& height)> currentImage;
    std::function<quint16*(int& width, int& height)> masterImage;
    std::function<bool(const QString& file, const quint16* pixels, int width, int height)> writeImage;
    std::function<IVariantBrowser*()> browser;
    std::function<bool()> previewMode;
    std::function<void()> togglePreviewMode;
    std::function<void()> saveViewState;
    std::function<void()> restoreViewState;
};

class HDRPresetsDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    // What the dock asks of the program goes to `host`, usage counts, style and the user
    // settings folder to `services`; both must outlive the dock.
    HDRPresetsDockWidget(const QString& title, IPresetsDockHost& host, GUI::IWindowServices& services,
                         QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~HDRPresetsDockWidget() override;

    // The preset files of `sources` in dock order: system presets by file name, add-on presets
    // by slot and file name (a path only once), user presets by file name.
    static std::vector<SPresetFile> discoverPresetFiles(const SPresetSources& sources);
    // The sources of the running program: the program's settings folder, the user settings
    // folder and the host's add-ons.
    SPresetSources currentSources() const;
    // The user settings folder (with a trailing slash): the one the window services of the
    // presets dock name while it exists, else "Lumora 4 Pro" in the home folder.
    static QString userSettingsPath();
    // Replaces where the presets come from (tests, tools); an empty function restores the default.
    static void setSourcesProvider(std::function<SPresetSources()> provider);
    // Called when no system preset is found: by default the critical message and the end of the
    // process with exit code -1. Tests install their own.
    static void setMissingPresetsHandler(std::function<void()> handler);
    // The preset tools' services; a default-constructed set restores the defaults.
    static void setToolHooks(const SPresetToolHooks& hooks);
    // The installed services with the defaults filled in.
    SPresetToolHooks toolHooks() const;

    HDRPresetGroupBox* addPresetGroupBox(const QString& path, bool editable);
    void EnableFilterButtons();
    void updateFilterButtonCounts();
    void FillFilterTagComboBoxFromPresets();
    void clearSearchFilter();
    void relayoutPresetGroupBoxes();
    void selectFirstVisiblePreset();
    void ensureSelectedVisible();
    HDRPresetGroupBox* selectedPresetGroupBox() const;
    HDRPresetGroupBox* presetGroupBox(int i) const { return m_vPresetGroupBoxes[(size_t)i]; }
    int presetGroupBoxCount() const { return (int)m_vPresetGroupBoxes.size(); }
    QString currentCategoryCaption() const;
    void scrollToEnd();
    void setGreyScaleForAll(float color, float saturation);
    void setFilmTypeForAll(int filmType);
    void setStructureForAll(int type, const float values[5], bool showDetection, const int colours[4]);
    void getInfoText(QString& text) override;

    // The plain recipe: an empty filter stack, no preset. It is the applied recipe until the user
    // chooses a preset, so that a picture is shown and saved as it is and filters can be added
    // to it from the lists; the project reset empties it again.
    CPostProcessing* plainPostProcessing() const { return m_pPlainPostProcessing.get(); }
    // Makes the plain recipe the applied one (no tile selected) and shows the picture with it.
    void applyPlainRecipe();

    // Tile pictures.
    void stopPreviewGeneration();
    // The tile pictures are rendered again; the applied recipe (the selected tile's, else the
    // plain one) is applied again first.
    void invalidatePreviews();
    void clearPreviews();
    // Every tile's preset read again from its file; the tiles' reset buttons disabled; the plain
    // recipe emptied.
    void reloadAllPresets();

    // Import class 0..6 of a preset file (the user preset files' code).
    int checkPresetFile(const QString& path) const;
    // Shows a failed file operation of the user presets (title, text) in a message box.
    void reportPresetFileFailure(const QString& text);

    void SaveProject(QSettings& settings, const QString& projectFolder) override;
    void LoadProject(QSettings& settings, const QString& projectFolder) override;

    // Members, in the order of the dock's data model.
    QWidget* m_pCategoryPanel = nullptr;
    QVarLengthArray<_QPushButton*, 256> m_apFilterButtons;
    QStringList m_slCaptions;
    GUI::CComboBox* m_pTagComboBox = nullptr;
    GUI::CLineEdit* m_pSearchLineEdit = nullptr;
    QStringList m_slSearchTexts;
    GUI::CPushButton* m_pGalleryButton = nullptr;
    GUI::CPushButton* m_pBrowserButton = nullptr;
    GUI::CPushButton* m_pCombinerButton = nullptr;
    QPushButton* m_pImportButton = nullptr;
    GUI::CPushButton* m_pShopButton = nullptr;
    QPushButton* m_pExportButton = nullptr;
    QScrollArea* m_pTilesArea = nullptr;
    QGridLayout* m_pTileGrid = nullptr;
    std::vector<HDRPresetGroupBox*> m_vPresetGroupBoxes;
    int m_iPendingVerticalScroll = -1;
    int m_iPendingHorizontalScroll = -1;
    QString m_sInfoText;
    bool m_bAutoSelect = true;
    QTimer m_PreviewTimer;
    int m_iRenderBusy = 0;
    int m_iFavouritesIndex = -1;

signals:
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
    void combineClicked();

public slots:
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void resetLabelHighlights();
    void resetCalculatedStates();
    void filterButtonClicked();
    void setAllVisibleStates();
    void updateSearchFilterList();
    void filterTagComboBoxIndexChanged(int index);
    void galleryButtonClicked();
    void presetBrowserButtonClicked();
    void importButtonClicked();
    void exportButtonClicked();
    void combineButtonClicked();
    void shopButtonClicked();
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName);
    void favouritePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox);
    // User preset files (hdr_presets_dock_user.cpp).
    QString createNewPresetFilePath();
    void createNewPresetFromFilePath(QString FilePath);

private slots:
    void createOnePreview();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    IPresetsDockHost& m_rHost;
    GUI::IWindowServices& m_rServices;
    std::unique_ptr<CPostProcessing> m_pPlainPostProcessing;

    QWidget* createCategoryPanel();
    _QPushButton* createFilterButton(QWidget* parent, const char* caption, const QString& key, int height);
    bool isButtonChecked(int index) const;
    // Whether a tile that is not faulty matches filter button `index`.
    bool tileMatchesButton(const HDRPresetGroupBox* tile, int index) const;
    // The common end of a copy, an added file and an import: the tile, the filter, the apply.
    void showNewUserPreset(const QString& path);
    // Exchanges the tile at `index` with the user preset tile at `other`, files included.
    void exchangeUserPresets(int index, int other);
    // setAllVisibleStates places the tiles from its second call on.
    bool m_bFirstFilterDone = false;
};

// The one presets dock of the program (null while there is none).
extern HDRPresetsDockWidget* g_pPresetsDockWidget;
