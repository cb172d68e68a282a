/*
 * Runs a small motion simulation on a timer and draws each step as a perspective view into the
 * host's picture. Mouse and wheel handlers on the scroll area only emit signals; the viewer's
 * slots turn these into speeds and a target zoom, and calcView() moves the angles and the zoom
 * towards them, renders, and hands the label a pixmap. Showing the dialog renders once to measure
 * the cost, starts the timer at a matching interval and loads the two invert flags, while done()
 * stops the timer. The flags are written back to the settings file on each click of their buttons.
 */
#include "docks/panorama_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/app_identity.h"
#include "app/ini_files.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_panorama_view.h"
#include "core/mp_settings.h"
#include "gui_buttons.h"
#include "gui_style.h"
#include "gui_widgets.h"
#include "gui/gui_pixmap.h"

namespace {

// The key is translated at run time, so callers wrap it in QT_TR_NOOP to have it collected for
// translation under this class's context. Without a translation Qt returns the key itself.
QString PanoramaTip(const char* key) {
    return "<H4><p>" + QCoreApplication::translate("HDRPanoramaView", key) + "</p></H4><p></p>";
}

// A stored flag: "true"/"1" and "false"/"0"; anything else (a damaged value) reads as false.
bool ReadFlag(const QSettings& settings, const char* key) {
    // A key that is absent yields an empty text and therefore false.
    const QString text = settings.value(QLatin1String(key)).toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

}  // namespace

// ---- Mouse area and label ----------------------------------------------------------------------

panoviewQScrollArea::panoviewQScrollArea(QWidget* parent) : QScrollArea(parent) {}

// The press point stays the anchor of the whole drag; moves do not update it.
void panoviewQScrollArea::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_iPressX = p.x();
    m_iPressY = p.y();
    event->accept();
}

// Release leaves the speeds alone, so the view glides on until calcView() has damped them away.
void panoviewQScrollArea::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// Sends the distance from the press point, not from the previous move: pressed at x = 400 and now
// at x = 250 gives 150. The pointer thus works like a joystick, and a larger distance means a
// faster turn.
void panoviewQScrollArea::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        const QPoint p = event->position().toPoint();
        emit cursorDrag(m_iPressX - p.x(), m_iPressY - p.y());
    }
    event->accept();
}

// The base class is not called, so the wheel never scrolls the area. Turning the wheel while the
// left button is held is swallowed, which keeps a drag from changing the zoom.
void panoviewQScrollArea::wheelEvent(QWheelEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) emit wheelZoom(event->angleDelta().y());
    event->accept();
}

// Source mode copies the pixels without blending. The pixmap is stretched to the label's
// rectangle, and with no pixmap yet nothing is painted.
void panoviewQLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap pm = pixmap();
    if (!pm.isNull()) painter.drawPixmap(rect(), pm);
}

// ---- Viewer ------------------------------------------------------------------------------------

QSize HDRPanoramaView::ViewSizeForScreen(const QSize& screen) {
    // On a 1920 x 1080 screen 0.9 gives 1728 x 864, which fits at once. On 2100 x 900 the first
    // try is 1888 x 928, too high, and 0.85 then gives 1760 x 864.
    const int sw = screen.width(), sh = screen.height();
    double f = 0.9;
    auto compute = [&](int& w, int& h) {
        w = int(sw * f) / 32 * 32;
        h = int(sw * f * 0.5) / 32 * 32;
    };
    int w, h;
    compute(w, h);
    // The bound on f ends the loop even for a screen of height 0; the final max() then keeps both
    // sides at 32 or more.
    while (h >= sh && f > 0.05) {
        f -= 0.05;
        compute(w, h);
    }
    return QSize(std::max(w, 32), std::max(h, 32));
}

QString HDRPanoramaView::SettingsPath() { return GetUserSettingsFolder() + QStringLiteral("panorama.ini"); }

const quint16* HDRPanoramaView::currentImage(int& width, int& height) {
    width = height = 0;
    const quint16* image = m_rHost.PanoramaImage(width, height);
    // Covers a host that fills in a size but still returns null.
    if (!image) width = height = 0;
    return image;
}

HDRPanoramaView::HDRPanoramaView(IPanoramaViewHost& host, const GUI::IStyleResolver& style, QWidget* parent,
                                 QSize viewSize)
    : HDRInfoDialog(parent), m_rHost(host) {
    // Only a starting value: showEvent() replaces it with one derived from the measured render
    // time.
    m_fFrameInterval = 1.0f;
    m_bMouseVertikalInvert = m_bMouseHorizontalInvert = false;
    if (viewSize.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        viewSize = ViewSizeForScreen(screen ? screen->geometry().size() : QSize(1920, 1080));
    }
    m_iViewWidth = viewSize.width();
    m_iViewHeight = viewSize.height();
    setWindowTitle(tr("Panorama Viewer"));

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pScrollArea = new panoviewQScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("panoviewQScrollArea"));
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(GUI::g_CursorDragDirection);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setMouseTracking(true);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    connect(m_pScrollArea, &panoviewQScrollArea::wheelZoom, this, &HDRPanoramaView::wheelZoom);
    connect(m_pScrollArea, &panoviewQScrollArea::cursorDrag, this, &HDRPanoramaView::cursorDrag);
    column->addWidget(m_pScrollArea);

    // setWidget() below hands the label to the scroll area, which then owns it. Both have the same
    // fixed size, so there is nothing to scroll.
    m_pLabel = new panoviewQLabel(m_pScrollArea);
    m_pLabel->setObjectName(QStringLiteral("panoviewQLabel"));
    m_pLabel->setMouseTracking(false);
    m_pLabel->setScaledContents(true);
    m_pLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setWidget(m_pLabel);
    // The label covers the view: mouse events reach the area, which steers.
    m_pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    const bool large = MP_UI_GetScreenWidth() >= 3840;
    const int h = large ? 42 : 34;
    auto* buttons = new QHBoxLayout();
    m_pResetButton = new QPushButton(tr("Panorama Reset"), this);
    m_pResetButton->setObjectName(QStringLiteral("panoramaReset"));
    m_pResetButton->setFixedSize(large ? 150 : 120, h);
    m_pResetButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview reset")));
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRPanoramaView::resetClicked);
    buttons->addWidget(m_pResetButton, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_pVerticalButton = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("MouseInvertVertikal")), QString(), this);
    m_pVerticalButton->setObjectName(QStringLiteral("panoramaVerticalInvert"));
    m_pVerticalButton->setFixedSize(h, h);
    m_pVerticalButton->setCheckable(true);
    m_pVerticalButton->setChecked(false);
    m_pVerticalButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview MouseVertikalInvert")));
    // clicked is emitted for user clicks but not for setChecked(), so loadSettings() can set the
    // buttons without causing a save.
    connect(m_pVerticalButton, &QPushButton::clicked, this, &HDRPanoramaView::mouseVertikalInvertClicked);
    buttons->addWidget(m_pVerticalButton, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pHorizontalButton =
        new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("MouseInvertHorizontal")), QString(), this);
    m_pHorizontalButton->setObjectName(QStringLiteral("panoramaHorizontalInvert"));
    m_pHorizontalButton->setFixedSize(h, h);
    m_pHorizontalButton->setCheckable(true);
    m_pHorizontalButton->setChecked(false);
    m_pHorizontalButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview MouseHorizontalInvert")));
    connect(m_pHorizontalButton, &QPushButton::clicked, this, &HDRPanoramaView::mouseHorizontalInvertClicked);
    buttons->addWidget(m_pHorizontalButton, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_pAutoButton = new QPushButton(tr("Panorama Automatic"), this);
    m_pAutoButton->setObjectName(QStringLiteral("panoramaAutomatic"));
    m_pAutoButton->setFixedSize(large ? 120 : 90, h);
    m_pAutoButton->setCheckable(true);
    m_pAutoButton->setChecked(false);
    m_pAutoButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview automatic")));
    connect(m_pAutoButton, &QPushButton::clicked, this, &HDRPanoramaView::autoClicked);
    buttons->addWidget(m_pAutoButton, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_pExitButton = new QPushButton(tr("Panorama Exit"), this);
    m_pExitButton->setObjectName(QStringLiteral("panoramaExit"));
    m_pExitButton->setFixedSize(large ? 120 : 90, h);
    m_pExitButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview verlassen")));
    style.SetGreenButtonStyle(m_pExitButton);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRPanoramaView::exitClicked);
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(buttons);

    // Sets the starting view through the same path as the button. It runs after the buttons exist
    // because it also unchecks the automatic one; nothing is drawn until the dialog is shown.
    resetClicked();
    m_iAutoStep = 0;
}

// Values are taken unclamped and no redraw is requested: if they describe a view at rest,
// calcView() returns without drawing unless a redraw is already pending. In automatic mode the
// next step replaces yaw and pitch.
void HDRPanoramaView::setViewState(float yaw, float pitch, float zoom, float yawSpeed, float pitchSpeed,
                                   float targetZoom) {
    m_fYaw = yaw;
    m_fPitch = pitch;
    m_fZoom = zoom;
    m_fYawSpeed = yawSpeed;
    m_fPitchSpeed = pitchSpeed;
    m_fTargetZoom = targetZoom;
}

// The view starts with a slow turn and a zoom still to settle from 1.3 to 1.0, so it moves briefly
// by itself. The step counter of the automatic flight is kept.
void HDRPanoramaView::resetClicked() {
    m_bRedraw = true;
    m_fYaw = -1.57f;
    m_fPitch = 0.0f;
    m_fYawSpeed = 0.003f;
    m_fPitchSpeed = 0.0f;
    m_fZoom = 1.3f;
    m_fTargetZoom = 1.0f;
    m_bAutomatic = false;
    if (m_pAutoButton) m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::calcView() {
    const float k = m_fFrameInterval;
    // At rest the tick ends here, before the host is asked for its picture. Anything that must
    // show without motion has to set m_bRedraw.
    if (std::fabs(m_fZoom - m_fTargetZoom) < 0.01f && std::fabs(m_fYawSpeed) < 0.0001f &&
        std::fabs(m_fPitchSpeed) < 0.0001f && !m_bRedraw && !m_bAutomatic)
        return;
    const double start = MP_TimerNow();
    // Speeds are radians per 30 ms, scaled by the frame interval so that the pace does not depend
    // on render cost: speed 0.003 adds 0.003 at an interval of 30 and 0.0016 at 16.
    m_fYaw += k * m_fYawSpeed / 30.0f;
    m_fPitch += k * m_fPitchSpeed / 30.0f;
    // Pitch stops at straight up or down, and its speed is cleared so that the view does not keep
    // pushing against the pole. Yaw is left to run on without wrapping.
    if (m_fPitch <= -kPole) {
        m_fPitch = -kPole;
        m_fPitchSpeed = 0.0f;
    } else if (m_fPitch >= kPole) {
        m_fPitch = kPole;
        m_fPitchSpeed = 0.0f;
    }
    // The automatic flight computes both angles from the step counter, overriding what was added
    // above. Pitch sums two waves of 0.12, so it stays within 0.24 of the horizon and needs no
    // clamp.
    if (m_bAutomatic) {
        m_iAutoStep += 2;
        const float c = float(m_iAutoStep), a = 1.3f * c, b = 1.2f * c;
        const float pi = 3.14159265f;
        m_fYaw = std::cos(a * 0.000179f * k / 30.0f) * pi * 0.7721f + std::sin(a * 0.000473f * k / 30.0f) * pi;
        m_fPitch = std::cos(b * 0.0037f * k / 30.0f) * 0.12f + std::sin(b * 0.0017f * k / 30.0f) * 0.12f;
    } else {
        // At an interval of 30 each step keeps 95 % of the speed, at 6 it keeps 99 %. The starting
        // speed of 0.003 falls below the 0.0001 rest limit after about 67 steps of 30 ms.
        const float damping = 1.0f - k * 0.05f / 30.0f;
        m_fYawSpeed *= damping;
        m_fPitchSpeed *= damping;
    }
    // Closes a tenth of the gap per 30 ms, so the zoom eases in: from 1.3 towards 1.0 the first
    // such step gives 1.27. The rest test accepts a remaining gap below 0.01.
    m_fZoom += (m_fTargetZoom - m_fZoom) * 0.1f * k / 30.0f;

    int width = 0, height = 0;
    const quint16* image = currentImage(width, height);
    // Four bytes per pixel with no row padding; the view width is passed as the row length below
    // to match. Without a picture no buffer is requested and the label keeps its last pixmap.
    const size_t bytes = size_t(m_iViewWidth) * size_t(m_iViewHeight) * 4;
    void* scratch = (image && width > 0 && height > 0) ? MP_GetScratchBuffer(bytes) : nullptr;
    if (scratch) {
        auto* out = static_cast<u32*>(scratch);
        MP_UI_RenderPanoramaView(m_fYaw, m_fPitch, m_fZoom, m_iViewWidth, m_iViewHeight, m_iViewWidth, width, height,
                                 image, out);
        // A copy of its own: a pixmap made from an image over the engine's scratch block would
        // share that memory, which the next render overwrites and a larger request reallocates.
        const QImage frame = QImage(static_cast<const uchar*>(scratch), m_iViewWidth, m_iViewHeight,
                                    m_iViewWidth * 4, QImage::Format_RGB32)
                                 .copy();
        ThreadSafePixmap pixmap(&frame);
        m_pLabel->setPixmap(pixmap.pixmap());
        ++m_iRenderCount;
    }
    // Covers the whole step including the copy and the pixmap, since showEvent() bases the timer
    // interval on it.
    m_pLabel->m_fRenderTime = float(MP_TimerElapsedMs(start));
    m_bRedraw = false;
}

// The forced redraw makes calcView() do a full render, whose time sets the interval: 10 ms gives
// 10 * 1.5 + 1 = 16 ms, leaving room for other events between ticks. The interval then stays fixed
// until the next show.
void HDRPanoramaView::showEvent(QShowEvent* event) {
    m_bRedraw = true;
    calcView();
    m_fFrameInterval = m_pLabel->m_fRenderTime * 1.5f + 1.0f;
    // A dialog can be shown again without done() in between, for example after being minimized; a
    // second timer would then run the motion twice as fast.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRPanoramaView::calcView);
    m_pTimer->start(int(m_fFrameInterval));
    loadSettings();
    QDialog::showEvent(event);
}

// Both accept() and reject() of QDialog end here, so a closed viewer stops rendering. The pointer
// is cleared because the next show deletes it again.
void HDRPanoramaView::done(int r) {
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(r);
}

void HDRPanoramaView::exitClicked() { close(); }

void HDRPanoramaView::wheelZoom(qint32 iDelta) {
    // Scales the current zoom, not the pending target: one notch of 120 gives a factor of 1.48, so
    // 1.0 aims at 1.48. A notch back has factor 0.52, and from 0.9 the result 0.468 is raised to
    // kMinZoom.
    m_fTargetZoom = std::clamp((float(iDelta) * 0.004f + 1.0f) * m_fZoom, kMinZoom, kMaxZoom);
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

// Sets the speeds outright instead of adding to them, so moving back towards the press point slows
// the turn. Dividing by the root of the zoom keeps close-up views steady: 150 pixels sideways give
// 0.01 at zoom 1 and 0.005 at zoom 4. Pitch reacts twice as strongly as yaw.
void HDRPanoramaView::cursorDrag(qint32 iDeltaX, qint32 iDeltaY) {
    const float s = std::sqrt(m_fZoom);
    m_fYawSpeed = m_bMouseHorizontalInvert ? float(iDeltaX) / -15000.0f / s : float(iDeltaX) / 15000.0f / s;
    m_fPitchSpeed = m_bMouseVertikalInvert ? float(iDeltaY) / 7500.0f / s : float(iDeltaY) / -7500.0f / s;
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::autoClicked() {
    // A checkable button has already toggled when clicked arrives, so its state is the new mode.
    m_bAutomatic = m_pAutoButton->isChecked();
    if (m_bAutomatic) {
        m_fTargetZoom = 1.0f;
        // With the speeds at zero, switching the mode off leaves the view where the flight ended.
        // Switching it on again continues from the step counter, not from the angle the user
        // turned to.
        m_fYawSpeed = m_fPitchSpeed = 0.0f;
    }
}

void HDRPanoramaView::mouseVertikalInvertClicked() {
    m_bMouseVertikalInvert = m_pVerticalButton->isChecked();
    // The result is not used: if saving fails, the flag still applies until the next show reads
    // the file again.
    saveSettings();
}

void HDRPanoramaView::mouseHorizontalInvertClicked() {
    m_bMouseHorizontalInvert = m_pHorizontalButton->isChecked();
    saveSettings();
}

void HDRPanoramaView::loadSettings() {
    const QString path = SettingsPath();
    // With no file yet the current flags stay, whereas an unreadable file sets both to false.
    if (!QFile::exists(path)) return;
    const QSettings settings(path, QSettings::IniFormat);
    // A file that cannot be read as INI counts as one without the keys.
    const bool readable = settings.status() == QSettings::NoError;
    m_bMouseVertikalInvert = readable && ReadFlag(settings, "mousevertikalinvert");
    m_bMouseHorizontalInvert = readable && ReadFlag(settings, "mousehorizontalinvert");
    m_pVerticalButton->setChecked(m_bMouseVertikalInvert);
    m_pHorizontalButton->setChecked(m_bMouseHorizontalInvert);
}

bool HDRPanoramaView::saveSettings() const {
    // Written whole into a temporary file that then replaces the old one with a later
    // modification time, so a reader in this process never gets a stale parsed copy.
    const QString path = SettingsPath();
    // The settings folder may not exist before the first save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temp = path + ".writing";
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // QSettings exposes the keys of the [General] section without a group prefix, which is why
    // loadSettings() asks for the bare names.
    const QByteArray text = QByteArray("[General]\nmousevertikalinvert=") +
                            (m_bMouseVertikalInvert ? "true" : "false") + "\nmousehorizontalinvert=" +
                            (m_bMouseHorizontalInvert ? "true" : "false") + "\n";
    // A short write or a failed flush, as on a full disk, must be noticed before the replacement,
    // so that the old file survives.
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (!written || !IniReplaceFile(temp, path)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}
