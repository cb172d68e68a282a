/*
 * Lays out five check boxes above a clickable picture and reports changes as signals. It draws no
 * histogram itself: a toggled box emits updateHistogram, and the receiver can read labelSize and
 * channelChecked, then return the result through setPixmap.
 */
#include "docks/hdr_histogram_dock.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>

#include "core/mp_settings.h"
#include "docks/hdr_lut_area.h"

namespace {

struct SHistogramSwitch {
    const char* text;
    const char* toolTip;
    const char* style;
    bool checked;
};

// The row order is the index used by m_pCheckBoxes and channelChecked, so rows must not be
// rearranged on their own. The macros only mark the texts for translation; tr looks them up when
// the dock is built.
const SHistogramSwitch kHistogramSwitches[5] = {
    {QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "Luminanz"),
     QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "tooltip Histogramm Luminanz"), "QCheckBox { font: 16px; }", true},
    {QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "R"),
     QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "tooltip Histogramm Rotanteil"),
     "QCheckBox { color: red; font: 16px; }", true},
    {QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "G"),
     QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "tooltip Histogramm Grünanteil"),
     "QCheckBox { color: green; font: 16px; }", true},
    {QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "B"),
     QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "tooltip Histogramm Blauanteil"),
     "QCheckBox { color: blue; font: 16px; }", true},
    {QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "kumulativ"),
     QT_TRANSLATE_NOOP("HDRHistogramDockWidget", "tooltip Histogramm kumulativ"), "QCheckBox { font: 14px; }",
     false},
};

// The picture's extra size by screen class.
int HistogramExtra() {
    const int screen = MP_UI_GetScreenWidth();
    return screen < 2560 ? 60 : (screen < 3840 ? 140 : 250);
}

}  // namespace

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    m_pContentLayout->addLayout(row);
    for (int i = 0; i < 5; ++i) {
        const SHistogramSwitch& s = kHistogramSwitches[i];
        auto* box = new QCheckBox(tr(s.text), this);
        box->setToolTip("<H4><p>" + tr(s.toolTip) + "</p></H4><p></p>");
        box->setStyleSheet(QString::fromLatin1(s.style));
        // Set before the connection below, so the starting states do not emit updateHistogram.
        box->setChecked(s.checked);
        connect(box, &QCheckBox::toggled, this, &HDRHistogramDockWidget::checkBoxToggled);
        row->addWidget(box);
        m_pCheckBoxes[i] = box;
    }

    const int a = HistogramExtra();
    m_pLabel = new _QLabel(this);
    // With an extra of 60 the picture is 308 x 195.
    m_pLabel->setFixedSize(a + 248, a * 3 / 4 + 150);
    connect(m_pLabel, &_QLabel::clicked, this, &HDRHistogramDockWidget::labelClicked);
    m_pContentLayout->addWidget(m_pLabel);

    m_pContent->adjustSize();
    // The height is fixed from the laid-out content, so adjustSize has to run first.
    setFixedHeight(m_pContent->height() + 25);
}

void HDRHistogramDockWidget::setPixmap(const QPixmap& histogram) { m_pLabel->setPixmap(histogram); }

QPixmap HDRHistogramDockWidget::pixmap() const { return m_pLabel->pixmap(); }

QSize HDRHistogramDockWidget::labelSize() const { return m_pLabel->size(); }

// An index outside 0..4 reads as unchecked instead of reaching past the array.
bool HDRHistogramDockWidget::channelChecked(int index) const {
    return index >= 0 && index < 5 && m_pCheckBoxes[index]->isChecked();
}

void HDRHistogramDockWidget::checkBoxToggled() { emit updateHistogram(); }

void HDRHistogramDockWidget::labelClicked() { emit showHistogram(); }

void HDRHistogramDockWidget::closeEvent(QCloseEvent* event) {
    // Listeners hear of the closing before the base class handles the event.
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
