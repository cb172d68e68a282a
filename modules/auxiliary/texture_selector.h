// The texture selector: a grid of up to 10 x 5 thumbnail buttons over the texture slots of a
// texture slider's range; the slot the user clicks becomes the slider's new value.
#pragma once

#include <QDialog>

#include "docks/hdr_postprocessing_dock_host.h"
#include "gui/helper_buffers.h"
#include "gui/hdrslider.h"

class QButtonGroup;
class QShowEvent;
class ThreadSafePixmap;

namespace GUI {
class CPushButton;
}

// One grid of the layout table: columns x rows buttons with square icons of iIconSize pixels and
// a margin around each icon; all zeros when the grid does not fit the area.
struct STextureSelectorLayout {
    int iColumns = 0;
    int iRows = 0;
    int iIconSize = 0;
    int iMargin = 0;
};

class CTextureSelector : public QDialog, public IPPTextureChooser {
    Q_OBJECT
public:
    static constexpr int kLayoutCount = 17;
    static constexpr int kGridRows = 5;
    static constexpr int kGridColumns = 10;

    explicit CTextureSelector(QWidget* parent = nullptr);
    ~CTextureSelector() override;

    // Offers the slider's range (texture slot numbers) with its value marked and returns the
    // chosen slot; the slider's own value when the dialog is closed without a choice, and that
    // value without showing anything when the range or the value is negative or the range empty.
    // The caller sets a result of 0 or more on the slider.
    int SelectFromSlider(HDRSlider* slider) override;

    // The layout table for an area of areaWidth x areaHeight pixels, in table order (3 x 1 up to
    // 10 x 5).
    static void BuildLayoutTable(int areaWidth, int areaHeight, STextureSelectorLayout table[kLayoutCount]);
    // The first layout with at least `count` cells; the last one (10 x 5) when none has.
    static int ChooseLayout(const STextureSelectorLayout table[kLayoutCount], int count);

    // State of the last SelectFromSlider call.
    int layoutIndex() const { return m_iLayoutIndex; }
    const STextureSelectorLayout& layout(int index) const { return m_aLayouts[index]; }
    int value() const { return m_iValue; }
    int minimum() const { return m_iMinimum; }
    int maximum() const { return m_iMaximum; }
    int count() const { return m_iCount; }
    // The grid button at row 0..4, column 0..9.
    GUI::CPushButton* button(int row, int column) const { return m_apButtons[row][column]; }
    QButtonGroup* buttonGroup() const { return m_pButtonGroup; }

public slots:
    void OnTextureSelected(int iTextureIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillGrid();
    // Draws the frame of the current texture into the thumbnail of size x size pixels.
    void DrawCurrentFrame(int size);

    int m_iLayoutIndex = 0;
    int m_iAreaWidth = 0;
    int m_iAreaHeight = 0;
    int m_iValue = -1;
    int m_iMinimum = -1;
    int m_iMaximum = -1;
    int m_iCount = 0;
    Helper::CGrowingBuffer<unsigned int> m_Thumbnail;
    STextureSelectorLayout m_aLayouts[kLayoutCount];
    GUI::CPushButton* m_apButtons[kGridRows][kGridColumns] = {};
    QButtonGroup* m_pButtonGroup = nullptr;
    ThreadSafePixmap* m_pPixmap = nullptr;
};
