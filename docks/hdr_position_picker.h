// The position picker: the control of an operator parameter whose value is a set of points (a
// position, a line, a tone curve, a colour or the hidden geometry entries), and its picture label.
#pragma once

#include <QLabel>
#include <QWidget>

#include "app/hdr_application.h"
#include "core/mp_types.h"

// Signal and slot signatures spell a 32-bit float as f32.
typedef float f32;

class QStackedWidget;
namespace GUI {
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

    // The point under the cursor at the last hover or press, -1 for none.
    int grabbedPoint() const { return m_iGrabbedPoint; }
    // The picture's side for the screen width that start-up handed to the engine.
    static int pictureSide();

    // Children, for the dock's layout and for tests.
    HDRPositionPickerLabel* pictureLabel() const { return m_pPicture; }
    GUI::CSpinBox* spinBox(int i) const { return (i >= 0 && i < 3) ? m_pSpinBoxes[i] : nullptr; }
    GUI::CPushButton* pipetteButton() const { return m_pPipetteButton; }
    GUI::CPushButton* positionButton() const { return m_pPositionButton; }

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void constrainPoint(f32& x, f32& y, int i) const;
    void hoverTest(f32 fx, f32 fy);
    void setSpinBox(int i, int value);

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
};
