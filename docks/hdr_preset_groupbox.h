// One post-processing preset in the presets dock: a picture of the current image with the preset
// applied, and the per-preset buttons (favourite, copy, reset; for user presets also save,
// rename, delete and search tag). The tile owns the preset's recipe; everything that changes the
// list of presets goes to the dock through the signals.
#pragma once

#include <QGroupBox>
#include <QString>

class CPostProcessing;
class HDRExposureLabel;
namespace GUI {
class CPushButton;
class IWindowServices;
}  // namespace GUI

class HDRPresetGroupBox : public QGroupBox {
    Q_OBJECT
public:
    // The tile's usage counts and events go to `services`, which must outlive it.
    HDRPresetGroupBox(QWidget* parent, bool editable, GUI::IWindowServices& services);
    ~HDRPresetGroupBox() override;

    // Loads the preset at `path`, shows the buttons of its kind and the favourite state, and
    // titles the tile. A preset that fails to load makes the tile faulty (logged).
    void setPresetFile(const QString& path);
    void setHighlighted(bool on);
    bool isHighlighted() const;
    void clearPreview();
    // Renders the preset on the tile-preview source at the picture's size and shows the result.
    // False when there is no source or the run failed (the picture is then left as it was).
    bool renderPreview();
    // Shows the post-processing tile-preview result when there is one.
    void setPreviewFromResult();
    void setResetEnabled(bool on);
    void hideButtons();
    void updateFavouriteIcon();

    // The favourites file: one preset path per line in the user settings folder.
    static QString favouritesFilePath();
    // The favourites file's lines; a missing or unreadable file gives none.
    static QStringList favouriteLines();
    // True when the favourites file lists `path` (letter case ignored); a missing file: false.
    static bool isFavourite(const QString& path);
    // Adds `path` (unless listed in any letter case) or removes the lines equal to it (exact
    // case) and rewrites the file through a temporary file. False when it could not be written
    // (the old file then stays as it was).
    static bool setFavourite(bool add, const QString& path);

    CPostProcessing* postProcessing() const { return m_pPostProcessing; }
    HDRExposureLabel* picture() const { return m_pLabel; }

    HDRExposureLabel* m_pLabel = nullptr;
    GUI::CPushButton* m_pFavouriteButton = nullptr;
    GUI::CPushButton* m_pRenameButton = nullptr;
    GUI::CPushButton* m_pResetButton = nullptr;
    GUI::CPushButton* m_pSaveButton = nullptr;
    GUI::CPushButton* m_pTagButton = nullptr;
    GUI::CPushButton* m_pCopyButton = nullptr;
    GUI::CPushButton* m_pDeleteButton = nullptr;
    CPostProcessing* m_pPostProcessing = nullptr;
    bool m_bUser = false;
    bool m_bCalculated = false;
    bool m_bPreviewDone = false;
    bool m_bShown = true;
    bool m_bEditable = false;
    bool m_bFaulty = false;

private:
    GUI::IWindowServices& m_rServices;

public slots:
    void labelClicked();
    void tagClicked();
    void renameClicked();
    void reloadButtonClicked();
    void reloadClicked(bool bForceUpdate, bool askforreload);
    void saveClicked();
    void favouriteClicked();
    void copyClicked();
    void deleteClicked();
    void moveUpClicked();
    void moveDownClicked();

signals:
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName);
    void favouritePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox);
};
