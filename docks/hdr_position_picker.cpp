/*
 * Lets the user edit a parameter value as points on a small picture, all kept in one float array
 * with a second array for the defaults. Mouse events on the picture label become coordinates in
 * 0..1, which the picker takes through movePoint: constrainPoint limits them, setPosition stores
 * them and writes the spin boxes with their signals blocked, and updateView redraws. Spin box
 * edits follow the reverse path into the same array. A checked pipette or position button installs
 * the picker as the receiver of an application-wide pick, whose clicks arrive in eventFilter.
 * Storing a point stays silent; valueUpdated is emitted separately, once the user's action is
 * complete.
 */
#include "docks/hdr_position_picker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "docks/picker_globals.h"
#include "docks/position_picker_drawing.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_spinbox.h"
#include "gui_widgets.h"
#include "gui/gui_pixmap.h"

namespace {

constexpr const char* kNoArrows =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";
constexpr u16 kNoImageGrey = 11776;

bool IsFourK() { return MP_UI_GetScreenWidth() >= 3840; }

// A key without a translation comes back from translate unchanged, so the key itself is then shown
// as the tip.
QString ToolTip(const char* key) {
    return "<H4><p>" + QCoreApplication::translate("HDRPositionPicker", key) + "</p></H4><p></p>";
}

f32 Clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The number of points the hover test looks at in a mode.
int HoverPointCount(int mode) {
    // A count of 0 leaves the hover loop without a pass, so in those modes no point can be
    // grabbed. The colour mode has one point because only its first two floats are a position.
    switch (mode) {
        case 0:
        case 4: return 1;
        case 1: return 2;
        case 3: return 6;
        default: return 0;
    }
}

int Channel255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The five values of the colour mode: the wheel point (x, y) and the colour r, g, b (0..255).
void StoreWheelColour(f32* points, f32 x, f32 y, int r, int g, int b) {
    // In the colour mode the array is not a list of pairs: floats 2 to 4 hold channels in 0..1, in
    // the places where other modes keep point 1 and the x of point 2. A channel of 51 is stored as
    // 0.2.
    points[0] = x;
    points[1] = y;
    points[2] = r / 255.0f;
    points[3] = g / 255.0f;
    points[4] = b / 255.0f;
}

// The same for a colour r, g, b (0..255) placed where the colour wheel shows it.
void FindWheelColour(f32* points, int r, int g, int b) {
    // Starts at the centre of the wheel, so both values are defined before the search is given
    // their addresses.
    float x = 0.5f, y = 0.5f;
    PickerFindWheelPosition(r / 255.0f, g / 255.0f, b / 255.0f, &x, &y);
    StoreWheelColour(points, x, y, r, g, b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
HDRPositionPickerLabel::HDRPositionPickerLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

// Qt keeps sending moves to the label while a button is held, even outside it, hence the clamp: on
// a label 300 wide, x = -20 gives 0 and x = 450 gives 1. An empty label divides by 1 instead of 0.
QPointF HDRPositionPickerLabel::relative(const QPointF& position) const {
    const qreal w = width() > 0 ? width() : 1, h = height() > 0 ? height() : 1;
    return QPointF(Clamp01(f32(position.x() / w)), Clamp01(f32(position.y() / h)));
}

void HDRPositionPickerLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    const QPointF p = relative(event->position());
    emit mousePress(f32(p.x()), f32(p.y()));
}

void HDRPositionPickerLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = relative(event->position());
    emit mouseRelease(f32(p.x()), f32(p.y()));
}

// For a move, Qt reports the held buttons in buttons(); button() is empty then. Moves without a
// button arrive only because the constructor turns mouse tracking on, and the hover test depends
// on them.
void HDRPositionPickerLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = relative(event->position());
    if (event->buttons() & Qt::LeftButton)
        emit mouseDrag(f32(p.x()), f32(p.y()));
    else
        emit mouseMove(f32(p.x()), f32(p.y()));
}

// ---------------------------------------------------------------------------------------------
int HDRPositionPicker::pictureSide() {
    // For example, a screen 1920 wide gives 293 pixels, 2560 gives 373 and 3840 gives 483.
    const int screen = MP_UI_GetScreenWidth();
    return 233 + (screen < 2560 ? 60 : (screen < 3840 ? 140 : 250));
}

// Creates only the widgets that the mode needs and leaves the other pointers null, which is why
// later code tests them before use. The stack and its first page exist in every mode.
HDRPositionPicker::HDRPositionPicker(int mode, const QString& caption, QWidget* parent, int presetKind)
    : QWidget(parent), m_iPresetKind(presetKind) {
    const bool fourK = IsFourK();
    auto* vertical = new QVBoxLayout(this);
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vertical->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    vertical->addLayout(row);

    if (mode != 5) {
        m_pCaption = new QLabel(caption, this);
        m_pCaption->setStyleSheet(fourK ? "font-size: 18px;" : "font-size: 14px;");
        row->addWidget(m_pCaption, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_pStack = new QStackedWidget(this);
    m_pStack->setMaximumWidth(fourK ? 220 : 120);
    row->addWidget(m_pStack, 2);
    m_pFirstPage = new QWidget(m_pStack);
    auto* page = new QHBoxLayout(m_pFirstPage);
    page->setSpacing(0);
    page->setContentsMargins(2, 2, 2, 2);
    page->setAlignment(Qt::AlignRight);
    m_pStack->addWidget(m_pFirstPage);

    if (mode != 3 && mode != 5) {
        const int side = fourK ? 30 : 22;
        m_pPipetteButton = new GUI::CPushButton(m_pFirstPage);
        m_pPipetteButton->setCheckable(true);
        // Both buttons start hidden; setMode shows the position button in mode 0 and the pipette
        // in mode 4.
        m_pPipetteButton->hide();
        m_pPipetteButton->setFixedSize(side, side);
        m_pPipetteButton->setIcon(QIcon::fromTheme("Pipette", QIcon()));
        m_pPipetteButton->setToolTip(ToolTip("Pipette"));
        connect(m_pPipetteButton, &QPushButton::clicked, this, &HDRPositionPicker::pipetteButtonClicked);
        page->addWidget(m_pPipetteButton);
        m_pPositionButton = new GUI::CPushButton(m_pFirstPage);
        m_pPositionButton->setCheckable(true);
        m_pPositionButton->hide();
        m_pPositionButton->setFixedSize(side, side);
        m_pPositionButton->setIcon(QIcon::fromTheme("PositionPicker", QIcon()));
        m_pPositionButton->setToolTip(ToolTip("tooltip Position Picker Position Pick Button"));
        connect(m_pPositionButton, &QPushButton::clicked, this, &HDRPositionPicker::OnPositionButtonClicked);
        page->addWidget(m_pPositionButton);
    }
    if (mode == 0 || mode == 4) {
        for (int i = 0; i < 3; ++i) {
            m_pLabels[i] = new QLabel("#:", m_pFirstPage);
            m_pLabels[i]->setFixedWidth(20);
            m_pLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_pSpinBoxes[i] = new GUI::CSpinBox(m_pFirstPage);
            m_pSpinBoxes[i]->setFixedWidth(fourK ? 50 : 40);
            m_pSpinBoxes[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
            m_pSpinBoxes[i]->setRange(0, 255);
            m_pSpinBoxes[i]->setContextMenuPolicy(Qt::NoContextMenu);
            // Without this, typing 200 would report 2, 20 and 200 in turn, and each would move the
            // point. Now a typed value is reported when the entry is finished.
            m_pSpinBoxes[i]->setKeyboardTracking(false);
            connect(m_pSpinBoxes[i], &QSpinBox::valueChanged, this, &HDRPositionPicker::spinboxEditingFinished);
            page->addWidget(m_pLabels[i]);
            page->addWidget(m_pSpinBoxes[i]);
        }
    }
    // Has to run before setMode, which looks up the preset combo box and hides the stack if there
    // is none.
    if (mode == 3) buildCurveControls(nullptr);
    if (mode != 5) {
        const int side = pictureSide();
        m_pPicture = new HDRPositionPickerLabel(this);
        m_pPicture->setFixedSize(side, side);
        m_pPicture->setScaledContents(false);
        vertical->addWidget(m_pPicture);
        connect(m_pPicture, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::mousePress);
        connect(m_pPicture, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::mouseRelease);
        connect(m_pPicture, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::mouseDrag);
        connect(m_pPicture, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::mouseMove);
    }
    // Comes after the picture was added to the layout, so anything it appends there lands below
    // the picture.
    if (mode == 3) addCurveButtonRow(vertical);
    setMode(mode);
    m_bShown = false;
}

HDRPositionPicker::~HDRPositionPicker() {
    // A pick that is still running must not call a receiver that is gone.
    CGlobalState* state = CGlobalState::Instance();
    if (state && state->m_pReceiver == this) CGlobalState::Uninstall();
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The flag is
    // cleared by EndGlobalState, which prevents a second restore here.
    if (m_bOverrideCursor) {
        QApplication::restoreOverrideCursor();
        g_iGlobalPickMode = -1;
    }
}

// Only restyles, shows and hides widgets that already exist. A switch to a mode other than the
// constructor's creates no missing controls, and the stored points are not converted.
void HDRPositionPicker::setMode(int mode) {
    const bool fourK = IsFourK();
    switch (mode) {
        case 0:
            for (int i = 0; i < 3; ++i) {
                if (m_pSpinBoxes[i]) m_pSpinBoxes[i]->setStyleSheet(kNoArrows);
                if (m_pLabels[i]) m_pLabels[i]->setStyleSheet(fourK ? "font-size: 14px;" : "font-size: 11px;");
            }
            m_pStack->setCurrentWidget(m_pFirstPage);
            if (m_pLabels[0]) m_pLabels[0]->setText(" X:");
            if (m_pLabels[1]) m_pLabels[1]->setText(" Y:");
            if (m_pLabels[2]) m_pLabels[2]->hide();
            if (m_pSpinBoxes[2]) m_pSpinBoxes[2]->hide();
            if (m_pPositionButton) m_pPositionButton->show();
            break;
        case 1:
        case 5:
            m_pStack->hide();
            break;
        case 3:
            // The combo box is itself a page of the stack, so making it current hides the first
            // page.
            if (QWidget* combo = presetComboBox(m_iPresetKind)) m_pStack->setCurrentWidget(combo);
            else m_pStack->hide();
            break;
        case 4: {
            m_pStack->setCurrentWidget(m_pFirstPage);
            m_pFirstPage->setMinimumWidth(180);
            if (m_pPipetteButton) m_pPipetteButton->show();
            if (m_pLabels[0]) {
                // The blank first label stays as a spacer. The coloured borders set below tell the
                // three channels apart instead of letters.
                m_pLabels[0]->setText(" ");
                m_pLabels[0]->setStyleSheet("font-size: 11px;");
            }
            if (m_pLabels[1]) m_pLabels[1]->hide();
            if (m_pLabels[2]) m_pLabels[2]->hide();
            const char* colours[3] = {"red", "green", "blue"};
            for (int i = 0; i < 3; ++i)
                if (m_pSpinBoxes[i])
                    m_pSpinBoxes[i]->setStyleSheet(
                        QString("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; } ")
                            .arg(colours[i]) +
                        kNoArrows);
            break;
        }
        default: break;
    }
    m_iMode = mode;
}

void HDRPositionPicker::showEvent(QShowEvent* event) {
    // Resolved anew on each show, so the page picks up style tokens that changed while the picker
    // was hidden.
    if (const IPositionPickerHost* host = Host())
        m_pFirstPage->setStyleSheet(host->ResolveStyleTokens(".QWidget { background-color: #STYLE_BOXCOLOR+1; }"));
    // The size is fitted on the first show only; later shows keep the current one.
    if (!m_bShown) {
        m_bShown = true;
        adjustSize();
    }
    QWidget::showEvent(event);
}

void HDRPositionPicker::updateImageSize() {
    const SPickerSourceImage source = PickerSourceImage();
    if (!source.valid()) return;
    if (m_iMode == 0 && m_pSpinBoxes[0] && m_pSpinBoxes[1]) {
        // Lowering a maximum below the current value makes the spin box clamp it and emit
        // valueChanged. Unblocked, that would reach spinboxEditingFinished and move the point
        // although the user did nothing.
        const QSignalBlocker bx(m_pSpinBoxes[0]), by(m_pSpinBoxes[1]);
        m_pSpinBoxes[0]->setMaximum(source.width);
        m_pSpinBoxes[1]->setMaximum(source.height);
    }
    if (m_pPicture) {
        const int side = pictureSide();
        // The height follows the image's proportions but stays between three quarters of the side
        // and the full side. With a side of 293, a 1920x1080 image gives 164, raised to 219; a
        // 1080x1920 image gives 520, cut to 293. The picture is not redrawn here, so updateView
        // has to follow.
        const float h = std::trunc((float)side * (float)source.height / (float)source.width);
        const float clamped = std::min(std::max(h, 0.75f * side), (float)side);
        m_pPicture->setFixedHeight((int)clamped);
    }
}

// ---------------------------------------------------------------------------------------------
void HDRPositionPicker::setSpinBox(int i, int value) {
    // The blocker keeps values set by the program from coming back through spinboxEditingFinished
    // as if the user had typed them.
    if (!m_pSpinBoxes[i]) return;
    const QSignalBlocker blocker(m_pSpinBoxes[i]);
    m_pSpinBoxes[i]->setValue(value);
}

// Adjusts x and y in place before they are stored. Modes 1 and 3 fall back to the point's stored
// coordinates, so this must run while the array still holds the old position.
void HDRPositionPicker::constrainPoint(f32& x, f32& y, int i) const {
    switch (m_iMode) {
        case 4: {
            // The wheel is a circle of radius 0.5 around (0.5, 0.5). A point outside is pulled
            // along its radius to the rim: (1, 1) has distance 0.707 and becomes about (0.854,
            // 0.854).
            const f32 dx = x - 0.5f, dy = y - 0.5f;
            const f32 d = std::sqrt(dx * dx + dy * dy);
            if (d > 0.5f) {
                x = 0.5f + 0.5f * dx / d;
                y = 0.5f + 0.5f * dy / d;
            }
            break;
        }
        case 1: {
            // The two ends of the line must stay more than 0.05 apart. A move that comes closer is
            // refused, not shortened: with the other end at (0.5, 0.5), a move to (0.53, 0.5)
            // leaves this end where it was.
            const int other = i == 0 ? 1 : 0;
            const f32 dx = x - m_afPoints[2 * other], dy = y - m_afPoints[2 * other + 1];
            if (std::sqrt(dx * dx + dy * dy) <= 0.05f && i >= 0 && i < kPointCount) {
                x = m_afPoints[2 * i];
                y = m_afPoints[2 * i + 1];
            }
            break;
        }
        case 3: {
            if (i < 0 || i > 5) break;
            // Curve points keep their order in x with a gap of 0.05 to each neighbour. With point
            // 1 at 0.2 and point 2 at 0.4, moving point 2 to 0.22 is below 0.25, so its x stays
            // 0.4 while y still changes. The first and last points are pinned to x = 0 and x = 1.
            if (i > 0 && x < m_afPoints[2 * (i - 1)] + 0.05f) x = m_afPoints[2 * i];
            if (i < 5 && x > m_afPoints[2 * (i + 1)] - 0.05f) x = m_afPoints[2 * i];
            if (i == 0) x = 0.0f;
            if (i == 5) x = 1.0f;
            break;
        }
        default: break;
    }
}

// Stores without applying the constraints, redrawing or emitting; callers that need those use
// movePoint or do it themselves. In the colour mode the index is ignored and the channels are
// computed from the wheel position.
void HDRPositionPicker::setPosition(f32 x, f32 y, int i) {
    if (m_iMode == 4) {
        float r = 0, g = 0, b = 0;
        MP_CalcColorWheel(x, y, &r, &g, &b);
        const int ir = (int)(255.0f * r), ig = (int)(255.0f * g), ib = (int)(255.0f * b);
        StoreWheelColour(m_afPoints, x, y, ir, ig, ib);
        setSpinBox(0, ir);
        setSpinBox(1, ig);
        setSpinBox(2, ib);
        return;
    }
    if (i < 0 || i >= kPointCount) return;
    m_afPoints[2 * i] = x;
    m_afPoints[2 * i + 1] = y;
    if (m_iMode == 0 && i == 0) {
        for (int k = 0; k < 2; ++k)
            if (m_pSpinBoxes[k]) {
                // Adding 1 gives each whole number an equal share of 0..1. With a maximum of 1920,
                // x = 0.5 gives 960; x = 1 gives 1921, which the spin box cuts to 1920.
                const double max = m_pSpinBoxes[k]->maximum();
                setSpinBox(k, (int)std::trunc((max + 1.0) * (k == 0 ? x : y)));
            }
    }
}

// Does not emit valueUpdated. During a drag it runs for each move, and the signal waits for the
// release.
void HDRPositionPicker::movePoint(f32 x, f32 y, int i) {
    constrainPoint(x, y, i);
    setPosition(x, y, i);
    updateView();
}

void HDRPositionPicker::setDefaultPosition(f32 x, f32 y, int i) {
    if (i < 0 || i >= kPointCount) return;
    m_afDefaultPoints[2 * i] = x;
    m_afDefaultPoints[2 * i + 1] = y;
}

// Keeps the channels exactly as given and only looks up the matching wheel position. Going through
// setPosition would recompute them from the wheel and could change a number the user has just
// typed.
void HDRPositionPicker::setColorRGB(int r, int g, int b) {
    if (m_iMode != 4) return;
    r = Channel255(r);
    g = Channel255(g);
    b = Channel255(b);
    FindWheelColour(m_afPoints, r, g, b);
    setSpinBox(0, r);
    setSpinBox(1, g);
    setSpinBox(2, b);
}

// Fractions are cut off, so 0.5 becomes 127. Values outside 0..1 are limited afterwards by
// setColorRGB.
void HDRPositionPicker::setColor(f32 r, f32 g, f32 b) {
    setColorRGB((int)(255.0f * r), (int)(255.0f * g), (int)(255.0f * b));
}

void HDRPositionPicker::setDefaultColorRGB(int r, int g, int b) {
    if (m_iMode != 4) return;
    r = Channel255(r);
    g = Channel255(g);
    b = Channel255(b);
    FindWheelColour(m_afDefaultPoints, r, g, b);
}

void HDRPositionPicker::setDefaultColor(f32 r, f32 g, f32 b) {
    setDefaultColorRGB((int)(255.0f * r), (int)(255.0f * g), (int)(255.0f * b));
}

// Makes the defaults the current value, in the way each mode stores it. The setDefault methods
// change nothing visible until this is called.
void HDRPositionPicker::setPositions(bool redraw) {
    switch (m_iMode) {
        case 0: setPosition(m_afDefaultPoints[0], m_afDefaultPoints[1], 0); break;
        case 1:
            for (int i = 0; i < 2; ++i) setPosition(m_afDefaultPoints[2 * i], m_afDefaultPoints[2 * i + 1], i);
            break;
        case 3: {
            // A reset returns to the preset's curve also when its entry is still the current
            // one (then the combo box reports no change).
            const QComboBox* combo = presetComboBox(m_iPresetKind);
            if (combo && m_iPresetIndex >= 1 && combo->currentIndex() == m_iPresetIndex) applyPreset(m_iPresetKind, m_iPresetIndex);
            setPreset(m_iPresetKind, m_iPresetIndex);
            return;
        }
        case 4:
            // The default colour: channels as stored, the wheel position that goes with them.
            for (int k = 0; k < 5; ++k) m_afPoints[k] = m_afDefaultPoints[k];
            // Rounds because a channel stored as n / 255 may come back slightly below n, and
            // cutting the fraction would then show one less.
            for (int k = 0; k < 3; ++k) setSpinBox(k, (int)std::lround(255.0f * m_afDefaultPoints[2 + k]));
            break;
        case 5:
            for (int i = 0; i < kPointCount; ++i)
                setPosition(m_afDefaultPoints[2 * i], m_afDefaultPoints[2 * i + 1], i);
            break;
        default: break;
    }
    if (redraw) updateView();
}

// The buffer must have room for kFloatCount floats in every mode, even if the mode uses only a
// few; a null pointer is ignored. getDefaultPositions has the same contract.
void HDRPositionPicker::getPositions(f32* out) const {
    if (out) std::copy(m_afPoints, m_afPoints + kFloatCount, out);
}

void HDRPositionPicker::getDefaultPositions(f32* out) const {
    if (out) std::copy(m_afDefaultPoints, m_afDefaultPoints + kFloatCount, out);
}

// Index i selects a group of four successive points: i = 2 reads points 8 to 11, and the 128
// points form groups 0 to 31. Outputs of a group outside that range are left untouched, so the
// caller should initialise them. The 64-bit product keeps a huge i from overflowing past the range
// test.
void HDRPositionPicker::getGeometry(f32* x0, f32* y0, f32* x1, f32* y1, f32* x2, f32* y2, f32* x3, f32* y3,
                                    int i) const {
    f32* xs[4] = {x0, x1, x2, x3};
    f32* ys[4] = {y0, y1, y2, y3};
    for (int k = 0; k < 4; ++k) {
        const long long point = 4ll * i + k;
        if (point < 0 || point >= kPointCount) continue;
        if (xs[k]) *xs[k] = m_afPoints[2 * point];
        if (ys[k]) *ys[k] = m_afPoints[2 * point + 1];
    }
}

// Uses the same grouping as getGeometry and skips points out of range. It neither redraws nor
// emits.
void HDRPositionPicker::setGeometry(f32 x0, f32 y0, f32 x1, f32 y1, f32 x2, f32 y2, f32 x3, f32 y3, int i) {
    const f32 xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
    for (int k = 0; k < 4; ++k) {
        const long long point = 4ll * i + k;
        if (point >= 0 && point < kPointCount) setPosition(xs[k], ys[k], (int)point);
    }
}

void HDRPositionPicker::updateView() {
    // The geometry mode has no picture, so its updates end here.
    if (!m_pPicture) return;
    const int w = m_pPicture->width(), h = m_pPicture->height();
    if (w < 1 || h < 1) return;
    const SPickerSourceImage source = PickerSourceImage();
    // Only the position, line and curve modes draw over the source image. Without a usable
    // preview, the renderer gets zero sizes, a null pointer and the grey values instead.
    const bool withImage = (m_iMode == 0 || m_iMode == 1 || m_iMode == 3) && source.valid() && source.preview &&
                           source.previewWidth > 0 && source.previewHeight > 0;
    const bool modes[5] = {m_iMode == 0, m_iMode == 1, m_iMode == 2, m_iMode == 3, m_iMode == 4};
    std::vector<u32> pixels((size_t)w * h);
    // A result other than 0 leaves the previous picture on the label.
    if (PickerRenderPicture(withImage ? source.previewWidth : 0, withImage ? source.previewHeight : 0,
                            withImage ? source.preview : nullptr, w, h, pixels.data(), m_afPoints, kNoImageGrey,
                            kNoImageGrey, kNoImageGrey, !withImage, withImage, modes, m_iPointDisplay,
                            m_iCurveDisplay, m_iPresetKind == 0) != 0)
        return;
    // This QImage constructor does not copy, so the pixel vector has to outlive the image.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), w, h, w * 4, QImage::Format_ARGB32);
    const ThreadSafePixmap pixmap(&image);
    m_pPicture->setPixmap(pixmap.pixmap());
}

// ---------------------------------------------------------------------------------------------
void HDRPositionPicker::hoverTest(f32 fx, f32 fy) {
    // Cleared first, so each exit without a hit means that no point is grabbed.
    m_iGrabbedPoint = -1;
    if (!m_pPicture) return;
    const int m = MP_UI_GetMarkerSize();
    // The reach is twice the marker size in pixels on either side, converted to the 0..1 scale: a
    // size of 5 on a picture 300 wide gives 0.033. Height has its own value because the picture
    // need not be square.
    const f32 rx = 2.0f * m / std::max(1, m_pPicture->width());
    const f32 ry = 2.0f * m / std::max(1, m_pPicture->height());
    const int count = HoverPointCount(m_iMode);
    for (int i = 0; i < count; ++i) {
        const f32 px = m_afPoints[2 * i];
        // Curve points are stored with y growing upwards, while mouse coordinates grow downwards.
        const f32 py = m_iMode == 3 ? 1.0f - m_afPoints[2 * i + 1] : m_afPoints[2 * i + 1];
        // Where the areas of two points overlap, the lower index wins.
        if (px - rx < fx && fx < px + rx && py - ry < fy && fy < py + ry) {
            m_iGrabbedPoint = i;
            return;
        }
    }
}

// In the line and curve modes a press does nothing itself, so the point found by the last hover is
// the one a drag will move.
void HDRPositionPicker::mouseMove(f32 fx, f32 fy) { hoverTest(fx, fy); }

void HDRPositionPicker::mousePress(f32 fx, f32 fy) {
    if (m_iMode != 0 && m_iMode != 4) return;
    // In these two modes the point jumps to the cursor, so a click anywhere on the picture places
    // it.
    movePoint(fx, fy, 0);
    hoverTest(fx, fy);
    // A press outside the wheel puts the marker on the rim, perhaps too far from the cursor for
    // the hover test. Setting the index here lets the drag continue all the same.
    if (m_iMode == 4) m_iGrabbedPoint = 0;
}

void HDRPositionPicker::mouseDrag(f32 fx, f32 fy) {
    // The index found before the drag stays in force throughout, so a fast cursor that leaves the
    // marker behind does not lose the point.
    if (m_iGrabbedPoint < 0) return;
    const f32 y = m_iMode == 3 ? 1.0f - fy : fy;
    const int i = m_iGrabbedPoint;
    // Saved before movePoint overwrites them; the comparison below needs the old position to tell
    // whether a curve still matches its preset.
    const f32 beforeX = m_afPoints[2 * i], beforeY = m_afPoints[2 * i + 1];
    movePoint(fx, y, i);
    if (m_iMode == 3 && (fx != beforeX || y != beforeY)) setCurveCombosToCustom();
}

void HDRPositionPicker::mouseRelease(f32, f32) {
    // A whole drag is reported once, at its end. A click on a point without any movement is
    // reported too.
    if (m_iGrabbedPoint >= 0) emit valueUpdated();
}

void HDRPositionPicker::spinboxEditingFinished() {
    // The sender is null when the slot is called directly; then no point changes, but modes 0 and
    // 4 still emit.
    QObject* from = sender();
    if (m_iMode == 0) {
        if (from && from == m_pSpinBoxes[0]) {
            const int max = m_pSpinBoxes[0]->maximum();
            // The inverse of the conversion in setPosition: 960 of 1920 gives 0.5. The other
            // coordinate comes from the array, not from its spin box, so it keeps its full
            // precision.
            f32 x = max > 0 ? (f32)m_pSpinBoxes[0]->value() / (f32)max : 0.0f;
            f32 y = m_afPoints[1];
            constrainPoint(x, y, 0);
            setPosition(x, y, 0);
            updateView();
        } else if (from && from == m_pSpinBoxes[1]) {
            const int max = m_pSpinBoxes[1]->maximum();
            movePoint(m_afPoints[0], max > 0 ? (f32)m_pSpinBoxes[1]->value() / (f32)max : 0.0f, 0);
        }
        emit valueUpdated();
    } else if (m_iMode == 4) {
        if (from && (from == m_pSpinBoxes[0] || from == m_pSpinBoxes[1] || from == m_pSpinBoxes[2])) {
            // All three boxes are read even if one changed, because the wheel position depends on
            // the whole colour.
            setColorRGB(m_pSpinBoxes[0]->value(), m_pSpinBoxes[1]->value(), m_pSpinBoxes[2]->value());
            updateView();
        }
        emit valueUpdated();
    }
}

// ---------------------------------------------------------------------------------------------
void HDRPositionPicker::pipetteButtonClicked() {
    if (!m_pPipetteButton) return;
    // EndGlobalState sets this flag when a pick ends with the cursor over the button. The next
    // click has just checked the button again, so it is unchecked here and no new pick starts. The
    // flag works for one click only.
    if (m_bPipetteUnderMouse) {
        m_bPipetteUnderMouse = false;
        m_pPipetteButton->setChecked(false);
    } else if (m_pPipetteButton->isChecked()) {
        CGlobalState::Install(this);
    }
}

void HDRPositionPicker::OnPositionButtonClicked() {
    if (!m_pPositionButton) return;
    // Follows the same single-use rule as the pipette button.
    if (m_bPositionUnderMouse) {
        m_bPositionUnderMouse = false;
        m_pPositionButton->setChecked(false);
    } else if (m_pPositionButton->isChecked()) {
        CGlobalState::Install(this);
    }
}

void HDRPositionPicker::BeginGlobalState() {
    // Drops a press left over from an earlier pick, so that its release is not taken for one of
    // this pick.
    m_bPressedOnPreview = false;
    // The checked button decides the kind of pick, so it must still be checked when this runs. The
    // global mode takes the picker's own numbers, 4 for colour and 0 for position, with -1 for
    // none.
    if (m_pPipetteButton && m_pPipetteButton->isChecked()) {
        QApplication::setOverrideCursor(GUI::g_CursorPipette);
        m_bOverrideCursor = true;
        g_iGlobalPickMode = 4;
    } else if (m_pPositionButton && m_pPositionButton->isChecked()) {
        QApplication::setOverrideCursor(GUI::g_CursorCross);
        m_bOverrideCursor = true;
        g_iGlobalPickMode = 0;
    }
}

void HDRPositionPicker::EndGlobalState() {
    if (m_pPipetteButton) {
        // Remembered for the click handler, which must tell a click that ends a pick from one that
        // starts it.
        m_bPipetteUnderMouse = m_pPipetteButton->isVisible() && m_pPipetteButton->underMouse();
        m_pPipetteButton->setChecked(false);
    }
    if (m_pPositionButton) {
        m_bPositionUnderMouse = m_pPositionButton->isVisible() && m_pPositionButton->underMouse();
        m_pPositionButton->setChecked(false);
    }
    g_iGlobalPickMode = -1;
    // Restores only a cursor that this picker has set, so a call without a matching begin leaves
    // the cursor stack alone.
    if (m_bOverrideCursor) {
        QApplication::restoreOverrideCursor();
        m_bOverrideCursor = false;
    }
}

// Returns false for a left press on the preview label and for the next release after it, and true
// for everything else.
bool HDRPositionPicker::eventFilter(QObject* watched, QEvent* event) {
    if (!event) return true;
    if (event->type() == QEvent::MouseButtonPress && g_pPreviewLabel && watched == g_pPreviewLabel) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_bPressedOnPreview = true;
            const QPointF pos = mouse->position();
            const int lw = g_pPreviewLabel->width(), lh = g_pPreviewLabel->height();
            if (m_iMode == 4) {
                const QPixmap pixmap = g_pPreviewLabel->pixmap();
                if (!pixmap.isNull() && lw > 0) {
                    // Converts label coordinates to pixmap pixels with one factor for both axes: a
                    // label 800 wide showing a pixmap 1600 wide gives 2, so a click at (100, 50)
                    // reads pixel (200, 100).
                    const double f = (double)pixmap.width() / lw;
                    const int px = (int)(pos.x() * f), py = (int)(pos.y() * f);
                    // A click beside the pixmap picks no colour and emits nothing, yet still
                    // counts as the pick's press.
                    if (px >= 0 && py >= 0 && px < pixmap.width() && py < pixmap.height()) {
                        // Copies out a single pixel before the conversion, which avoids turning
                        // the whole preview into an image for each click.
                        const QRgb c = pixmap.copy(px, py, 1, 1).toImage().pixel(0, 0);
                        setColorRGB(qRed(c), qGreen(c), qBlue(c));
                        updateView();
                        emit valueUpdated();
                    }
                }
            } else if (m_iMode == 0 && lw > 0 && lh > 0) {
                movePoint(Clamp01(f32(pos.x() / lw)), Clamp01(f32(pos.y() / lh)), 0);
                emit valueUpdated();
            }
            return false;
        }
    }
    // Only the flag is tested, not the watched object, so a release after the cursor has left the
    // preview also completes the press.
    if (event->type() == QEvent::MouseButtonRelease && m_bPressedOnPreview) {
        m_bPressedOnPreview = false;
        return false;
    }
    return true;
}
