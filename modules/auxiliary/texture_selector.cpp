/*
 * Lets the user pick a slider's value from a grid of texture thumbnails. SelectFromSlider() reads
 * the slider's range, chooses a grid that holds it and runs the dialog; showing it makes
 * FillGrid() render the thumbnails, and pressing one stores its number and accepts. The buttons
 * are created once and refilled on each showing, with the button group's ids carrying the texture
 * numbers. The slider itself is only read, so applying the returned value is left to the caller.
 */
#include "modules/auxiliary/texture_selector.h"

#include <QButtonGroup>
#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/mp_image_views.h"
#include "core/mp_settings.h"
#include "gui/gui_buttons.h"
#include "gui/gui_desktop.h"
#include "gui/gui_style.h"
#include "gui/gui_pixmap.h"

namespace {

// The grids of the layout table, in the order they are tried.
constexpr int kTextureSelectorGrids[CTextureSelector::kLayoutCount][2] = {
    {3, 1}, {4, 1}, {6, 1}, {4, 2}, {5, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3},
    {6, 4}, {7, 4}, {6, 5}, {8, 4}, {9, 4}, {8, 5}, {9, 5}, {10, 5}};
// Space on each side of the icon. BuildLayoutTable() subtracts 10 per cell, twice this value, so
// the two have to change together.
constexpr int kTextureSelectorMargin = 5;
constexpr unsigned int kTextureSelectorFrameShadow = 0xFF2E2E2Eu;  // (46, 46, 46)

// The group id of a button that offers no texture. The group ignores -1, so every such button
// gets a negative id of its own.
int TextureSelectorNoTextureId(int row, int column) { return -2 - (row * CTextureSelector::kGridColumns + column); }

}  // namespace

CTextureSelector::CTextureSelector(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Texture Selector"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowModality(Qt::WindowModal);
    m_pPixmap = new ThreadSafePixmap();

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* grid = new QGridLayout();
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    mainLayout->addLayout(grid);

    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            auto* button = new GUI::CPushButton(this);
            m_apButtons[r][c] = button;
            grid->addWidget(button, r, c);
            m_pButtonGroup->addButton(button, TextureSelectorNoTextureId(r, c));
        }
    }
    // idPressed fires when the button goes down, not on release, so the dialog closes at the
    // press.
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CTextureSelector::OnTextureSelected);
}

CTextureSelector::~CTextureSelector() {
    m_Thumbnail.Destroy();
    delete m_pPixmap;
}

// The icon is the largest square that fits a cell in both directions. For an area of 1344 x 756
// and the 4 x 2 grid, 1344 / 4 - 10 = 326 and 756 / 2 - 10 = 368, so the icon size is 326.
void CTextureSelector::BuildLayoutTable(int areaWidth, int areaHeight, STextureSelectorLayout table[kLayoutCount]) {
    for (int i = 0; i < kLayoutCount; ++i) {
        const int columns = kTextureSelectorGrids[i][0], rows = kTextureSelectorGrids[i][1];
        const int a = std::max(areaWidth / columns - 10, 0);
        const int b = std::max(areaHeight / rows - 10, 0);
        if (a >= 1 && b >= 1)
            table[i] = STextureSelectorLayout{columns, rows, std::min(a, b), kTextureSelectorMargin};
        else
            table[i] = STextureSelectorLayout{};
    }
}

// The grids are listed by rising cell count, so the first one that fits is also the smallest: 7
// textures get 4 x 2, 9 get 5 x 2. Keep that order when adding grids. If none is large enough, the
// last one is used.
int CTextureSelector::ChooseLayout(const STextureSelectorLayout table[kLayoutCount], int count) {
    for (int i = 0; i < kLayoutCount; ++i)
        if (table[i].iColumns * table[i].iRows >= count) return i;
    return kLayoutCount - 1;
}

// Returns -1 for a null slider. Otherwise m_iValue starts as the slider's value and changes only
// on a press, so closing the dialog without a choice returns the old value.
int CTextureSelector::SelectFromSlider(HDRSlider* slider) {
    if (!slider) return -1;
    const QRect screen = GUI::GetScreenGeometry();
    m_iAreaWidth = int(screen.width() * 0.7);
    m_iAreaHeight = int(screen.height() * 0.7);
    BuildLayoutTable(m_iAreaWidth, m_iAreaHeight, m_aLayouts);
    m_iMinimum = slider->minimum();
    m_iMaximum = slider->maximum();
    m_iCount = m_iMaximum - m_iMinimum + 1;
    m_iValue = slider->value();
    m_iLayoutIndex = ChooseLayout(m_aLayouts, m_iCount);
    // Negative numbers are refused because negative group ids mark buttons without a texture.
    if (m_iMinimum < 0 || m_iMaximum < 0 || m_iCount < 1 || m_iValue < 0) return m_iValue;
    exec();
    return m_iValue;
}

void CTextureSelector::OnTextureSelected(int iTextureIdx) {
    m_iValue = iTextureIdx;
    accept();
}

void CTextureSelector::showEvent(QShowEvent* event) {
    // Filled before the base class handles the event, so that size, position and icons are already
    // set.
    FillGrid();
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

// Draws into the thumbnail buffer itself, which must hold size x size pixels. Square rings run
// inwards from the edge: two coloured and one shadow ring, or four and two on screens at least
// 3840 wide.
void CTextureSelector::DrawCurrentFrame(int size) {
    unsigned int* pixels = m_Thumbnail.m_pData;
    QColor selectColor;
    // The alpha byte is forced to opaque; without a style colour the frame is red.
    const unsigned int colour =
        GUI::ResolveStyleColor(QStringLiteral("STYLE_SELECTCOLOR"), selectColor) ? (selectColor.rgb() | 0xFF000000u)
                                                                                 : 0xFFFF0000u;
    const bool large = MP_UI_GetScreenWidth() >= 3840;
    const int coloured = large ? 4 : 2, total = large ? 6 : 3;
    for (int i = 0; i < total; ++i) {
        const unsigned int c = i < coloured ? colour : kTextureSelectorFrameShadow;
        const int lo = i, hi = size - 2 - i;
        // Stops on tiny icons once the ring has no extent: with size 4, ring 1 is the single pixel
        // (1, 1) and ring 2 would run from 2 to 0.
        if (hi < lo) break;
        for (int x = lo; x <= hi; ++x) {
            pixels[size_t(lo) * size + x] = c;
            pixels[size_t(hi) * size + x] = c;
        }
        for (int y = lo; y <= hi; ++y) {
            pixels[size_t(y) * size + lo] = c;
            pixels[size_t(y) * size + hi] = c;
        }
    }
}

void CTextureSelector::FillGrid() {
    if (m_iMinimum < 0 || m_iMaximum < 0 || m_iCount < 1 || m_iValue < 0 || m_iLayoutIndex < 0 ||
        m_iLayoutIndex >= kLayoutCount)
        return;
    // Every button is reset first, because an earlier showing may have used a larger grid or other
    // textures.
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            GUI::CPushButton* button = m_apButtons[r][c];
            button->hide();
            button->setIcon(QIcon());
            button->setEnabled(false);
            m_pButtonGroup->setId(button, TextureSelectorNoTextureId(r, c));
        }
    }
    adjustSize();

    const STextureSelectorLayout L = m_aLayouts[m_iLayoutIndex];
    const int size = L.iIconSize;
    // One buffer of 32-bit pixels serves all thumbnails in turn.
    if (size >= 1) m_Thumbnail.tCreate(uint32_t(size) * uint32_t(size), Helper::eCP_ON_CREATE);
    int n = m_iMinimum;
    for (int r = 0; r < L.iRows && r < kGridRows; ++r) {
        // n advances with each cell, even when the body leaves early, so position and number stay
        // in step: with minimum 1 and 4 columns, row 1, column 2 shows texture 1 + 4 + 2 = 7.
        for (int c = 0; c < L.iColumns && c < kGridColumns; ++c, ++n) {
            GUI::CPushButton* button = m_apButtons[r][c];
            button->setFixedSize(size + 2 * L.iMargin, size + 2 * L.iMargin);
            button->setIconSize(QSize(size, size));
            button->show();
            // Cells past the maximum stay visible but blank and disabled, as do those whose
            // thumbnail could not be rendered.
            if (n > m_iMaximum || !m_Thumbnail.m_pData) continue;
            if (MP_UI_RenderTextureThumbnail(size, size, m_Thumbnail.m_pData, n) < 1) continue;
            // The frame has to follow the rendering, which fills the same pixels, and precede the
            // making of the icon.
            if (n == m_iValue) DrawCurrentFrame(size);
            // QImage wraps the buffer without copying it, so the icon must be made before the next
            // pass renders over it.
            const QImage image(reinterpret_cast<const uchar*>(m_Thumbnail.m_pData), size, size, size * 4,
                               QImage::Format_ARGB32);
            m_pPixmap->setImage(&image);
            button->setIcon(QIcon(m_pPixmap->pixmap()));
            button->setEnabled(true);
            // Only now does the button get a real id, the number that OnTextureSelected()
            // receives.
            m_pButtonGroup->setId(button, n);
        }
    }
    m_pPixmap->setImage(nullptr);  // the image above wrapped the reused buffer

    // Has to precede the move, since centring uses the final width and height. The screen's own
    // origin is added for screens that do not start at (0, 0).
    adjustSize();
    const QRect screen = GUI::GetScreenGeometry();
    move(screen.x() + screen.width() / 2 - width() / 2, screen.y() + screen.height() / 2 - height() / 2);
}
