// The post-processing dock with the shipped catalogue as the user meets it: the effect list's
// groups, every page's blend combo, the slots of newly added operators of different element
// kinds; and the dock with small hand-made catalogues: an unknown type word, unknown ids and an
// empty catalogue, under which no edit may crash.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <memory>
#include <vector>

#include "docks/hdr_lut_area.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Overrides one answer; whatever else the interface can be asked keeps its base implementation.
// The fixture below owns the object and lends out a plain pointer to it.
class CatTablesSettings : public GUI::ISettingsProvider {
public:
    bool AlwaysShowSecurityQueries() const override { return false; }
};

// A dock built from `source` (the shipped catalogue when empty), with its log and a
// post-processing to edit.
struct CatTablesDock {
    QStringList log;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    // Members are destroyed in reverse order, so this recipe and the settings would go before the
    // dock. The destructor therefore resets the dock by hand while both still exist.
    CPostProcessing pp;
    CatTablesSettings settings;
    int updates = 0;

    // The catalogue source and the log sink belong to the class, not to one dock, so they are set
    // before the dock is built. The source is cleared right afterwards, so that a later dock gets
    // the shipped catalogue again; the sink stays until the destructor, because tests also read
    // lines logged by later edits.
    explicit CatTablesDock(std::function<QDomDocument()> source = nullptr) {
        HDRPostProcessingDockWidget::catalogueSource() = std::move(source);
        HDRPostProcessingDockWidget::logSink() = [this](const QString& line) { log.append(line); };
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::catalogueSource() = nullptr;
        GUI::SetSettingsProvider(&settings);
        // The hooks stand in for the window and its dialogs with fixed answers: gradient 3,
        // texture 1, geometry editing accepted, preview mode on. Edits that need a choice can run
        // through without input.
        dock->requestUpdate = [this] { ++updates; };
        dock->reportUsage = [](const char*) {};
        dock->chooseGradient = [] { return 3; };
        dock->chooseTexture = [](HDRSlider*) { return 1; };
        dock->editGeometry = [](HDRPositionPicker*, const QString&) { return true; };
        dock->viewHooks.previewMode = [] { return true; };
        dock->viewHooks.togglePreviewMode = [] {};
    }
    // The sink captures this fixture and is dropped first, then the dock goes while the recipe and
    // settings are alive, and the settings pointer is cleared last.
    ~CatTablesDock() {
        HDRPostProcessingDockWidget::logSink() = nullptr;
        dock.reset();
        GUI::SetSettingsProvider(nullptr);
    }
    // Linear search by kernel name. A kernel that is not in the catalogue gives -1, which the
    // caller has to rule out before using the result as an index.
    int indexOf(const char* kernel) {
        PPOperatorCatalogue& c = dock->catalogue();
        for (int i = 0; i < c.size(); ++i)
            if (c.templateOperator(i).Kernel == QLatin1String(kernel)) return i;
        return -1;
    }
};

// XML allows a single root element, so the operator fragments are wrapped in one. A malformed
// fragment fails the calling test without stopping it.
QDomDocument CatTablesDoc(const QString& operators) {
    QDomDocument d;
    EXPECT_TRUE(d.setContent("<operators>" + operators + "</operators>"));
    return d;
}
// Cutting twelve characters removes the prefix MP_calcPixel, so the kernel MP_calcPixelOdd gets
// the display name Odd. The entries differ in kernel, name and type only; each has one slider, one
// combo and one geometry element.
QString CatTablesOp(const QString& kernel, const QString& type) {
    return QStringLiteral(
               "<operator visible=\"1\" version=\"0\" name=\"%1\" kernel=\"%2\" type=\"%3\">"
               "<slider visible=\"1\" version=\"0\" min=\"0\" max=\"100\" default=\"0.25\"/>"
               "<combo visible=\"1\" version=\"0\"/><geometry visible=\"1\" version=\"0\"/></operator>")
        .arg(kernel.mid(12), kernel, type);
}

}  // namespace

TEST(DockCatalogueTables, EffectListShowsTheSevenGroupsInOrder) {
    CatTablesDock f;
    PPOperatorCatalogue& c = f.dock->catalogue();
    EXPECT_EQ(f.dock->tonemappingList()->count(), 0);
    QListWidget* effects = f.dock->effectList();
    ASSERT_EQ(effects->count(), 117);
    // The type of each row, collapsed into runs: one run per group, in the catalogue's order.
    QStringList runs;
    for (int row = 0; row < effects->count(); ++row) {
        // A row stores the operator's id, not its catalogue index, so the id is translated before
        // the template is read.
        const int index = c.catalogueIndexOf(effects->item(row)->data(Qt::UserRole).toUInt());
        const QString type = QLatin1String(kPPOperatorTypeWords[c.templateOperator(index).eType]);
        if (runs.isEmpty() || runs.back() != type) runs << type;
    }
    // A group split in two would repeat its word and make an eighth entry, so this comparison
    // checks the grouping as well as the order.
    EXPECT_EQ(runs, (QStringList{"mask", "enhance", "geometry", "exposure", "color", "smooth", "artwork"}));
}

TEST(DockCatalogueTables, EveryBlendComboHas81ModesAnd18Separators) {
    CatTablesDock f;
    PPOperatorCatalogue& c = f.dock->catalogue();
    QComboBox reference;
    // Filled by the same function directly, this combo gives the expected texts and data; the
    // fixed counts further down keep the list itself from changing unnoticed.
    PPFillBlendModeComboBox(&reference);
    int shown = 0, hidden = 0;
    for (int i = 0; i < c.size(); ++i) {
        ASSERT_TRUE(f.dock->ensurePage(i));
        // Counts the combos of this entry. It advances for hidden elements too, because a hidden
        // combo also has its place in apComboBox; skipping it would pair later elements with the
        // wrong control.
        int k = 0;
        for (const PPCatalogueElement& el : c.elements(i)) {
            if (el.kind != eCOMBO) continue;
            SCOPED_TRACE(c.templateOperator(i).Kernel.toStdString());
            QComboBox* combo = c.controls(i).apComboBox[k++];
            if (!el.visible) {  // a hidden blend row stays empty
                ++hidden;
                EXPECT_EQ(combo->count(), 0);
                continue;
            }
            ++shown;
            ASSERT_EQ(combo->count(), 99);
            int separators = 0, modes = 0;
            // This k is a row of the combo and hides the outer one. A row with empty text counts
            // as a separator, so 81 modes and 18 separators make up the 99 rows.
            for (int k = 0; k < combo->count(); ++k) {
                (combo->itemText(k).isEmpty() ? separators : modes)++;
                EXPECT_EQ(combo->itemText(k), reference.itemText(k)) << k;
                EXPECT_EQ(combo->itemData(k), reference.itemData(k)) << k;
            }
            EXPECT_EQ(separators, 18);
            EXPECT_EQ(modes, 81);
            EXPECT_EQ(combo->currentIndex(), 0);
        }
    }
    // One blend row per loadable entry; the 17 of the mask operators are hidden.
    EXPECT_EQ(shown, 100);
    // Together with the visible ones this gives 100 + 17 = 117, the number of rows in the effect
    // list.
    EXPECT_EQ(hidden, 17);
    // The LUT area's layer combo holds the same list.
    const HDRLutArea lut(1920);
    ASSERT_EQ(lut.m_pLUTLayerComboBox->count(), reference.count());
    for (int k = 0; k < reference.count(); ++k) {
        EXPECT_EQ(lut.m_pLUTLayerComboBox->itemText(k), reference.itemText(k)) << k;
        EXPECT_EQ(lut.m_pLUTLayerComboBox->itemData(k), reference.itemData(k)) << k;
    }
}

TEST(DockCatalogueTables, NewlyAddedOperatorsTakeSlotsAndDefaultsFromTheirPage) {
    struct Case {
        const char* kernel;
        // The element kinds in parameter order. Each list ends with the combo and the geometry,
        // which the checks of the last two parameters below rely on.
        std::vector<int> kinds;
    } const cases[] = {
        {"MP_calcPixelSharpen", {eSLIDER, eSPLINE, eCOMBO, eGEO}},
        {"MP_calcPixelMaskRemove", {eCOMBO, eGEO}},
        {"MP_calcPixelPerspective", {eSLIDER, eSLIDER, eSLIDER, ePOS, eCOMBO, eGEO}},
        {"MP_calcPixelTiltColor", {eSLIDER, eSLIDER, eLINE, eCOLOR, eCOMBO, eGEO}},
        {"MP_calcPixelMaskColor", {eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eCOLOR, eCOMBO, eGEO}},
        {"MP_calcPixelBWcorrection",
         {eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eCOMBO, eGEO}},
    };
    // One dock serves all cases, so the recipe grows by one operator per round and an operator's
    // position equals its case number.
    CatTablesDock f;
    f.dock->setPostProcessing(&f.pp);
    PPOperatorCatalogue& c = f.dock->catalogue();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kernel);
        const int index = f.indexOf(k.kernel);
        ASSERT_GE(index, 0);
        // What the page shows beforehand does not matter: a moved slider and another blend mode.
        ASSERT_TRUE(f.dock->ensurePage(index));
        PPOperatorControls& controls = c.controls(index);
        // The mask-removing entry has no slider at all, so the first one may be touched only where
        // the list is not empty.
        if (!controls.apSlider.isEmpty())
            qobject_cast<HDRSlider*>(controls.apSlider[0])->SetRelValueNoSignal(0.9f);
        controls.apComboBox[0]->setCurrentIndex(7);
        ASSERT_NE(f.dock->addNewOperator(c.item(index)), nullptr);
        // The new operator is expected at the end of the recipe. The reference is used within this
        // round only, since the next addition may move the vector's contents.
        const PPOperator& op = f.pp.m_vOperators.back();
        EXPECT_EQ(op.Kernel, k.kernel);
        EXPECT_TRUE(op.bActive);
        ASSERT_EQ(op.params.size(), k.kinds.size());
        // Sliders: the page slider's default; pickers: all 256 default values of the page's picker.
        int slider = 0, position = 0, line = 0, spline = 0, colour = 0;
        // The page keeps one control list per kind, so each kind has its own counter. For the
        // perspective entry, parameters 0 to 2 use sliders 0 to 2, and parameter 3 uses position
        // picker 0.
        for (size_t s = 0; s < k.kinds.size(); ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(op.params[s].eType, k.kinds[s]);
            QWidget* picker = nullptr;
            switch (k.kinds[s]) {
                case eSLIDER: {
                    const auto* w = qobject_cast<HDRSlider*>(controls.apSlider[slider++]);
                    // For the first slider this also shows that the 0.9 set above was not taken
                    // over.
                    EXPECT_FLOAT_EQ(op.params[s].pfValues[0], w->GetDefaultRel());
                    break;
                }
                case ePOS: picker = controls.apPositionPicker[position++]; break;
                case eLINE: picker = controls.apLinePicker[line++]; break;
                case eSPLINE: picker = controls.apSplinePicker[spline++]; break;
                case eCOLOR: picker = controls.apColorPicker[colour++]; break;
                default: break;
            }
            if (picker) {
                float defaults[256] = {};
                // The four picker kinds are all read through the HDRPositionPicker interface, so
                // one comparison covers them.
                qobject_cast<HDRPositionPicker*>(picker)->getDefaultPositions(defaults);
                for (int v = 0; v < 256; ++v) ASSERT_EQ(op.params[s].pfValues[v], defaults[v]) << v;
            }
        }
        // The blend parameter is second to last: slot 0 holds 0 although the page's combo was
        // moved to row 7, and slot 1 starts at 100.
        const PPParameter& blend = op.params[op.params.size() - 2];
        EXPECT_EQ(blend.pfValues[0], 0.0f);
        EXPECT_EQ(blend.pfValues[1], 100.0f);
        // The geometry parameter comes last and starts with all its values at zero.
        for (float v : op.params.back().pfValues) ASSERT_EQ(v, 0.0f);
    }
    EXPECT_EQ(f.dock->stackList()->count(), int(std::size(cases)));
    // A few values as the catalogue writes them: sharpen's strength 0..100 at 0.5; the tilted
    // colour's width 1..100 at 0.5 (the slider's step 50), its line and its colour 0.90, 0.80, 0.45.
    const PPOperator& sharpen = f.pp.m_vOperators[0];
    EXPECT_FLOAT_EQ(sharpen.params[0].pfValues[0], 0.5f);
    const PPOperator& tilt = f.pp.m_vOperators[3];
    // Relative values count from the minimum: (50 - 1) / (100 - 1) = 49/99, about 0.495 and not
    // exactly 0.5.
    EXPECT_FLOAT_EQ(tilt.params[0].pfValues[0], 49.0f / 99.0f);
    EXPECT_EQ(std::vector<float>(tilt.params[2].pfValues, tilt.params[2].pfValues + 4),
              std::vector<float>({0.1f, 0.4f, 0.9f, 0.6f}));
    // The colour components start at slot 2. The tolerance of 1/255 allows for one step of 8-bit
    // rounding.
    EXPECT_NEAR(tilt.params[3].pfValues[2], 0.90f, 1.0f / 255.0f);
    EXPECT_NEAR(tilt.params[3].pfValues[3], 0.80f, 1.0f / 255.0f);
    EXPECT_NEAR(tilt.params[3].pfValues[4], 0.45f, 1.0f / 255.0f);
}

TEST(DockCatalogueTables, UnknownTypeWordGoesToToneMappingWithALogLine) {
    CatTablesDock f([] {
        // The odd word stands between two known ones, so a type carried over from the entry before
        // it would be noticed.
        return CatTablesDoc(CatTablesOp("MP_calcPixelFirst", "smooth") + CatTablesOp("MP_calcPixelOdd", "sparkle") +
                            CatTablesOp("MP_calcPixelLast", "mask"));
    });
    PPOperatorCatalogue& c = f.dock->catalogue();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c.templateOperator(1).eType, 0);  // "tonemapping", not the previous "smooth"
    EXPECT_EQ(f.log.filter("MP_calcPixelOdd").size(), 1) << f.log.join("\n").toStdString();
    ASSERT_EQ(f.dock->tonemappingList()->count(), 1);
    EXPECT_EQ(f.dock->tonemappingList()->item(0)->text(), "Odd");
    // The two entries with known words, smooth and mask, still reach the effect list.
    EXPECT_EQ(f.dock->effectList()->count(), 2);
}

TEST(DockCatalogueTables, AnEmptyCatalogueSurvivesHandOverAndEveryEdit) {
    CatTablesDock f([] { return QDomDocument(); });
    HDRPostProcessingDockWidget& d = *f.dock;
    ASSERT_EQ(d.catalogue().size(), 0);
    EXPECT_EQ(d.effectList()->count(), 0);
    // A stored recipe whose ids the catalogue does not know: every record is skipped.
    PPOperator stored;
    stored.Kernel = "MP_calcPixelSharpen";
    stored.id = PPOperatorId(stored.Kernel);
    stored.addParameter(eSLIDER);
    // Two equal records, so that skipping is seen to go on after the first one; the log must then
    // name the kernel twice.
    f.pp.m_vOperators = {stored, stored};
    f.log.clear();
    d.setPostProcessing(&f.pp);
    EXPECT_EQ(d.stackList()->count(), 0);
    // The unknown records are removed from the recipe itself, not merely left out of the list.
    EXPECT_TRUE(f.pp.m_vOperators.empty());
    EXPECT_EQ(f.log.filter("MP_calcPixelSharpen").size(), 2);
    // Edits with items from elsewhere and on rows that are not there.
    QListWidgetItem foreign(QStringLiteral("Schärfen"));
    // The item belongs to no list of the dock but carries a well-formed id, so the lookup fails in
    // the catalogue and not on missing data.
    foreign.setData(Qt::UserRole, PPOperatorId("MP_calcPixelSharpen"));
    EXPECT_EQ(d.addNewOperator(&foreign), nullptr);
    EXPECT_EQ(d.copyOperator(&foreign), nullptr);
    d.removeOperator(&foreign);
    d.resetOperator(&foreign);
    d.operatorItemChanged(&foreign);
    d.selectOperator(0);
    d.parameterValueChanged();
    d.textureButtonPressed();
    d.geometryButtonPressed();
    // The order names row 0 while the stack has no rows, so the reordering meets an index that
    // does not exist.
    g_stackRowOrder = {0};
    d.operatorOrderChanged();
    for (int b = 0; b < 4; ++b) d.activationButton(b)->click();
    d.removeAllOperators();
    d.refreshLayerIcons();
    // A missing row also answers 0, so the result does not prove that a catalogue entry exists;
    // ensurePage returning false does.
    EXPECT_EQ(d.catalogueIndexOfRow(0), 0);
    EXPECT_FALSE(d.ensurePage(0));
    EXPECT_EQ(d.stackList()->count(), 0);
    EXPECT_TRUE(f.pp.m_vOperators.empty());
}
