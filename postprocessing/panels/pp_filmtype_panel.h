// The film type panel ("Filmtyp") of the post-processing dock: a list of film looks read once
// from "filmtypes_lumora.xml", an intensity and a graining slider, the before/after switch of
// the engine and a browser that renders the picture with every film type. Film type 0 means
// none. The panel only holds the choice; the dock wires its signals to the presets dock and the
// main window's recomputation.
#pragma once

#include <QGroupBox>
#include <QSettings>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/mp_types.h"
#include "postprocessing/pp_blend_modes.h"

class HDRSlider;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

constexpr int kPPFilmTypeFields = 25;
constexpr int kPPFilmTypeMax = 512;

// One film type: 25 values in the order of the file's attributes (PPFilmTypeAttributes).
struct PPFilmTypeRecord {
    float value[kPPFilmTypeFields] = {};
};
extern const char* const PPFilmTypeAttributes[kPPFilmTypeFields];
constexpr int kPPFilmTypeGrainStrength = 6;  // index of "grainstrength"

// The list as read: the combo rows in file order (separators have no number) and record k of
// film type k.
struct PPFilmTypeList {
    struct Row {
        QString name;
        bool separator = false;
        int number = -1;
    };
    std::vector<Row> rows;
    std::vector<PPFilmTypeRecord> records;
    bool ok = false;     // the file was read and parsed
    QStringList log;     // lines for standard output (the names read, or why nothing was read)
};

// Reads the film types of `path`: "operator" elements below the document element that are
// visible ("1") and of a version below 301, at most 512 of them. A file that cannot be opened or
// is not well-formed gives an empty list and a log line saying why.
PPFilmTypeList PPReadFilmTypes(const QString& path);
// The name a film type shows for its key, the German name in the file, in the program's language.
QString PPFilmTypeDisplayName(const QString& key);
constexpr int kPPShippedFilmTypes = 24;
extern const char* const PPShippedFilmTypeNames[kPPShippedFilmTypes];
// "settings/filmtypes_lumora.xml" in the program's folder (not the working folder).
QString PPFilmTypeFilePath();

// What the browser needs of the main window; absent view-state hooks are skipped.
struct PPFilmTypeBrowserHooks {
    std::function<bool()> previewMode;        // the application's preview flag
    std::function<void()> togglePreviewMode;  // the image preview's preview-mode button (recomputes)
    std::function<void()> saveViewState;
    std::function<void()> restoreViewState;
    // The result shown now (RGB48); false when there is none.
    std::function<bool(const u16** pixels, int* width, int* height)> currentImage;
    // The modal browser: shows the variants with their names around the reference one; returns
    // the chosen variant, -1 for none, -2 when a project reset closed it.
    std::function<int(const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int reference)>
        choose;
    std::function<bool()> presetsVisible;     // the presets dock exists and is shown (absent: yes)
    std::function<void(const QString&)> log;  // standard output when absent
};

class PPFilmTypePanel : public QGroupBox {
    Q_OBJECT
public:
    // Reads `filmTypeFile` once; `screenWidth` picks the sizes.
    PPFilmTypePanel(const QString& filmTypeFile, int screenWidth, QWidget* parent = nullptr);

    // Values of a run: the chosen film type number (0 none), intensity and graining (relative).
    int currentFilmType() const;
    // 0: the film type runs before the stack (the before button is checked), 1: after it.
    int prePost() const;
    float intensity() const;
    float graining() const;
    // The record of a film type number; null for a number without one.
    const PPFilmTypeRecord* record(int number) const;
    int filmTypeCount() const { return (int)m_FilmTypes.size(); }

    // The browser works on a picture: the dock enables it while there is an image.
    void setImageAvailable(bool available);
    // The panel's part of the dock's project data ("PostProcessingDock/..." keys). Loading sets
    // the controls without a recomputation; absent keys keep the current setting.
    void saveProjectState(QSettings& settings) const;
    void loadProjectState(const QSettings& settings);
    PPFilmTypeBrowserHooks browserHooks;

    GUI::CComboBox* comboBox() const { return m_pFilmTypComboBox; }
    GUI::CPushButton* resetButton() const { return m_pFilmTypResetButton; }
    GUI::CPushButton* browserButton() const { return m_pFilmTypBrowserButton; }
    GUI::CPushButton* preButton() const { return m_pFilmTypPreButton; }
    GUI::CPushButton* postButton() const { return m_pFilmTypPostButton; }
    HDRSlider* intensitySlider() const { return m_pFilmTypIntensitySlider; }
    HDRSlider* grainingSlider() const { return m_pFilmTypGrainingSlider; }

signals:
    // The change sequence, in this order: stop the preset tiles' renders, recompute the current
    // post-processing (the dock marks it changed when it has one), let the tiles render again.
    void stopPreviewGeneration();
    void changed();
    void invalidatePreviews(bool all);
    // A film type was chosen: into every preset tile and the current post-processing.
    void filmTypeSelected(int number);

public slots:
    void filmTypResetButtonClicked();
    void filmTypIndexChanged();
    void handleFilmTypIndexChanged();
    void filmTypIntensitySliderChanged();
    void filmTypGrainingSliderChanged();
    void filmTypPreButtonClicked();
    void filmTypPostButtonClicked();
    void SetFilmTypPrePost();
    void filmTypeTypBrowserButtonClicked();

private:
    void changeSequence();
    void fillComboBox(const PPFilmTypeList& list);

    std::vector<PPFilmTypeRecord> m_FilmTypes;
    GUI::CPushButton* m_pFilmTypBrowserButton = nullptr;
    GUI::CPushButton* m_pFilmTypResetButton = nullptr;
    GUI::CComboBox* m_pFilmTypComboBox = nullptr;
    GUI::CPushButton* m_pFilmTypPreButton = nullptr;
    GUI::CPushButton* m_pFilmTypPostButton = nullptr;
    HDRSlider* m_pFilmTypIntensitySlider = nullptr;
    HDRSlider* m_pFilmTypGrainingSlider = nullptr;
};
