/*
 * Draws a small detail view of the merged and the finished image into a pixel buffer owned by the
 * panel and puts it on a label. Pointer positions come in through updateRadar, which turns them
 * into a view position, has the engine render into the buffer and shows the result. Two positions
 * are kept: the one drawn, which the lock freezes, and the last one reported, which goes on
 * changing while locked so that unlocking can catch up. Images, pointer test and compare window
 * are reached through callbacks that may be unset, so each is tested first.
 */
#include "postprocessing/panels/pp_magnifier_panel.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "core/mp_compare_views.h"
#include "gui_buttons.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_panel_links.h"

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP marks below; under another context the
// lookup fails and the source text is shown.
QString magnifierText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

float clampUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void _QRadarLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit clicked();
}

PPMagnifierPanel::PPMagnifierPanel(int screenWidth, QWidget* parent) : HDRCollapsible(parent) {
    const int extra = PPPanel::screenExtra(screenWidth);
    setTitle(magnifierText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lupe")));
    setMinimumWidth(254 + extra);
    setMaximumWidth(254 + extra);
    setStyleSheet(QStringLiteral("padding-top: 0px;"));
    updateRadarToolTip(QString());

    m_pRadarWindowButton =
        new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("RadarCompareWindow")),
                             QStringLiteral(" ") + magnifierText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "RadarWindow Button")), this);
    m_pRadarWindowButton->setToolTip(
        PPPanelToolTip(magnifierText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip RadarWindow Button"))));
    m_pRadarWindowButton->setFixedHeight(screenWidth >= 3840 ? 36 : 24);
    m_pRadarWindowButton->setCheckable(false);
    connect(m_pRadarWindowButton, &QPushButton::clicked, this, &PPMagnifierPanel::RadarWindowButtonClicked);
    addWidget(m_pRadarWindowButton, true, false);

    auto* spacer = new QLabel(this);
    spacer->setFixedHeight(5);
    addWidget(spacer, true, false);

    m_iRadarWidth = extra + 230;
    // Three quarters of the width, rounded down: with extra 0 the radar is 230 wide and 690 / 4 =
    // 172 high.
    m_iRadarHeight = (3 * extra + 690) / 4;
    // One 32-bit pixel per radar dot with no padding, so the row length handed to the engine
    // equals the width.
    m_Buffer.assign((size_t)m_iRadarWidth * (size_t)m_iRadarHeight, 0u);
    m_pRadarLabel = new _QRadarLabel(this);
    m_pRadarLabel->setFixedSize(m_iRadarWidth, m_iRadarHeight);
    addWidget(m_pRadarLabel, true, true);
    connect(m_pRadarLabel, &_QRadarLabel::clicked, this, &PPMagnifierPanel::RadarLabelClicked);

    resetRadarState();
}

void PPMagnifierPanel::resetRadarState() {
    m_fRadarActualX = m_fRadarActualY = 0.5f;
    m_fRadarLastX = m_fRadarLastY = 0.5f;
    m_iRadarMode = 0;
    m_bRadarLocked = false;
}

void PPMagnifierPanel::updateRadarToolTip(const QString& keyText) {
    // The key text goes where the translation has %1; a translation without it gets the key
    // text appended, so that the shortcut is always named.
    QString text = magnifierText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Radar groupBox"));
    if (text.contains(QStringLiteral("%1")))
        text.replace(QStringLiteral("%1"), keyText);
    else if (!keyText.isEmpty())
        text += QStringLiteral(" (") + keyText + QStringLiteral(")");
    setToolTip(PPPanelToolTip(text));
    moveToolTipToHeader();
}

void PPMagnifierPanel::showBuffer() {
    const QImage image(reinterpret_cast<const uchar*>(m_Buffer.data()), m_iRadarWidth, m_iRadarHeight,
                       m_iRadarWidth * 4, QImage::Format_ARGB32);
    m_pRadarLabel->setPixmap(QPixmap::fromImage(image));  // converts: the buffer is reused
}

void PPMagnifierPanel::clearRadar() {
    MP_UI_FillBackground(m_Buffer.data(), m_iRadarWidth, m_iRadarHeight, m_iRadarWidth);
    showBuffer();
}

void PPMagnifierPanel::updateRadar(float x, float y) {
    // A negative coordinate leaves the view where it is. With a reduction of 2, x = 0.3 gives 0.6,
    // while x = 0.7 gives 1.4 and is held at 1.
    if (!m_bRadarLocked && x >= 0.0f && y > 0.0f) {
        const float r = (float)MP_UI_GetPreviewReduction();
        m_fRadarActualX = clampUnit(r * x);
        m_fRadarActualY = clampUnit(r * y);
    }
    // Stored even while locked and even when nothing can be rendered below; OnRadarLock passes it
    // back in.
    m_fRadarLastX = x;
    m_fRadarLastY = y;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const u16* merged = hdrImage ? hdrImage(w1, h1) : nullptr;
    const u16* finished = postProcessedImage ? postProcessedImage(w2, h2) : nullptr;
    // The engine call takes one width and height for both images, so they must agree. The position
    // is already stored by now and serves the next render.
    if (!merged || !finished || w1 != w2 || h1 != h2 || w1 < 1 || h1 < 1) return;
    MP_UI_RenderRadarView(m_Buffer.data(), m_iRadarWidth, m_iRadarHeight, m_iRadarWidth, m_fRadarActualX,
                          m_fRadarActualY, w1, h1, merged, finished, m_iRadarMode, m_bRadarLocked ? 1 : 0);
    ++m_iRenderCount;
    showBuffer();
}

void PPMagnifierPanel::RadarLabelClicked() {
    m_iRadarMode = 1 - m_iRadarMode;
    updateRadar(-1.0f, -1.0f);
}

// Only while the section is on screen and the pointer is over the central preview image.
void PPMagnifierPanel::OnRadarLock() {
    if (!isVisible() || !pointerOverPreview || !pointerOverPreview()) return;
    // Flipped before the redraw: after unlocking, updateRadar is free to move the view to the last
    // reported position. Locked at 0.5 with the pointer since moved to 0.2, a reduction of 1
    // brings the view to 0.2.
    m_bRadarLocked = !m_bRadarLocked;
    updateRadar(m_fRadarLastX, m_fRadarLastY);
}

void PPMagnifierPanel::RadarWindowButtonClicked() {
    PPCompareRequest request;
    request.title = magnifierText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Vergleichsansicht")).toStdWString();
    if (hdrImage) request.first = hdrImage(request.firstWidth, request.firstHeight);
    if (postProcessedImage) request.second = postProcessedImage(request.secondWidth, request.secondHeight);
    if (!request.first) request.firstWidth = request.firstHeight = 0;
    if (!request.second) request.secondWidth = request.secondHeight = 0;
    if (showCompareWindow) showCompareWindow(request);
}

void PPMagnifierPanel::writeProject(QSettings& settings) const {
    settings.setValue(QStringLiteral("PostProcessingDock/RadarMode"), m_iRadarMode);
    settings.setValue(QStringLiteral("PostProcessingDock/RadarActualX"), m_fRadarActualX);
    settings.setValue(QStringLiteral("PostProcessingDock/RadarActualY"), m_fRadarActualY);
    settings.setValue(QStringLiteral("PostProcessingDock/RadarLocked"), m_bRadarLocked);
    settings.setValue(QStringLiteral("PostProcessingDock/RadarLastX"), m_fRadarLastX);
    settings.setValue(QStringLiteral("PostProcessingDock/RadarLastY"), m_fRadarLastY);
}

// Missing or unreadable values keep the start values; positions are kept within 0..1 and the
// mode within 0 and 1.
void PPMagnifierPanel::loadProject(const QSettings& settings) {
    // Reset first, so that a key the project lacks does not keep the value of the project loaded
    // before. Nothing is drawn here; the label keeps its picture until the next render.
    resetRadarState();
    auto readFloat = [&](const char* key, float& target, bool clamp) {
        bool ok = false;
        // ok is false for a missing key or for text that is no number. The finite test is needed
        // as well, because the clamp would not stop NaN.
        const float v = settings.value(QLatin1String(key)).toFloat(&ok);
        if (ok && std::isfinite(v)) target = clamp ? clampUnit(v) : v;
    };
    bool ok = false;
    const int mode = settings.value(QStringLiteral("PostProcessingDock/RadarMode")).toInt(&ok);
    if (ok) m_iRadarMode = mode == 1 ? 1 : 0;
    readFloat("PostProcessingDock/RadarActualX", m_fRadarActualX, true);
    readFloat("PostProcessingDock/RadarActualY", m_fRadarActualY, true);
    m_bRadarLocked = settings.value(QStringLiteral("PostProcessingDock/RadarLocked"), false).toBool();
    // Not clamped, since -1 is a regular value here: a click on the label stores (-1, -1), which
    // updateRadar takes as drawing in place.
    readFloat("PostProcessingDock/RadarLastX", m_fRadarLastX, false);
    readFloat("PostProcessingDock/RadarLastY", m_fRadarLastY, false);
}
