// The post-processing dock's texture and geometry buttons of the operator pages (texture choice,
// region editing, the region clipboard and the 56 gradient presets) and its LUT slider getters.
#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <cstring>
#include <iostream>

#include "app/app_state.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/gradient_presets.h"
#include "docks/pp_list_widgets.h"
#include "gui/gui_buttons.h"
#include "gui/hdrslider.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Answers a button press on an operator page by looking up the signal's sender in that page's
// button lists; the position found there also picks the slider or position picker to act on. Both
// press handlers turn the current stack row into a catalogue index and need ensurePage to succeed
// before they read the page's controls. Copy, and Preset over existing regions, fill one clipboard
// shared by the pages, which Paste writes back whole. Hooks set on the dock are asked before the
// host's module windows. The LUT getters find their sliders by object name and otherwise answer
// fixed defaults.
constexpr int kGeoRegionCount = 32;
// A region is eight consecutive floats, so the flat clipboard holds 32 x 8 = 256 of them and
// region 3 begins at index 24.
constexpr int kGeoRegionValues = 8;


void geoReadRegion(const HDRPositionPicker* picker, int region, float* v) {
    picker->getGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], region);
}
void geoWriteRegion(HDRPositionPicker* picker, int region, const float* v) {
    picker->setGeometry(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], region);
}
bool geoHasRegions(const HDRPositionPicker* picker) {
    for (int r = 0; r < kGeoRegionCount; ++r) {
        float v[kGeoRegionValues] = {};
        geoReadRegion(picker, r, v);
        // A region counts as present when its first value is not zero; the buffer is zeroed anew
        // for each region, so nothing carries over from the one before.
        if (v[0] != 0.0f) return true;
    }
    return false;
}

// Index of `sender` in one of the button lists, or -1.
int geoIndexIn(const QVarLengthArray<QAbstractButton*, 256>& list, const QObject* sender) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i] && list[i] == sender) return i;
    return -1;
}

}  // namespace

// An index outside 0..55, such as the -1 of a cancelled choice, gives null, so the caller tests
// the pointer instead of the range.
const float* HDRPostProcessingDockWidget::gradientPreset(int index) {
    return index >= 0 && index < 56 ? kGradientPresetTable[index] : nullptr;
}

// Takes all 32 regions, empty ones included, so that a later paste reproduces the whole picker.
// Paste buttons are enabled on the pages built so far; enableGeometryPasteButtons skips the
// others.
void HDRPostProcessingDockWidget::fillGeometryClipboard(HDRPositionPicker* picker) {
    for (int i = 0; i < m_catalogue.size(); ++i) enableGeometryPasteButtons(i);
    m_bGeometryClipboardFilled = true;
    for (int r = 0; r < kGeoRegionCount; ++r) geoReadRegion(picker, r, m_afGeometryClipboard + r * kGeoRegionValues);
}

void HDRPostProcessingDockWidget::enableGeometryPasteButtons(int index) {
    if (index < 0 || index >= m_catalogue.size() || !isPageBuilt(index)) return;
    for (QAbstractButton* b : m_catalogue.controls(index).apGeometryPasteButton)
        if (b) b->setEnabled(true);
}

void HDRPostProcessingDockWidget::textureButtonPressed() {
    const int row = m_pStackList->currentRow();
    if (row < 0 || m_catalogue.size() == 0) return;
    const int index = catalogueIndexOfRow(row);
    if (!ensurePage(index)) return;
    const PPOperatorControls& controls = m_catalogue.controls(index);
    // The button's position in its list is also the slider's position; a sender that is not in the
    // list leaves slider null and ends the call.
    const int k = geoIndexIn(controls.apSliderButton, sender());
    auto* slider = k >= 0 && k < controls.apSlider.size() ? qobject_cast<HDRSlider*>(controls.apSlider[k]) : nullptr;
    if (!slider) return;
    int value = -1;
    if (chooseTexture) {
        value = chooseTexture(slider);
    } else if (IPPTextureChooser* selector = m_pHost ? m_pHost->TextureChooser() : nullptr) {
        value = selector->SelectFromSlider(slider);
    }
    // Slot 0 is a valid choice; only a negative answer, including the initial -1 when there is
    // neither hook nor chooser, leaves the slider alone.
    if (value < 0) return;
    slider->SetValue(value);
    emit slider->valueUpdated();
}

void HDRPostProcessingDockWidget::geometryButtonPressed() {
    const int row = m_pStackList->currentRow();
    if (row < 0 || m_catalogue.size() == 0) return;
    const int index = catalogueIndexOfRow(row);
    if (!ensurePage(index)) return;
    const PPOperatorControls& controls = m_catalogue.controls(index);
    const QObject* from = sender();
    // The first five names must keep the order of groups and codes, because the group index is
    // cast to this enum: a paste button is found at g = 2, becomes Paste and reports codes[2].
    enum { Edit, Copy, Paste, Delete, Preset, None } button = None;
    int k = -1;
    const QVarLengthArray<QAbstractButton*, 256>* groups[5] = {&controls.apGeometryEditButton,
                                                               &controls.apGeometryCopyButton,
                                                               &controls.apGeometryPasteButton,
                                                               &controls.apGeometryDeleteButton,
                                                               &controls.apGeometryPresetButton};
    for (int g = 0; g < 5 && k < 0; ++g)
        if ((k = geoIndexIn(*groups[g], from)) >= 0) button = decltype(button)(g);
    if (button == None) return;
    static const char* const codes[5] = {"0707_GeometryEditOpen", "0708_GeometryEditCopy", "0709_GeometryEditPaste",
                                         "0711_GeometryEditDelete", "0710_GeometryEditGradient"};
    usage(codes[button]);
    auto* picker = k < controls.apGeometryPicker.size() ? qobject_cast<HDRPositionPicker*>(controls.apGeometryPicker[k])
                                                         : nullptr;
    if (!picker) return;
    std::cout << "corresponding GeometryPicker found" << std::endl;

    const auto preview = [this] { return viewPreviewMode(); };
    const auto toggle = [this] { viewTogglePreviewMode(); };
    switch (button) {
        case Edit: {
            const bool before = preview();
            if (!before) toggle();
            // A record read from a preset has no name of its own: the row shows the catalogue's.
            QString caption = m_pStackList->item(row)->text();
            if (m_pCurrentPostProcessing && row < (int)m_pCurrentPostProcessing->m_vOperators.size() &&
                !m_pCurrentPostProcessing->m_vOperators[(size_t)row].name.isEmpty())
                caption = m_pCurrentPostProcessing->m_vOperators[(size_t)row].name;
            bool shown = false;
            if (editGeometry) {
                shown = editGeometry(picker, caption);
            } else if (IPPGeometryEditor* painter = m_pHost ? m_pHost->GeometryEditor() : nullptr) {
                shown = painter->Show(picker, caption);
            }
            if (shown) {
                // Preview was switched on above if it was off. Comparing the present state with
                // the earlier one also covers a change made during the editing, where a plain
                // toggle could leave it inverted.
                if (preview() != before) toggle();
                refreshLayerIcons();
            }
            break;
        }
        case Copy:
            fillGeometryClipboard(picker);
            break;
        case Paste:
            if (!askQuestion(tr("Geometrien einfügen"),
                             tr("Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?")))
                break;
            // Empty clipboard regions are written too, so they replace whatever the target picker
            // held in those places.
            for (int r = 0; r < kGeoRegionCount; ++r) geoWriteRegion(picker, r, m_afGeometryClipboard + r * kGeoRegionValues);
            picker->emitValueUpdated();
            refreshLayerIcons();
            break;
        case Delete:
            if (askQuestion(tr("Alle Geometrien löschen"), tr("Sollen alle Geometrien für diesen Effekt entfernt werden?"))) {
                picker->setPositions(true);
                picker->emitValueUpdated();
            }
            refreshLayerIcons();
            break;
        case Preset: {
            // The regions about to be replaced go to the clipboard first, so Paste can bring them
            // back. This happens before the choice, even if none is made; a picker without regions
            // leaves the clipboard as it is.
            if (geoHasRegions(picker)) fillGeometryClipboard(picker);
            int chosen = -1;
            if (chooseGradient) {
                chosen = chooseGradient();
            } else if (IPPGradientChooser* gradients = m_pHost ? m_pHost->GradientChooser() : nullptr) {
                chosen = gradients->ChooseGradientPreset();
            }
            if (const float* preset = gradientPreset(chosen)) {
                picker->setPositions(true);
                geoWriteRegion(picker, 0, preset);
            }
            picker->emitValueUpdated();
            refreshLayerIcons();
            break;
        }
        case None: break;
    }
}

// ---- LUT slider getters ----------------------------------------------------------------------------

namespace {
// The relative value of a LUT slider, or its default while the LUT area is not there.
float geoLutRel(const QObject* dock, const char* name) {
    // A name such as Intensity becomes m_pLUTIntensitySlider, so the sliders' object names must
    // follow this pattern or the defaults below apply.
    const QString objectName = QStringLiteral("m_pLUT%1Slider").arg(QLatin1String(name));
    if (const auto* s = dock->findChild<HDRSlider*>(objectName)) return s->GetRelValue();
    const QByteArray n(name);
    if (n == "Intensity" || n == "Whitepoint") return 1.0f;
    if (n == "Compression" || n == "Blackpoint" || n.startsWith("Protect")) return 0.0f;
    if (n.endsWith("Colortemp")) return 0.35385185f;  // 5777 K on 1000..14500 K
    return 0.5f;
}
}  // namespace

#define PP_LUT_SLIDER_GETTER(Name) \
    float HDRPostProcessingDockWidget::lut##Name() const { return geoLutRel(this, #Name); }
PP_LUT_SLIDER_NAMES(PP_LUT_SLIDER_GETTER)
#undef PP_LUT_SLIDER_GETTER

int HDRPostProcessingDockWidget::lutColortoneColorspace() const {
    const auto* c = findChild<QComboBox*>(QStringLiteral("m_pLUTColortoneColorspaceComboBox"));
    // currentIndex is -1 while nothing is selected; that is reported as 0, like a missing combo
    // box.
    return c ? std::max(0, c->currentIndex()) : 0;
}
