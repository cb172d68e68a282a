// The position picker: the control of an operator parameter whose value is a set of points (a
// position, a line, a tone curve, a colour or the hidden geometry entries), and its picture label.
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

#include "app/hdr_application.h"
#include "core/mp_types.h"

// Signal and slot signatures spell a 32-bit float as f32.
typedef float f32;

class QStackedWidget;
class QVBoxLayout;
namespace GUI {
class CComboBox;
class CPushButton;
class CSpinBox;
}  // namespace GUI

// The picker's picture: reports mouse activity relative to its own size, each coordinate in 0..1.
class HDRPositionPickerLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRPositionPickerLabel(QWidget* parent = nullptr);

signals:
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);  // a move with the left button held
    void mouseMove(f32 fx, f32 fy);  // any other move

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF relative(const QPointF& position) const;
};

// What the position pickers ask of the program. The pickers are built deep inside the
// post-processing dock's panels, so the main window installs one host for all of them
// (HDRPositionPicker::SetHost); without one a picker offers no curve-file dialogs, keeps its curve
// clipboard in the home folder and leaves its first page unstyled.
class IPositionPickerHost {
public:
    virtual ~IPositionPickerHost() = default;
    // The per-user settings folder, ending with "/" (the curve clipboard lives there).
    virtual QString UserSettingsPath() const = 0;
    // The style sheet with its style tokens replaced.
    virtual QString ResolveStyleTokens(const QString& styleSheet) const = 0;
    // The curve-file dialog of the save (save true) or load button: the chosen file, empty when
    // the user cancelled.
    virtual QString ChooseCurveFile(bool save) = 0;
};

class HDRPositionPicker : public QWidget, public IGlobalStateReceiver {
    Q_OBJECT
public:
    // Modes: 0 position, 1 line, 3 tone curve, 4 colour, 5 geometry (hidden; 2 is not used).
    static constexpr int kPointCount = 128;
    static constexpr int kFloatCount = 2 * kPointCount;

    HDRPositionPicker(int mode, const QString& caption, QWidget* parent = nullptr, int presetKind = 0);
    ~HDRPositionPicker() override;

    int mode() const { return m_iMode; }
    void setMode(int mode);
    void updateImageSize();
    void setPointDisplayParam(int display) { m_iPointDisplay = display; }
    void setCurveDisplayParam(int display) { m_iCurveDisplay = display; }

    void setDefaultPosition(f32 x, f32 y, int i);
    void setDefaultColor(f32 r, f32 g, f32 b);
    void setDefaultColorRGB(int r, int g, int b);
    void setPositions(bool redraw);
    void setPosition(f32 x, f32 y, int i);
    void setColor(f32 r, f32 g, f32 b);
    void setColorRGB(int r, int g, int b);
    void movePoint(f32 x, f32 y, int i);
    void getPositions(f32* out) const;
    void getDefaultPositions(f32* out) const;
    void getGeometry(f32* x0, f32* y0, f32* x1, f32* y1, f32* x2, f32* y2, f32* x3, f32* y3, int i) const;
    void setGeometry(f32 x0, f32 y0, f32 x1, f32 y1, f32 x2, f32 y2, f32 x3, f32 y3, int i);
    void emitValueUpdated() { emit valueUpdated(); }
    void updateView();

    // Tone curves (mode 3). The preset of `kind` (0 gradation, 1 effect) at combo-box `index`
    // (0 custom, 1..11 a built-in curve): the combo box of the kind goes there and a changed
    // index applies the curve; in every mode the kind and index are stored and the current points
    // become the defaults.
    void setPreset(int kind, int index);
    // Sets the combo box of the picker's kind, without signals, to the first preset within 0.05
    // of the points in every coordinate, or to the custom entry.
    void detectPreset();
    int presetKind() const { return m_iPresetKind; }
    int presetIndex() const { return m_iPresetIndex; }
    // Curve files: INI files with the keys "x1", "y1" ... "x6", "y6" (points 0 to 5).
    enum ECurveFileRead { eCURVE_READ = 0, eCURVE_MISSING, eCURVE_NO_KEYS, eCURVE_DAMAGED };
    // Sets each point whose two keys are present; a missing file, one without keys or one that
    // is no readable INI file or holds a value that is no finite number changes no point. Both
    // combo boxes go to the custom entry. Neither redraws nor emits.
    ECurveFileRead readCurveFile(const QString& path);
    // Writes the six points (through a temporary file that replaces the file when complete);
    // false when it could not be written.
    bool writeCurveFile(const QString& path);
    // The curve clipboard shared by all curve pickers: "spline.ini" in the per-user settings
    // folder.
    static QString curveClipboardPath();
    // Installs what every picker asks of the program (null: none); it must outlive its
    // installation.
    static void SetHost(IPositionPickerHost* host);
    static IPositionPickerHost* Host();

    // The point under the cursor at the last hover or press, -1 for none.
    int grabbedPoint() const { return m_iGrabbedPoint; }
    // The picture's side for the screen width that start-up handed to the engine.
    static int pictureSide();

    // Children, for the dock's layout and for tests.
    HDRPositionPickerLabel* pictureLabel() const { return m_pPicture; }
    GUI::CSpinBox* spinBox(int i) const { return (i >= 0 && i < 3) ? m_pSpinBoxes[i] : nullptr; }
    GUI::CPushButton* pipetteButton() const { return m_pPipetteButton; }
    GUI::CPushButton* positionButton() const { return m_pPositionButton; }
    GUI::CComboBox* gradationComboBox() const { return m_pGradationComboBox; }
    GUI::CComboBox* effectComboBox() const { return m_pEffectComboBox; }
    // 0 to clipboard, 1 from clipboard, 2 mirror left-right, 3 mirror top-bottom, 4 save, 5 load.
    GUI::CPushButton* curveButton(int i) const { return i >= 0 && i < 6 ? m_pCurveButtons[i] : nullptr; }

    // The application-wide pick (a click into the central preview).
    void BeginGlobalState() override;
    void EndGlobalState() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void valueUpdated();

public slots:
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);
    void spinboxEditingFinished();
    void pipetteButtonClicked();
    void OnPositionButtonClicked();
    void comboBoxIndexChanged(int index);
    void toClipboardButtonClicked();
    void fromClipboardButtonClicked();
    void horMirrorButtonClicked();
    void verMirrorButtonClicked();
    void saveButtonClicked();
    void loadButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void constrainPoint(f32& x, f32& y, int i) const;
    void hoverTest(f32 fx, f32 fy);
    void setSpinBox(int i, int value);
    void buildCurveControls(QVBoxLayout* vertical);
    void addCurveButtonRow(QVBoxLayout* vertical);
    void setCurveCombosToCustom();
    GUI::CComboBox* presetComboBox(int kind) const;
    void applyPreset(int kind, int index);

    int m_iMode = -1;
    f32 m_afPoints[kFloatCount] = {};
    f32 m_afDefaultPoints[kFloatCount] = {};
    int m_iPresetKind = 0;
    int m_iPresetIndex = 1;
    int m_iCurveDisplay = 0;
    int m_iPointDisplay = 0;
    int m_iGrabbedPoint = -1;
    bool m_bPressedOnPreview = false;
    bool m_bPipetteUnderMouse = false;
    bool m_bPositionUnderMouse = false;
    bool m_bOverrideCursor = false;
    bool m_bShown = false;

    QLabel* m_pCaption = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pFirstPage = nullptr;
    GUI::CPushButton* m_pPipetteButton = nullptr;
    GUI::CPushButton* m_pPositionButton = nullptr;
    QLabel* m_pLabels[3] = {};
    GUI::CSpinBox* m_pSpinBoxes[3] = {};
    HDRPositionPickerLabel* m_pPicture = nullptr;
    GUI::CComboBox* m_pGradationComboBox = nullptr;
    GUI::CComboBox* m_pEffectComboBox = nullptr;
    GUI::CPushButton* m_pCurveButtons[6] = {};
};
