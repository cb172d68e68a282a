// Push buttons of the module windows and docks, and exclusive groups of checkable buttons.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QPushButton>
#include <climits>
#include <vector>

#include "gui_widgets.h"

namespace GUI {

// A push button that keeps its icon in step with the enabled state, puts a text prefix in
// front of its text when it shows an icon, can suppress its tool tips, reports hover, and can
// carry an id and a coloured border.
class CPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CPushButton(QWidget* parent = nullptr, bool passWheelWhenDisabled = false);
    CPushButton(const QString& text, QWidget* parent = nullptr, bool passWheelWhenDisabled = false);
    CPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr, bool passWheelWhenDisabled = false);

    void SetId(int id) { m_iId = id; }
    int GetId() const { return m_iId; }
    // Stores both icons (applied at the next show or enabled-state change); clears the id.
    void SetIcons(const QIcon& enabledIcon, const QIcon& disabledIcon);
    void SetToolTipsEnabled(bool enabled) { m_bToolTipsEnabled = enabled; }
    void SetAdjustText(bool adjust) { m_bAdjustText = adjust; }
    void SetColor(const QColor& color) { m_Color = color; }
    QColor GetColor() const { return m_Color; }
    // The main window's green highlight style (checkable buttons: mixed from the main colour).
    void ApplyHighlightStyle();
    void ShowColorBorder(bool on);

signals:
    void SigEnter();
    void SigLeave();

protected:
    bool event(QEvent* event) override;

private:
    void Init(bool passWheelWhenDisabled);
    void UpdateIcon();
    void AdjustText();

    bool m_bPassWheelWhenDisabled = false;
    bool m_bToolTipsEnabled = true;
    bool m_bAdjustText = true;
    QColor m_Color = Qt::red;
    QString m_sTextPrefix = QStringLiteral("  ");
    QIcon m_EnabledIcon;
    QIcon m_DisabledIcon;
    int m_iId = INT_MIN;
};

// Push button painted at an opacity (the selective painter's thumbnails).
class COpacityPushButton : public COpacityBase<CPushButton> {
    Q_OBJECT
public:
    explicit COpacityPushButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Push button that turns context-menu requests into a signal with its context-menu id.
class CContextMenuPushButton : public CPushButton {
    Q_OBJECT
public:
    explicit CContextMenuPushButton(QWidget* parent = nullptr);
    void SetContextMenuId(int id) { m_iContextMenuId = id; }
    void SetContextMenuOnlyWhenChecked(bool on) { m_bOnlyWhenChecked = on; }

signals:
    void SigContextMenu(int id, QPoint globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_iContextMenuId = -1;
    bool m_bOnlyWhenChecked = false;
};

// The horizontal room a push button's frame and padding take in its style (its style sheet included).
int PushButtonPadding(const QPushButton* button);
// The width a push button needs to show its whole text (its mnemonic's "&" not counted) and icon.
int PushButtonTextWidth(QPushButton* button);
// Fixes the button's width at `width`, or wider where its text needs more (a long translation).
void SetFixedWidthForText(QPushButton* button, int width);

// Sets the checked state with the signals blocked as asked; unblocks them afterwards.
void SetButtonChecked(QAbstractButton* button, bool checked, bool blockSignals);

// Keeps checkable buttons with ids 0.. mutually exclusive and reports the checked id (-1: none).
class CButtonGroup : public QObject {
    Q_OBJECT
public:
    explicit CButtonGroup(bool allowNone, QObject* parent = nullptr);

    void AddButton(QAbstractButton* button, int id);
    void SetChecked(int id, bool silent);
    void SetEnabled(bool enabled);
    int IndexOfButton(const QAbstractButton* button) const;
    int IndexOfId(int id) const;
    void CheckIndex(int index);
    int Count() const { return static_cast<int>(m_Entries.size()); }

signals:
    void SigButtonPressed(int id);

public slots:
    void OnButtonClicked();

private:
    struct SEntry {
        QAbstractButton* button;
        int id;
    };
    bool m_bAllowNone;
    std::vector<SEntry> m_Entries;
};

}  // namespace GUI
