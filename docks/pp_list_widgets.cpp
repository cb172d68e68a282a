/*
 * Builds the context menus of three lists and turns the chosen entry into a signal or, for check
 * state and row moves, into a direct edit. A right click fills a temporary menu through
 * fillContextMenu(), which also remembers the item; the triggered action then arrives in
 * contextClick(), which recognises it by sender(). The actions are created once in the
 * constructors and belong to the lists, so the menus just borrow them. The stack list compares its
 * order before and after a drop or move and leaves the mapping in g_stackRowOrder before it emits
 * orderChanged().
 */
#include "docks/pp_list_widgets.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>

QVector<int> g_stackRowOrder;

namespace {

QIcon listIcon(const char* name) { return QIcon::fromTheme(QLatin1String(name), QIcon()); }

QAction* listAction(QObject* owner, const QString& text, const char* icon) {
    auto* act = new QAction(listIcon(icon), text, owner);
    return act;
}

}  // namespace

// ---- Tone-mapping list ----------------------------------------------------------------------

HDRTonemappingListWidget::HDRTonemappingListWidget(QWidget* parent) : QListWidget(parent) {
    m_pAddAct = listAction(this, tr("hinzufügen"), "KontextMenuTMadd");
    // contextClick tells the actions apart by their sender.
    connect(m_pAddAct, &QAction::triggered, this, &HDRTonemappingListWidget::contextClick);
}

void HDRTonemappingListWidget::fillContextMenu(QMenu* menu, QListWidgetItem* item) {
    // Stored even when null, so that contextClick() does not work with the item of an earlier
    // menu.
    m_pContextItem = item;
    if (item) menu->addAction(m_pAddAct);
}

void HDRTonemappingListWidget::contextMenuEvent(QContextMenuEvent* event) {
    QListWidgetItem* item = itemAt(event->pos());
    QMenu menu(this);
    fillContextMenu(&menu, item);
    // Over empty space the menu has no entries and is not opened. exec() returns once the menu is
    // closed, so the local menu object lasts as long as it is shown.
    if (!menu.actions().isEmpty()) menu.exec(event->globalPos());
    QListWidget::contextMenuEvent(event);
}

void HDRTonemappingListWidget::contextClick() {
    if (sender() == m_pAddAct) emit contextItemAdd(m_pContextItem);
}

// ---- Effect list ----------------------------------------------------------------------------

HDRPostProcessListWidget::HDRPostProcessListWidget(QWidget* dock) : HDRTonemappingListWidget(dock), m_pDock(dock) {
    // The position in this table is the action number used throughout the class: 0 for all, 1 to 8
    // for the categories, 9 for none. It must stay in step with signals_ in contextClick() and the
    // act numbers in fillContextMenu().
    const char* const keys[10] = {
        QT_TR_NOOP("m_pFilterAllAct"),      QT_TR_NOOP("m_pFilterEnhanceAct"), QT_TR_NOOP("m_pFilterGeometryAct"),
        QT_TR_NOOP("m_pFilterExposureAct"), QT_TR_NOOP("m_pFilterColorizeAct"), QT_TR_NOOP("m_pFilterSmoothAct"),
        QT_TR_NOOP("m_pFilterArtisticAct"), QT_TR_NOOP("m_pFilterMaskAct"),    QT_TR_NOOP("m_pFilterPanoramaAct"),
        QT_TR_NOOP("m_pFilterNoneAct")};
    for (int i = 0; i < 10; ++i) {
        // Just the first and the last action have a fixed icon; the eight categories get theirs
        // each time the menu is filled, as it depends on a button's state.
        m_apFilterActs[i] = listAction(this, tr(keys[i]), i == 0 ? "FilterListAllActive"
                                                          : i == 9 ? "FilterListAllInActive"
                                                                   : "");
        connect(m_apFilterActs[i], &QAction::triggered, this, &HDRPostProcessListWidget::contextClick);
    }
}

// Does not call the base version, so it has to remember the item and offer the add action itself.
// The filter entries appear over empty space too.
void HDRPostProcessListWidget::fillContextMenu(QMenu* menu, QListWidgetItem* item) {
    m_pContextItem = item;
    if (item) {
        menu->addAction(m_pAddAct);
        menu->addSeparator();
    }
    menu->addAction(m_apFilterActs[0]);
    menu->addAction(m_apFilterActs[9]);
    menu->addSeparator();
    // Category actions with the icon of their button's state (button named by its icon).
    struct Category {
        int act;
        const char* active;
        const char* inactive;
    };
    // The rows stand in menu order, which differs from the action numbers: mask, number 7, comes
    // first. The icon names are also the names used for the button search below.
    static const Category order[] = {{7, "FilterListMaskActive", "FilterListMaskInActive"},
                                     {1, "FilterListEnhanceActive", "FilterListEnhanceInActive"},
                                     {2, "FilterListGeometryActive", "FilterListGeometryInActive"},
                                     {3, "FilterListLuminanceActive", "FilterListLuminanceInActive"},
                                     {4, "FilterListColorActive", "FilterListColorInActive"},
                                     {5, "FilterListSmoothActive", "FilterListSmoothInActive"},
                                     {6, "FilterListArtisticActive", "FilterListArtisticInActive"},
                                     {8, "FilterListPanoramaActive", "FilterListPanoramaInActive"}};
    for (const Category& c : order) {
        if (c.act == 8) menu->addSeparator();
        // The callback has priority; without it the button is searched by object name in the dock.
        // If neither yields a button, the category gets its inactive icon.
        const QAbstractButton* button = categoryButton ? categoryButton(c.act)
                                        : m_pDock      ? m_pDock->findChild<QAbstractButton*>(QLatin1String(c.active))
                                                       : nullptr;
        m_apFilterActs[c.act]->setIcon(listIcon(button && button->isChecked() ? c.active : c.inactive));
        menu->addAction(m_apFilterActs[c.act]);
    }
}

// The base constructor connected the add action to this virtual slot, so its clicks arrive here as
// well and must be handled before the filter actions.
void HDRPostProcessListWidget::contextClick() {
    const QObject* from = sender();
    if (from == m_pAddAct) emit contextItemAdd(m_pContextItem);
    using Signal = void (HDRPostProcessListWidget::*)();
    // Entry i is the signal of m_apFilterActs[i]. A wrong order would make a menu entry set off
    // another category's filter.
    static const Signal signals_[10] = {
        &HDRPostProcessListWidget::contextFilterAll,      &HDRPostProcessListWidget::contextFilterEnhance,
        &HDRPostProcessListWidget::contextFilterGeometry, &HDRPostProcessListWidget::contextFilterExposure,
        &HDRPostProcessListWidget::contextFilterColorize, &HDRPostProcessListWidget::contextFilterSmooth,
        &HDRPostProcessListWidget::contextFilterArtistic, &HDRPostProcessListWidget::contextFilterMask,
        &HDRPostProcessListWidget::contextFilterPanorama, &HDRPostProcessListWidget::contextFilterNone};
    for (int i = 0; i < 10; ++i)
        if (from == m_apFilterActs[i]) {
            emit(this->*signals_[i])();
            return;
        }
}

// ---- Stack list -----------------------------------------------------------------------------

_QListWidget::_QListWidget(QWidget* parent) : QListWidget(parent) {
    struct Def {
        const char* text;
        const char* icon;
    };
    // Row i describes the action with value i of enum Act, so a change in the order of one needs
    // the same change in the other.
    const Def defs[eActCount] = {{QT_TR_NOOP("aktivieren"), "KontextMenuInactive"},
                                 {QT_TR_NOOP("deaktivieren"), "KontextMenuActive"},
                                 {QT_TR_NOOP("m_pFilterAllActivateAct"), "StacklistAllActive"},
                                 {QT_TR_NOOP("m_pFilterAllToggleAct"), "StacklistUptothis"},
                                 {QT_TR_NOOP("m_pFilterAllSingleAct"), "StacklistOnlythis"},
                                 {QT_TR_NOOP("m_pFilterAllDeactivateAct"), "StacklistAllInActive"},
                                 {QT_TR_NOOP("kopieren"), "KontextMenuDuplicate"},
                                 {QT_TR_NOOP("zurücksetzen"), "KontextMenuToDefault"},
                                 {QT_TR_NOOP("zum Listenanfang"), "KontextMenuTop"},
                                 {QT_TR_NOOP("zum Listenende"), "KontextMenuBottom"},
                                 {QT_TR_NOOP("entfernen"), "KontextMenuDelete"},
                                 {QT_TR_NOOP("alle entfernen"), "KontextMenuDeleteAll"}};
    for (int i = 0; i < eActCount; ++i) {
        m_apActs[i] = listAction(this, tr(defs[i].text), defs[i].icon);
        connect(m_apActs[i], &QAction::triggered, this, &_QListWidget::contextClick);
    }
}

void _QListWidget::fillContextMenu(QMenu* menu, QListWidgetItem* item) {
    m_pContextItem = item;
    const int n = count();
    if (item) {
        // Offers just the action that changes the state: a checked item can be deactivated,
        // otherwise it can be activated.
        menu->addAction(item->checkState() == Qt::Checked ? m_apActs[eDeactivate] : m_apActs[eActivate]);
        menu->addSeparator();
    }
    menu->addAction(m_apActs[eAllActive]);
    if (item) {
        menu->addAction(m_apActs[eUpToThis]);
        menu->addAction(m_apActs[eOnlyThis]);
    }
    menu->addAction(m_apActs[eAllInactive]);
    // Over empty space the menu ends here, because copying, resetting, moving and removing a
    // single entry need an item.
    if (!item) {
        menu->addSeparator();
        menu->addAction(m_apActs[eRemoveAll]);
        return;
    }
    const int r = row(item);
    menu->addSeparator();
    menu->addAction(m_apActs[eCopy]);
    menu->addAction(m_apActs[eReset]);
    menu->addSeparator();
    bool moved = false;
    // A move is offered only where it would change the row. Of three items, the first gets
    // "bottom", the middle one both and the last "top"; a lone item gets neither, and then the
    // extra separator is dropped too.
    if (r > 0 && n > 1) {
        menu->addAction(m_apActs[eTop]);
        moved = true;
    }
    if (r < n - 1) {
        menu->addAction(m_apActs[eBottom]);
        moved = true;
    }
    if (moved) menu->addSeparator();
    menu->addAction(m_apActs[eRemove]);
    menu->addAction(m_apActs[eRemoveAll]);
}

void _QListWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    fillContextMenu(&menu, itemAt(event->pos()));
    menu.exec(event->globalPos());
    QListWidget::contextMenuEvent(event);
}

void _QListWidget::contextClick() {
    const QObject* from = sender();
    QListWidgetItem* item = m_pContextItem;
    // Check state and moves are carried out here and need an item; the other actions are passed on
    // as signals, and the single-item signals carry the remembered pointer.
    if (from == m_apActs[eActivate] && item) item->setCheckState(Qt::Checked);
    else if (from == m_apActs[eDeactivate] && item) item->setCheckState(Qt::Unchecked);
    else if (from == m_apActs[eAllActive]) emit contextFilterAllActivate();
    else if (from == m_apActs[eUpToThis]) emit contextFilterAllToggle();
    else if (from == m_apActs[eOnlyThis]) emit contextFilterAllSingle();
    else if (from == m_apActs[eAllInactive]) emit contextFilterAllDeactivate();
    else if (from == m_apActs[eCopy]) emit itemContextCopyClicked(item);
    else if (from == m_apActs[eReset]) emit itemContextResetClicked(item);
    else if (from == m_apActs[eRemove]) emit itemContextRemoveClicked(item);
    else if (from == m_apActs[eRemoveAll]) emit itemContextRemoveAllClicked();
    else if ((from == m_apActs[eTop] || from == m_apActs[eBottom]) && item) moveItem(item, from == m_apActs[eTop]);
}

QList<QListWidgetItem*> _QListWidget::itemOrder() const {
    QList<QListWidgetItem*> order;
    order.reserve(count());
    for (int i = 0; i < count(); ++i) order.append(item(i));
    return order;
}

void _QListWidget::moveItem(QListWidgetItem* it, bool toTop) {
    const int from = row(it);
    // row() gives -1 for an item that is not in this list, and then nothing is changed.
    if (from < 0) return;
    const QList<QListWidgetItem*> before = itemOrder();
    // Signals are blocked between taking and inserting, so listeners do not react to a list that
    // is briefly one item short. takeItem() does not delete the item; insertItem() gives it back
    // to the list.
    const bool blocked = blockSignals(true);
    takeItem(from);
    // count() is already one lower here, so it is the append position. Moving A of A, B, C to the
    // end inserts it at row 2.
    const int to = toTop ? 0 : count();
    insertItem(to, it);
    setCurrentRow(to);
    // Signals must be restored before recordRowOrder(), or its orderChanged() would be lost.
    blockSignals(blocked);
    recordRowOrder(before);
}

void _QListWidget::dropEvent(QDropEvent* event) {
    // The order has to be taken before the base class handles the drop, since that rearranges the
    // rows.
    const QList<QListWidgetItem*> before = itemOrder();
    QListWidget::dropEvent(event);
    recordRowOrder(before);
}

// Compares item pointers, not texts, so equal names do not matter. Moving C of A, B, C to the top
// writes 2, 0, 1. An item that was not in the list before gets -1.
void _QListWidget::recordRowOrder(const QList<QListWidgetItem*>& before) {
    bool changed = false;
    g_stackRowOrder.clear();
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* now = item(i);
        if (i >= before.size() || before[i] != now) changed = true;
        g_stackRowOrder.append(before.indexOf(now));
    }
    // Emitted after the loop, so a listener finds g_stackRowOrder complete. A drop onto the same
    // place rewrites the array as 0, 1, 2 and so on but emits nothing.
    if (changed) emit orderChanged();
}
