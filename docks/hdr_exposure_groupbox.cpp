/*
 * Presents one exposure of a series as a checkable tile and turns clicks and slider moves into
 * signals that carry the exposure pointer. The constructor builds the child widgets once and
 * leaves the tile disabled; setExposure then fills it, renders just its two pictures again, or
 * empties and hides it. The check-mark and delete handlers ask m_pSeries how many exposures are
 * active, which keeps the last active one in place. Moving a tile up or down swaps the entries in
 * the series directly, and the two transfer slots write pixel data into the engine's image buffer.
 */
#include "docks/hdr_exposure_groupbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "app/app_state.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_exposure_label.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_style.h"
#include "hdrslider.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

namespace {

// The heading tag makes Qt treat the tip as rich text, which also lets a long tip wrap.
QString ExposureTileTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

// Uses the same limit as the widest class of ExposureScreenAddition, so the taller buttons go
// together with the largest labels.
bool ExposureTileLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

}  // namespace

// The order of construction matters: the transfer buttons take their widths from the two picture
// labels, so the labels have to exist first.
HDRExposureGroupBox::HDRExposureGroupBox(QWidget* parent) : QGroupBox(parent) {
    const int addition = ExposureScreenAddition();
    const bool large = ExposureTileLargeScreen();
    // QGroupBox emits clicked for the user's action and not for setChecked, so filling the tile in
    // setExposure does not end in activateClicked.
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    // On the smallest screen class this is 320 pixels: two labels of 134, their gap of 2 and the
    // side margins of 8 need 278 of them.
    setMaximumWidth(260 + addition);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(4, large ? 10 : 5, 4, 5);
    layout->setSpacing(5);

    auto* pictures = new QHBoxLayout();
    pictures->setContentsMargins(0, 1, 0, 1);
    pictures->setSpacing(2);
    m_pPictureLabel = new HDRExposureLabel(this);
    m_pPictureLabel->setObjectName("m_pPictureLabel");
    m_pPictureLabel->setToolTip(ExposureTileTip(tr("tooltip Belichtungsreihenbild")));
    m_pWeightLabel = new HDRExposureLabel(this);
    m_pWeightLabel->setObjectName("m_pWeightLabel");
    m_pWeightLabel->setToolTip(ExposureTileTip(tr("tooltip Gewichtungsbild")));
    connect(m_pPictureLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    connect(m_pWeightLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    pictures->addWidget(m_pPictureLabel);
    pictures->addWidget(m_pWeightLabel);
    layout->addLayout(pictures);
    layout->addSpacing(4);

    auto* transfer = new QHBoxLayout();
    const int buttonHeight = large ? 32 : 24;
    m_pTransferImageButton = new GUI::CPushButton(QIcon::fromTheme("SP_Transfer_Image"), QString(), this);
    m_pTransferImageButton->setToolTip(ExposureTileTip(tr("tooltip HDR Fusion SelectivePainter TransferImage Button")));
    // The label has a fixed size from its own constructor, so its width is valid here before any
    // layout has run.
    m_pTransferImageButton->setFixedSize(m_pPictureLabel->width(), buttonHeight);
    m_pTransferImageButton->setCheckable(false);
    connect(m_pTransferImageButton, &QPushButton::clicked, this,
            &HDRExposureGroupBox::selectivePainterOpenTransferImage);
    m_pTransferMaskButton = new GUI::CPushButton(QIcon::fromTheme("SP_Transfer_Mask"), QString(), this);
    m_pTransferMaskButton->setToolTip(ExposureTileTip(tr("tooltip HDR Fusion SelectivePainter TransferMask Button")));
    m_pTransferMaskButton->setFixedSize(m_pWeightLabel->width(), buttonHeight);
    m_pTransferMaskButton->setCheckable(false);
    connect(m_pTransferMaskButton, &QPushButton::clicked, this, &HDRExposureGroupBox::selectivePainterOpenTransferMask);
    transfer->addWidget(m_pTransferImageButton);
    transfer->addWidget(m_pTransferMaskButton);
    layout->addLayout(transfer);

    auto* marks = new QHBoxLayout();
    marks->setContentsMargins(0, 0, 0, 0);
    m_pMasterLabel = new QLabel(tr("Master"), this);
    m_pMasterLabel->setObjectName("m_pMasterLabel");
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox = new QCheckBox(tr("Synthetisch"), this);
    m_pSyntheticCheckBox->setToolTip(ExposureTileTip(tr("tooltip Synthetisch checkbox")));
    connect(m_pSyntheticCheckBox, &QCheckBox::clicked, this, &HDRExposureGroupBox::syntheticClicked);
    m_pDeleteButton = new GUI::CPushButton(QIcon::fromTheme("ExposureDelete"), QString(), this);
    m_pDeleteButton->setObjectName("m_pDeleteButton");
    m_pDeleteButton->setMaximumSize(large ? QSize(24, 24) : QSize(18, 18));
    m_pDeleteButton->setToolTip(ExposureTileTip(tr("Bild entfernen")));
    connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRExposureGroupBox::deleteClicked);
    marks->addWidget(m_pMasterLabel);
    marks->addWidget(m_pSyntheticCheckBox);
    marks->addWidget(m_pDeleteButton, 0, Qt::AlignRight);
    layout->addLayout(marks);

    m_pWeightSlider = new HDRSlider(this, tr("Globales Gewicht"), tr("schwach"), tr("stark"), "%", 0, 100, 5, 1, false,
                                    "stop:0 #3f3f3f, stop:1 #bfbfbf", false, 1);
    m_pWeightSlider->setObjectName("m_pWeightSlider");
    m_pWeightSlider->setToolTip(ExposureTileTip(tr("tooltip Global weight slider")));
    m_pWeightSlider->SetDefault(50);
    m_pWeightSlider->SetValue(50);
    m_pWeightSlider->setMinimumWidth(246);
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRExposureGroupBox::sliderWeightValueChanged);
    layout->addWidget(m_pWeightSlider);

    m_pExposureValueSlider = new HDRSlider(this, tr("Belichtungswert"), tr("dunkel"), tr("hell"), "%", -100, 100, 10,
                                           1, false, "stop:0 #0f0f0f, stop:1 #efefef", false, 1);
    m_pExposureValueSlider->setObjectName("m_pExposureValueSlider");
    m_pExposureValueSlider->setToolTip(ExposureTileTip(tr("tooltip EV slider")));
    m_pExposureValueSlider->SetDefault(0);
    m_pExposureValueSlider->SetValue(0);
    connect(m_pExposureValueSlider, &HDRSlider::valueUpdated, this,
            &HDRExposureGroupBox::sliderSynExposureValueChanged);
    layout->addWidget(m_pExposureValueSlider);

    m_pSpacer = new QWidget(this);
    m_pSpacer->setFixedHeight(80);
    layout->addWidget(m_pSpacer);

    // Until setExposure supplies an exposure the tile can be neither checked nor used.
    m_pSyntheticCheckBox->hide();
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
}

// With refreshOnly set, only the two pictures are rendered again and m_pExposure stays as it is.
// Otherwise the whole tile is filled, or emptied and hidden for a null exposure. The tile keeps
// the bare pointer and never deletes it, so it has to be given another exposure or null before the
// old one is destroyed.
void HDRExposureGroupBox::setExposure(CExposure* exposure, bool refreshOnly) {
    // Renders at the label's own size, so the label has nothing to scale. It dereferences
    // exposure, so both callers below make sure first that it is not null.
    auto picture = [&](HDRExposureLabel* label, bool weight) {
        const QPixmap pixmap = weight ? exposure->CreateMapPixmap(label->width(), label->height())
                                      : exposure->CreatePixmap(label->width(), label->height());
        label->setPixmap(pixmap);
    };
    if (refreshOnly) {
        if (!exposure) return;
        picture(m_pPictureLabel, false);
        picture(m_pWeightLabel, true);
        return;
    }
    m_pSyntheticCheckBox->setText(tr("Synthetisch"));
    // Both branches below start from everything visible and then hide what they do not need.
    // Without this step the transfer buttons, hidden when the tile was last emptied, would stay
    // hidden for the next exposure.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pDeleteButton, m_pPictureLabel, m_pWeightLabel,
                                                      m_pWeightSlider, m_pExposureValueSlider, m_pTransferImageButton,
                                                      m_pTransferMaskButton})
        w->setVisible(true);
    if (exposure) {
        show();
        // QGroupBox ignores setChecked while it is not checkable, so this has to come before the
        // check mark is set.
        setCheckable(true);
        {
            const QSignalBlocker block(this);
            setChecked(exposure->m_bActive);
        }
        setEnabled(true);
        // For an inactive exposure the delete button, labels and sliders are disabled, but the
        // tile itself stays enabled so that its check mark can switch the exposure on again.
        const bool on = isChecked();
        setTitle(exposure->GetFileName());
        m_pMasterLabel->setVisible(exposure->m_bMaster);
        m_pSyntheticCheckBox->setChecked(exposure->m_bSynthetic);
        m_pSyntheticCheckBox->setVisible(false);
        // The master exposure shows its mark in place of a delete button.
        m_pDeleteButton->setVisible(!exposure->m_bMaster);
        m_pDeleteButton->setEnabled(on);
        m_pPictureLabel->setEnabled(on);
        picture(m_pPictureLabel, false);
        m_pWeightLabel->setEnabled(on);
        picture(m_pWeightLabel, true);
        // The sliders follow the exposure without reporting a change the user did not make.
        for (auto [slider, value] : {std::pair{m_pWeightSlider, exposure->m_fGlobalWeight},
                                     std::pair{m_pExposureValueSlider, exposure->m_fExposureValue}}) {
            const QSignalBlocker block(slider);
            slider->SetEnabledSilent(on);
            slider->SetRelValueNoSignal(value);
        }
    } else {
        // The title and both pictures are dropped as well, so nothing of the previous exposure is
        // left in the hidden tile.
        hide();
        setCheckable(false);
        setChecked(false);
        setEnabled(false);
        setTitle(QString());
        m_pMasterLabel->setVisible(false);
        m_pSyntheticCheckBox->setVisible(true);
        m_pSyntheticCheckBox->setChecked(false);
        m_pDeleteButton->setVisible(true);
        m_pDeleteButton->setEnabled(true);
        m_pPictureLabel->clear();
        m_pWeightLabel->clear();
        m_pTransferImageButton->setVisible(false);
        m_pTransferMaskButton->setVisible(false);
    }
    m_pSpacer->setVisible(false);
    // A null pointer stored here is what makes the label, slider and transfer handlers return
    // early.
    m_pExposure = exposure;
}

// Changes the frames without emitting clicked. A label whose m_bHighlightEnabled is off keeps the
// frame it has.
void HDRExposureGroupBox::setLabelHighlights(bool picture, bool weight) {
    m_pPictureLabel->setHighlighted(picture);
    m_pWeightLabel->setHighlighted(weight);
}

// The box has already toggled when this runs, but the series has not been told yet, so its count
// still includes this exposure. A count of 1 therefore means that the last active one is being
// switched off, while a count of 2 lets the click through.
void HDRExposureGroupBox::activateClicked(bool checked) {
    if (!checked && m_pSeries && m_pSeries->CountActiveExposures() == 1) {
        // The only active exposure stays on: the check mark returns and nothing is reported.
        const QSignalBlocker block(this);
        setChecked(true);
        return;
    }
    emit activateExposure(m_pExposure, checked);
    m_pDeleteButton->setEnabled(checked);
    m_pWeightSlider->SetEnabledSilent(checked);
    m_pExposureValueSlider->SetEnabledSilent(checked);
}

void HDRExposureGroupBox::labelClicked() {
    if (!m_pExposure) return;
    // One slot serves both labels and tells them apart by the sender. A direct call has no sender
    // and does nothing.
    auto* label = qobject_cast<HDRExposureLabel*>(sender());
    if (!label) return;
    // The label reports the click before it toggles its own highlight, so the new state is the
    // opposite of the one it shows now.
    if (label == m_pPictureLabel) {
        m_bSelected = !label->m_bHighlighted;
        emit displayExposureColour(m_pExposure);
    } else if (label == m_pWeightLabel) {
        m_bSelected = !label->m_bHighlighted;
        emit displayExposureWeightmap(m_pExposure);
    }
}

void HDRExposureGroupBox::syntheticClicked() { emit syntheticExposure(m_pExposure); }

// For a filled tile the delete button is enabled only while its exposure is active, so a count
// above 1 means that another active exposure remains after the deletion. With a count of 1, or
// without a series, the message appears instead.
void HDRExposureGroupBox::deleteClicked() {
    if (m_pSeries && m_pSeries->CountActiveExposures() > 1) {
        emit deleteExposure(m_pExposure);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Information, tr("Löschen nicht möglich"),
                      tr("Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist."),
                      QString(), tr("Ok"));
    box.setStyleSheet(ExposureTileLargeScreen() ? "QPushButton{min-width:80px; min-height: 30px}"
                                                : "QPushButton{min-width:50px; min-height: 20px}");
    // The flags are changed before the box is shown, because setWindowFlags hides a widget that is
    // already visible.
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    GUI::ExecMessageBox(box);
}

namespace {

// Climbs the parent chain, since containers may sit between the tile and its dock. Returns null
// for a tile outside a dock.
HDRExposureDockWidget* ExposureTileDock(QWidget* tile) {
    for (QObject* p = tile->parent(); p; p = p->parent())
        if (auto* dock = qobject_cast<HDRExposureDockWidget*>(p)) return dock;
    return nullptr;
}

// Swaps the tile's exposure with its neighbour at `offset`; false when there is none.
bool ExposureTileSwap(HDRExposureGroupBox* tile, CExposureSeries* series, int offset) {
    HDRExposureDockWidget* dock = ExposureTileDock(tile);
    if (!dock || !series) return false;
    // The tile's position in the dock serves as the index into the series, so both must be in the
    // same order. Moving tile 0 up gives j = -1, and moving tile 4 of 5 down gives j = 5; both are
    // refused.
    const int i = dock->indexOfGroupBox(tile);
    const int j = i + offset;
    if (i < 0 || j < 0 || j >= series->m_vecExposures.size()) return false;
    series->SwapExposures(i, j);
    return true;
}

}  // namespace

// Only a swap that took place is reported. The tile still holds its old m_pExposure afterwards, so
// a listener has to fill the tiles again to show the new order.
void HDRExposureGroupBox::upButtonClicked() {
    if (ExposureTileSwap(this, m_pSeries, -1)) emit exposuresSwapped();
}

void HDRExposureGroupBox::downButtonClicked() {
    if (ExposureTileSwap(this, m_pSeries, +1)) emit exposuresSwapped();
}

void HDRExposureGroupBox::sliderWeightValueChanged() {
    if (m_pExposure) emit globalWeightChanged(m_pExposure, m_pWeightSlider->GetRelValue());
}

void HDRExposureGroupBox::sliderSynExposureValueChanged() {
    // Unlike the weight handler, this one also insists on the slider as sender, so a direct call
    // emits nothing.
    if (m_pExposure && sender() == m_pExposureValueSlider)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->GetRelValue());
}

void HDRExposureGroupBox::BuildTransferMask(const u16* first, const i16* second, size_t pixels, u16* mask) {
    for (size_t i = 0; i < pixels; ++i) {
        // The sum is formed in int because it can leave the 16-bit range on both sides: 40000 +
        // 30000 = 70000 becomes 65535, and 100 - 300 = -200 becomes 0.
        const int sum = int(second[i]) + int(first[i]);
        mask[i] = u16(std::clamp(sum, 0, 65535));
    }
}

// Copies the exposure's pixels in one block, so m_pImage must hold w x h pixels of 6 bytes without
// padding between rows.
void HDRExposureGroupBox::selectivePainterOpenTransferImage() {
    if (!m_pExposure || !m_pExposure->m_pImage) return;
    const int w = m_pExposure->m_iWidth, h = m_pExposure->m_iHeight;
    void* buffer = MP_AllocImageBuffer(w, h, 48);
    if (!buffer || MP_GetImageBufferWidth() < 1 || MP_GetImageBufferHeight() < 1) return;
    // The factors are widened to size_t before multiplying: 20000 x 20000 pixels need
    // 2,400,000,000 bytes, more than a 32-bit int can hold.
    std::memcpy(buffer, m_pExposure->m_pImage, size_t(48 / 8) * size_t(h) * size_t(w));
    // The engine's image buffer now holds the transfer; the selective painter picks it up when it
    // opens in transfer mode (this build has no selective painter yet).
}

// Requests a buffer with 16 bits per pixel and fills it with the sum of the two maps. Each map
// must hold w x h values; if either is missing, no mask is written.
void HDRExposureGroupBox::selectivePainterOpenTransferMask() {
    if (!m_pExposure) return;
    const int w = m_pExposure->m_iWidth, h = m_pExposure->m_iHeight;
    void* buffer = MP_AllocImageBuffer(w, h, 16);
    if (!buffer || MP_GetImageBufferWidth() < 1 || MP_GetImageBufferHeight() < 1) return;
    if (!m_pExposure->m_pWeightMap || !m_pExposure->m_pMWMap) return;
    BuildTransferMask(m_pExposure->m_pWeightMap, m_pExposure->m_pMWMap, size_t(w) * size_t(h),
                      static_cast<u16*>(buffer));
}

void HDRExposureGroupBox::showEvent(QShowEvent* event) {
    // Runs at the first show only. Resolving the style tokens here and not in the constructor
    // picks up the style that is in force by then.
    if (!m_bStyled) {
        const QString master = "font-weight: bold; color: #STYLE_TEXTCOLOR+2;";
        m_pMasterLabel->setStyleSheet(GUI::ResolveStyleTokens(master));
        m_pSpacer->setStyleSheet("QWidget { background: transparent; }");
        adjustSize();
        m_bStyled = true;
    }
    QWidget::showEvent(event);
}
