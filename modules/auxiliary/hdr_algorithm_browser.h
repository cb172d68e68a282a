// The variant browser: up to 512 small renderings of the same picture in an automatically
// chosen grid. The user zooms and pans over the grid, fades out unwanted variants, compares a
// variant with the reference variant (right button) and picks one by double-clicking it.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QSize>
#include <QStringList>
#include <vector>

#include "docks/hdr_presets_dock_host.h"
#include "gui/gui_style.h"
#include "hdrinfodialog.h"

class CShortcutTable;
class QImage;
class QPainter;
class QPushButton;
class QShortcut;
class QTimer;
struct PPLayerModeVariant;

// Mouse input area of the browser; holds the view label. The wheel never scrolls it.
class algorithmviewQScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit algorithmviewQScrollArea(QWidget* parent = nullptr);

    QPoint lastMousePosition() const { return m_LastMousePos; }
    bool rightButtonDown() const { return m_bRightButtonDown; }
    void setRightButtonDown(bool down) { m_bRightButtonDown = down; }
    bool dragging() const { return m_bDragging; }

signals:
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void mousePressed(qint32 iPosX, qint32 iPosY);
    void mouseReferenceReleased(qint32 iPosX, qint32 iPosY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_LastMousePos;
    QPoint m_DragReference;
    QPoint m_PressPos;
    int m_iScrollXAtPress = 0;
    int m_iScrollYAtPress = 0;
    bool m_bDragging = false;
    bool m_bRightButtonDown = false;
};

// Shows the rendered frame stretched over its whole rectangle and nothing else.
class algorithmviewQLabel : public QLabel {
    Q_OBJECT
public:
    explicit algorithmviewQLabel(QWidget* parent = nullptr) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRAlgorithmBrowser : public HDRInfoDialog, public IVariantBrowser {
    Q_OBJECT
public:

    // One entry: the caller's picture (packed 8-bit RGB, rows of width x 3 bytes, not owned),
    // its state (opacity x 100; see stateShown ff.) and its grow-in factor.
    struct SEntry {
        const unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        float state = 0.5f;
        float grow = 0.05f;
    };
    // State thresholds: shown normally, marked (decays towards 25), removed (decays towards 0,
    // keeps its cell), empty (no cell, not drawn).
    static constexpr float kStateShown = 100.0f;
    static constexpr float kStateMarkedFloor = 25.0f;
    static constexpr float kStateEmpty = 0.5f;

    // The browser asks the program only for its interface style: the frame takes the style's
    // background and border colours; without a style (null) it keeps a dark grey of its own. The
    // style must outlive the browser.
    explicit HDRAlgorithmBrowser(QWidget* parent = nullptr, const GUI::IStyleResolver* style = nullptr);
    ~HDRAlgorithmBrowser() override;

    // Creates the twelve shortcuts of the group "HDRAlgorithmBrowser"; null does nothing.
    void setUpShortcuts(CShortcutTable* table);

    // Stores the picture of entry `index` (0..511); a null picture or another index is ignored.
    void setVariantImage(const unsigned char* pixels, int index, int width, int height) override;
    // Entries below min(512, count) are shown, all others become empty slots; a negative count
    // counts as 0.
    void setVariantCount(int count) override;
    void setCaption(const QStringList& captions) override;
    // The reference entry (the caller's current variant); kept between openings.
    void setSelected(int index) override { m_iSelected = index; }
    int selected() const { return m_iSelected; }
    // The chosen entry after exec(): >= 0 chosen, -1 closed without a choice, -2 cancelled.
    int result() const { return m_iResult; }
    // exec(), then result().
    int chooseShownVariant() override;
    // Result -2, then rejects the dialog.
    void cancel();
    // Entries below the variant count whose state is above 0.5.
    int activeVariantCount() const;

    // Fills the browser with rendered variants (null pictures stay empty), makes `current` the
    // reference entry when it names one, runs the browser modally and returns its result.
    int chooseVariant(const std::vector<PPLayerModeVariant>& variants, const QStringList& names, int current);

    // Columns x rows for n cells of landscape (height <= width) or portrait pictures.
    static QSize gridFor(int n, bool landscape);
    // The view size for a primary screen of the given size: twice as wide as high.
    static QSize viewSizeFor(int screenWidth, int screenHeight);

    // What the frames work with (read by the tests and the timed log).
    int variantCount() const { return m_iVariantCount; }
    const SEntry& entry(int index) const { return m_aEntries[index]; }
    int hovered() const { return m_iHovered; }
    QSize viewSize() const { return QSize(m_iViewWidth, m_iViewHeight); }
    QSize grid() const { return QSize(m_iColumns, m_iRows); }
    float syncInterval() const { return m_fSyncInterval; }
    void setSyncInterval(float ms) { m_fSyncInterval = ms; }
    float zoomTarget() const { return m_fZoomTarget; }
    float zoomShown() const { return m_fZoom; }
    float xTarget() const { return m_fPosXTarget; }
    float yTarget() const { return m_fPosYTarget; }
    float xShown() const { return m_fPosX; }
    float yShown() const { return m_fPosY; }
    float maximumZoom() const { return m_fMaxZoom; }
    float xMargin() const { return m_fMarginX; }
    float yMargin() const { return m_fMarginY; }
    algorithmviewQScrollArea* view() const { return m_pView; }
    algorithmviewQLabel* viewLabel() const { return m_pViewLabel; }
    QPushButton* compressButton() const { return m_pCompressButton; }
    QPushButton* resetButton() const { return m_pResetButton; }
    QPushButton* exitButton() const { return m_pExitButton; }
    QTimer* frameTimer() const { return m_pFrameTimer; }
    int shortcutCount() const { return m_iShortcutCount; }

public slots:
    void calcView();
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void mousePressed(qint32 iPosX, qint32 iPosY);
    void mouseReferenceReleased(qint32 iPosX, qint32 iPosY);
    void shortcutZoomIn();
    void shortcutZoomOut();
    void shortcutMoveLeft();
    void shortcutMoveRight();
    void shortcutMoveUp();
    void shortcutMoveDown();
    void shortcutToStart();
    void shortcutToCenter();
    void shortcutSelect();
    void shortcutDelete();
    void compressClicked();
    void resetClicked();
    void exitClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A colour token of the interface style as a hexadecimal RGB number; false without a style.
    bool styleColour(const char* token, unsigned* rgb) const;
    void drawFrame(QImage& image);
    void drawEntry(QPainter& painter, int i, int left, int top, int w, int h, float centreX, float centreY,
                   bool hoveredNow);
    bool hasPicture(int i) const;
    void zoomBy(float sign);

    const GUI::IStyleResolver* m_pStyle;
    algorithmviewQScrollArea* m_pView = nullptr;
    algorithmviewQLabel* m_pViewLabel = nullptr;
    QPushButton* m_pCompressButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QTimer* m_pFrameTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    int m_iColumns = 1;
    int m_iRows = 1;
    float m_fSyncInterval = 1.0f;
    int m_iVariantCount = 0;
    SEntry m_aEntries[kMaxVariants];
    int m_iHovered = -1;
    int m_iResult = -1;
    int m_iSelected = 0;
    QStringList m_Captions;
    float m_fZoomTarget = 1.0f, m_fPosXTarget = 0.5f, m_fPosYTarget = 0.5f;
    float m_fZoom = 1.0f, m_fPosX = 0.5f, m_fPosY = 0.5f;
    float m_fMaxZoom = 2.2f;
    float m_fMarginX = 0.1f, m_fMarginY = 0.1f;
    // The drawn size of the last entry with a picture: the placeholders take it.
    int m_iLastDrawnWidth = -1;
    int m_iLastDrawnHeight = -1;
    unsigned m_uBorderColor = 0;
    int m_iShortcutCount = 0;
};
