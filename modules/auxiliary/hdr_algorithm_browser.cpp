/*
 * Shows up to kMaxVariants pictures as a zoomable grid in a modal dialog and returns the index of
 * the one picked. Callers hand over pixel pointers, a count and captions, then run the dialog;
 * showEvent resets the view, times a few frames and starts the timer that calls calcView. Mouse,
 * wheel and key handlers change the targets for zoom and position, the selection or an entry's
 * state, and the next frame makes that visible. Hit testing happens while drawing, so the hovered
 * entry is the one found in the last drawn frame. The pictures are borrowed: done() drops the
 * pointers, so they must be handed over again before each opening.
 */
#include "modules/auxiliary/hdr_algorithm_browser.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/shortcut_table.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "gui_common.h"
#include "gui_desktop.h"
#include "gui_widgets.h"
#include "gui/gui_pixmap.h"
#include "postprocessing/pp_blend_modes.h"

namespace {

// Unlike std::clamp this is defined for lo > hi: an x below lo gives lo, any other x gives hi. The
// zoom limit needs that, since m_fMaxZoom falls below 1 when a picture is smaller than its cell.
float browserClamp(float x, float lo, float hi) { return lo > x ? lo : (x > hi ? hi : x); }

// One grid row: up to `bound` cells take `columns` x `rows`.
struct SBrowserGridRow {
    // The bound must not exceed columns * rows, or drawFrame would place entries in rows below the
    // view.
    int bound, columns, rows;
};

// Both tables must stay sorted by rising bound, because gridFor takes the first row that is large
// enough. No row may have zero columns or rows, as drawFrame divides by both.
const SBrowserGridRow kBrowserLandscapeGrid[] = {
    {1, 1, 1},     {2, 2, 1},     {4, 2, 2},     {6, 3, 2},     {8, 4, 2},     {12, 4, 3},    {15, 5, 3},
    {18, 6, 3},    {20, 5, 4},    {24, 6, 4},    {30, 6, 5},    {35, 7, 5},    {40, 8, 5},    {45, 9, 5},
    {48, 8, 6},    {54, 9, 6},    {60, 10, 6},   {66, 11, 6},   {72, 12, 6},   {84, 12, 7},   {98, 14, 7},
    {105, 15, 7},  {120, 15, 8},  {128, 16, 8},  {136, 17, 8},  {144, 18, 8},  {162, 18, 9},  {171, 19, 9},
    {180, 20, 9},  {210, 21, 10}, {220, 22, 10}, {242, 22, 11}, {253, 23, 11}, {300, 25, 12}, {312, 26, 12},
    {338, 26, 13}, {351, 27, 13}, {378, 27, 14}, {392, 28, 14}, {450, 30, 15}, {512, 32, 16},
};

const SBrowserGridRow kBrowserPortraitGrid[] = {
    {1, 1, 1},    {2, 2, 1},    {3, 3, 1},    {4, 4, 1},    {8, 4, 2},     {10, 5, 2},    {12, 6, 2},
    {14, 7, 2},   {21, 7, 3},   {24, 8, 3},   {27, 9, 3},   {30, 10, 3},   {40, 10, 4},   {48, 12, 4},
    {56, 14, 4},  {60, 15, 4},  {75, 15, 5},  {80, 16, 5},  {90, 18, 5},   {120, 20, 6},  {175, 25, 7},
    {200, 25, 8}, {270, 30, 9}, {315, 35, 9}, {350, 35, 10}, {400, 40, 10}, {440, 40, 11}, {480, 40, 12},
    {512, 42, 13},
};

QString browserToolTip(const QString& text) { return GUI::ToolTipText(text); }

}  // namespace

// ---- algorithmviewQScrollArea ---------------------------------------------------------------

algorithmviewQScrollArea::algorithmviewQScrollArea(QWidget* parent) : QScrollArea(parent) {}

// Two positions are kept for a left press: m_PressPos stays where the button went down and decides
// on release whether it was a click, while m_DragReference follows the pointer during the drag.
void algorithmviewQScrollArea::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_DragReference = pos;
        m_iScrollXAtPress = horizontalScrollBar()->value();
        m_iScrollYAtPress = verticalScrollBar()->value();
        if (!m_bDragging) {
            m_bDragging = true;
            m_PressPos = pos;
        }
        emit mousePressed(pos.x(), pos.y());
    } else if (event->button() == Qt::RightButton) {
        m_bRightButtonDown = true;
    }
    QScrollArea::mousePressEvent(event);
}

void algorithmviewQScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
        // A release less than 5 pixels from the press on both axes counts as a click and selects;
        // a shift of 4 still does, a shift of 5 does not.
        if (std::abs(pos.x() - m_PressPos.x()) < 5 && std::abs(pos.y() - m_PressPos.y()) < 5)
            emit mouseReferenceReleased(pos.x(), pos.y());
    } else if (event->button() == Qt::RightButton) {
        m_bRightButtonDown = false;
    }
    QScrollArea::mouseReleaseEvent(event);
}

void algorithmviewQScrollArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_LastMousePos = pos;
    if (m_bDragging) {
        // Sends the way since the last move event, not since the press, hence the new reference
        // below. The sign is old minus new: a pointer moving 10 pixels right sends -10, which
        // cursorDrag subtracts again.
        emit cursorDrag(m_DragReference.x() - pos.x(), m_DragReference.y() - pos.y());
        emit mousePressed(pos.x(), pos.y());
        m_DragReference = pos;
    }
    QScrollArea::mouseMoveEvent(event);
}

void algorithmviewQScrollArea::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(event);
}

void algorithmviewQScrollArea::wheelEvent(QWheelEvent* event) {
    // The base handling is left out on purpose: the view never scrolls.
    if (!(event->buttons() & Qt::LeftButton)) emit wheelZoom(GUI::GetWheelDelta(event));
    // Accepted even when the held left button suppresses the zoom, so the event does not travel on
    // to the parent widget.
    event->accept();
}

void algorithmviewQScrollArea::resizeEvent(QResizeEvent* event) { QScrollArea::resizeEvent(event); }

// ---- algorithmviewQLabel --------------------------------------------------------------------

void algorithmviewQLabel::paintEvent(QPaintEvent*) {
    // Before the first finished frame there is no pixmap and nothing is painted. The frame is
    // opaque, so Source mode copies it without blending.
    const QPixmap shown = pixmap();
    if (shown.isNull()) return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(rect(), shown, shown.rect());
}

// ---- HDRAlgorithmBrowser --------------------------------------------------------------------

QSize HDRAlgorithmBrowser::gridFor(int n, bool landscape) {
    // Takes the smallest grid that holds n cells: 7 landscape cells miss the bound 6 and get the
    // row for 8, 4 x 2. Zero cells give 1 x 1, and a count above the last bound gets the last
    // grid.
    const SBrowserGridRow* rows = landscape ? kBrowserLandscapeGrid : kBrowserPortraitGrid;
    const int count = landscape ? int(std::size(kBrowserLandscapeGrid)) : int(std::size(kBrowserPortraitGrid));
    for (int i = 0; i < count; ++i)
        if (rows[i].bound >= n) return QSize(rows[i].columns, rows[i].rows);
    return QSize(rows[count - 1].columns, rows[count - 1].rows);
}

// The view is twice as wide as high, and its share of the screen width shrinks from 90 % in steps
// of 5 % until the height fits. A 1920 x 1080 screen takes the first try, 1728 x 864; at 3440 x
// 1440 the heights for 90 % and 85 % are too large, so it ends near 2752 x 1376.
QSize HDRAlgorithmBrowser::viewSizeFor(int screenWidth, int screenHeight) {
    float f = 0.9f;
    int width = 0, height = 0;
    do {
        width = int(float(screenWidth) * f);
        height = int(float(screenWidth) * f * 0.5f);
        f -= 0.05f;
    } while (!(height < screenHeight || f <= 0.05f));
    return QSize(width, height);
}

HDRAlgorithmBrowser::HDRAlgorithmBrowser(QWidget* parent, const GUI::IStyleResolver* style)
    : HDRInfoDialog(parent), m_pStyle(style) {
    const QRect screen = GUI::GetScreenGeometry();
    const QSize view = viewSizeFor(screen.width(), screen.height());
    // At least one pixel, because cursorDrag divides by both sizes.
    m_iViewWidth = std::max(1, view.width());
    m_iViewHeight = std::max(1, view.height());
    setWindowTitle(tr("Varianten-Browser"));

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);

    m_pView = new algorithmviewQScrollArea(this);
    m_pView->setObjectName("algorithmview");
    m_pView->setAlignment(Qt::AlignCenter);
    m_pView->setCursor(GUI::g_CursorOpenHand);
    m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a frame the view's coordinates are the frame's pixels.
    m_pView->setFrameShape(QFrame::NoFrame);
    // View and label share one fixed size, so the label fills the view exactly and a mouse
    // position in the view can be compared directly with the rectangles computed in drawFrame.
    m_pView->setFixedSize(m_iViewWidth, m_iViewHeight);
    // Tracking delivers move events without a pressed button, which hovering depends on. The label
    // covers the viewport and needs its own switch, as the setting is not inherited.
    m_pView->setMouseTracking(true);
    m_pView->viewport()->setMouseTracking(true);
    connect(m_pView, &algorithmviewQScrollArea::doubleClick, this, &HDRAlgorithmBrowser::doubleClick);
    connect(m_pView, &algorithmviewQScrollArea::wheelZoom, this, &HDRAlgorithmBrowser::wheelZoom);
    connect(m_pView, &algorithmviewQScrollArea::cursorDrag, this, &HDRAlgorithmBrowser::cursorDrag);
    connect(m_pView, &algorithmviewQScrollArea::mousePressed, this, &HDRAlgorithmBrowser::mousePressed);
    connect(m_pView, &algorithmviewQScrollArea::mouseReferenceReleased, this,
            &HDRAlgorithmBrowser::mouseReferenceReleased);

    m_pViewLabel = new algorithmviewQLabel();
    m_pViewLabel->setObjectName("algorithmviewlabel");
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewLabel->setMouseTracking(true);
    // The scroll area takes ownership of the label, which was created without a parent.
    m_pView->setWidget(m_pViewLabel);
    column->addWidget(m_pView);

    const bool wide = MP_UI_GetScreenWidth() >= 3840;
    const QSize buttonSize = wide ? QSize(156, 42) : QSize(106, 34);
    auto* row = new QHBoxLayout();
    auto* hint = new QLabel(tr("Taste [Entf] zum Entfernen einer Variante"), this);
    row->addWidget(hint, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_pCompressButton = new QPushButton(tr("Komprimieren"), this);
    m_pCompressButton->setObjectName("compressButton");
    m_pCompressButton->setFixedSize(buttonSize);
    m_pCompressButton->setToolTip(browserToolTip(tr("tooltip VariantenBrowser komprimieren")));
    connect(m_pCompressButton, &QPushButton::clicked, this, &HDRAlgorithmBrowser::compressClicked);
    row->addWidget(m_pCompressButton, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pResetButton = new QPushButton(tr("Zurücksetzen"), this);
    m_pResetButton->setObjectName("resetButton");
    m_pResetButton->setFixedSize(buttonSize);
    m_pResetButton->setToolTip(browserToolTip(tr("tooltip VariantenBrowser zurücksetzen")));
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRAlgorithmBrowser::resetClicked);
    row->addWidget(m_pResetButton, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_pExitButton = new QPushButton(tr("Browser schließen"), this);
    m_pExitButton->setObjectName("exitButton");
    m_pExitButton->setFixedSize(buttonSize);
    m_pExitButton->setToolTip(browserToolTip(tr("tooltip VariantenBrowser schließen")));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRAlgorithmBrowser::exitClicked);
    row->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(row);

    // Never the dialog's default button: Return belongs to the select shortcut.
    for (QPushButton* button : {m_pCompressButton, m_pResetButton, m_pExitButton}) button->setAutoDefault(false);
    m_iSelected = 0;
}

HDRAlgorithmBrowser::~HDRAlgorithmBrowser() { m_Captions.clear(); }

// Binds the keys to the same slots the mouse and buttons use. Without a table the browser works
// without keys, and an action for which the table returns no shortcut is skipped and not counted.
void HDRAlgorithmBrowser::setUpShortcuts(CShortcutTable* table) {
    if (!table) return;
    table->SetGroup(QStringLiteral("HDRAlgorithmBrowser"));
    using Slot = void (HDRAlgorithmBrowser::*)();
    const struct {
        const char* action;
        Slot slot;
    } actions[] = {
        {"zoomIn", &HDRAlgorithmBrowser::shortcutZoomIn},       {"zoomOut", &HDRAlgorithmBrowser::shortcutZoomOut},
        {"moveLeft", &HDRAlgorithmBrowser::shortcutMoveLeft},   {"moveRight", &HDRAlgorithmBrowser::shortcutMoveRight},
        {"moveUp", &HDRAlgorithmBrowser::shortcutMoveUp},       {"moveDown", &HDRAlgorithmBrowser::shortcutMoveDown},
        {"toStart", &HDRAlgorithmBrowser::shortcutToStart},     {"toCenter", &HDRAlgorithmBrowser::shortcutToCenter},
        {"select", &HDRAlgorithmBrowser::shortcutSelect},       {"delete", &HDRAlgorithmBrowser::shortcutDelete},
        {"compress", &HDRAlgorithmBrowser::compressClicked},    {"reset", &HDRAlgorithmBrowser::resetClicked},
    };
    for (const auto& a : actions) {
        QShortcut* shortcut = table->CreateShortcut(this, QLatin1String(a.action), 0);
        if (!shortcut) continue;
        shortcut->setObjectName(QLatin1String(a.action));
        connect(shortcut, &QShortcut::activated, this, a.slot);
        ++m_iShortcutCount;
    }
}

// Stores the pointer, not the pixels: the caller's tightly packed RGB888 rows (3 * width bytes
// each) must stay alive until done(). A null pointer or an index out of range leaves the entry as
// it was. The growth starts again at 5 % of the drawn size.
void HDRAlgorithmBrowser::setVariantImage(const unsigned char* pixels, int index, int width, int height) {
    if (!pixels || index < 0 || index >= kMaxVariants) return;
    SEntry& e = m_aEntries[index];
    e.pixels = pixels;
    e.width = width;
    e.height = height;
    e.grow = 0.05f;
}

// Gives all entries a fresh state, so marks and removals of an earlier run are gone. Entries past
// the count become empty, which matters because drawFrame counts its cells over the whole array.
void HDRAlgorithmBrowser::setVariantCount(int count) {
    m_iVariantCount = std::clamp(count, 0, (int)kMaxVariants);
    for (int i = 0; i < kMaxVariants; ++i) m_aEntries[i].state = i < m_iVariantCount ? kStateShown : kStateEmpty;
}

void HDRAlgorithmBrowser::setCaption(const QStringList& captions) { m_Captions = captions; }

// Runs with the pictures, count and captions set beforehand. The result is the picked index, -1
// when the dialog closed without a pick and -2 after cancel().
int HDRAlgorithmBrowser::chooseShownVariant() {
    exec();
    return m_iResult;
}

void HDRAlgorithmBrowser::cancel() {
    m_iResult = -2;
    reject();
}

// Marked entries still count, and so do removed ones while their fading state is above
// kStateEmpty.
int HDRAlgorithmBrowser::activeVariantCount() const {
    int n = 0;
    for (int i = 0; i < m_iVariantCount; ++i) n += m_aEntries[i].state > kStateEmpty ? 1 : 0;
    return n;
}

// Hands over a whole set and runs the dialog. Variants past kMaxVariants are dropped, and a
// current index out of range keeps the previous selection.
int HDRAlgorithmBrowser::chooseVariant(const std::vector<PPLayerModeVariant>& variants, const QStringList& names,
                                       int current) {
    const int count = std::min((int)variants.size(), (int)kMaxVariants);
    for (int k = 0; k < count; ++k) {
        const PPLayerModeVariant& v = variants[(size_t)k];
        // An entry without a picture of this run must not show an older caller's picture.
        m_aEntries[k].pixels = nullptr;
        setVariantImage(v.rgb.get(), k, v.width, v.height);
    }
    if (current >= 0 && current < count) m_iSelected = current;
    setVariantCount(count);
    setCaption(names);
    exec();
    return m_iResult;
}

// The width limit keeps the row length, width * 3, within int where drawEntry computes it. The
// index is not checked here, so callers must pass one inside the array.
bool HDRAlgorithmBrowser::hasPicture(int i) const {
    const SEntry& e = m_aEntries[i];
    return e.pixels && e.width > 0 && e.height > 0 && (qint64)e.width * 3 <= INT32_MAX;
}

// ---- Slots ----------------------------------------------------------------------------------------

void HDRAlgorithmBrowser::doubleClick() {
    // Takes the entry under the pointer, not the selected one, and the select key comes through
    // here too. With nothing hovered the result is -1 and the dialog stays open.
    m_iResult = m_iHovered;
    if (m_iHovered >= 0) accept();
}

void HDRAlgorithmBrowser::shortcutSelect() { doubleClick(); }

void HDRAlgorithmBrowser::wheelZoom(qint32 iDelta) {
    // Scaled with the frame interval, so one wheel step zooms further when frames are slow. A
    // delta of 120 at 16.66 ms adds about 0.2. Only the target moves; calcView glides after it.
    m_fZoomTarget = browserClamp(m_fZoomTarget + float(iDelta) * m_fSyncInterval * 0.0001f, 1.0f, m_fMaxZoom);
}

void HDRAlgorithmBrowser::cursorDrag(qint32 iDeltaX, qint32 iDeltaY) {
    // Dividing by view size and zoom turns pixels into grid fractions, so the pictures follow the
    // pointer one to one: 100 pixels at zoom 2 in a 1728 wide view shift the position by 0.029,
    // which drawFrame multiplies by 2 * 1728 back to 100. The margins are half a cell, so the
    // centre of an outermost cell can reach the middle of the view but not pass it.
    m_fPosXTarget = browserClamp(m_fPosXTarget - float(iDeltaX) / float(m_iViewWidth) / m_fZoom, m_fMarginX,
                                 1.0f - m_fMarginX);
    m_fPosYTarget = browserClamp(m_fPosYTarget - float(iDeltaY) / float(m_iViewHeight) / m_fZoom, m_fMarginY,
                                 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::mousePressed(qint32, qint32) {}

void HDRAlgorithmBrowser::mouseReferenceReleased(qint32, qint32) {
    if (m_iHovered >= 0) m_iSelected = m_iHovered;
}

void HDRAlgorithmBrowser::zoomBy(float sign) {
    // One key press covers half of the zoom range, or a quarter with more than 150 entries. With a
    // limit of 2.2 that is 0.6, so two presses go from 1 to 2.2.
    const float k = m_iVariantCount <= 150 ? 0.5f : 0.25f;
    m_fZoomTarget = browserClamp(m_fZoomTarget + sign * (m_fMaxZoom - 1.0f) * k, 1.0f, m_fMaxZoom);
}

void HDRAlgorithmBrowser::shortcutZoomIn() { zoomBy(1.0f); }
void HDRAlgorithmBrowser::shortcutZoomOut() { zoomBy(-1.0f); }

void HDRAlgorithmBrowser::shortcutMoveLeft() {
    // Moving left raises the position: the grid slides one cell to the right and brings the left
    // neighbour to where the current cell was. Up works the same way, right and down the opposite
    // way.
    m_fPosXTarget = browserClamp(m_fPosXTarget + 1.0f / float(std::max(1, m_iColumns)), m_fMarginX, 1.0f - m_fMarginX);
}
void HDRAlgorithmBrowser::shortcutMoveRight() {
    m_fPosXTarget = browserClamp(m_fPosXTarget - 1.0f / float(std::max(1, m_iColumns)), m_fMarginX, 1.0f - m_fMarginX);
}
void HDRAlgorithmBrowser::shortcutMoveUp() {
    m_fPosYTarget = browserClamp(m_fPosYTarget + 1.0f / float(std::max(1, m_iRows)), m_fMarginY, 1.0f - m_fMarginY);
}
void HDRAlgorithmBrowser::shortcutMoveDown() {
    m_fPosYTarget = browserClamp(m_fPosYTarget - 1.0f / float(std::max(1, m_iRows)), m_fMarginY, 1.0f - m_fMarginY);
}

void HDRAlgorithmBrowser::shortcutToStart() {
    m_fZoomTarget = 1.0f;
    m_fPosXTarget = 0.5f;
    m_fPosYTarget = 0.5f;
}

void HDRAlgorithmBrowser::shortcutToCenter() {
    m_fPosXTarget = 0.5f;
    m_fPosYTarget = 0.5f;
}

void HDRAlgorithmBrowser::shortcutDelete() {
    if (m_iSelected < 0 || m_iSelected >= m_iVariantCount) return;
    int shown = 0;
    for (int i = 0; i < m_iVariantCount; ++i) shown += m_aEntries[i].state >= kStateShown ? 1 : 0;
    float& state = m_aEntries[m_iSelected].state;
    // While more than one entry is shown the key toggles: a shown entry gets a state just below
    // kStateShown and thus counts as marked, any other returns to kStateShown.
    if (shown > 1)
        state = state == kStateShown ? 99.999f : kStateShown;
    else if (state < kStateShown)
        state = kStateShown;  // the last shown entry cannot be marked, a marked one comes back
}

void HDRAlgorithmBrowser::compressClicked() {
    // The shortcut calls this slot directly, so the button's state has to be asked here as well.
    if (!m_pCompressButton->isEnabled()) return;
    bool selectedRemoved = false;
    for (int i = 0; i < m_iVariantCount; ++i) {
        float& state = m_aEntries[i].state;
        if (state >= kStateMarkedFloor && state < kStateShown) {
            // Drops the entry below the marked range. From then on drawFrame fades it toward zero,
            // and resetClicked can still bring it back.
            state = 24.999f;
            selectedRemoved = selectedRemoved || i == m_iSelected;
        }
    }
    // The selection moves only if its own entry was removed, and then to the first entry still
    // fully shown.
    if (!selectedRemoved) return;
    for (int i = 0; i < m_iVariantCount; ++i)
        if (m_aEntries[i].state >= kStateShown) {
            m_iSelected = i;
            break;
        }
}

void HDRAlgorithmBrowser::resetClicked() {
    for (int i = 0; i < m_iVariantCount; ++i) m_aEntries[i].state = kStateShown;
    shortcutToStart();
}

void HDRAlgorithmBrowser::exitClicked() { close(); }

void HDRAlgorithmBrowser::done(int r) {
    // The timer goes first, so no further frame runs while the entries are being cleared.
    if (m_pFrameTimer) {
        m_pFrameTimer->stop();
        delete m_pFrameTimer;
        m_pFrameTimer = nullptr;
    }
    // The callers free their pictures once the browser has closed: no entry keeps a pointer to
    // them, so a later opening never draws freed memory.
    for (SEntry& e : m_aEntries) {
        e.pixels = nullptr;
        e.width = e.height = 0;
    }
    QDialog::done(r);
}

void HDRAlgorithmBrowser::showEvent(QShowEvent* event) {
    // Runs on each opening, inside exec(), so a result set before that is overwritten with -1.
    m_iHovered = -1;
    m_iResult = -1;
    // The button may have been held when the browser last closed; a stale flag would start it in
    // compare mode.
    m_pView->setRightButtonDown(false);
    // A provisional limit until drawFrame derives the real one from a picture. Targets and current
    // values are set equal so that the view does not glide at opening.
    m_fMaxZoom = 2.2f;
    m_fZoomTarget = m_fZoom = 1.0f;
    m_fPosXTarget = m_fPosX = 0.5f;
    m_fPosYTarget = m_fPosY = 0.5f;

    // One frame is drawn outside the measurement, then five are timed. Their mean plus half as
    // much again is raised to a fixed step: 14 ms per frame gives 21 and so 33.33 ms. These frames
    // already advance the growth of the pictures.
    calcView();
    const double start = MP_TimerNow();
    for (int i = 0; i < 5; ++i) calcView();
    float interval = float(MP_TimerElapsedMs(start) / 5.0 * 1.5);
    const bool debug = MP_UI_GetDebugOutput() != 0;
    if (debug) std::printf("Synctime %g", double(interval));
    interval = interval < 16.0f ? 16.66f : interval < 32.0f ? 33.33f : interval < 49.0f ? 50.0f
             : interval < 65.0f ? 66.66f : 100.0f;
    if (debug) std::printf(" to %g\n", double(interval));
    m_fSyncInterval = interval;

    // A show event without a done() in between would otherwise leave two timers running.
    delete m_pFrameTimer;
    m_pFrameTimer = new QTimer(this);
    connect(m_pFrameTimer, &QTimer::timeout, this, &HDRAlgorithmBrowser::calcView);
    m_pFrameTimer->start(int(interval));
    QDialog::showEvent(event);
}

// ---- One frame --------------------------------------------------------------------------------------

void HDRAlgorithmBrowser::calcView() {
    // Each frame covers a fixed share of the remaining way, so motion starts fast and ends softly.
    // At 16.66 ms that is about 8 % for the zoom and 13 % for the position; at the longest
    // interval, 100 ms, it is 50 % and 80 %, still below 1, so nothing overshoots.
    m_fZoom += (m_fZoomTarget - m_fZoom) * m_fSyncInterval * 0.005f;
    m_fPosX += (m_fPosXTarget - m_fPosX) * m_fSyncInterval * 0.008f;
    m_fPosY += (m_fPosYTarget - m_fPosY) * m_fSyncInterval * 0.008f;

    // The frame is painted into the engine's scratch block: only while no engine run holds it.
    QRecursiveMutex& engine = MP_EngineMutex();
    // tryLock returns at once: while the engine is busy this frame is left out, the label keeps
    // its last pixmap and the interface does not block.
    if (engine.tryLock()) {
        const u64 bytes = (u64)m_iViewWidth * (u64)m_iViewHeight * 4;
        if (auto* block = static_cast<uchar*>(MP_GetScratchBuffer(bytes))) {
            // The image only wraps the shared block and does not own it, so drawing and the
            // conversion to a pixmap both have to finish before the unlock.
            QImage image(block, m_iViewWidth, m_iViewHeight, m_iViewWidth * 4, QImage::Format_RGB32);
            if (!image.isNull()) {
                drawFrame(image);
                const ThreadSafePixmap pixmap(&image);
                if (!pixmap.pixmap().isNull()) m_pViewLabel->setPixmap(pixmap.pixmap());
            }
        }
        engine.unlock();
    }

    // Done on skipped frames too, so the button keeps following the marks.
    bool marked = false;
    for (int i = 0; i < m_iVariantCount && !marked; ++i)
        marked = m_aEntries[i].state >= kStateMarkedFloor && m_aEntries[i].state < kStateShown;
    m_pCompressButton->setEnabled(marked);
}

// Reads the resolved token as a hexadecimal number. On failure *rgb stays untouched, so the caller
// has to supply its own default.
bool HDRAlgorithmBrowser::styleColour(const char* token, unsigned* rgb) const {
    if (!m_pStyle) return false;
    bool ok = false;
    const unsigned value = m_pStyle->ResolveStyleTokens(QLatin1String(token)).trimmed().toUInt(&ok, 16);
    if (ok) *rgb = value;
    return ok;
}

void HDRAlgorithmBrowser::drawFrame(QImage& image) {
    unsigned background = 0;
    const bool hasBackground = styleColour("STYLE_BACKGROUND+1", &background);
    const bool hasBorder = styleColour("STYLE_BORDERCOLOR", &m_uBorderColor);
    if (!hasBorder) m_uBorderColor = 0;
    image.fill(hasBorder ? QColor((background >> 16) & 255, (background >> 8) & 255, background & 255)
                         : QColor(46, 46, 46));
    Q_UNUSED(hasBackground);

    int cells = 0;
    // The grid is sized for the entries still present and tightens once removed ones have faded
    // out. The first entry with a picture decides the orientation for all; a square one counts as
    // landscape, and so does a set without pictures.
    for (int i = 0; i < kMaxVariants; ++i) cells += m_aEntries[i].state > kStateEmpty ? 1 : 0;
    bool landscape = true;
    for (int i = 0; i < m_iVariantCount; ++i)
        if (m_aEntries[i].pixels) {
            landscape = m_aEntries[i].height <= m_aEntries[i].width;
            break;
        }
    const QSize grid = gridFor(cells, landscape);
    m_iColumns = grid.width();
    m_iRows = grid.height();
    m_fMarginX = 0.5f / float(std::max(1, m_iColumns));
    m_fMarginY = 0.5f / float(std::max(1, m_iRows));

    const float vw = float(m_iViewWidth), vh = float(m_iViewHeight);
    const QPoint mouse = m_pView->lastMousePosition();
    QPainter painter(&image);
    int candidate = -1;
    // Counts drawn cells, while i counts entries: after a removal the following entries move up
    // and leave no gap, but keep their index for captions and result.
    int k = 0;
    for (int i = 0; i < m_iVariantCount; ++i) {
        SEntry& e = m_aEntries[i];
        if (e.state <= kStateEmpty) continue;
        // Marked entries sink by a tenth of the distance toward the marked floor and stay visible
        // and marked. Removed ones lose a tenth of their value per frame: 24.999, 22.5, 20.2 and
        // so on.
        if (e.state >= kStateMarkedFloor && e.state < kStateShown) e.state -= (e.state - kStateMarkedFloor) * 0.1f;
        if (e.state < kStateMarkedFloor) e.state -= e.state * 0.1f;
        const int column = k % m_iColumns, row = k / m_iColumns;
        ++k;
        // Position 0.5 at zoom 1 puts the grid exactly over the view: the first of 4 columns in a
        // 1728 wide view is centred at 0.125 * 1728 = 216. Zooming scales the distances from the
        // middle of the view.
        const float centreX = (((float(column) + 0.5f) / float(m_iColumns) + m_fPosX - 1.0f) * m_fZoom + 0.5f) * vw;
        const float centreY = (((float(row) + 0.5f) / float(m_iRows) + m_fPosY - 1.0f) * m_fZoom + 0.5f) * vh;
        if (hasPicture(i)) {
            // The scale that fits the whole picture into its cell. For 1200 x 800 in a 432 x 432
            // cell it is min(0.36, 0.54) = 0.36; with the 5 % gap the picture is drawn 410 x 273
            // at zoom 1.
            const float s = std::min(float(m_iViewWidth / m_iColumns) / float(e.width),
                                     float(m_iViewHeight / m_iRows) / float(e.height));
            // The zoom at which the picture reaches its own pixel size, 2.92 for a scale of 0.36.
            // The clamp below keeps it from being drawn any larger. The last picture drawn in a
            // frame sets the limit.
            m_fMaxZoom = 1.0f / s / 0.95f;
            const float size = browserClamp(s * 0.95f * m_fZoom, 0.0f, 1.0f);
            // Earlier entries grow faster, which makes the pictures open one after the other. The
            // first has factor 1 and needs about 475 ms from 5 % to full size; the last of 10 has
            // 0.1 to the power 0.2, about 0.63.
            const float ahead = std::pow(float(m_iVariantCount - i) / float(m_iVariantCount), 0.2f);
            e.grow = browserClamp(e.grow + ahead * m_fSyncInterval * 0.002f, 0.05f, 1.0f);
            const int w = int(float(e.width) * size * e.grow);
            const int h = int(float(e.height) * size * e.grow);
            m_iLastDrawnWidth = w;
            m_iLastDrawnHeight = h;
            const int left = int(centreX - float(w) / 2.0f), right = int(centreX + float(w) / 2.0f);
            const int top = int(centreY - float(h) / 2.0f), bottom = int(centreY + float(h) / 2.0f);
            const bool hit = left <= mouse.x() && mouse.x() < right && top <= mouse.y() && mouse.y() < bottom;
            if (hit) candidate = i;
            // Pictures wholly outside the view are not painted, but their growth and size have
            // already been updated.
            if (right >= 0 && left <= m_iViewWidth && bottom >= 0 && top <= m_iViewHeight)
                drawEntry(painter, i, left, top, w, h, centreX, centreY, hit);
        } else {
            // No picture yet in this frame: a box of 90 % of the cell.
            const int w = m_iLastDrawnWidth >= 0 ? m_iLastDrawnWidth : int(vw / float(m_iColumns) * 0.9f);
            const int h = m_iLastDrawnHeight >= 0 ? m_iLastDrawnHeight : int(vh / float(m_iRows) * 0.9f);
            const QRect box(int(centreX - float(w) / 2.0f), int(centreY - float(h) / 2.0f), w, h);
            painter.setOpacity(0.1);
            painter.fillRect(box, Qt::black);
            painter.setOpacity(1.0);
            painter.setPen(QPen(QColor((m_uBorderColor >> 16) & 255, (m_uBorderColor >> 8) & 255, m_uBorderColor & 255), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
    }
    painter.end();
    // Set only after the loop: drawEntry still reads the previous frame's value for its
    // comparison, while its hoveredNow argument belongs to this frame. Entries without a picture
    // are never hovered and so cannot be clicked or picked.
    m_iHovered = candidate;
}

void HDRAlgorithmBrowser::drawEntry(QPainter& painter, int i, int left, int top, int w, int h, float centreX,
                                    float centreY, bool hoveredNow) {
    const SEntry& e = m_aEntries[i];
    // The state doubles as opacity in percent, so marking and removing show as fading without
    // further code.
    const float opacity = e.state / 100.0f;
    const QRect target(left, top, w, h);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(opacity);
    // The row length is passed explicitly because the rows are packed, while QImage would
    // otherwise assume rows aligned to 4 bytes.
    painter.drawImage(target, QImage(e.pixels, e.width, e.height, e.width * 3, QImage::Format_RGB888));
    painter.setOpacity(1.0);

    // value() returns an empty text when there are fewer captions than entries.
    QString caption = m_Captions.value(i);
    // Holding the right button over an entry that is not selected shows the selected picture in
    // its place and size, with that picture's caption in green, so the two can be compared on the
    // same spot.
    const bool compare = m_pView->rightButtonDown() && m_iHovered == i && m_iSelected >= 0 && m_iSelected != i &&
                         m_iSelected < kMaxVariants;
    if (compare) {
        caption = m_Captions.value(m_iSelected);
        if (m_iSelected < m_iVariantCount && hasPicture(m_iSelected)) {
            const SEntry& ref = m_aEntries[m_iSelected];
            painter.setOpacity(opacity);
            painter.drawImage(target, QImage(ref.pixels, ref.width, ref.height, ref.width * 3, QImage::Format_RGB888));
            painter.setOpacity(1.0);
        }
    }
    if (i == m_iSelected) {
        painter.setOpacity(0.5);
        painter.setPen(QPen(QColor(128, 255, 128), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(left - 4, top - 4, w + 8, h + 8);
    }
    int grey = 255;
    int fontBase = std::min(12, w / 70);
    if (hoveredNow) {
        painter.setOpacity(0.75);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target);
        grey = 176;
        fontBase = std::min(14, w / 70);
    }
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    const int screenWidth = MP_UI_GetScreenWidth();
    const int divisor = screenWidth < 2560 ? 240 : screenWidth < 3840 ? 320 : 480;
    QFont font(QStringLiteral("Arial"));
    // The size follows the view and the drawn picture: a 1728 wide view on a 1920 screen gives
    // 7.2, a 410 wide picture adds 5, together 12 points. At least 1, since Qt does not accept a
    // point size of zero.
    font.setPointSize(std::max(1, int(float(m_iViewWidth) / float(divisor) + float(fontBase))));
    painter.setFont(font);

    const int boxW = int(0.8f * float(m_iViewWidth)), boxH = int(0.1f * float(m_iViewHeight));
    // The text is centred 45 % of the picture's height above its middle, just inside the upper
    // edge. Its box is measured by the view, not the picture, so a long caption may run past a
    // small picture.
    const QPoint anchor(int(centreX), int(centreY - 0.45f * float(h)));
    const QPoint half(int(0.4f * float(m_iViewWidth)), int(0.05f * float(m_iViewHeight)));
    const int e1 = screenWidth >= 3840 ? 1 : 0;
    painter.setOpacity(opacity);
    painter.setPen(QColor(16, 16, 16));
    // The dark copy, shifted by 2 pixels or by 3 on screens from 3840 pixels, must be drawn first
    // to lie as a shadow behind the bright text.
    painter.drawText(QRect(anchor + QPoint(2 + e1, 2 + e1) - half, QSize(boxW, boxH)), Qt::AlignCenter, caption);
    painter.setPen(compare ? QColor(128, 255, 128) : QColor(grey, grey, grey));
    painter.drawText(QRect(anchor - half, QSize(boxW, boxH)), Qt::AlignCenter, caption);
    painter.setOpacity(1.0);
}
