// Section box of the panels: a group box with a clickable header line (an arrow and a bold
// title) that hides and shows the section's registered widgets and layouts.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QVBoxLayout>

// Two widgets make up a collapsible section: a header strip that overrides the mouse press and
// declares a clicked signal, and a group box that holds pointers to that strip, its two labels and
// the content layout. The box keeps its state in flags and in lists of widgets, layouts and
// margins, and hands its inner parts out through plain getters.
class HDRCollapsibleHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDRCollapsibleHeader(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class HDRCollapsible : public QGroupBox {
    Q_OBJECT
public:
    explicit HDRCollapsible(QWidget* parent = nullptr);

    // Hides QGroupBox::setTitle, which is not virtual, so a call through a QGroupBox pointer
    // reaches the base version instead.
    void setTitle(const QString& title);
    // Reads the label and not the group box's own title, so the label must exist before the first
    // call.
    QString title() const { return m_pTitleLabel->text(); }
    bool isExpanded() const { return m_bExpanded; }
    bool isCollapsible() const { return m_bCollapsible; }
    bool isChanged() const { return m_bChanged; }
    void setExpanded(bool expanded);
    void setCollapsible(bool collapsible);
    void setChanged(bool changed);
    void addWidget(QWidget* widget, bool addToLayout, bool collapsible);
    void addCollapsibleWidget(QWidget* widget);
    QWidget* addSpacer(int height, bool addToLayout, bool collapsible);
    void addLayout(QLayout* layout, bool collapsible);
    void moveToolTipToHeader();

    HDRCollapsibleHeader* header() const { return m_pHeader; }
    QLabel* arrowLabel() const { return m_pArrowLabel; }
    QLabel* titleLabel() const { return m_pTitleLabel; }
    QVBoxLayout* contentLayout() const { return m_pContentLayout; }

signals:
    void collapse();

public slots:
    void collapseClicked();

private:
    void updateArrow();

    QVBoxLayout* m_pContentLayout;
    HDRCollapsibleHeader* m_pHeader;
    QLabel* m_pTitleLabel;
    QLabel* m_pArrowLabel;
    bool m_bExpanded;
    bool m_bChanged;
    bool m_bCollapsible;
    bool m_bSavedExpanded;
    QList<QWidget*> m_CollapsibleWidgets;
    QList<QLayout*> m_CollapsibleLayouts;
    QList<QMargins> m_SavedMargins;
};
