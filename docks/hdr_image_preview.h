// The main window's central preview: a tool-bar row of view controls, a scroll area panned by
// dragging, and the image label that shows the display pixmap at the chosen zoom with its
// overlays (radius marker, navigator inset, playback film strip, browser progress) and the
// colour-pick loupe. The preview computes no images: the main window hands it each new display
// pixmap with setPixmap and keeps the view across recomputations with saveViewState and
// restoreViewState.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QScrollArea>
#include <QWidget>

class HDRSlider;
class IExposure;
class QAction;
class QPushButton;
class QToolBar;
namespace GUI {
class CPushButton;
class IWindowServices;
}

// What the central preview asks of the program: the commands behind its tool-bar buttons, the
// images it swaps in while the right button is held, and the series it reads positions against.
class IImagePreviewHost {
public:
    virtual ~IImagePreviewHost() = default;
    // The preview-mode and real-time buttons were toggled and the refresh and crop buttons
    // clicked; each is called before the preview's own handling.
    virtual void PreviewModeToggled(bool enabled) = 0;
    virtual void RealTimeModeToggled(bool enabled) = 0;
    virtual void RefreshClicked() = 0;
    virtual void CropClicked() = 0;
    // The geometry buttons: mirror, flip and the quarter turns of the series.
    virtual void Mirror() = 0;
    virtual void Flip() = 0;
    virtual void RotateLeft() = 0;
    virtual void RotateRight() = 0;
    // The save button: saves the result as the program's save command does.
    virtual void SaveResultImage() = 0;
    // Refreshing became possible again: the window title follows the project's state.
    virtual void UpdateWindowTitle() = 0;
    // The display pixmaps of the source and of the result; null pixmaps when there are none.
    virtual QPixmap SourceImagePixmap() = 0;
    virtual QPixmap ResultImagePixmap() = 0;
    // The current series, whose sizes map a preview position to the magnifier; null without one.
    virtual const IExposure* SourceSeries() const = 0;
    // Whether the post-processing dock is shown: the radius marker is drawn only then.
    virtual bool IsPostProcessingDockVisible() const = 0;
};

// Does nothing and answers neutrally: a preview without a program around it (tests, benchmarks).
class CNullImagePreviewHost : public IImagePreviewHost {
public:
    void PreviewModeToggled(bool) override {}
    void RealTimeModeToggled(bool) override {}
    void RefreshClicked() override {}
    void CropClicked() override {}
    void Mirror() override {}
    void Flip() override {}
    void RotateLeft() override {}
    void RotateRight() override {}
    void SaveResultImage() override {}
    void UpdateWindowTitle() override {}
    QPixmap SourceImagePixmap() override { return QPixmap(); }
    QPixmap ResultImagePixmap() override { return QPixmap(); }
    const IExposure* SourceSeries() const override { return nullptr; }
    bool IsPostProcessingDockVisible() const override { return false; }
};

// The scroll area of the preview: dragging pans (reported as cursorDrag), the right button
// shows the source image while held, a left double click toggles fit and 1:1.
class _QScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit _QScrollArea(QWidget* parent = nullptr);

    // Sets the scroll ranges from the current sizes of the widget and the viewport, as the
    // base class does on the widget's resize event (which a hidden widget does not receive yet).
    void syncScrollRanges();

    QPoint m_PressPos;
    int m_iPressScrollX = 0;
    int m_iPressScrollY = 0;
    bool m_bPressed = false;
    int m_iDragDistanceSq = 0;
    bool m_bLeftButton = false;

signals:
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void sizeUpdated();
    void doubleClick();
    void SigSwapImage(bool bOriginal);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The image label inside the scroll area. Paints only the exposed part of the scaled pixmap
// (never a scaled copy of the whole image) and its overlays.
class _QPreviewLabel : public QLabel {
    Q_OBJECT
public:
    _QPreviewLabel(QScrollArea* parent, const IImagePreviewHost& host);
    ~_QPreviewLabel() override;

    // The pixmap pixel under a label position: both coordinates scaled by the width ratio.
    QPoint pixmapPixelAt(const QPoint& labelPos) const;
    QLabel* loupe() const { return m_pLoupe; }

    QScrollArea* m_pScrollArea;
    QLabel* m_pLoupe;
    bool m_bPointerInside = false;
    bool m_bNavigatorShown = false;
    int m_iFilmStripOffset = 0;
    QImage m_FilmStrip;
    // The next paint writes a timing line: milliseconds since m_dTimedSince (0: none) and the text.
    double m_dTimedSince = 0.0;
    QString m_sTimedWhat;

signals:
    void moveSignal(QPoint pos, QRgb rgb);
    void leaveSignal();
    void wheelZoom(qint32 iDelta, QPoint iPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const IImagePreviewHost& m_Host;
    bool loupeWanted() const;
    void updateLoupe(const QPoint& pixel, const QPoint& globalPos);
    void paintRadiusMarker(class QPainter& painter, const QSize& S, const QSize& P);
    void paintNavigator(class QPainter& painter, const QSize& S, const QSize& P);
    void paintFilmStrip(class QPainter& painter, const QSize& S);
    void paintBrowserProgress(class QPainter& painter, const QSize& S);
};

// The browser progress texts drawn over the preview (line 1 to 3); empty lines are not drawn.
// mode 1 thumbnails, 2 gallery; p the progress 0..1, t the milliseconds since the start.
struct SBrowserProgressTexts {
    QString line1, line2, line3;
};
SBrowserProgressTexts BrowserProgressTexts(int mode, float p, float t);

class HDRImagePreview : public QWidget {
    Q_OBJECT
public:
    HDRImagePreview(QWidget* parent, QToolBar* toolBar, IImagePreviewHost& host, GUI::IWindowServices& services);
    ~HDRImagePreview() override;

    void setPixmap(const QPixmap& pixmap);
    // The next paint of the picture writes " N ms - <what>" with the milliseconds since `since`
    // (an MP_TimerNow() value): how long a change took until it was on the screen.
    void timeNextPaint(double since, const QString& what);
    QPixmap pixmap() const;
    void saveViewState();
    void restoreViewState();
    void setRefreshEnabled(bool bEnabled);
    void setKeepRefreshState(bool bKeep) { m_bKeepRefreshState = bKeep; }
    bool isRefreshEnabled() const;
    void setPreviewModeVisible(bool bVisible);
    void showBorderPixelButton();
    void hideBorderPixelButton();
    void reset();
    void clear();
    void fitToScreen();
    void setRefitFlag(bool bRefit);
    bool refitFlag() const { return m_bRefitFlag; }
    void setHintText(const QString& text) { m_strHintText = text; }
    void setSliderText(const QString& text) { m_strSliderText = text; }
    QString hintText() const { return m_strHintText; }
    QString sliderText() const { return m_strSliderText; }

    // Convenience reads of the view state.
    int zoomPercent() const;
    float zoom() const { return float(zoomPercent()) / 100.0f; }
    bool isFitToScreen() const;
    // Whether the view shows the picture at 1:1 (one picture pixel per screen pixel).
    bool isActualSize() const { return m_bActualSize; }
    bool isAdditionalChecked() const;
    void setAdditionalChecked(bool checked);
    bool isAmbientFrame() const { return m_bAmbientFrame; }
    QSize imageSize() const { return QSize(m_iImageWidth, m_iImageHeight); }

    GUI::CPushButton* m_pPreviewModeButton = nullptr;
    QAction* m_pPreviewModeAction = nullptr;
    GUI::CPushButton* m_pRealTimeModeButton = nullptr;
    GUI::CPushButton* m_pRefreshButton = nullptr;
    bool m_bKeepRefreshState = false;
    unsigned char m_aucAmbientColor[3] = {46, 46, 46};
    GUI::CPushButton* m_pDisplayQualityButton = nullptr;
    QAction* m_pDisplayQualityAction = nullptr;
    GUI::CPushButton* m_pBorderPixelButton = nullptr;
    QAction* m_pBorderPixelAction = nullptr;
    HDRSlider* m_pZoomSlider = nullptr;
    GUI::CPushButton* m_pActualSizeButton = nullptr;
    GUI::CPushButton* m_pFitToScreenButton = nullptr;
    GUI::CPushButton* m_pAdditionalButton = nullptr;
    QWidget* m_pAdditionalPlaceholder = nullptr;
    QAction* m_pAdditionalPlaceholderAction = nullptr;
    GUI::CPushButton* m_pMirrorButton = nullptr;
    GUI::CPushButton* m_pFlipButton = nullptr;
    GUI::CPushButton* m_pRotateLeftButton = nullptr;
    GUI::CPushButton* m_pRotateRightButton = nullptr;
    _QScrollArea* m_pScrollArea = nullptr;
    _QPreviewLabel* m_pLabel = nullptr;
    int m_iImageWidth = -1;
    int m_iImageHeight = -1;
    bool m_bRefitFlag = false;
    bool m_bAmbientFrame = true;
    float m_fSavedZoomRel = 0.0f;
    bool m_bSavedActualSize = false;
    float m_fSavedScrollX = 0.0f;
    float m_fSavedScrollY = 0.0f;
    QPushButton* m_pSaveButton = nullptr;
    QString m_strHintText;
    QString m_strSliderText;

signals:
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void weightSliderUpdated();
    void brushOpacitySliderUpdated();
    void brushSliderUpdated();

public slots:
    void previewModeToggled(bool bEnabled);
    void realTimeModeToggled(bool bEnabled);
    void realTimeModeClicked();
    void updateDisplayQuality();
    void updateShowLimits();
    void actualSizeClicked();
    void zoomInClicked();
    void zoomOutClicked();
    void sliderValueUpdated();
    void fitToScreenClicked();
    void fitToScreenResize();
    void wheelZoom(qint32 iDelta, QPoint iPos);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void doubleClick();
    void resizeLabel(bool bKeepScrollBarPos);
    void resizeLabel();
    void updateFrameColor(bool bAmbient);
    void additionalButtonToggled(bool bChecked);
    void updateMirror();
    void updateFlip();
    void updateRotateLeft();
    void updateRotateRight();
    void OnSwapImage(bool bSource);
    void saveResultImage();
    void updateStatusBar(QPoint pos, QRgb rgb);

private:
    void buildToolBar(QToolBar* toolBar);
    void updateModeIcons();
    void setZoomPercent(int z);
    void moveRadarTo(const QPoint& pos);
    // The size of the picture the display pixmap shows: the series' full size when the pixmap is
    // its preview (preview mode), else the pixmap's own size.
    QSize pictureSize() const;

    // "1:1": the label has the picture's size, one picture pixel per screen pixel, until another
    // zoom is chosen.
    bool m_bActualSize = false;

    IImagePreviewHost& m_Host;
    GUI::IWindowServices& m_Services;
};

extern HDRImagePreview* g_pImagePreview;
