// Foundations of the widget layer: widgets painted at an opacity, the label bases of the image
// views, separator lines, section frames, styled scroll areas and the application cursors.
// Styled widgets resolve their style sheets through the program's style resolver when shown.
#pragma once

#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

namespace GUI {

// A widget of class T painted at an opacity 0..1 (1 after construction).
template <class T>
class COpacityBase : public T {
public:
    using T::T;
    // Stores the opacity and repaints, only when it differs from the stored one.
    void SetOpacity(float opacity) {
        if (opacity == m_fOpacity) return;
        m_fOpacity = opacity;
        this->update();
    }
    float GetOpacity() const { return m_fOpacity; }

protected:
    float m_fOpacity = 1.0f;
};

// A label that paints only its text, at its opacity; a style sheet can be deferred to its show.
class COpacityLabel : public COpacityBase<QLabel> {
    Q_OBJECT
public:
    explicit COpacityLabel(const QString& text, QWidget* parent = nullptr);
    void SetDeferredStyleSheet(const QString& styleSheet);
    QString GetDeferredStyleSheet() const { return m_sDeferredStyleSheet; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_sDeferredStyleSheet;
};

class COpacityGroupBox : public COpacityBase<QGroupBox> {
    Q_OBJECT
public:
    explicit COpacityGroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Base of the image views with float geometry (colour module, RAW module, compare, crop,
// geometry, stencil and sequence windows).
class CBaseLabel : public QLabel {
    Q_OBJECT
public:
    explicit CBaseLabel(QWidget* parent = nullptr);
    void SetBorderWidth(float width);
    float GetBorderWidth() const { return m_fBorderWidth; }
    // p divided by the contents size, each coordinate clamped to 0..1; (0, 0) for empty contents.
    QPointF MapToRelative(const QPointF& p) const;
    QPointF MapPointToRelative(const QPoint& p) const;
    QRectF GetPixmapRectF() const;
    QRectF GetContentsRectF() const;
    QRectF GetInnerRectF() const;
    // One-pixel outline of the contents rectangle in the style's border colour.
    void DrawBorder(QPainter& painter) const;
    QColor GetBackgroundColor() const;
    QColor GetBackgroundColorPlus2() const;

private:
    float m_fBorderWidth;
};

// Base of the selective painter's views with integer geometry.
class iCBaseLabel : public QLabel {
    Q_OBJECT
public:
    explicit iCBaseLabel(QWidget* parent = nullptr);
    void SetBorderWidth(int width);
    int GetBorderWidth() const { return m_iBorderWidth; }
    QPointF MapToRelative(const QPoint& p) const;
    QRect GetPixmapRect() const;
    QRect GetContentsRect() const;
    QRect GetInnerRect() const;
    QColor GetBackgroundColor() const;

private:
    int m_iBorderWidth;
};

// Horizontal separator line in the style's box and border colours.
class CLine : public QFrame {
    Q_OBJECT
public:
    explicit CLine(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// Base of the module control panels; its look comes from the application style sheet's
// "QFrame#GlobalFrame" rule.
class CGlobalSectionFrame : public QFrame {
    Q_OBJECT
public:
    explicit CGlobalSectionFrame(QWidget* parent = nullptr);
};

// A framed sub-section inside a panel.
class CLocalSectionFrame : public QFrame {
    Q_OBJECT
public:
    explicit CLocalSectionFrame(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// Scroll area that, when styled, draws a one-pixel border in the style's border colour.
class CScrollArea : public QScrollArea {
    Q_OBJECT
public:
    CScrollArea(QWidget* parent, bool styled);
    bool IsStyled() const { return m_bStyled; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bStyled;
};

// The application cursors, default cursors until InitCursors loads their pictures.
extern QCursor g_CursorArrow;
extern QCursor g_CursorPipette;
extern QCursor g_CursorClosedHand;
extern QCursor g_CursorOpenHand;
extern QCursor g_CursorCross;
extern QCursor g_CursorPaint;
extern QCursor g_CursorPaintStamp;
extern QCursor g_CursorSmooth;
extern QCursor g_CursorSmoothStamp;
extern QCursor g_CursorDeGhost;
extern QCursor g_CursorClear;
extern QCursor g_CursorClearStamp;
extern QCursor g_CursorDragDirection;
extern QCursor g_CursorFill;
// Registers the widget layer's embedded images (cursors and the icon theme's widget icons);
// InitCursors does it itself, programs that only need the icons call it once at start.
void InitWidgetResources();
// Loads the fourteen cursors from ":/cursor/Cursor_<Name>.png"; the main window calls it once.
void InitCursors();

// Opaque black, the initial colour of the colour element.
extern const QColor kOpaqueBlack;

}  // namespace GUI
