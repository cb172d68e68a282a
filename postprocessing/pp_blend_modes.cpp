/*
 * Offers the engine's blend modes in a combo box, dresses the rows of the layer stack with icons
 * and tool tips, and runs a browser that renders the picture once per combo row. Two parallel
 * tables give the order, numbers and grouping of the modes, and the fill routine turns them into
 * rows with separators. The browser works on such a combo: it steps through the rows, copies each
 * resulting picture into a variant, hands the variants to a chooser and sets the combo to the row
 * that was picked. It reaches the main window only through its hooks, and view state and preview
 * size have to be changed and put back in a fixed order around the loop.
 */
#include "postprocessing/pp_blend_modes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QListWidgetItem>
#include <cstdio>
#include <new>

#include "mp_engine.h"
#include "postprocessing/pp_catalogue.h"

// The order here is the order on screen and is independent of the engine numbers: entry 3 is mode
// 4, while mode 3 is entry 7. The numbers are unique and leave out 48, 49 and 59. Each label is
// also the key of its translation, so changing a text here loses the translated one until the
// translation files follow.
const PPBlendModeEntry kPPBlendModes[kPPBlendModeCount] = {
    // 1
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Normal"), 0},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Aufhellen"), 1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Abdunkeln"), 2},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Durchschnitt"), 4},
    // 2
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Addieren"), 45},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode begrenzt Addieren"), 46},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Differenz Addieren"), 47},
    // 3
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Multiplizieren"), 3},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Länge"), 5},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Doppelte Stärke"), 6},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Kubisch"), 26},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Euklidisch"), 27},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Überblenden"), 30},
    // 4
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Differenz"), 7},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negation"), 8},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Ausschluss"), 10},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Invers Addieren"), 31},
    // 5
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negativ Multiplizieren"), 9},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Weiches Licht"), 12},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Hartes Licht"), 13},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lineares Licht"), 18},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Strahlendes Licht"), 19},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichtpunkt"), 20},
    // 6
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig abwedeln"), 14},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig nachbelichten"), 15},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear abwedeln"), 16},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear nachbelichten"), 17},
    // 7
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Reflektieren"), 22},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Leuchten"), 23},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe expandieren"), 28},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe komprimieren"), 29},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Harte Mischung"), 21},
    // 8
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Quadratische Division"), 11},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Phoenix"), 24},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Division"), 25},
    // 9
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode tiefe Schatten"), 43},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Schatten dominieren"), 32},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Schatten/Midtone dominieren"), 82},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Mitteltöne dominieren"), 33},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Midtone/Lichter dominieren"), 83},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichter dominieren"), 34},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode helle Lichter"), 44},
    // 10
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Graustufen dominieren"), 35},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farben dominieren"), 36},
    // 11
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rotkanal"), 37},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Grünkanal"), 38},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Blaukanal"), 39},
    // 12
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Rotkanal"), 40},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Grünkanal"), 41},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Blaukanal"), 42},
    // 13
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Farbton"), 50},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Sättigung"), 51},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Farbe"), 52},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Luminanz"), 53},
    // 14
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Geometrisch"), 54},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Minimum Luminanz"), 55},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Maximum Luminanz"), 56},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Minimum Farbe"), 57},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Maximum Farbe"), 58},
    // 15
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Farbton"), 60},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Sättigung"), 61},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Farbe"), 62},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Luminanz"), 63},
    // 16
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Geometrisch"), 64},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Minimum Luminanz"), 65},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Maximum Luminanz"), 66},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Minimum Farbe"), 67},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Maximum Farbe"), 68},
    // 17
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Neutralgrau erhalten"), 71},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Luminanzdifferenz begrenzen"), 69},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Sättigungsdifferenz begrenzen"), 70},
    // 18
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode RGB Differenz begrenzen"), 72},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rot Differenz begrenzen"), 73},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Grün Differenz begrenzen"), 74},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Blau Differenz begrenzen"), 75},
    // 19
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Warme Töne schützen"), 76},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Nur warme Töne"), 77},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Kühle Töne schützen"), 78},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Nur Kühle Töne"), 79},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Organisches Grün schützen"), 80},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Nur Organisches Grün"), 81},
};

// Runs parallel to kPPBlendModes, so an entry added, moved or removed there needs the same change
// here. The values count from 0, whereas the group comments in the table above count from 1. A
// missing value would not stop the build: C++ fills the rest of the array with 0, which would
// shift the separators.
const int kPPBlendModeGroup[kPPBlendModeCount] = {
    0,  0,  0,  0,                       //
    1,  1,  1,                           //
    2,  2,  2,  2,  2,  2,               //
    3,  3,  3,  3,                       //
    4,  4,  4,  4,  4,  4,               //
    5,  5,  5,  5,                       //
    6,  6,  6,  6,  6,                   //
    7,  7,  7,                           //
    8,  8,  8,  8,  8,  8,  8,           //
    9,  9,                               //
    10, 10, 10,                          //
    11, 11, 11,                          //
    12, 12, 12, 12,                      //
    13, 13, 13, 13, 13,                  //
    14, 14, 14, 14,                      //
    15, 15, 15, 15, 15,                  //
    16, 16, 16,                          //
    17, 17, 17, 17,                      //
    18, 18, 18, 18, 18, 18};

namespace {
// Has to equal the context in the QT_TRANSLATE_NOOP marks, otherwise the look-ups find nothing and
// show the German source text.
const char* const kDockContext = "HDRPostProcessingDockWidget";
}

// Appends without clearing, so a second call on the same combo doubles the list.
void PPFillBlendModeComboBox(QComboBox* combo) {
    if (!combo) return;
    for (int i = 0; i < kPPBlendModeCount; ++i) {
        // A separator is a combo row of its own. In a combo that was empty before, the 81 entries
        // and 18 separators make 99 rows, and entry 4, the first of the second group, stands in
        // row 5. A row index is therefore neither a table index nor a mode number; the mode has to
        // be read from the item data.
        if (i > 0 && kPPBlendModeGroup[i] != kPPBlendModeGroup[i - 1]) combo->insertSeparator(combo->count());
        combo->addItem(QIcon(), QCoreApplication::translate(kDockContext, kPPBlendModes[i].label),
                       kPPBlendModes[i].mode);
    }
}

// Codes 0 to 4 pick the plain icons, and the same codes plus 128 pick their selective versions
// with the same state text: 130 is 128 + 2 and gives the selective form of icon 02. Codes in
// between, such as 5 or 127, and those above 132 reach the default. Both pointers refer to string
// literals, so the result can be kept without copying.
PPLayerIconInfo PPLayerIconOf(unsigned code) {
    switch (code) {
    case 0: return {"Layer_00_normal", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "normal")};
    case 1: return {"Layer_01_lighten", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "aktiv")};
    // The text is marked for translation once, at case 1; the run-time look-up goes by the text
    // itself, so the repeats need no mark.
    case 2: return {"Layer_02_lighten", "aktiv"};
    case 3: return {"Layer_03_lighten", "aktiv"};
    case 4: return {"Layer_04_lighten", "aktiv"};
    case 128: return {"Layer_00_normal+selective", "normal"};
    case 129: return {"Layer_01_lighten+selective", "aktiv"};
    case 130: return {"Layer_02_lighten+selective", "aktiv"};
    case 131: return {"Layer_03_lighten+selective", "aktiv"};
    case 132: return {"Layer_04_lighten+selective", "aktiv"};
    default: return {"Layer_xx_impossible", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "nicht verfügbar")};
    }
}

void PPSetLayerIcon(QListWidgetItem* item, unsigned code, const PPOperatorCatalogue& catalogue) {
    if (!item) return;
    const PPLayerIconInfo info = PPLayerIconOf(code);
    // A theme look-up searches the icon folders: each icon is looked up once per theme, not
    // once per row of a long stack.
    static QHash<QString, QIcon> icons;
    // The theme name is part of the key, so after a theme switch the rows get icons of the new
    // theme instead of the stored ones.
    const QString iconKey = QIcon::themeName() + QLatin1Char('/') + QLatin1String(info.icon);
    auto found = icons.constFind(iconKey);
    // A failed look-up is stored too, as an empty icon, so a missing icon costs one search per
    // theme as well.
    if (found == icons.constEnd()) found = icons.insert(iconKey, QIcon::fromTheme(QLatin1String(info.icon), QIcon()));
    item->setIcon(*found);
    QString kernel;
    // With an empty catalogue there is no template to ask for, and the kernel name stays empty.
    if (catalogue.size() > 0)
        kernel = catalogue.templateOperator(catalogue.catalogueIndexOf(item->data(Qt::UserRole).toUInt())).Kernel;
    // The operator's description is looked up under this key. Qt returns the key itself when it
    // has no translation, so such a row shows the words of the key in its tool tip.
    const QString key = QStringLiteral("tooltip ") + kernel;
    item->setToolTip(QStringLiteral("<H4><p>") + QCoreApplication::translate(kDockContext, "Layer Effekt: ") +
                     QCoreApplication::translate(kDockContext, info.state) + QStringLiteral("<br/><br/>") +
                     QCoreApplication::translate("PPOperators.xml", key.toUtf8().constData()) +
                     QStringLiteral("</p></H4><p></p>"));
}


// A variant is either complete or has null pixels and a size of 0 x 0, because the size is set
// only after the buffer exists.
PPLayerModeVariant PPVariantFromImage(const u16* pixels, int width, int height) {
    PPLayerModeVariant variant;
    if (!pixels || width <= 0 || height <= 0) return variant;
    // The casts make the product a size_t: 30000 x 30000 x 3 is 2.7 billion and would overflow an
    // int. The non-throwing new lets one picture fail for lack of memory while the browser goes
    // on.
    variant.rgb.reset(new (std::nothrow) u8[(size_t)width * (size_t)height * 3]);
    if (!variant.rgb) return variant;
    // The high byte of every sample, on the engine's pool.
    MP_MT_ConvertRGB48ToRGB24(width, height, width, width * 3, pixels, variant.rgb.get());
    variant.width = width;
    variant.height = height;
    return variant;
}

// The pixels are copied into the variant's own buffer, so the variant stays valid when the next
// recomputation replaces the picture it came from.
PPLayerModeVariant PPVariantOfCurrentImage(const std::function<bool(const u16**, int*, int*)>& currentImage) {
    const u16* pixels = nullptr;
    int width = 0, height = 0;
    if (!currentImage || !currentImage(&pixels, &width, &height)) return {};
    return PPVariantFromImage(pixels, width, height);
}

int PPRunLayerModeBrowser(QComboBox* combo, const PPLayerModeBrowserHooks& hooks) {
    if (!combo) return -1;
    // Calling an empty std::function throws, so the optional hooks go through this check.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    // Without the hook both this query and the one after the choice give true, so the preview mode
    // is never toggled.
    const bool previewBefore = hooks.previewMode ? hooks.previewMode() : true;
    // Saved before the preview mode may be toggled, so that the state put back at the end is the
    // one from before the browser.
    call(hooks.saveViewState);
    call(hooks.stopPresetPreviews);
    if (!previewBefore) call(hooks.togglePreviewMode);  // the variants at preview size

    // This is a row, not a mode number. It is -1 when nothing is selected; currentVariant then
    // stays -1, and ending without a choice clears the selection again.
    const int current = combo->currentIndex();
    const int n = combo->count();
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserSubProgress(0.0f);
    QElapsedTimer timer;
    timer.start();

    // Bounds the memory held at once, as every variant is an uncompressed copy: at 1000 x 1000
    // pixels one takes 3 MB and 81 take 243 MB.
    constexpr int kMaxVariants = 512;
    std::vector<PPLayerModeVariant> variants;
    std::vector<int> itemOfVariant;
    QStringList names;
    int currentVariant = -1;
    for (int i = 0; i < n && (int)variants.size() < kMaxVariants; ++i) {
        // Separator rows count in the progress too. An empty combo never gets here, so n is not 0.
        MP_UI_SetBrowserProgress((float)(i + 1) / (float)n);
        const QString text = combo->itemText(i);
        if (text.isEmpty()) continue;  // separator
        // The picture is read right after this call, so the slot must finish the recomputation
        // before it returns. Qt sends no signal when the row is already current: if row 0 was
        // selected at the start, its variant is the picture as it stands.
        combo->setCurrentIndex(i);     // the change signal recomputes the result
        MP_UI_SetBrowserSubProgress((float)timer.elapsed());
        PPLayerModeVariant variant = PPVariantOfCurrentImage(hooks.currentImage);
        // Taken before the push, when the size is still the index this variant is about to get.
        if (i == current) currentVariant = (int)variants.size();
        // An empty variant is added as well, which keeps variants, itemOfVariant and names equally
        // long, with one index valid for all three.
        variants.push_back(std::move(variant));
        itemOfVariant.push_back(i);
        names.append(text);
    }

    MP_UI_SetBrowserMode(0);
    // Measures the rendering alone, as the time the user takes to choose comes later.
    const QString line = QStringLiteral("Create Images: %1 ms").arg(timer.elapsed());
    if (hooks.log)
        hooks.log(line);
    else
        std::printf("%s\n", line.toLocal8Bit().constData());
    call(hooks.stopPresetPreviews);
    const int chosen = hooks.choose ? hooks.choose(variants, names, currentVariant) : -1;
    // Frees the pictures before the final recomputation; itemOfVariant stays, since the choice is
    // still to be translated into a row.
    variants.clear();
    // Cancelled by the project reset: the reset has replaced what the browser worked on, so
    // nothing is set, recomputed or restored.
    if (chosen == kLayerModeBrowserCancelled) return kLayerModeBrowserCancelled;

    // The chooser counts variants, which skip the separators: in a combo holding just the full
    // list, choice 4 is row 5. An answer of -1 or beyond the list falls back to the row from the
    // start.
    const int finalIndex = chosen >= 0 && chosen < (int)itemOfVariant.size() ? itemOfVariant[chosen] : current;
    // Needed without a choice too, because the loop has left the combo on the last row it tried.
    combo->setCurrentIndex(finalIndex);
    // If the preview mode was switched on for the browser, it now differs from the value at the
    // start and toggling it back brings the recomputation. Otherwise recompute is called
    // explicitly, because setting the row sends no signal when the choice is the row the loop
    // ended on.
    const bool previewAfter = hooks.previewMode ? hooks.previewMode() : true;
    if (previewAfter == previewBefore)
        call(hooks.recompute);
    else
        call(hooks.togglePreviewMode);  // back to full size, which recomputes
    call(hooks.restoreViewState);
    // The caller gets the combo row; the engine's mode number is in that row's item data.
    return finalIndex;
}
