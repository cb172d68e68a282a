// The blend-mode list of the layer controls, the engine modes behind its numbers at their
// defining values, the stack rows' layer icons and the layer-mode browser (offscreen).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidgetItem>
#include <QSet>
#include <set>

#include "core/mp_blend.h"
#include "mp_engine.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_catalogue.h"

namespace {

// Tests the layer blending controls from the combo box down to the engine. kPPBlendModes links the
// parts: the combo offers its entries with separators between the groups, the engine blends by its
// mode numbers, and the browser gives the chooser one variant per entry. Separators take up combo
// rows but no variant, so variant 4 is row 5. In BrowserBench a change of the combo index writes a
// new image, the currentImage hook hands it to the browser, and the answer of choose decides the
// final row. Browser mode is engine state that outlasts a call, so the browser tests check that it
// is cleared.
TEST(BlendModeList, GroupsSeparatorsAndNumbers) {
    QComboBox combo;
    PPFillBlendModeComboBox(&combo);
    PPFillBlendModeComboBox(nullptr);
    ASSERT_EQ(combo.count(), 81 + 18);
    EXPECT_EQ(combo.currentIndex(), 0);
    int separators = 0;
    std::set<int> modes;
    QSet<QString> labels;
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i).isEmpty()) {
            ++separators;
            EXPECT_FALSE(combo.itemText(i - 1).isEmpty()) << "two separators in a row at " << i;
            continue;
        }
        modes.insert(combo.itemData(i, Qt::UserRole).toInt());
        labels.insert(combo.itemText(i));
    }
    EXPECT_EQ(separators, 18);
    EXPECT_EQ(labels.size(), 81);
    // Every engine mode 0..83 but 48, 49 and 59, once.
    std::set<int> expected;
    for (int m = 0; m <= 83; ++m)
        if (m != 48 && m != 49 && m != 59) expected.insert(m);
    EXPECT_EQ(modes, expected);
    EXPECT_EQ(combo.itemText(0), "Blendmode Normal");
    EXPECT_TRUE(combo.itemText(4).isEmpty());
    EXPECT_EQ(combo.itemData(5).toInt(), 45);
    EXPECT_EQ(combo.itemText(combo.count() - 1), "Blendmode Nur Organisches Grün");
    EXPECT_EQ(combo.itemData(combo.count() - 1).toInt(), 81);
}

// Each offered number is a mode of the engine: at opacity 0 it gives the base back, at full
// opacity Normal gives the layer, and every other mode changes some layer colour.
TEST(BlendModeList, EveryOfferedNumberIsAnEngineMode) {
    // Each pair is the base colour first, then the layer colour.
    const float pairs[][2][3] = {{{0.2f, 0.5f, 0.8f}, {0.7f, 0.3f, 0.1f}},
                                 {{0.5f, 0.5f, 0.5f}, {0.25f, 0.75f, 0.5f}},
                                 {{0.9f, 0.1f, 0.3f}, {0.4f, 0.6f, 0.9f}},
                                 {{0.3f, 0.8f, 0.2f}, {0.9f, 0.1f, 0.5f}}};  // a green base
    // The result is gathered over all four pairs, because a mode may well return the layer colour
    // for one of them. One differing channel in one pair is enough.
    for (const PPBlendModeEntry& e : kPPBlendModes) {
        SCOPED_TRACE(e.label);
        bool changed = false;
        for (const auto& p : pairs) {
            float b[3] = {p[1][0], p[1][1], p[1][2]};
            float out[3];
            MP_BlendPixelWithOpacity(out, p[0], b, e.mode, 0.0f);
            // Exact comparison, with no tolerance: opacity 0 has to return the base bit for bit.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], p[0][c]);
            // A fresh copy of the layer, so nothing the first call may do to its array reaches the
            // second one.
            float b2[3] = {p[1][0], p[1][1], p[1][2]};
            MP_BlendPixelByMode(out, p[0], b2, e.mode);
            for (int c = 0; c < 3; ++c) changed = changed || out[c] != p[1][c];
        }
        // This checks both directions: Normal has to return the layer exactly for all pairs, and
        // any other number that did so would act as a second Normal.
        EXPECT_EQ(changed, e.mode != 0);
    }
}

TEST(BlendModeList, DefiningValuesAtFullOpacity) {
    const float black[3] = {0, 0, 0}, white[3] = {1, 1, 1}, grey[3] = {0.5f, 0.5f, 0.5f};
    const float base[3] = {0.2f, 0.6f, 0.9f};
    struct Case {
        int mode;
        const float* layer;
        float expected[3];
    };
    // The values follow from the base (0.2, 0.6, 0.9). Average with white gives (0.2 + 1) / 2 =
    // 0.6 in red. Exclusion is a + b - 2ab, so a grey layer gives 0.2 + 0.5 - 0.2 = 0.5 and the
    // same 0.5 for every base value. Mode 40 keeps the base's red and takes green and blue from
    // the layer, here 0.
    const Case cases[] = {
        {0, grey, {0.5f, 0.5f, 0.5f}},     // Normal: the layer
        {1, grey, {0.5f, 0.6f, 0.9f}},     // lighten
        {2, grey, {0.2f, 0.5f, 0.5f}},     // darken
        {3, black, {0, 0, 0}},             // multiply by black
        {3, white, {0.2f, 0.6f, 0.9f}},    // multiply by white: the base
        {4, white, {0.6f, 0.8f, 0.95f}},   // average
        {9, white, {1, 1, 1}},             // screen with white
        {9, black, {0.2f, 0.6f, 0.9f}},    // screen with black: the base
        {7, black, {0.2f, 0.6f, 0.9f}},    // difference to black
        {10, grey, {0.5f, 0.5f, 0.5f}},    // exclusion with grey
        {45, white, {1, 1, 1}},            // add, limited
        {45, black, {0.2f, 0.6f, 0.9f}},
        {37, black, {0, 0.6f, 0.9f}},      // red channel of the layer
        {39, white, {0.2f, 0.6f, 1}},      // blue channel of the layer
        {40, black, {0.2f, 0, 0}},         // no red channel: the base's red
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode);
        float b[3] = {k.layer[0], k.layer[1], k.layer[2]};
        float out[3];
        MP_BlendPixelWithOpacity(out, base, b, k.mode, 1.0f);
        // The tolerance takes up float rounding, as values such as 0.6 and 0.95 have no exact
        // binary form.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], k.expected[c], 1e-6f) << c;
    }
}

TEST(LayerIcons, IconsStatesAndToolTips) {
    // Codes from 128 up are a plain code plus 128: 131 is 3 and 132 is 4, each with the selective
    // icon. The state word follows the plain code, so 128 is still "normal". 65535 gives the
    // impossible icon without the selective ending.
    const struct {
        unsigned code;
        const char* icon;
        const char* state;
    } cases[] = {{0, "Layer_00_normal", "normal"},
                 {1, "Layer_01_lighten", "aktiv"},
                 {4, "Layer_04_lighten", "aktiv"},
                 {128, "Layer_00_normal+selective", "normal"},
                 {131, "Layer_03_lighten+selective", "aktiv"},
                 {132, "Layer_04_lighten+selective", "aktiv"},
                 {65535, "Layer_xx_impossible", "nicht verfügbar"},
                 {5, "Layer_xx_impossible", "nicht verfügbar"}};
    PPOperatorCatalogue catalogue;
    // Set before loading, because loading writes its timing lines through this function.
    catalogue.log = [](const QString&) {};
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<operators><operator visible=\"1\" version=\"0\" name=\"A\" kernel=\"MP_calcPixelA\" type=\"color\"/>"
        "<operator visible=\"1\" version=\"0\" name=\"B\" kernel=\"MP_calcPixelB\" type=\"color\"/></operators>")));
    catalogue.loadOperatorCatalogue(doc);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        EXPECT_STREQ(PPLayerIconOf(k.code).icon, k.icon);
        EXPECT_EQ(QString::fromUtf8(PPLayerIconOf(k.code).state), QString::fromUtf8(k.state));
        QListWidgetItem item;
        // The row points to the second entry on purpose: a lookup that failed would fall back to
        // entry 0 and show the tooltip of MP_calcPixelA.
        item.setData(Qt::UserRole, (uint)PPOperatorId("MP_calcPixelB"));
        PPSetLayerIcon(&item, k.code, catalogue);
        EXPECT_EQ(item.toolTip(), QString::fromUtf8("<H4><p>Layer Effekt: %1<br/><br/>tooltip MP_calcPixelB</p></H4><p></p>")
                                      .arg(QString::fromUtf8(k.state)));
    }
    // A null item has to be accepted without being touched.
    PPSetLayerIcon(nullptr, 0, catalogue);
    // A row whose id is unknown names catalogue entry 0; an empty catalogue names nothing.
    QListWidgetItem stray;
    stray.setData(Qt::UserRole, 7u);
    PPSetLayerIcon(&stray, 0, catalogue);
    EXPECT_TRUE(stray.toolTip().contains("tooltip MP_calcPixelA"));
    PPOperatorCatalogue empty;
    PPSetLayerIcon(&stray, 1, empty);
    EXPECT_TRUE(stray.toolTip().endsWith("<br/><br/>tooltip </p></H4><p></p>"));
}

// A stand-in for the main window: the combo's change "recomputes" a 4 x 2 image whose samples
// carry the selected mode number in their high byte.
struct BrowserBench {
    QComboBox combo;
    std::vector<u16> image = std::vector<u16>(4 * 2 * 3, 0);
    bool preview = false;
    int toggles = 0, recomputes = 0, saves = 0, restores = 0, stops = 0, renders = 0;
    QStringList log;
    int chooseAnswer = -1;
    size_t seenVariants = 0;
    QStringList seenNames;
    // Starts at -2, which is neither a variant number nor the usual -1, so a chooser that was
    // never called can be told apart.
    int seenCurrent = -2;
    bool modeDuringRun = false;
    std::vector<int> variantModes;
    PPLayerModeBrowserHooks hooks;

    BrowserBench() {
        // Filled before the signal is connected, so the filling itself counts no rendering. The
        // functions below hold this object's address, so a bench has to stay where it was built.
        PPFillBlendModeComboBox(&combo);
        QObject::connect(&combo, &QComboBox::currentIndexChanged, [this](int i) {
            ++renders;
            const int mode = combo.itemData(i).toInt();
            // Mode 45 gives 45 * 256 = 11520 for sample 0 and 11525 for sample 5. The largest
            // mode, 83, still fits into 16 bits.
            for (size_t s = 0; s < image.size(); ++s) image[s] = (u16)(mode << 8 | (s & 0xff));
            // Stays true once it was seen, so one rendering in browser mode is enough to set it.
            modeDuringRun = modeDuringRun || MP_UI_GetBrowserMode() == 1;
        });
        hooks.previewMode = [this] { return preview; };
        hooks.togglePreviewMode = [this] {
            preview = !preview;
            ++toggles;
        };
        hooks.saveViewState = [this] { ++saves; };
        hooks.restoreViewState = [this] { ++restores; };
        hooks.stopPresetPreviews = [this] { ++stops; };
        // Hands out the bench's own buffer, which the next index change overwrites in place. The
        // browser has to take its variant before it selects the next mode, or all variants would
        // show the last one.
        hooks.currentImage = [this](const u16** p, int* w, int* h) {
            *p = image.data();
            *w = 4;
            *h = 2;
            return true;
        };
        hooks.choose = [this](const std::vector<PPLayerModeVariant>& v, const QStringList& names, int current) {
            seenVariants = v.size();
            seenNames = names;
            seenCurrent = current;
            for (const auto& variant : v) {
                // A variant without a picture has to report a size of 0 x 0.
                EXPECT_EQ(variant.width, variant.rgb ? 4 : 0);
                EXPECT_EQ(variant.height, variant.rgb ? 2 : 0);
                // The first byte of the picture is the high byte of sample 0, which is the mode
                // number; -1 stands for a variant without a picture.
                variantModes.push_back(variant.rgb ? variant.rgb[0] : -1);
            }
            return chooseAnswer;
        };
        hooks.recompute = [this] { ++recomputes; };
        hooks.log = [this](const QString& line) { log << line; };
    }
};

TEST(LayerModeBrowser, OneVariantPerModeAndTheChoiceIsKept) {
    BrowserBench bench;
    bench.preview = true;
    bench.combo.setCurrentIndex(7);  // "Blendmode Differenz Addieren", variant 6
    bench.chooseAnswer = 4;          // the fifth variant: "Blendmode Addieren"
    // Selecting row 7 has already rendered once, so the count starts again here.
    bench.renders = 0;
    const int final = PPRunLayerModeBrowser(&bench.combo, bench.hooks);
    EXPECT_EQ(bench.seenVariants, 81u);
    ASSERT_EQ(bench.seenNames.size(), 81);
    EXPECT_EQ(bench.seenNames[4], "Blendmode Addieren");
    // Row 7 less the one separator above it, at row 4, is variant 6.
    EXPECT_EQ(bench.seenCurrent, 6);
    ASSERT_EQ(bench.variantModes.size(), 81u);
    for (int k = 0; k < 81; ++k) EXPECT_EQ(bench.variantModes[k], kPPBlendModes[k].mode) << k;
    // The browser returns the combo row and not the variant number: variant 4 lies behind the
    // separator, so it is row 5.
    EXPECT_EQ(final, 5);
    EXPECT_EQ(bench.combo.currentIndex(), 5);
    EXPECT_EQ(bench.combo.currentData().toInt(), 45);
    EXPECT_TRUE(bench.modeDuringRun);
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);
    EXPECT_EQ(bench.toggles, 0);  // it was in preview mode already
    // No switch of the preview size takes place here to bring a new rendering with it, so the
    // browser has to ask for one itself.
    EXPECT_EQ(bench.recomputes, 1);
    EXPECT_EQ(bench.saves, 1);
    EXPECT_EQ(bench.restores, 1);
    EXPECT_EQ(bench.stops, 2);
    ASSERT_EQ(bench.log.size(), 1);
    EXPECT_TRUE(bench.log[0].startsWith("Create Images: ") && bench.log[0].endsWith(" ms"));
}

TEST(LayerModeBrowser, ClosedWithoutChoiceRestoresTheModeAndPreview) {
    BrowserBench bench;
    bench.preview = false;
    bench.combo.setCurrentIndex(12);
    const int before = bench.combo.currentIndex();
    bench.chooseAnswer = -1;
    const int final = PPRunLayerModeBrowser(&bench.combo, bench.hooks);
    EXPECT_EQ(final, before);
    // Rendering the variants moved the combo through the modes, so the old row has to be selected
    // again.
    EXPECT_EQ(bench.combo.currentIndex(), before);
    EXPECT_EQ(bench.toggles, 2);  // preview on for the variants, off again
    EXPECT_FALSE(bench.preview);
    EXPECT_EQ(bench.recomputes, 0);  // switching back recomputes at full size
    // An answer beyond the variants counts as no choice.
    bench.chooseAnswer = 500;
    EXPECT_EQ(PPRunLayerModeBrowser(&bench.combo, bench.hooks), before);
}

TEST(LayerModeBrowser, CancelledByTheProjectResetChangesNothing) {
    BrowserBench bench;
    bench.preview = false;
    bench.combo.setCurrentIndex(12);
    bench.chooseAnswer = kLayerModeBrowserCancelled;
    const int last = bench.combo.count() - 1;  // where the rendering left the combo
    // The value differs in effect from -1: -1 restores the old row and the view, while this one
    // leaves both alone and is passed on to the caller.
    EXPECT_EQ(PPRunLayerModeBrowser(&bench.combo, bench.hooks), kLayerModeBrowserCancelled);
    EXPECT_EQ(bench.combo.currentIndex(), last);
    EXPECT_EQ(bench.recomputes, 0);
    EXPECT_EQ(bench.toggles, 1);  // only the switch to preview size before rendering
    EXPECT_EQ(bench.restores, 0);
    // Cleared on this path too, or later renderings would still run in browser mode.
    EXPECT_EQ(MP_UI_GetBrowserMode(), 0);
}

TEST(LayerModeBrowser, NoComboAndNoImage) {
    // No hook is set here, so -1 has to come back without the help of any of them.
    EXPECT_EQ(PPRunLayerModeBrowser(nullptr, PPLayerModeBrowserHooks{}), -1);
    BrowserBench bench;
    bench.preview = true;
    bench.hooks.currentImage = [](const u16**, int*, int*) { return false; };
    PPRunLayerModeBrowser(&bench.combo, bench.hooks);
    // A failing image hook does not shorten the list: the chooser still gets one variant per mode,
    // each without a picture, so its numbers keep matching the names.
    EXPECT_EQ(bench.seenVariants, 81u);
    for (int m : bench.variantModes) EXPECT_EQ(m, -1);
}

}  // namespace
