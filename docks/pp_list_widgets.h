// The three lists of the post-processing dock: the tone-mapping list and the effect list of the
// catalogue operators, and the stack list of the applied operators. The lists only offer their
// context menus and emit signals; the dock does the edits. The stack list records the row order
// after every drop or move in g_stackRowOrder.
#pragma once

#include <QList>
#include <QListWidget>
#include <QVector>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;

// Entry i: the row that the item now standing at row i had before the last drop or move.
extern QVector<int> g_stackRowOrder;

class HDRTonemappingListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit HDRTonemappingListWidget(QWidget* parent = nullptr);

    // Fills `menu` with the entries offered over `item` (null: empty space) and remembers the
    // item for the chosen action.
    virtual void fillContextMenu(QMenu* menu, QListWidgetItem* item);

signals:
    void contextItemAdd(QListWidgetItem* item);

public slots:
    virtual void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

    QAction* m_pAddAct;
    QListWidgetItem* m_pContextItem = nullptr;
};

class HDRPostProcessListWidget : public HDRTonemappingListWidget {
    Q_OBJECT
public:
    // `dock` is the widget whose category buttons (named by their icons, e.g.
    // "FilterListMaskActive") give the category actions their icons; may be null.
    explicit HDRPostProcessListWidget(QWidget* dock);

    void fillContextMenu(QMenu* menu, QListWidgetItem* item) override;

    // The category button behind filter action `act` (1 enhance ... 7 mask, 8 panorama); when
    // set it is asked instead of looking the button up by its icon name.
    std::function<QAbstractButton*(int act)> categoryButton;

signals:
    void contextFilterAll();
    void contextFilterEnhance();
    void contextFilterGeometry();
    void contextFilterExposure();
    void contextFilterColorize();
    void contextFilterSmooth();
    void contextFilterArtistic();
    void contextFilterMask();
    void contextFilterPanorama();
    void contextFilterNone();

public slots:
    void contextClick() override;

private:
    QWidget* m_pDock;
    QAction* m_apFilterActs[10] = {};  // all, enhance, geometry, exposure, colorize, smooth, artistic, mask, panorama, none
};

class _QListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit _QListWidget(QWidget* parent = nullptr);

    // Fills `menu` with the entries offered over `item` (null: empty space) and remembers the
    // item for the chosen action.
    void fillContextMenu(QMenu* menu, QListWidgetItem* item);
    // Moves `item` to the first or the last row, makes it current and records the row order.
    void moveItem(QListWidgetItem* item, bool toTop);
    // The items in row order.
    QList<QListWidgetItem*> itemOrder() const;
    // Writes g_stackRowOrder from the order before a move; emits orderChanged() when it changed.
    void recordRowOrder(const QList<QListWidgetItem*>& before);

signals:
    void orderChanged();
    void contextFilterAllActivate();
    void contextFilterAllToggle();
    void contextFilterAllSingle();
    void contextFilterAllDeactivate();
    void itemContextCopyClicked(QListWidgetItem* item);
    void itemContextResetClicked(QListWidgetItem* item);
    void itemContextRemoveClicked(QListWidgetItem* item);
    void itemContextRemoveAllClicked();

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum Act { eActivate, eDeactivate, eAllActive, eUpToThis, eOnlyThis, eAllInactive, eCopy, eReset, eTop, eBottom,
               eRemove, eRemoveAll, eActCount };
    QAction* m_apActs[eActCount] = {};
    QListWidgetItem* m_pContextItem = nullptr;
};
