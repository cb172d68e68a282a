// The compare dock: two versions of the current image in one view, cut apart by a movable split
// line, with a luminance strip whose two thresholds select the brightnesses that are hatched.
#pragma once

#include <QDockWidget>
#include <QLine>
#include <QPoint>
#include <functional>

#include "gui_widgets.h"
#include "helper_buffers.h"
#include "helper_math.h"

class QButtonGroup;
class CShortcutTable;
namespace GUI {
class CPushButton;
}

// The images the compare view shows. In post-processing mode the HDR image is compared with the
// post-processed result, otherwise the master exposure with the HDR image.
struct SCompareImage {
    const quint16* data = nullptr;  // RGB48
    int width = 0;
    int height = 0;
};
struct SCompareSources {
    bool postProcessingMode = false;  // the main window's post-processing mode action is checked
    bool gammaView = false;           // the option "HDR-Gamma in der Bildanzeige"
    SCompareImage before;             // image A
    SCompareImage after;              // image B
};

// What the compare dock asks of the program: the two images to compare. The main window
// implements it and hands it to the dock at construction; tests hand a stub.
class ICompareDockHost {
public:
    virtual ~ICompareDockHost() = default;
    // The images and view options of the moment; a missing image has null data. Asked at every
    // render, so the answer may change between calls; the data stays valid until the next call.
    virtual SCompareSources CompareSources() = 0;
};

class CLuminanceLabel;

// The split view of the compare dock.
class CCompareLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    struct SState {
        bool hovered = false;
        bool dragging = false;
        int compareMode = 0;  // 0 none, 1 vertical, 2 horizontal, 3 diagonal 1, 4 diagonal 2
        QPoint grabOffset;
        Helper::CBoundedFloat splitPosition;  // 0..1
        Helper::CBoundedRect imageRect;       // inclusive pixel coordinates of the fitted image
    };

    // The images come from `host`, which must outlive the view.
    CCompareLabel(ICompareDockHost& host, QWidget* parent);

    // Renders the comparison for luminance mode m (0..3) with the strip's thresholds.
    void Render(int m, bool flip, bool grey, const CLuminanceLabel* strip);
    void ClearState();

    SState& State() { return m_State; }
    const SState& State() const { return m_State; }
    bool HasUsableRect() const;
    // The distance the split position travels across the image rectangle, in pixels.
    float TravelLength() const;
    // The split line in label pixels (rounded and clipped to the image rectangle).
    QLine SplitLine() const;
    // Signed distance of p from the split line; 3.4028235e38 for a line of length 0.
    float DistanceToLine(const QPoint& p) const;
    QPoint SplitMidpoint() const;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateHover(const QPoint& p);

    ICompareDockHost& m_rHost;
    Helper::CGrowingBuffer<quint32> m_Buffer;
    SState m_State;
};

// The luminance strip under the compare view: a grey ramp with a low and a high threshold handle.
class CLuminanceLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    static constexpr float kDefaultLow = 1.0f / 22.0f;
    static constexpr float kDefaultHigh = 21.0f / 22.0f;

    struct SHandle {
        CLuminanceLabel* strip = nullptr;
        Helper::CBoundedFloat value;
        bool hovered = false;
        bool pressed = false;
        int grabOffset = 0;  // handle x minus the mouse x at the press
    };

    explicit CLuminanceLabel(QWidget* parent);

    float Low() const { return m_Handles[0].value.GetValue(); }
    float High() const { return m_Handles[1].value.GetValue(); }
    // Sets threshold i (0 low, 1 high) and keeps the other at least 0.05 away.
    void SetThreshold(int i, float v);
    void ResetThresholds();
    // Renders the strip image for luminance mode m; false (pixmap kept) for a size too small.
    bool RenderStrip(int m);
    // The x position of a threshold value in this strip.
    int HandleX(float v) const;
    const SHandle& Handle(int i) const { return m_Handles[i]; }

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SHandle m_Handles[2];
    Helper::CGrowingBuffer<quint32> m_Buffer;
};

class CCompareDockWidget : public QDockWidget {
    Q_OBJECT
public:
    // The images come from `host`, which must outlive the dock.
    explicit CCompareDockWidget(ICompareDockHost& host, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    bool Refresh();
    void SetUpdateLocked(bool locked, bool update);
    void Reset();
    void UpdateSizeConstraints(bool adjust);
    void UpdateCompare();
    void SetUpShortcuts(CShortcutTable*) {}

    bool IsFlipped() const { return m_bFlip; }
    bool IsLuminanceMarking() const { return m_bLuminance; }
    bool IsGrey() const { return m_bGrey; }
    bool IsUpdateLocked() const { return m_bUpdateLocked; }
    int LuminanceModeIndex() const { return m_iLuminanceMode; }
    // The engine's luminance mode: 0 with marking off, else the mode index + 1.
    int EngineLuminanceMode() const { return m_bLuminance ? m_iLuminanceMode + 1 : 0; }
    // How many times the comparison was rendered (an update that is not locked).
    int RenderCount() const { return m_iRenderCount; }

    CCompareLabel* CompareView() const { return m_pCompareLabel; }
    CLuminanceLabel* LuminanceStrip() const { return m_pLuminanceLabel; }
    GUI::CPushButton* OrientationButton(int i) const { return (i >= 0 && i < 4) ? m_pOrientation[i] : nullptr; }
    GUI::CPushButton* FlipButton() const { return m_pFlipButton; }
    GUI::CPushButton* LuminanceToggle() const { return m_pLuminanceToggle; }
    GUI::CPushButton* LuminanceModeButton() const { return m_pLuminanceModeButton; }
    // The theme icon names the buttons show.
    QString OrientationIconName(int i) const;
    QString LuminanceModeIconName() const;

signals:
    void SigClosed();

public slots:
    void OnUpdate();
    void OnOrientationChanged(int iOrientationId);
    void OnFlipSide(bool bChecked);
    void OnGreyEnable(bool bChecked);
    void OnLuminanceEnable(bool bChecked);
    void OnLuminanceMode();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateIcons();

    QString m_sTitle;
    bool m_bFlip = false;
    bool m_bLuminance = false;
    bool m_bGrey = false;
    bool m_bUpdateLocked = false;
    int m_iLuminanceMode = 0;
    int m_iRenderCount = 0;
    CCompareLabel* m_pCompareLabel = nullptr;
    GUI::CPushButton* m_pOrientation[4] = {};
    GUI::CPushButton* m_pFlipButton = nullptr;
    GUI::CPushButton* m_pLuminanceToggle = nullptr;
    GUI::CPushButton* m_pLuminanceModeButton = nullptr;
    CLuminanceLabel* m_pLuminanceLabel = nullptr;
    QButtonGroup* m_pOrientationGroup = nullptr;
};
