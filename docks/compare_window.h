// The compare window: an original and a processed image at the processed image's resolution,
// split at a fixed centre line or side by side, with a radar thumbnail and a loupe.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "gui_dialogs.h"
#include "gui_widgets.h"
#include "helper_buffers.h"

class CShortcutTable;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class CSRCompareWindow;
namespace GUI {
class CComboBox;
class CPushButton;
}  // namespace GUI

// One comparison. The caller fills the first part and keeps the images and strings alive while
// the window is open; the view fills the output part before each engine call.
struct SSRCompareRequest {
    const char16_t* pTitle = nullptr;              // null: "Compare view"
    const char16_t* pOriginalCaption = nullptr;    // null: the translated default caption
    const char16_t* pProcessedCaption = nullptr;   // null: the translated default caption
    const quint16* pOriginal = nullptr;            // image A, RGB48
    qint32 iOriginalWidth = 0, iOriginalHeight = 0;
    const quint16* pProcessed = nullptr;           // image B, RGB48; its size is the view's pixel scale
    qint32 iProcessedWidth = 0, iProcessedHeight = 0;
    quint32* pOutput = nullptr;                    // ARGB32 target of one render
    qint32 iOutputWidth = 0, iOutputHeight = 0;
    qint32 iDivider = 0;                           // output column where the two images meet
    float fTop = 0, fLeft = 0, fBottom = 0, fRight = 0;  // source rectangle, fractions of the images
    qint32 iDisplayMode = 0;                       // 0..3
    qint32 iInterpolation = 0;                     // 1 bilinear, else nearest pixel
    float fInitialCentreX = 0.5f, fInitialCentreY = 0.5f;
};

// Renders one request through the engine; 0 on success, non-zero (view keeps its image) else.
int RenderCompareRequest(const SSRCompareRequest& request);

// The update flags of one view update.
enum ESuReUpdate : quint32 {
    eSURE_REPAINT = 1,
    eSURE_GEOMETRY = 2,
    eSURE_INITIAL_CENTRE = 4,
    eSURE_BACKGROUNDS = 8,
    eSURE_VIEW = 16,
    eSURE_RADAR = 32,
    eSURE_HIDE_LOUPE = 64,
    eSURE_LOUPE = 128,
};

class CSuRe_TopControls : public GUI::CGlobalSectionFrame {
    Q_OBJECT
public:
    explicit CSuRe_TopControls(CSRCompareWindow* owner);

    // The defaults: display mode 1, interpolation 0, zoom mode 0, radar on, zoom off, strength 4.
    void ResetState();
    // Buttons and the strength list follow the state (after every update and when shown).
    void Synchronise(bool radarNeeded);

    int DisplayMode() const { return m_iDisplayMode; }
    int Interpolation() const { return m_iInterpolation; }
    int ZoomMode() const { return m_iZoomMode; }
    bool RadarEnabled() const { return m_bRadarEnabled; }
    bool ZoomEnabled() const { return m_bZoomEnabled; }
    int ZoomStrength() const { return m_iZoomStrength; }
    void ClearZoomEnabled() { m_bZoomEnabled = false; }

    QAbstractButton* DisplayModeButton(int mode) const;
    GUI::CPushButton* RadarButton() const { return m_pRadarButton; }
    GUI::CPushButton* ZoomButton() const { return m_pZoomButton; }
    GUI::CComboBox* StrengthList() const { return m_pStrengthList; }
    QAbstractButton* ZoomModeButton(int mode) const;

signals:
    void SigUpdate(quint32 uiUpdateFlags);
    void SigDisplayModeChanged();

public slots:
    void OnDisplayModeChanged(int iDisplayMode);
    void OnRadarEnabled(bool bState);
    void OnZoomEnabled(bool bState);
    void OnZoomModeChanged(int iZoomMode);
    void OnZoomStrength(int iIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CSRCompareWindow* m_pOwner;
    int m_iDisplayMode = 1;
    int m_iInterpolation = 0;
    int m_iZoomMode = 0;
    bool m_bRadarEnabled = true;
    bool m_bZoomEnabled = false;
    int m_iZoomStrength = 4;
    QButtonGroup* m_pDisplayGroup = nullptr;
    GUI::CPushButton* m_pRadarButton = nullptr;
    GUI::CPushButton* m_pZoomButton = nullptr;
    GUI::CComboBox* m_pStrengthList = nullptr;
    QButtonGroup* m_pZoomModeGroup = nullptr;
    bool m_bStrengthWidened = false;
};

class CSuRe_InfoAera : public QWidget {
    Q_OBJECT
public:
    explicit CSuRe_InfoAera(CSRCompareWindow* owner);
    QLabel* LeftLabel() const { return m_pLeft; }
    QLabel* RightLabel() const { return m_pRight; }

public slots:
    void OnSetInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CSRCompareWindow* m_pOwner;
    QLabel* m_pLeft;
    QLabel* m_pRight;
};

class CSuRe_PageControls : public QWidget {
    Q_OBJECT
public:
    explicit CSuRe_PageControls(CSRCompareWindow* owner);
    QPushButton* DiscardButton() const { return m_pDiscard; }
    QPushButton* AcceptButton() const { return m_pAccept; }

private:
    QPushButton* m_pDiscard;
    QPushButton* m_pAccept;
};

// The image area: B at one screen pixel per image pixel, A scaled to the same size.
class CSuRe_Image : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CSuRe_Image(CSRCompareWindow* owner);
    ~CSuRe_Image() override;

    void ResetView();
    void UpdateView(quint32 uiUpdateFlags);
    void ReleaseImages();

    // Read by the window, the tests and the painting.
    const QRect& ImageArea() const { return m_Area; }
    const QRect& Content() const { return m_Content; }
    const QRect& Viewport() const { return m_Viewport; }
    const QRect& VisiblePart() const { return m_Visible; }
    const QRect& RadarRect() const { return m_Radar; }
    const QRect& RadarFrame() const { return m_RadarFrame; }
    const QRect& RadarIndicator() const { return m_RadarIndicator; }
    const QRect& LoupeFrame() const { return m_LoupeFrame; }
    const QRect& LoupeContent() const { return m_LoupeContent; }
    QPoint ScrollOffset() const { return m_Scroll; }
    QPointF ViewCentre() const { return QPointF(m_adCentre[0], m_adCentre[1]); }
    const double* VisibleFraction() const { return m_adVisible; }
    const double* LoupeSource() const { return m_adLoupeSource; }
    bool RadarNeeded() const { return m_bRadarNeeded; }
    bool LoupeShown() const { return m_bLoupeShown; }
    int LoupeDivider() const { return m_iLoupeDivider; }
    int DragMode() const { return m_iDragMode; }
    // The view's centre column in visible-part coordinates, as handed to the engine.
    int Divider() const { return m_iDivider; }
    QPoint CentreOffset() const;
    const QImage& ViewImage() const { return m_Images[eVIEW]; }
    const QImage& RadarImage() const { return m_Images[eRADAR]; }
    const QImage& LoupeImage() const { return m_Images[eLOUPE]; }
    bool HoldsBuffers() const;
    // Centres the view on a relative position (no rendering).
    void CentreOn(double cx, double cy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum { eBACKGROUND, eVIEW, eRADAR, eLOUPE, eLOUPE_BACKGROUND, eBUFFERS };

    int ContentFactor() const;  // k: 2 in the side-by-side modes
    int DisplayMode() const;
    bool SideBySide() const { return DisplayMode() >= 2; }
    int Bw() const;
    int Bh() const;
    void Geometry(double cx, double cy);
    void ClearScroll();
    QSize ImageSize() const;
    QPoint HalfView() const;
    void AllowedOffsets(int& x0, int& x1, int& y0, int& y1) const;
    void PlaceContent();
    void ComputeVisibleFraction(const QRect& placed, double out[4]) const;
    void ComputeRadarRect();
    bool RenderView();
    bool RenderRadar();
    bool RenderChequer(int slot, int level, const QRect& r);
    bool PlaceLoupe();
    bool RenderLoupe();
    void HideLoupe();
    QRect VisibleImageOnScreen() const;
    bool RadarActive() const;
    void CentreOnRadar(const QPoint& p);

    CSRCompareWindow* m_pOwner;
    QRect m_Widget, m_Area, m_Content, m_Placed, m_Viewport, m_Visible, m_RadarFrame, m_Radar, m_RadarIndicator,
        m_LoupeFrame, m_LoupeSize, m_LoupeContent;
    double m_adVisible[4] = {};
    double m_adLoupeSource[4] = {};
    QPoint m_Press, m_Scroll;
    int m_aiLoupeSide[2] = {1, 1};
    QPoint m_Mouse;
    double m_adCentre[2] = {0.5, 0.5};
    int m_iDragMode = 0;
    bool m_bRadarNeeded = false;
    bool m_bLoupeShown = false;
    int m_iLoupeDivider = 0;
    int m_iDivider = 0;
    QPoint m_LoupeShift;  // the content shift of the last placement
    Helper::CARGB32Buffer m_Buffers[eBUFFERS];
    QImage m_Images[eBUFFERS];
};

class CSRCompareWindow : public GUI::CDialog {
    Q_OBJECT
public:
    explicit CSRCompareWindow(QWidget* parent = nullptr);
    ~CSRCompareWindow() override;

    // Opens the window modally over the request and returns the dialog's result; the view
    // releases its images and buffers afterwards.
    GUI::CDialog::EResult Show(const SSRCompareRequest& request);
    // The first half of Show: title, request copy, loupe off, view reset (used by Show and tests).
    void Prepare(const SSRCompareRequest& request);
    void Reset();
    void SetUpShortcuts(CShortcutTable* table);

    SSRCompareRequest& Request() { return m_Request; }
    const SSRCompareRequest& Request() const { return m_Request; }
    QSize FixedWindowSize() const { return m_FixedSize; }
    CSuRe_TopControls* TopControls() const { return m_pTopControls; }
    CSuRe_InfoAera* InfoArea() const { return m_pInfoArea; }
    CSuRe_PageControls* PageControls() const { return m_pPageControls; }
    CSuRe_Image* View() const { return m_pView; }
    QString OriginalCaption() const;
    QString ProcessedCaption() const;

public slots:
    void OnDiscard();
    void OnAccept();
    void OnUpdate(quint32 uiUpdateFlags);
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SSRCompareRequest m_Request;
    QSize m_FixedSize;
    CSuRe_TopControls* m_pTopControls = nullptr;
    CSuRe_InfoAera* m_pInfoArea = nullptr;
    CSuRe_PageControls* m_pPageControls = nullptr;
    CSuRe_Image* m_pView = nullptr;
};
