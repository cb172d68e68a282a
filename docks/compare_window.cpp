/*
 * Lets the user compare an original and a processed image in a modal dialog, with a draggable
 * view, a small radar map and a magnifying loupe. Show stores the request and opens the dialog;
 * showEvent then runs the first full UpdateView. Later changes reach UpdateView as flag sets,
 * either through the top controls' SigUpdate or from the view's mouse handlers. View and loupe
 * both fill the window's one shared request and pass it to RenderCompareRequest, which writes into
 * buffers that the view's QImages wrap without copying. The caller's images must therefore stay
 * alive until the dialog closes, when done drops the pointers.
 */
#include "docks/compare_window.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QShortcut>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/shortcut_table.h"
#include "core/mp_compare_views.h"
#include "core/mp_display.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "gui_common.h"
#include "gui_desktop.h"
#include "gui_helpers.h"
#include "gui_inputs.h"
#include "helper_math.h"

namespace {

QString SuReTip(const char* context, const char* key) {
    return "<H4><p>" + QCoreApplication::translate(context, key) + "</p></H4><p></p>";
}

QColor SuReGrid(int level) { return QColor::fromRgb(QRgb(MP_UI_GetGridColor(level)) | 0xFF000000u); }

// A cleared rectangle: (0, 0, -1, -1).
QRect Cleared() { return QRect(QPoint(0, 0), QPoint(-1, -1)); }

// The value is narrowed to float before rounding, so whole numbers above 16777216 may lose their
// last digits; the pixel sizes used here stay far below that.
int Round(double v) { return Helper::RoundToInt(float(v)); }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The two limits may come in either order. std::clamp is undefined when the lower limit exceeds
// the upper one, so they are sorted first.
int ClampEither(int v, int a, int b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

// The loupe's zoom strength entries: "Zoom Strength 0" .. "Zoom Strength 8", factors 2 .. 10.
const char* const kStrengthKeys[9] = {
    QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 0"), QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 1"),
    QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 2"), QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 3"),
    QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 4"), QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 5"),
    QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 6"), QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 7"),
    QT_TRANSLATE_NOOP("CSuRe_TopControls", "Zoom Strength 8")};

// One entry of the display mode bar. The mode doubles as the button's id in the group, so the
// order of the table sets the look of the bar and not the meaning of a button.
struct SDisplayModeButton {
    int mode;
    const char* icon;
    const char* tip;
};
// In the order of the bar: modes 1, 0, 3, 2.
const SDisplayModeButton kDisplayModeButtons[4] = {
    {1, "SRCompare_DisplayType_1",
     QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Display Mode1")},
    {0, "SRCompare_DisplayType_0",
     QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Display Mode0")},
    {3, "SRCompare_DisplayType_3",
     QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Display Mode3")},
    {2, "SRCompare_DisplayType_2",
     QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Display Mode2")},
};

}  // namespace

// Returns -1 for an output or image side below 1, otherwise the renderer's own result, where
// callers take 0 as success. Image pointers pass through as given; CSRCompareWindow::Show turns
// away requests without them.
int RenderCompareRequest(const SSRCompareRequest& request) {
    if (request.iOutputWidth < 1 || request.iOutputHeight < 1) return -1;
    MP_CompareRecord record{};
    record.imageA = request.pOriginal;
    // Negative sizes become 0 before the cast. Cast directly, -1 would turn into 4294967295 and
    // pass the size test below.
    record.widthA = u32(std::max(request.iOriginalWidth, 0));
    record.heightA = u32(std::max(request.iOriginalHeight, 0));
    record.imageB = request.pProcessed;
    record.widthB = u32(std::max(request.iProcessedWidth, 0));
    record.heightB = u32(std::max(request.iProcessedHeight, 0));
    if (record.widthA < 1 || record.heightA < 1 || record.widthB < 1 || record.heightB < 1) return -1;
    record.dst = request.pOutput;
    record.viewWidth = u32(request.iOutputWidth);
    record.viewHeight = u32(request.iOutputHeight);
    // The same guard as for the sizes: a divider left of the output becomes 0 instead of wrapping
    // to a huge column.
    record.split = u32(std::max(request.iDivider, 0));
    record.top = request.fTop;
    record.left = request.fLeft;
    record.bottom = request.fBottom;
    record.right = request.fRight;
    record.mode = u32(std::clamp(request.iDisplayMode, 0, 3));
    record.bilinear = request.iInterpolation == 1 ? 1u : 0u;
    return MP_UI_RenderSuReView(&record);
}

// ---- Top controls ------------------------------------------------------------------------------

CSuRe_TopControls::CSuRe_TopControls(CSRCompareWindow* owner) : GUI::CGlobalSectionFrame(owner), m_pOwner(owner) {
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    // This stretch and the one at the end of the row share the spare width, which keeps the
    // controls centred.
    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));

    m_pDisplayGroup = new QButtonGroup(this);
    m_pDisplayGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        // The gap parts modes 1 and 0 from modes 3 and 2, the same two classes that
        // OnDisplayModeChanged tells apart.
        if (i == 2) layout->addSpacing(10);
        const SDisplayModeButton& d = kDisplayModeButtons[i];
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QLatin1String(d.icon)), QString(), this);
        button->setObjectName(QStringLiteral("SRCompareDisplayMode%1").arg(d.mode));
        button->setFixedSize(GUI::ScaleForScreen(50, 1.0f), GUI::ScaleForScreen(34, 1.0f));
        button->setCheckable(true);
        button->setChecked(false);
        button->setToolTip(SuReTip("CSuRe_TopControls", d.tip));
        m_pDisplayGroup->addButton(button, d.mode);
        layout->addWidget(button);
    }
    // idPressed comes from a user's press and hands over the mode. Setting the checked state from
    // code does not raise it, so Synchronise cannot start a mode change here.
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CSuRe_TopControls::OnDisplayModeChanged);
    layout->addSpacing(50);
    layout->addSpacing(10);

    const int square = GUI::ScaleForScreen(34, 1.0f);
    m_pRadarButton = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("SRCompare_Radar")), QString(), this);
    m_pRadarButton->setObjectName(QStringLiteral("SRCompareRadar"));
    m_pRadarButton->setFixedSize(square, square);
    m_pRadarButton->setCheckable(true);
    m_pRadarButton->setToolTip(
        SuReTip("CSuRe_TopControls", QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Radar")));
    // toggled, unlike idPressed, also fires when code changes the checked state. That is why
    // Synchronise blocks the button's signals while it writes to it.
    connect(m_pRadarButton, &QPushButton::toggled, this, &CSuRe_TopControls::OnRadarEnabled);
    layout->addWidget(m_pRadarButton);
    layout->addSpacing(10);

    m_pZoomButton = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("SRCompare_Zoom")), QString(), this);
    m_pZoomButton->setObjectName(QStringLiteral("SRCompareZoom"));
    m_pZoomButton->setFixedSize(square, square);
    m_pZoomButton->setCheckable(true);
    m_pZoomButton->setToolTip(
        SuReTip("CSuRe_TopControls", QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Zoom")));
    connect(m_pZoomButton, &QPushButton::toggled, this, &CSuRe_TopControls::OnZoomEnabled);
    layout->addWidget(m_pZoomButton);

    m_pStrengthList = new GUI::CComboBox(this, false);
    m_pStrengthList->setObjectName(QStringLiteral("SRCompareZoomStrength"));
    // The item data holds the zoom factor itself: index 0 carries 2 and index 8 carries 10.
    // OnZoomStrength and Synchronise work with this data, not with the index.
    for (int i = 0; i < 9; ++i) m_pStrengthList->addItem(QCoreApplication::translate("CSuRe_TopControls", kStrengthKeys[i]), i + 2);
    m_pStrengthList->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pStrengthList->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_pStrengthList->setEnabled(false);
    m_pStrengthList->setToolTip(SuReTip(
        "CSuRe_TopControls", QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Zoom Strength")));
    // Connected after the list is filled, because the first item added to an empty combo box moves
    // the current index from -1 to 0 and would already call the slot.
    connect(m_pStrengthList, &QComboBox::currentIndexChanged, this, &CSuRe_TopControls::OnZoomStrength);
    layout->addWidget(m_pStrengthList);

    m_pZoomModeGroup = new QButtonGroup(this);
    m_pZoomModeGroup->setExclusive(true);
    const char* const icons[2] = {"SRCompare_ZoomMode1", "SRCompare_ZoomMode2"};
    const char* const tips[2] = {
        QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Zoom Mode0"),
        QT_TRANSLATE_NOOP("CSuRe_TopControls", "tooltip Super Resolution Compare Window Zoom Mode1")};
    const int small = GUI::ScaleForScreen(22, 1.0f);
    for (int i = 0; i < 2; ++i) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QLatin1String(icons[i])), QString(), this);
        button->setObjectName(QStringLiteral("SRCompareZoomMode%1").arg(i));
        button->setFixedSize(small, small);
        button->setCheckable(true);
        button->setToolTip(SuReTip("CSuRe_TopControls", tips[i]));
        m_pZoomModeGroup->addButton(button, i);
        layout->addWidget(button);
    }
    connect(m_pZoomModeGroup, &QButtonGroup::idPressed, this, &CSuRe_TopControls::OnZoomModeChanged);
    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    // Sets the member values only. The buttons take them over at the next Synchronise, which the
    // window runs when it is shown.
    ResetState();
}

// Restores the defaults without touching a widget or emitting a signal, so an open window keeps
// its look until the next Synchronise. The strength is a factor, so 4 corresponds to list index 2.
void CSuRe_TopControls::ResetState() {
    m_iDisplayMode = 1;
    m_iInterpolation = 0;
    m_iZoomMode = 0;
    m_bRadarEnabled = true;
    m_bZoomEnabled = false;
    m_iZoomStrength = 4;
}

// Both lookups go by id and give null for an id that no button has.
QAbstractButton* CSuRe_TopControls::DisplayModeButton(int mode) const { return m_pDisplayGroup->button(mode); }
QAbstractButton* CSuRe_TopControls::ZoomModeButton(int mode) const { return m_pZoomModeGroup->button(mode); }

// Going from mode 1 to 0 swaps the sides and needs a new view image only. Going from 1 to 3
// crosses between the classes 0/1 and 2/3, so the content is also laid out anew around the current
// centre.
void CSuRe_TopControls::OnDisplayModeChanged(int iDisplayMode) {
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnDisplayModeChanged() -> %1").arg(iDisplayMode));
    const bool sameClass = (m_iDisplayMode >= 2) == (iDisplayMode >= 2);
    m_iDisplayMode = iDisplayMode;
    // Emitted after the new mode is stored, because the caption area reads the mode back from
    // these controls.
    emit SigDisplayModeChanged();
    emit SigUpdate(sameClass ? eSURE_VIEW : eSURE_VIEW | eSURE_GEOMETRY);
}

void CSuRe_TopControls::OnRadarEnabled(bool bState) {
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnRadarEnabled() -> %1").arg(bState));
    m_bRadarEnabled = bState;
    emit SigUpdate(eSURE_VIEW);
}

void CSuRe_TopControls::OnZoomEnabled(bool bState) {
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomEnabled() -> %1").arg(bState));
    m_bZoomEnabled = bState;
    // Switching on first clears the old loupe state and then places the loupe afresh at the last
    // known mouse position. Switching off needs just a repaint, since paintEvent skips the loupe
    // while zoom is disabled.
    emit SigUpdate(bState ? eSURE_HIDE_LOUPE | eSURE_LOUPE : eSURE_REPAINT);
}

void CSuRe_TopControls::OnZoomModeChanged(int iZoomMode) {
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomModeChanged() -> %1").arg(iZoomMode));
    // Other ids are ignored. No update is sent; the next PlaceLoupe reads the new mode.
    if (iZoomMode == 0 || iZoomMode == 1) m_iZoomMode = iZoomMode;
}

// An index without usable data, such as -1 for no selection, falls back to factor 2. The clamp
// keeps the factor at 2 or more, which matters because PlaceLoupe divides by it.
void CSuRe_TopControls::OnZoomStrength(int iIdx) {
    bool ok = false;
    int factor = m_pStrengthList->itemData(iIdx).toInt(&ok);
    if (!ok) factor = 2;
    m_iZoomStrength = std::clamp(factor, 2, 10);
    GUI::LogLine(QStringLiteral("CSuRe_TopControls::OnZoomStrength() -> Strength: %1").arg(m_iZoomStrength));
    // A strength change has nothing to redraw while no loupe is visible; the stored factor then
    // takes effect at the next placement.
    if (m_pOwner && m_pOwner->View() && m_pOwner->View()->LoupeShown()) emit SigUpdate(eSURE_LOUPE | eSURE_REPAINT);
}

// Copies the stored state into the widgets. The button signals are blocked during the writes,
// otherwise toggled would lead through SigUpdate and CSRCompareWindow::OnUpdate straight back into
// this method.
void CSuRe_TopControls::Synchronise(bool radarNeeded) {
    for (QAbstractButton* b : m_pDisplayGroup->buttons()) {
        const QSignalBlocker block(b);
        b->setChecked(m_pDisplayGroup->id(b) == m_iDisplayMode);
    }
    {
        const QSignalBlocker block(m_pRadarButton);
        // When the whole image fits, the radar button is greyed out but still shows the user's
        // choice, which applies again once the radar is needed.
        m_pRadarButton->setEnabled(radarNeeded);
        m_pRadarButton->setChecked(m_bRadarEnabled);
    }
    {
        const QSignalBlocker block(m_pZoomButton);
        m_pZoomButton->setEnabled(true);
        m_pZoomButton->setChecked(m_bZoomEnabled);
        m_pZoomButton->show();
    }
    m_pStrengthList->setEnabled(m_bZoomEnabled);
    const int index = FindComboBoxIndexByData(m_pStrengthList, m_iZoomStrength);
    // A negative index means that no entry carries this factor; the list then keeps its selection.
    if (index >= 0 && index != m_pStrengthList->currentIndex()) m_pStrengthList->SetCurrentIndex(index, false);
    // Gives the strength list the keyboard while zoom is on. With zoom off the list is disabled,
    // and Qt ignores setFocus on a disabled widget.
    if (!m_pStrengthList->hasFocus()) m_pStrengthList->setFocus();
    for (QAbstractButton* b : m_pZoomModeGroup->buttons()) {
        const QSignalBlocker block(b);
        b->setEnabled(m_bZoomEnabled);
        b->setChecked(m_pZoomModeGroup->id(b) == m_iZoomMode);
        b->show();
    }
}

void CSuRe_TopControls::showEvent(QShowEvent* event) {
    GUI::CGlobalSectionFrame::showEvent(event);
    // The size hint covers the entries only from the first show on, due to
    // AdjustToContentsOnFirstShow, so the width is fixed here and not in the constructor. The flag
    // limits this to one time.
    if (!m_bStrengthWidened) {
        m_bStrengthWidened = true;
        m_pStrengthList->setFixedWidth(m_pStrengthList->sizeHint().width() + 10);
    }
}

// ---- Info area ---------------------------------------------------------------------------------

CSuRe_InfoAera::CSuRe_InfoAera(CSRCompareWindow* owner) : QWidget(owner), m_pOwner(owner) {
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(20);
    // Each label joins the layout as it is made, so the order of the two calls below puts the left
    // caption on the left. The placeholder text stays until OnSetInfo runs.
    auto make = [&](const char* name) {
        auto* label = new QLabel(QStringLiteral("___EMPTY___"), this);
        label->setObjectName(QLatin1String(name));
        label->setFont(font);
        label->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
        layout->addWidget(label);
        return label;
    };
    m_pLeft = make("SRCompareLeftCaption");
    m_pRight = make("SRCompareRightCaption");
}

// Matches the captions to the sides of the image: modes 0 and 2 have the processed image on the
// left, modes 1 and 3 the original. Without an owner or controls the mode is -1 and the
// placeholders return.
void CSuRe_InfoAera::OnSetInfo() {
    const int mode = m_pOwner && m_pOwner->TopControls() ? m_pOwner->TopControls()->DisplayMode() : -1;
    const QString original = m_pOwner ? m_pOwner->OriginalCaption() : QString();
    const QString processed = m_pOwner ? m_pOwner->ProcessedCaption() : QString();
    if (mode == 0 || mode == 2) {
        m_pLeft->setText(processed);
        m_pRight->setText(original);
    } else if (mode == 1 || mode == 3) {
        m_pLeft->setText(original);
        m_pRight->setText(processed);
    } else {
        m_pLeft->setText(QStringLiteral("___EMPTY___"));
        m_pRight->setText(QStringLiteral("___EMPTY___"));
    }
}

void CSuRe_InfoAera::showEvent(QShowEvent* event) {
    QMargins margins = layout()->contentsMargins();
    // Removes the space below the captions so that they sit close to the image. Repeating this at
    // a later show changes nothing.
    margins.setBottom(0);
    layout()->setContentsMargins(margins);
    // The captions come from the request, which can differ from one show to the next, so they are
    // read again here.
    OnSetInfo();
    QWidget::showEvent(event);
}

// ---- Page controls -----------------------------------------------------------------------------

CSuRe_PageControls::CSuRe_PageControls(CSRCompareWindow* owner) : QWidget(owner) {
    auto* layout = new QHBoxLayout(this);
    // A single stretch before the buttons pushes them to the right edge.
    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    // The product is cut to whole pixels: a scaled base of 76 gives 190.
    const int width = int(2.5 * GUI::ScaleForScreen(76, 1.0f));
    const int height = GUI::ScaleForScreen(34, 1.0f);
    m_pDiscard = new QPushButton(QCoreApplication::translate("CSuRe_PageControls", "Compare Window Discard"), this);
    m_pDiscard->setObjectName(QStringLiteral("SRCompareDiscard"));
    m_pDiscard->setToolTip(
        SuReTip("CSuRe_PageControls", QT_TRANSLATE_NOOP("CSuRe_PageControls", "tooltip Compare Window Discard")));
    m_pDiscard->setFixedSize(width, height);
    // A hidden widget takes no room in the layout, so Accept stands alone at the right edge as
    // long as this button is not shown.
    m_pDiscard->hide();
    connect(m_pDiscard, &QPushButton::clicked, owner, &CSRCompareWindow::OnDiscard);
    layout->addWidget(m_pDiscard);
    m_pAccept = new QPushButton(QCoreApplication::translate("CSuRe_PageControls", "Compare Window Accept"), this);
    m_pAccept->setObjectName(QStringLiteral("SRCompareAccept"));
    m_pAccept->setToolTip(
        SuReTip("CSuRe_PageControls", QT_TRANSLATE_NOOP("CSuRe_PageControls", "tooltip Compare Window Accept")));
    m_pAccept->setFixedSize(width, height);
    connect(m_pAccept, &QPushButton::clicked, owner, &CSRCompareWindow::OnAccept);
    layout->addWidget(m_pAccept);
}

// ---- Image view --------------------------------------------------------------------------------

CSuRe_Image::CSuRe_Image(CSRCompareWindow* owner) : GUI::CBaseLabel(owner), m_pOwner(owner) {
    // Without tracking, Qt sends move events only while a mouse button is held, and the loupe
    // would not follow the free pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    ResetView();
}

CSuRe_Image::~CSuRe_Image() { ReleaseImages(); }

// Clears what follows from the scroll position and ends a running drag. m_adCentre is kept on
// purpose, so the layout can be rebuilt around the same image point.
void CSuRe_Image::ClearScroll() {
    m_Content = m_Placed = m_Viewport = m_Visible = m_RadarIndicator = Cleared();
    std::fill(std::begin(m_adVisible), std::end(m_adVisible), 0.0);
    m_Press = m_Scroll = QPoint(0, 0);
    m_iDragMode = 0;
    m_bRadarNeeded = false;
}

// Returns to the state before the first update: middle of the image, no loupe, and side 1 for both
// axes, which places the loupe right of and below the pointer.
void CSuRe_Image::ResetView() {
    m_Widget = m_Area = m_RadarFrame = m_Radar = m_LoupeFrame = m_LoupeSize = m_LoupeContent = Cleared();
    ClearScroll();
    std::fill(std::begin(m_adLoupeSource), std::end(m_adLoupeSource), 0.0);
    m_adCentre[0] = m_adCentre[1] = 0.5;
    m_bLoupeShown = false;
    m_iLoupeDivider = 0;
    m_iDivider = 0;
    m_LoupeShift = QPoint(0, 0);
    m_aiLoupeSide[0] = m_aiLoupeSide[1] = 1;
}

// The QImages point into the buffers and do not own that memory. They are dropped first so that
// none is left referring to a destroyed buffer.
void CSuRe_Image::ReleaseImages() {
    for (int i = 0; i < eBUFFERS; ++i) {
        m_Images[i] = QImage();
        m_Buffers[i].Destroy();
    }
}

bool CSuRe_Image::HoldsBuffers() const {
    for (int i = 0; i < eBUFFERS; ++i)
        if (m_Buffers[i].m_pData || !m_Images[i].isNull()) return true;
    return false;
}

// Falls back to mode 0 without an owner or for a value outside 0 to 3, so the layout code can rely
// on a valid mode.
int CSuRe_Image::DisplayMode() const {
    const int mode = m_pOwner && m_pOwner->TopControls() ? m_pOwner->TopControls()->DisplayMode() : 0;
    return mode >= 0 && mode <= 3 ? mode : 0;
}
// Side by side, the content is two image widths wide, one for each picture; otherwise both
// pictures share one width.
int CSuRe_Image::ContentFactor() const { return SideBySide() ? 2 : 1; }
// The layout is measured in pixels of the processed image, so one content pixel is one processed
// pixel. Both sizes are 0 without an owner and after done has cleared the request.
int CSuRe_Image::Bw() const { return m_pOwner ? m_pOwner->Request().iProcessedWidth : 0; }
int CSuRe_Image::Bh() const { return m_pOwner ? m_pOwner->Request().iProcessedHeight : 0; }

// The size of one picture within the content. Halving is exact, because Geometry makes the side by
// side width twice the processed width.
QSize CSuRe_Image::ImageSize() const {
    if (SideBySide()) return QSize(m_Content.width() / 2, m_Content.height());
    return m_Content.size();
}

// The point of the viewport where the centre of the image belongs. Side by side each picture owns
// half the viewport, so its middle lies at a quarter: 200 for a viewport of 800.
QPoint CSuRe_Image::HalfView() const {
    if (SideBySide()) return QPoint(m_Viewport.width() / 4, m_Viewport.height() / 2);
    return QPoint(m_Viewport.width() / 2, m_Viewport.height() / 2);
}

// The range of scroll offsets. With one shared image, either edge may be drawn up to the divider
// in the middle: viewport 800 and content 1000 give -600 to 400. Side by side, each picture must
// fill its own half: viewport 800 and content 2000 give -600 to 0. Vertically no gap may open, so
// 600 over 900 gives -300 to 0.
void CSuRe_Image::AllowedOffsets(int& x0, int& x1, int& y0, int& y1) const {
    const int vw = m_Viewport.width(), vh = m_Viewport.height(), cw = m_Content.width(), ch = m_Content.height();
    if (SideBySide()) {
        x0 = vw / 2 - cw / 2;
        x1 = 0;
    } else {
        x0 = vw / 2 - cw;
        x1 = vw / 2;
    }
    y0 = vh - ch;
    y1 = 0;
}

// Takes the wanted centre as fractions of one picture and scrolls as near to it as allowed.
// Invalid content or viewport leaves the position unchanged.
void CSuRe_Image::CentreOn(double cx, double cy) {
    if (!m_Content.isValid() || !m_Viewport.isValid()) return;
    const QSize image = ImageSize();
    const QPoint half = HalfView();
    if (image.width() <= 0 || image.height() <= 0 || half == QPoint(0, 0)) return;
    const QPoint p(std::clamp(Round(image.width() * cx), 0, image.width()),
                   std::clamp(Round(image.height() * cy), 0, image.height()));
    int x0, x1, y0, y1;
    AllowedOffsets(x0, x1, y0, y1);
    m_Scroll = QPoint(ClampEither(half.x() - p.x(), x0, x1), ClampEither(half.y() - p.y(), y0, y1));
    // The centre is computed back from the clamped scroll, so dragging against an edge builds up
    // no hidden distance. For an image 900 high in a view of 600, a wish of 0.1 gives 300 - 90 =
    // 210, clamped to 0; the stored centre becomes 300 / 900, about 0.33.
    const QPoint c = half - m_Scroll;
    m_adCentre[0] = double(std::clamp(c.x(), 0, image.width())) / image.width();
    m_adCentre[1] = double(std::clamp(c.y(), 0, image.height())) / image.height();
    PlaceContent();
}

// Derives the placed and the visible rectangle from m_Scroll, both in viewport coordinates. It has
// to follow each change of the scroll or the content.
void CSuRe_Image::PlaceContent() {
    if (!m_Content.isValid() || !m_Viewport.isValid()) return;
    m_Placed = m_Content.translated(m_Scroll);
    m_Visible = m_Placed & m_Viewport;
    if (m_Visible.isEmpty()) m_Visible = Cleared();
}

// Lays out content and viewport anew and then centres on the given fractions. An invalid area or
// an empty image leaves cleared rectangles, which the later steps test with isValid.
void CSuRe_Image::Geometry(double cx, double cy) {
    ClearScroll();
    if (!m_Area.isValid() || Bw() < 0 || Bh() < 0) return;
    const int k = ContentFactor();
    m_Content = QRect(0, 0, k * Bw(), Bh());
    // The viewport is never wider than two image widths. An image 500 wide in an area of 1600 gets
    // a viewport of 1000, which CentreOffset then places in the middle.
    m_Viewport = QRect(0, 0, std::min(2 * Bw(), m_Area.width()), std::min(Bh(), m_Area.height()));
    if (m_Content.isEmpty()) m_Content = Cleared();
    if (m_Viewport.isEmpty()) m_Viewport = Cleared();
    CentreOn(cx, cy);
}

// Converts viewport to widget coordinates. The 6 is the margin between widget and m_Area; an area
// of 1600 with a viewport of 1000 gives 300 + 6 = 306.
QPoint CSuRe_Image::CentreOffset() const {
    return QPoint(std::max((m_Area.width() - m_Viewport.width()) / 2 + 6, 0),
                  std::max((m_Area.height() - m_Viewport.height()) / 2 + 6, 0));
}

QRect CSuRe_Image::VisibleImageOnScreen() const {
    return m_Visible.isValid() ? m_Visible.translated(CentreOffset()) : Cleared();
}

// Writes left, top, width and height of the visible part as fractions of the whole content.
// Content 1000 wide, placed at -100 in a viewport of 800, gives left 0.1 and width 0.8. Side by
// side the horizontal values refer to both pictures together. The content must not be empty, since
// its size is the divisor.
void CSuRe_Image::ComputeVisibleFraction(const QRect& placed, double out[4]) const {
    const QRect visible = placed & m_Viewport;
    const double cw = m_Content.width(), ch = m_Content.height();
    out[0] = Clamp01((placed.left() < 0 ? -placed.left() : 0) / cw);
    out[1] = Clamp01((placed.top() < 0 ? -placed.top() : 0) / ch);
    out[2] = Clamp01(visible.isEmpty() ? 0.0 : visible.width() / cw);
    out[3] = Clamp01(visible.isEmpty() ? 0.0 : visible.height() / ch);
}

// Fits the image's aspect ratio into a quarter of the area's width and height. The radar sits in
// the bottom corner on the original's side: right in modes 0 and 2, otherwise left.
void CSuRe_Image::ComputeRadarRect() {
    const QSize wanted(Round(0.25 * m_Area.width()), Round(0.25 * m_Area.height()));
    const QSize size = Helper::AdjustSizeToAspectRatio(wanted, QSize(Bw(), Bh()), 0);
    const int mode = DisplayMode();
    // Both cases leave 30 pixels between radar frame and area. On the left, 42 is the area's
    // margin of 6, the gap of 30 and the frame's 6; on the right the first 6 is already missing
    // from the area's width.
    const int x = (mode == 0 || mode == 2) ? m_Area.width() - size.width() - 30 : 42;
    const int y = m_Area.height() - size.height() - 30;
    m_Radar = size.isEmpty() ? Cleared() : QRect(QPoint(x, y), size);
    m_RadarFrame = m_Radar.isValid() ? m_Radar.adjusted(-6, -6, 6, 6) : Cleared();
}

// The radar is shown and reacts to the mouse only if parts of the image can be out of view and the
// user has it switched on.
bool CSuRe_Image::RadarActive() const {
    return m_bRadarNeeded && m_pOwner && m_pOwner->TopControls() && m_pOwner->TopControls()->RadarEnabled();
}

// Uses only the size of r; paintEvent decides the position. The QImage refers to the slot's
// buffer, so the buffer must outlive it.
bool CSuRe_Image::RenderChequer(int slot, int level, const QRect& r) {
    if (!r.isValid()) return false;
    Helper::CARGB32Buffer& buffer = m_Buffers[slot];
    buffer.Create(r.size(), Helper::eCP_ON_CREATE);
    quint32* p = buffer.HandleClearPolicy();
    if (!p) return false;
    const quint32 dark = 0xFF000000u | quint32(MP_UI_GetShadedBackgroundColor(level - 10));
    const quint32 light = 0xFF000000u | quint32(MP_UI_GetShadedBackgroundColor(level));
    const int w = r.width(), h = r.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[size_t(y) * w + x] = ((x / 10 + y / 10) & 1) ? light : dark;
    m_Images[slot] = QImage(reinterpret_cast<const uchar*>(p), w, h, w * 4, QImage::Format_ARGB32);
    return true;
}

// Shrinks the whole processed image to radar size in 16 bits per channel and converts the small
// result to screen colours, so the conversion runs on few pixels.
bool CSuRe_Image::RenderRadar() {
    if (!m_Radar.isValid() || !m_pOwner) return false;
    const SSRCompareRequest& q = m_pOwner->Request();
    if (!q.pProcessed || q.iProcessedWidth < 1 || q.iProcessedHeight < 1) return false;
    const int w = m_Radar.width(), h = m_Radar.height();
    std::vector<quint16> scaled;
    try {
        // Three values per pixel; the size_t cast makes the product run in the wider type. If
        // memory runs out, the method reports failure and the window goes on without a new radar
        // image.
        scaled.resize(size_t(w) * h * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    MP_MT_ResampleRGB48(float(w), float(h), float(w), float(q.iProcessedWidth), float(q.iProcessedHeight), 0.0f, 0.0f,
                        float(q.iProcessedWidth), float(q.iProcessedHeight), q.pProcessed, scaled.data());
    Helper::CARGB32Buffer& buffer = m_Buffers[eRADAR];
    buffer.Create(QSize(w, h), Helper::eCP_ON_CREATE);
    quint32* p = buffer.HandleClearPolicy();
    if (!p) return false;
    MP_MT_ConvertRGB48ToARGB32(w, h, scaled.data(), p);
    m_Images[eRADAR] = QImage(reinterpret_cast<const uchar*>(p), w, h, w * 4, QImage::Format_ARGB32);
    return true;
}

// Renders just the visible part of the content at its size on screen. It also fills m_adVisible,
// from which PlaceLoupe later works out the image point under the mouse.
bool CSuRe_Image::RenderView() {
    if (!m_Viewport.isValid() || !m_Visible.isValid() || !m_Content.isValid() || !m_pOwner) return false;
    const int k = ContentFactor();
    // The divider belongs in the middle of the viewport, but the output starts at the visible
    // part. With a viewport of 0 to 999 and a visible part from 250 on, it is column 499 - 250 =
    // 249.
    m_iDivider = std::clamp((m_Viewport.left() + m_Viewport.right()) / 2 - m_Visible.left(), 0, m_Content.width() - 1);
    ComputeVisibleFraction(m_Placed, m_adVisible);
    // The radar indicator: the visible part mapped onto the radar, kept inside it.
    if (m_Radar.isValid()) {
        const int iw = Round(m_Radar.width() * m_adVisible[2]), ih = Round(m_Radar.height() * m_adVisible[3]);
        // The left fraction counts double width content side by side, so k brings it back to one
        // picture. Content 2000 at -200 gives 0.1, which is 0.2 of a picture. The width needs no
        // factor, because each picture also has only half the viewport.
        const int dx = std::clamp(Round(m_Radar.width() * m_adVisible[0] * k), 0, std::max(m_Radar.width() - iw, 0));
        const int dy = std::clamp(Round(m_Radar.height() * m_adVisible[1]), 0, std::max(m_Radar.height() - ih, 0));
        m_RadarIndicator = QRect(m_Radar.left() + dx, m_Radar.top() + dy, iw, ih);
    }
    Helper::CARGB32Buffer& buffer = m_Buffers[eVIEW];
    buffer.Create(m_Visible.size(), Helper::eCP_ON_CREATE);
    quint32* p = buffer.HandleClearPolicy();
    if (!p) return false;
    SSRCompareRequest& q = m_pOwner->Request();
    q.pOutput = p;
    q.iOutputWidth = m_Visible.width();
    q.iOutputHeight = m_Visible.height();
    q.iDivider = m_iDivider;
    q.fTop = float(m_adVisible[1]);
    // Left and right are in units of one picture's width, so side by side the right value may pass
    // 1: content 2000 at -600 in a viewport of 800 gives 0.6 and 1.4.
    q.fLeft = float(k * m_adVisible[0]);
    q.fBottom = float(m_adVisible[1] + m_adVisible[3]);
    q.fRight = float(k * (m_adVisible[0] + m_adVisible[2]));
    q.iDisplayMode = DisplayMode();
    q.iInterpolation = m_pOwner->TopControls()->Interpolation() == 1 ? 1 : 0;
    const int result = RenderCompareRequest(q);
    // The shared request must not keep a pointer into this view's buffer, which may be released or
    // recreated later.
    q.pOutput = nullptr;
    if (result != 0) return false;
    m_Images[eVIEW] = QImage(reinterpret_cast<const uchar*>(p), m_Visible.width(), m_Visible.height(),
                             m_Visible.width() * 4, QImage::Format_ARGB32);
    return true;
}

// Also resets the side memory, so the next loupe starts right of and below the pointer. The
// content rectangle stays, and PlaceLoupe reads its width at the next placement.
void CSuRe_Image::HideLoupe() {
    m_bLoupeShown = false;
    m_LoupeFrame = Cleared();
    m_iLoupeDivider = 0;
    m_aiLoupeSide[0] = m_aiLoupeSide[1] = 1;
}

// Works out which part of the image the loupe magnifies and where its frame goes. The loupe counts
// as hidden from the start, so each early return leaves it off. The result is true when it was
// shown before or is shown now.
bool CSuRe_Image::PlaceLoupe() {
    bool changed = false;
    if (m_bLoupeShown) {
        m_bLoupeShown = false;
        changed = true;
    }
    const QPoint p = m_Mouse;
    const QRect onScreen = VisibleImageOnScreen();
    if (!m_Widget.isValid() || !m_LoupeSize.isValid() || !onScreen.isValid() || !onScreen.contains(p)) return changed;
    // Over the active radar the mouse steers the radar, so the loupe gives way.
    if (RadarActive() && m_Radar.contains(p)) return changed;
    const double S = m_pOwner->TopControls()->ZoomStrength();
    const int lw = m_LoupeSize.width(), lh = m_LoupeSize.height();
    // The section of the image that fills the loupe: a loupe of 400 by 300 at strength 4 shows 100
    // by 75 image pixels.
    const int sw = Round(lw / S), sh = Round(lh / S);
    const int bw = Bw(), bh = Bh();
    const int k = ContentFactor();
    QPoint q = p;
    const bool side = SideBySide();
    const int centreX = m_Widget.left() + m_Widget.width() / 2;
    // A pointer in the right half is moved back by the distance from the visible left edge to the
    // centre, so the same spot in either picture leads to the same image point.
    if (side && q.x() > centreX) q.rx() -= centreX - onScreen.left();
    // Pixels scrolled off at the left and top, plus the pointer's distance from the visible
    // corner. Content of 1000 with fraction 0.1 and a pointer 50 pixels in gives 150.
    const QPoint pos = QPoint(Round(double(k) * bw * m_adVisible[0]), Round(bh * m_adVisible[1])) + q - onScreen.topLeft();
    int x0, y0 = pos.y() - Round(sh / 2.0), w = sw, h = sh;
    QPoint shift(0, 0);
    if (!side) {
        x0 = pos.x() - Round(sw / 2.0);
        // At the left edge the section is cut and the rest moved right, so the image point stays
        // under the same spot of the loupe. With x0 = -20 at strength 4, the width drops from 100
        // to 80 and the shift is 80.
        if (x0 < 0) {
            shift.rx() = int(S * -x0);
            w += x0;
            x0 = 0;
        }
        if (x0 + w > bw) w = bw - x0;
    } else {
        const int previous = m_LoupeContent.isValid() ? m_LoupeContent.width() : 0;
        // Each half of the loupe shows one picture, so the image point belongs at a quarter of the
        // section. For a loupe of 400 whose last content was as wide, strength 4 gives 25, and the
        // section starts 50 - 25 = 25 pixels left of the point.
        const int qShift = int(std::min(lw, previous) / (4 * S));
        x0 = pos.x() - Round(sw / 2.0) + qShift;
        // The section may pass the right edge by two shifts, half its width, so the left half can
        // still reach the last image column. The inner max keeps the limits in order when the
        // image is smaller than the section.
        x0 = std::clamp(x0, 0, std::max(bw + 2 * qShift - w, 0));
    }
    if (y0 < 0) {
        shift.ry() = int(S * -y0);
        h += y0;
        y0 = 0;
    }
    if (y0 + h > bh) h = bh - y0;
    if (w < 1 || h < 1) return changed;
    const int cw = Round(w * S), ch = Round(h * S);
    m_LoupeContent = QRect(0, 0, cw, ch);
    if (side) {
        // Rounding can make the content slightly narrower than the loupe; it is then centred. A
        // width of 404 at strength 10 gives 40 image pixels, 400 on screen and a shift of 2.
        m_iLoupeDivider = cw / 2;
        if (cw < lw) shift.rx() += (lw - cw) / 2;
    } else {
        // The divider stays in the middle of the loupe, while the content may start further right.
        // With a width of 400 and a shift of 80 it is column 199 - 80 = 119 of the content.
        m_iLoupeDivider = (lw - 1) / 2 - shift.x();
    }
    m_adLoupeSource[0] = double(x0) / bw;
    m_adLoupeSource[1] = double(y0) / bh;
    m_adLoupeSource[2] = double(w) / bw;
    m_adLoupeSource[3] = double(h) / bh;
    int ox, oy;
    if (m_pOwner->TopControls()->ZoomMode() == 1) {
        // The loupe changes sides only when the pointer comes within its size plus 62 pixels of an
        // edge: 12 for the frame, 20 for the gap to the pointer and 30 to spare. In between it
        // keeps its last side, so it does not jump back and forth.
        if (m_Widget.right() - p.x() < lw + 62) m_aiLoupeSide[0] = -1;
        else if (p.x() - m_Widget.left() < lw + 62) m_aiLoupeSide[0] = 1;
        if (m_Widget.bottom() - p.y() < lh + 62) m_aiLoupeSide[1] = -1;
        else if (p.y() - m_Widget.top() < lh + 62) m_aiLoupeSide[1] = 1;
        ox = m_aiLoupeSide[0] > 0 ? 20 : -(lw + 12) - 20;
        oy = m_aiLoupeSide[1] > 0 ? 20 : -(lh + 12) - 20;
    } else {
        // In the other zoom mode the frame, loupe size plus 6 pixels on each side, is centred on
        // the pointer.
        ox = -((lw + 12) / 2);
        oy = -((lh + 12) / 2);
    }
    m_LoupeFrame = QRect(p + QPoint(ox, oy), QSize(lw + 12, lh + 12));
    // Relative to the outer corner of the frame; paintEvent adds the border of 6 when it draws.
    m_LoupeContent.moveTopLeft(m_LoupeFrame.topLeft() + shift);
    m_LoupeShift = shift;
    m_bLoupeShown = true;
    return true;
}

// Counterpart of RenderView for the section PlaceLoupe has chosen, and to be called after it. Both
// write to the same request, so each sets all the output fields and relies on nothing left by the
// other.
bool CSuRe_Image::RenderLoupe() {
    if (!m_LoupeSize.isValid() || !m_LoupeContent.isValid() || !m_pOwner) return false;
    Helper::CARGB32Buffer& buffer = m_Buffers[eLOUPE];
    buffer.Create(m_LoupeContent.size(), Helper::eCP_ON_CREATE);
    quint32* p = buffer.HandleClearPolicy();
    if (!p) return false;
    SSRCompareRequest& q = m_pOwner->Request();
    q.pOutput = p;
    q.iOutputWidth = m_LoupeContent.width();
    q.iOutputHeight = m_LoupeContent.height();
    q.iDivider = m_iLoupeDivider;
    q.fTop = float(m_adLoupeSource[1]);
    q.fLeft = float(m_adLoupeSource[0]);
    q.fBottom = float(m_adLoupeSource[1] + m_adLoupeSource[3]);
    q.fRight = float(m_adLoupeSource[0] + m_adLoupeSource[2]);
    q.iDisplayMode = DisplayMode();
    q.iInterpolation = m_pOwner->TopControls()->Interpolation() == 1 ? 1 : 0;
    const int result = RenderCompareRequest(q);
    q.pOutput = nullptr;
    if (result != 0) return false;
    m_Images[eLOUPE] = QImage(reinterpret_cast<const uchar*>(p), m_LoupeContent.width(), m_LoupeContent.height(),
                              m_LoupeContent.width() * 4, QImage::Format_ARGB32);
    return true;
}

// Brings the view up to date for the given flags. The order matters: the sizes feed the geometry,
// the radar rectangle must exist before RenderView places the indicator in it, and the loupe needs
// the visible fractions from RenderView.
void CSuRe_Image::UpdateView(quint32 f) {
    bool rendered = false;
    m_Widget = QRect(0, 0, width(), height());
    m_Area = m_Widget.adjusted(6, 6, -6, -6);
    if (!m_Area.isValid()) m_Area = Cleared();
    m_LoupeSize = m_Area.isValid()
                      ? QRect(0, 0, Round(0.34 * m_Area.width()), Round(0.34 * m_Area.height()))
                      : Cleared();
    if (m_LoupeSize.isEmpty()) m_LoupeSize = Cleared();
    if (f & eSURE_BACKGROUNDS) {
        rendered |= RenderChequer(eBACKGROUND, 60, m_Area);
        rendered |= RenderChequer(eLOUPE_BACKGROUND, 45, m_LoupeSize);
    }
    if (f & eSURE_GEOMETRY) {
        // The request's starting centre counts only for the first layout. A later one, such as
        // after a change of mode class, keeps the centre the user is looking at.
        if (f & eSURE_INITIAL_CENTRE && m_pOwner)
            Geometry(m_pOwner->Request().fInitialCentreX, m_pOwner->Request().fInitialCentreY);
        else
            Geometry(m_adCentre[0], m_adCentre[1]);
    }
    if (f & eSURE_HIDE_LOUPE) HideLoupe();
    if (m_Area.isValid()) {
        // The rectangle is computed at each update because the display mode decides its corner.
        // The picture inside depends on the size alone, so it is rendered on request only.
        ComputeRadarRect();
        if (f & eSURE_RADAR) rendered |= RenderRadar();
    }
    if (m_Content.isValid() && m_Viewport.isValid()) {
        PlaceContent();
        if (f & eSURE_VIEW) rendered |= RenderView();
        int x0, x1, y0, y1;
        AllowedOffsets(x0, x1, y0, y1);
        double low[4], high[4];
        // Tests both ends of the scroll range, not the current position, so the radar does not
        // come and go during a drag. It is needed if less than 95 percent is visible at either
        // end: content 1000 in a viewport of 1600 can move to -200, where 80 percent remains.
        ComputeVisibleFraction(m_Content.translated(std::min(x0, x1), std::min(y0, y1)), low);
        ComputeVisibleFraction(m_Content.translated(std::max(x0, x1), std::max(y0, y1)), high);
        m_bRadarNeeded = low[2] < 0.95 || low[3] < 0.95 || high[2] < 0.95 || high[3] < 0.95;
    }
    if (f & eSURE_LOUPE) {
        // PlaceLoupe clears the shown state itself, so the old one is saved to notice a loupe that
        // has just vanished and must be painted over.
        const bool wasShown = m_bLoupeShown;
        PlaceLoupe();
        if (m_bLoupeShown) rendered |= RenderLoupe();
        else if (wasShown) rendered = true;  // repainted without it
    }
    if (rendered || (f & eSURE_REPAINT)) update();
}

// Positions outside the radar are clamped to its edge, so a drag that leaves the radar goes on
// along the border.
void CSuRe_Image::CentreOnRadar(const QPoint& p) {
    if (!m_Radar.isValid()) return;
    const double cx = Clamp01(double(p.x() - m_Radar.left()) / m_Radar.width());
    const double cy = Clamp01(double(p.y() - m_Radar.top()) / m_Radar.height());
    CentreOn(cx, cy);
}

// Starts drag mode 2 on the radar or 1 on the image. A press on the radar's border starts neither,
// so it does not move the image lying beneath.
void CSuRe_Image::mousePressEvent(QMouseEvent* event) {
    m_Mouse = event->position().toPoint();
    if (m_Area.contains(m_Mouse)) {
        if (RadarActive() && m_RadarFrame.contains(m_Mouse)) {
            if (m_Radar.contains(m_Mouse)) {
                CentreOnRadar(m_Mouse);
                UpdateView(eSURE_VIEW);
                m_iDragMode = 2;
            }
        } else if (VisibleImageOnScreen().contains(m_Mouse)) {
            m_iDragMode = 1;
            m_Press = m_Mouse;
        }
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CSuRe_Image::mouseMoveEvent(QMouseEvent* event) {
    m_Mouse = event->position().toPoint();
    const bool zoom = m_pOwner && m_pOwner->TopControls()->ZoomEnabled();
    if (m_iDragMode == 1) {
        if (m_Mouse != m_Press) {
            const QSize image = ImageSize();
            if (image.width() > 0 && image.height() > 0) {
                // The image follows the pointer: 50 pixels to the left in a picture 1000 wide move
                // the centre by 0.05 to the right. Storing the new press point makes each event
                // add only its own step.
                const double cx = m_adCentre[0] + double(m_Press.x() - m_Mouse.x()) / image.width();
                const double cy = m_adCentre[1] + double(m_Press.y() - m_Mouse.y()) / image.height();
                m_Press = m_Mouse;
                CentreOn(cx, cy);
                UpdateView(eSURE_VIEW);
            }
        }
    } else if (m_iDragMode == 2) {
        CentreOnRadar(m_Mouse);
        UpdateView(eSURE_VIEW);
    } else if (zoom) {
        UpdateView(eSURE_LOUPE);
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CSuRe_Image::mouseReleaseEvent(QMouseEvent* event) {
    m_Mouse = event->position().toPoint();
    quint32 flags = 0;
    if (m_iDragMode != 0) {
        // Cleared before the update, because paintEvent draws the loupe only when no drag is
        // running. With zoom on, the loupe is then placed again at the point of release.
        m_iDragMode = 0;
        flags |= eSURE_VIEW;
    }
    if (m_pOwner && m_pOwner->TopControls()->ZoomEnabled()) flags |= eSURE_LOUPE;
    if (flags) UpdateView(flags);
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// Returns to the middle of the image, except over the active radar and its frame, where a double
// click keeps the position the press has set.
void CSuRe_Image::mouseDoubleClickEvent(QMouseEvent* event) {
    m_Mouse = event->position().toPoint();
    if (m_Area.contains(m_Mouse) && !(RadarActive() && m_RadarFrame.contains(m_Mouse))) {
        CentreOn(0.5, 0.5);
        UpdateView(eSURE_VIEW);
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CSuRe_Image::leaveEvent(QEvent* event) {
    GUI::LogLine(QStringLiteral("CSuRe_Image::leaveEvent()"));
    if (m_pOwner && m_pOwner->TopControls()->ZoomEnabled() && m_bLoupeShown) {
        // Only the shown state is cleared, not the side memory, so the loupe comes back on the
        // side it last had.
        m_bLoupeShown = false;
        UpdateView(eSURE_REPAINT);
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// Paints from back to front using images rendered earlier; nothing is computed here, so a plain
// repaint stays cheap. The layers are background, view with divider, radar and loupe.
void CSuRe_Image::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor c = QColor::fromRgb(QRgb(MP_UI_GetBackgroundColor()) | 0xFF000000u).darker(300);
    // Before the first UpdateView the stored widget rectangle is still cleared, so the widget's
    // own one is used.
    painter.fillRect(m_Widget.isValid() ? m_Widget : rect(), c);
    if (!m_Images[eBACKGROUND].isNull() && m_Area.isValid()) painter.drawImage(m_Area.topLeft(), m_Images[eBACKGROUND]);
    const QRect onScreen = VisibleImageOnScreen();
    if (onScreen.isValid() && !m_Images[eVIEW].isNull()) {
        painter.drawImage(onScreen.topLeft(), m_Images[eVIEW]);
        const int x = m_Widget.left() + m_Widget.width() / 2;
        const QLine divider(x, m_Widget.top(), x, m_Widget.top() + m_Widget.height());
        // The divider is drawn twice at the same place, 3 pixels wide and then 1 pixel in another
        // shade, which gives a line with a border on both sides.
        painter.setPen(QPen(SuReGrid(1), 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(divider);
        painter.setPen(QPen(SuReGrid(2), 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(divider);
        GUI::DrawBevelRect(painter, m_Widget, Qt::gray, Qt::darkGray);
    }
    if (RadarActive() && !m_Images[eRADAR].isNull() && m_RadarFrame.isValid()) {
        painter.fillRect(m_RadarFrame, c);
        painter.drawImage(m_Radar, m_Images[eRADAR]);
        painter.save();
        // Darkens the radar outside the indicator: multiplying by 128 of 255 roughly halves the
        // colours there. The save and restore pair keeps clip and composition mode away from what
        // is painted next.
        QRegion outside(m_RadarFrame);
        if (m_RadarIndicator.isValid()) outside -= QRegion(m_RadarIndicator);
        painter.setClipRegion(outside);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(m_RadarFrame, QColor(128, 128, 128));
        painter.restore();
        if (m_RadarIndicator.isValid()) GUI::DrawRectOutline(painter, m_RadarIndicator, Qt::white);
        GUI::DrawBevelRect(painter, m_RadarFrame, Qt::gray, Qt::darkGray);
    }
    if (m_pOwner && m_pOwner->TopControls()->ZoomEnabled() && m_bLoupeShown && m_iDragMode == 0 &&
        m_LoupeFrame.isValid()) {
        painter.save();
        // Near an edge the frame can reach beyond the area; the clip cuts it off there.
        painter.setClipRect(m_Area);
        painter.fillRect(m_LoupeFrame, c);
        if (!m_Images[eLOUPE_BACKGROUND].isNull())
            painter.drawImage(m_LoupeFrame.topLeft() + QPoint(6, 6), m_Images[eLOUPE_BACKGROUND]);
        if (!m_Images[eLOUPE].isNull()) {
            // Narrows the clip to the inside of the frame, since shifted content can extend past
            // it. Afterwards the wider clip is set again, because the bevel lies on the border
            // itself.
            painter.setClipRect(m_LoupeFrame.adjusted(6, 6, -6, -6), Qt::IntersectClip);
            painter.drawImage(m_LoupeContent.topLeft() + QPoint(6, 6), m_Images[eLOUPE]);
            painter.setClipRect(m_Area);
        }
        const int x = m_LoupeFrame.left() + m_LoupeFrame.width() / 2;
        const QLine divider(x, m_LoupeFrame.top() + 6, x, m_LoupeFrame.bottom() - 6);
        painter.setPen(QPen(SuReGrid(1), 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(divider);
        painter.setPen(QPen(SuReGrid(2), 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(divider);
        GUI::DrawBevelRect(painter, m_LoupeFrame, Qt::gray, Qt::darkGray);
        painter.restore();
    }
}

// ---- Window ------------------------------------------------------------------------------------

CSRCompareWindow::CSRCompareWindow(QWidget* parent) : GUI::CDialog(parent) {
    const QRect screen = GUI::GetScreenGeometry();
    // The window takes 85 percent of the screen each way, 1632 by 918 on 1920 by 1080, and falls
    // back to 800 by 600 if the screen size comes back empty. As the size is fixed, the radar and
    // background images keep fitting while the window is open.
    m_FixedSize = QSize(int(0.85 * screen.width()), int(0.85 * screen.height()));
    if (m_FixedSize.isEmpty()) m_FixedSize = QSize(800, 600);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_FixedSize);
    auto* layout = new QVBoxLayout(this);
    m_pTopControls = new CSuRe_TopControls(this);
    m_pInfoArea = new CSuRe_InfoAera(this);
    m_pView = new CSuRe_Image(this);
    m_pPageControls = new CSuRe_PageControls(this);
    layout->addWidget(m_pTopControls);
    layout->addWidget(m_pInfoArea);
    layout->addWidget(m_pView);
    layout->addWidget(m_pPageControls);
    // All controls report through this one signal, so the view is updated and the controls are
    // synchronised in one place.
    connect(m_pTopControls, &CSuRe_TopControls::SigUpdate, this, &CSRCompareWindow::OnUpdate);
    connect(m_pTopControls, &CSuRe_TopControls::SigDisplayModeChanged, m_pInfoArea, &CSuRe_InfoAera::OnSetInfo);
    m_Request = SSRCompareRequest();
}

CSRCompareWindow::~CSRCompareWindow() = default;

// A null caption selects the translated default. A given one must end with a zero, since no length
// is passed.
QString CSRCompareWindow::OriginalCaption() const {
    if (m_Request.pOriginalCaption) return QString::fromUtf16(m_Request.pOriginalCaption);
    return QCoreApplication::translate("CSuRe_InfoAera", "Compare Window Original Image FAMILY_LUMORA");
}

QString CSRCompareWindow::ProcessedCaption() const {
    if (m_Request.pProcessedCaption) return QString::fromUtf16(m_Request.pProcessedCaption);
    return QCoreApplication::translate("CSuRe_InfoAera", "Compare Window Processed Image FAMILY_LUMORA");
}

void CSRCompareWindow::Prepare(const SSRCompareRequest& request) {
    setWindowTitle(request.pTitle ? QString::fromUtf16(request.pTitle) : QStringLiteral("Compare view"));
    // Copies the pointers, not the pixels. The output pointer is cleared because the view sets it
    // for each rendering.
    m_Request = request;
    m_Request.pOutput = nullptr;
    // Zoom is off at each opening, while display mode, radar choice and strength carry over from
    // the last use until Reset is called.
    m_pTopControls->ClearZoomEnabled();
    m_pView->ResetView();
    GUI::LogLine(QStringLiteral("CSRCompareWindow::Show()-> Original: %1 / %2    Zoomed: %3 / %4")
                     .arg(request.iOriginalWidth)
                     .arg(request.iOriginalHeight)
                     .arg(request.iProcessedWidth)
                     .arg(request.iProcessedHeight));
}

GUI::CDialog::EResult CSRCompareWindow::Show(const SSRCompareRequest& request) {
    // A request without both images has nothing to compare: the window stays closed.
    if (!request.pOriginal || !request.pProcessed || request.iOriginalWidth < 1 || request.iOriginalHeight < 1 ||
        request.iProcessedWidth < 1 || request.iProcessedHeight < 1) {
        GUI::LogLine(QStringLiteral("CSRCompareWindow::Show() -> no images to compare"));
        return eREJECTED;
    }
    Prepare(request);
    const EResult result = GUI::CDialog::Show();
    m_pView->ReleaseImages();
    // done has already dropped the pointers and sizes; this also returns the remaining fields to
    // their defaults before the next use.
    m_Request = SSRCompareRequest();
    return result;
}

// Accept, Discard and the close button end here, as QDialog routes accept and reject through done.
// With the sizes at 0, a late update fails in RenderCompareRequest before it can read an image.
void CSRCompareWindow::done(int r) {
    GUI::CDialog::done(r);
    // The caller's images may go as soon as the window is closed: nothing keeps pointing at them.
    m_pView->ReleaseImages();
    m_Request.pOriginal = m_Request.pProcessed = nullptr;
    m_Request.pTitle = m_Request.pOriginalCaption = m_Request.pProcessedCaption = nullptr;
    m_Request.iOriginalWidth = m_Request.iOriginalHeight = m_Request.iProcessedWidth = m_Request.iProcessedHeight = 0;
}

void CSRCompareWindow::Reset() { m_pTopControls->ResetState(); }

void CSRCompareWindow::SetUpShortcuts(CShortcutTable* table) {
    if (!table) return;
    table->SetGroup(QStringLiteral("SRCompareWindow"));
    // The shortcut clicks the button instead of setting the state, so it takes the same way
    // through toggled and OnZoomEnabled as the mouse. Without a table or a created shortcut
    // nothing is connected.
    if (QShortcut* s = table->CreateShortcut(m_pTopControls, QStringLiteral("toggleZoom"), 0))
        connect(s, &QShortcut::activated, m_pTopControls->ZoomButton(), &QPushButton::click);
}

void CSRCompareWindow::OnDiscard() {
    GUI::LogLine(QStringLiteral("CSRCompareWindow::OnDiscard()"));
    reject();
}

void CSRCompareWindow::OnAccept() {
    GUI::LogLine(QStringLiteral("CSRCompareWindow::OnAccept()"));
    accept();
}

// The view goes first, because UpdateView decides whether the radar is needed and the controls
// then show the answer.
void CSRCompareWindow::OnUpdate(quint32 uiUpdateFlags) {
    m_pView->UpdateView(uiUpdateFlags);
    m_pTopControls->Synchronise(m_pView->RadarNeeded());
}

void CSRCompareWindow::showEvent(QShowEvent* event) {
    GUI::CDialog::showEvent(event);
    // The sizes must be settled before the view is updated, since UpdateView derives its whole
    // layout from the widget's current width and height.
    adjustSize();
    if (layout()) layout()->activate();
    // The first update asks for everything except the loupe, which appears once zoom is switched
    // on.
    m_pView->UpdateView(eSURE_GEOMETRY | eSURE_INITIAL_CENTRE | eSURE_BACKGROUNDS | eSURE_VIEW | eSURE_RADAR);
    m_pTopControls->Synchronise(m_pView->RadarNeeded());
}
