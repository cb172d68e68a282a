// The panorama viewer: the current image taken as an equirectangular 360-degree panorama, looked
// into with a perspective view that the user turns by dragging and zooms with the wheel.
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QSize>
#include <functional>

#include "hdrinfodialog.h"

class QPushButton;
class QTimer;
namespace GUI {
class CPushButton;
class IStyleResolver;
}  // namespace GUI

class panoviewQScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit panoviewQScrollArea(QWidget* parent = nullptr);

signals:
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_iPressX = 0;
    int m_iPressY = 0;
};

class panoviewQLabel : public QLabel {
    Q_OBJECT
public:
    explicit panoviewQLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    float m_fRenderTime = 1000.0f;  // milliseconds of the last render

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The image the viewer shows (RGB48 and its size; null when there is none). Tests install their
// own; null restores the default, which asks the main window for its current image each tick.
// What the panorama viewer asks of the program: the picture to look around in. The main window
// implements it and hands it to the viewer at construction; tests hand a stub.
class IPanoramaViewHost {
public:
    virtual ~IPanoramaViewHost() = default;
    // The current image (RGB48, an equirectangular panorama), width and height set; null (the
    // size then 0 x 0) when there is none. The viewer keeps no copy: it asks at every frame.
    virtual const quint16* PanoramaImage(int& width, int& height) = 0;
};

class HDRPanoramaView : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr float kPole = 1.5707963f;
    static constexpr float kMinZoom = 0.5f;
    static constexpr float kMaxZoom = 5.0f;

    // viewSize empty: the size follows the primary screen.
    // The picture comes from `host`, the exit button's style from `style`; both must outlive the
    // viewer.
    HDRPanoramaView(IPanoramaViewHost& host, const GUI::IStyleResolver& style, QWidget* parent = nullptr,
                    QSize viewSize = QSize());

    // The view size for a screen: 0.9 of its width (half of that high), multiples of 32, lowered
    // in steps of 0.05 while the height does not fit.
    static QSize ViewSizeForScreen(const QSize& screen);
    // "panorama.ini" in the per-user settings folder.
    static QString SettingsPath();

    // Read by the tests.
    int viewWidth() const { return m_iViewWidth; }
    int viewHeight() const { return m_iViewHeight; }
    float yaw() const { return m_fYaw; }
    float pitch() const { return m_fPitch; }
    float yawSpeed() const { return m_fYawSpeed; }
    float pitchSpeed() const { return m_fPitchSpeed; }
    float zoom() const { return m_fZoom; }
    float targetZoom() const { return m_fTargetZoom; }
    bool automatic() const { return m_bAutomatic; }
    int autoStep() const { return m_iAutoStep; }
    bool verticalInvert() const { return m_bMouseVertikalInvert; }
    bool horizontalInvert() const { return m_bMouseHorizontalInvert; }
    float frameInterval() const { return m_fFrameInterval; }
    int renderCount() const { return m_iRenderCount; }
    QTimer* timer() const { return m_pTimer; }
    panoviewQScrollArea* scrollArea() const { return m_pScrollArea; }
    panoviewQLabel* label() const { return m_pLabel; }
    QPushButton* resetButton() const { return m_pResetButton; }
    GUI::CPushButton* verticalInvertButton() const { return m_pVerticalButton; }
    GUI::CPushButton* horizontalInvertButton() const { return m_pHorizontalButton; }
    QPushButton* automaticButton() const { return m_pAutoButton; }
    QPushButton* exitButton() const { return m_pExitButton; }
    // Sets the view state directly (tests and benchmarks).
    void setViewState(float yaw, float pitch, float zoom, float yawSpeed, float pitchSpeed, float targetZoom);
    void setFrameInterval(float ms) { m_fFrameInterval = ms; }
    void loadSettings();
    bool saveSettings() const;

public slots:
    void calcView();
    void resetClicked();
    void mouseVertikalInvertClicked();
    void mouseHorizontalInvertClicked();
    void autoClicked();
    void exitClicked();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The host's image with the size reset first: 0 x 0 unless the host names one.
    const quint16* currentImage(int& width, int& height);

    IPanoramaViewHost& m_rHost;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fYaw = 0, m_fPitch = 0;
    float m_fYawSpeed = 0, m_fPitchSpeed = 0;
    float m_fZoom = 1, m_fTargetZoom = 1;
    bool m_bRedraw = true;
    bool m_bAutomatic = false;
    int m_iAutoStep = 0;
    bool m_bMouseVertikalInvert = false;
    bool m_bMouseHorizontalInvert = false;
    float m_fFrameInterval = 1.0f;
    int m_iRenderCount = 0;
    panoviewQScrollArea* m_pScrollArea = nullptr;
    panoviewQLabel* m_pLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    GUI::CPushButton* m_pVerticalButton = nullptr;
    GUI::CPushButton* m_pHorizontalButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QTimer* m_pTimer = nullptr;
};
