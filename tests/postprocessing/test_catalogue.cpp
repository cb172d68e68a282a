// The operator catalogue: the shipped document's entries and counts, the records and slot
// defaults of new operators, the list grouping, the id and the faults of hand-made documents.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QSet>
#include <memory>

#include "postprocessing/pp_catalogue.h"

namespace {

// Tests how an operator document becomes catalogue entries and how an entry becomes a stack
// operator with default values. CatalogueFixture sets the log function, loads a document and keeps
// the log lines and the counts for the checks. The ShippedCatalogue tests share one fixture built
// from the embedded document, so they must leave it unchanged; the other tests build small
// documents with catalogueOp. An entry is reached by index, newOperator fills in its parameter
// slots, and the id hashed from the kernel name leads back to the index. The log function holds
// the fixture's address, so a fixture must not be moved.
struct CatalogueFixture {
    std::unique_ptr<PPOperatorCatalogue> catalogue = std::make_unique<PPOperatorCatalogue>();
    QStringList log;
    PPCatalogueLoadStats stats;
    explicit CatalogueFixture(const QDomDocument& document) {
        // Has to come before the load, or the lines written while loading would be missed.
        catalogue->log = [this](const QString& line) { log.append(line); };
        stats = catalogue->loadOperatorCatalogue(document);
    }
};

QDomDocument catalogueDocFromText(const QString& xml) {
    QDomDocument d;
    // A plain EXPECT, since a function with a return value cannot use ASSERT. Broken XML therefore
    // fails the test, but the test goes on with whatever document is returned.
    EXPECT_TRUE(d.setContent(xml));
    return d;
}

// Builds one visible operator of version 0. The name is the kernel without its first 12
// characters, the length of "MP_calcPixel", so "MP_calcPixelOddType" is named "OddType". Extra
// goes into the opening tag as further attributes, children between the tags. Tests make faulty
// operators by replacing parts of this text, so the order of the attributes matters to them.
QString catalogueOp(const QString& kernel, const QString& type, const QString& children,
                    const QString& extra = QString()) {
    return QStringLiteral("<operator visible=\"1\" version=\"0\" name=\"%1\" kernel=\"%2\" type=\"%3\" %4>%5</operator>")
        .arg(kernel.mid(12), kernel, type, extra, children);
}

// The closing pair of an operator, blend mode and regions, to be put after its other elements.
const char* const kCatalogueLayer =
    "<combo visible=\"1\" version=\"0\" tooltip=\"c\"/><geometry visible=\"1\" version=\"0\" tooltip=\"g\"/>";

// Compares with case and gives -1 for an unknown kernel, unlike catalogueIndexOf, which answers 0.
int catalogueIndexOfKernel(const PPOperatorCatalogue& c, const QString& kernel) {
    for (int i = 0; i < c.size(); ++i)
        if (c.templateOperator(i).Kernel == kernel) return i;
    return -1;
}

class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The document is kept beside the catalogue,
    // because some tests read the raw XML, including operators that the catalogue does not take
    // in.
    static void SetUpTestSuite() {
        QString error;
        s_document = new QDomDocument(PPOperatorCatalogue::embeddedDocument(&error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        s_fixture = new CatalogueFixture(*s_document);
    }
    static void TearDownTestSuite() {
        delete s_fixture;
        delete s_document;
    }
    static QDomDocument* s_document;
    static CatalogueFixture* s_fixture;
};
QDomDocument* ShippedCatalogue::s_document = nullptr;
CatalogueFixture* ShippedCatalogue::s_fixture = nullptr;

TEST_F(ShippedCatalogue, CountsOfEntriesAndElements) {
    const PPCatalogueLoadStats& s = s_fixture->stats;
    // Init counts the operator elements of the document and Base those that became entries, so 268
    // - 117 = 151 are left out. The Combo and Geo counts equal Base: one of each per entry.
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Init], 268);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Base], 117);
    EXPECT_EQ(s_fixture->catalogue->size(), 117);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Combo], 117);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Geo], 117);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Slider], 329);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Spline], 40);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Line], 7);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Pos], 27);
    EXPECT_EQ(s.count[PPCatalogueLoadStats::Color], 14);

    int shownSliders = 0, hiddenCombos = 0, hiddenGeos = 0, hiddenOthers = 0, maxSlots = 0;
    for (int i = 0; i < s_fixture->catalogue->size(); ++i) {
        const auto& elements = s_fixture->catalogue->elements(i);
        maxSlots = std::max(maxSlots, (int)elements.size());
        for (const PPCatalogueElement& e : elements) {
            // Hidden elements stay in the list with visible off, so they can be counted here: 329
            // sliders less 313 shown leaves 16 hidden.
            if (e.kind == eSLIDER && e.visible) ++shownSliders;
            if (e.kind == eCOMBO && !e.visible) ++hiddenCombos;
            if (e.kind == eGEO && !e.visible) ++hiddenGeos;
            if (!e.visible && e.kind != eSLIDER && e.kind != eCOMBO && e.kind != eGEO) ++hiddenOthers;
        }
        // Every operator ends with its blend pair and its regions.
        PPOperator op;
        ASSERT_TRUE(s_fixture->catalogue->newOperator(i, &op));
        // Guards the access to the next-to-last slot below.
        ASSERT_GE(op.params.size(), 2u);
        EXPECT_EQ(op.params[op.params.size() - 2].eType, eCOMBO);
        EXPECT_EQ(op.params.back().eType, eGEO);
    }
    EXPECT_EQ(shownSliders, 313);
    EXPECT_EQ(hiddenCombos, 17);
    EXPECT_EQ(hiddenGeos, 17);
    EXPECT_EQ(hiddenOthers, 0);
    // The largest entry needs ten slots, and newOperator has accepted it in the loop above. An
    // entry with more elements than Params has rows is refused.
    EXPECT_EQ(maxSlots, 10);
}

// Slider data of the whole document (loaded or not): rasters, ranges, defaults and texture ranges.
TEST_F(ShippedCatalogue, SliderRastersRangesAndTextures) {
    // Searches the raw document, so the sliders of operators that were not loaded are checked as
    // well.
    const QDomNodeList sliders = s_document->documentElement().elementsByTagName("slider");
    QStringList rastered;
    for (int i = 0; i < sliders.count(); ++i) {
        const QDomElement e = sliders.at(i).toElement();
        const QString kernel = e.parentNode().toElement().attribute("kernel");
        bool okMin = false, okMax = false, okDefault = false;
        const int min = e.attribute("min").toInt(&okMin);
        const int max = e.attribute("max").toInt(&okMax);
        const double def = e.attribute("default").toDouble(&okDefault);
        ASSERT_TRUE(okMin && okMax && okDefault) << kernel.toStdString() << " " << e.attribute("name").toStdString();
        // The default is placed on a scale of max - min steps, so equal ends would leave no step
        // at all.
        EXPECT_LT(min, max) << kernel.toStdString() << " " << e.attribute("name").toStdString();
        // The default is a fraction of the range and not a value in it, hence 0 to 1 whatever min
        // and max are.
        EXPECT_GE(def, 0.0) << kernel.toStdString();
        EXPECT_LE(def, 1.0) << kernel.toStdString();
        if (e.attribute("grating") != "0")
            rastered << QString("%1 %2..%3 %4").arg(kernel.mid(12)).arg(min).arg(max).arg(e.attribute("grating"));
    }
    // One slider with raster 1, and two angle sliders (0..180 and 0..360 degrees) with 90.
    rastered.sort();
    // Sorted before, so the place of the operators in the document does not matter.
    EXPECT_EQ(rastered, (QStringList{"FaultExposure 0..360 90", "Kirlian 0..1 1", "StructureStone 0..180 90"}));

    // The grain texture slider covers the texture slots 900 to 917.
    const auto& grain = s_fixture->catalogue->elements(catalogueIndexOfKernel(*s_fixture->catalogue, "MP_calcPixelAnalogGrain"));
    const auto texture = std::find_if(grain.begin(), grain.end(), [](const auto& e) { return e.kind == eSLIDER && e.hasTexture; });
    // Has to stop the test when nothing is found, as the next lines read through the iterator.
    ASSERT_NE(texture, grain.end());
    EXPECT_EQ(texture->min, 900);
    EXPECT_EQ(texture->max, 917);
}

TEST_F(ShippedCatalogue, TimingBlockOfTheDocument) {
    const QStringList& log = s_fixture->log;
    // Nine stages and the total make ten lines, in the order of the labels.
    ASSERT_EQ(log.size(), 10);
    // The labels are padded with blanks to the same width, so comparing them also checks that the
    // columns line up.
    const char* const labels[] = {" init    ", " base    ", " eCOMBO  ", " eGEO    ", " eSLIDER ",
                                  " eSPLINE ", " eLINE   ", " ePOS    ", " eCOLOR  ", " total   "};
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(log[i].startsWith(QLatin1String(labels[i]))) << log[i].toStdString();
    // The measured time differs from run to run, so just the start and the end of a line are
    // compared. The number in brackets is the count of that stage; the total line has none.
    EXPECT_TRUE(log[0].endsWith(" ms (268)")) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(" ms (117)"));
    EXPECT_TRUE(log[4].endsWith(" ms (329)"));
    EXPECT_TRUE(log[9].endsWith(" ms"));
}

TEST_F(ShippedCatalogue, KernelNamesGiveDistinctIds) {
    const QDomNodeList ops = s_document->documentElement().elementsByTagName("operator");
    ASSERT_EQ(ops.count(), 268);
    QSet<quint32> ids;
    QSet<QString> kernels;
    for (int i = 0; i < ops.count(); ++i) {
        const QString kernel = ops.at(i).toElement().attribute("kernel");
        EXPECT_TRUE(kernel.startsWith("MP_calcPixel")) << kernel.toStdString();
        // Kept in lower case, because the catalogue ignores case when it looks for a known kernel:
        // two names differing only in case would count as one.
        kernels.insert(kernel.toLower());
        ids.insert(PPOperatorId(kernel));
    }
    EXPECT_EQ(kernels.size(), 268);
    // List rows refer to an operator by its id alone, so two kernels with the same hash could not
    // be told apart. Operators that are not loaded are included.
    EXPECT_EQ(ids.size(), 268);
    // Every loaded template is found again by its id.
    for (int i = 0; i < s_fixture->catalogue->size(); ++i)
        EXPECT_EQ(s_fixture->catalogue->catalogueIndexOf(s_fixture->catalogue->templateOperator(i).id), i);
}

TEST_F(ShippedCatalogue, EffectListGroupsAndOrder) {
    PPOperatorCatalogue& c = *s_fixture->catalogue;
    // The types are listed in the order in which they first appear among the entries, and the list
    // widget groups its rows in this order.
    EXPECT_EQ(c.operatorTypes(), (QStringList{"mask", "enhance", "geometry", "exposure", "color", "smooth", "artwork"}));
    QListWidget toneMapping, effects;
    c.addEffectsToListWidgets(&toneMapping, &effects);
    // The first list takes the tonemapping operators, and no entry of this document has that type.
    EXPECT_EQ(toneMapping.count(), 0);
    ASSERT_EQ(effects.count(), 117);
    // Grouped by type in first-seen order, alphabetical (ignoring case) inside each group.
    int lastType = -1;
    QString lastText;
    for (int row = 0; row < effects.count(); ++row) {
        // From the row back to its group: the id stored in the item gives the entry, its type
        // gives the word, and the place of the word in operatorTypes is the rank.
        const int index = c.catalogueIndexOf(effects.item(row)->data(Qt::UserRole).toUInt());
        const int typeRank = c.operatorTypes().indexOf(kPPOperatorTypeWords[c.templateOperator(index).eType]);
        // The rank may stay or grow but never fall, so a group that started again further down
        // would fail here. With lastType at -1 the first row has no text to be compared with.
        ASSERT_GE(typeRank, lastType) << row;
        if (typeRank == lastType) {
            EXPECT_LE(lastText.toLower(), effects.item(row)->text().toLower()) << row;
        }
        lastType = typeRank;
        lastText = effects.item(row)->text();
    }
    EXPECT_EQ(effects.item(0)->text(), QString::fromUtf8("Maske - Details"));
    EXPECT_EQ(effects.item(0)->background().color(), QColor(128, 128, 128, 28));
}

TEST_F(ShippedCatalogue, OnlyMaskRemoveHasNothingToEdit) {
    const PPOperatorCatalogue& c = *s_fixture->catalogue;
    QStringList without;
    for (int i = 0; i < c.size(); ++i)
        if (!c.hasParameters(i)) without << c.templateOperator(i).Kernel;
    // The catalogue holds 17 hidden blend combos, yet just this one entry is left with nothing to
    // edit.
    EXPECT_EQ(without, QStringList{"MP_calcPixelMaskRemove"});
}

// Records and new-operator slots of a few entries of different element kinds.
TEST_F(ShippedCatalogue, RecordsAndDefaultsOfNewOperators) {
    struct Case {
        const char* kernel;
        // The index into kPPOperatorTypeWords, where 0 is tonemapping.
        int type;
        bool pano;
        // The expected slots in order; a slot's place here is its index in params.
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"MP_calcPixelSharpen", 1, true, {eSLIDER, eSPLINE, eCOMBO, eGEO}},
        {"MP_calcPixelMaskRemove", 7, true, {eCOMBO, eGEO}},
        {"MP_calcPixelPerspective", 2, false, {eSLIDER, eSLIDER, eSLIDER, ePOS, eCOMBO, eGEO}},
        {"MP_calcPixelTiltColor", 4, false, {eSLIDER, eSLIDER, eLINE, eCOLOR, eCOMBO, eGEO}},
        // Hidden sliders and a curve after them; the colour before the hidden layer controls.
        {"MP_calcPixelMaskColor", 7, true, {eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eCOLOR, eCOMBO, eGEO}},
        // The largest entry: ten slots.
        {"MP_calcPixelBWcorrection", 3, true,
         {eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eSLIDER, eCOMBO, eGEO}},
    };
    const PPOperatorCatalogue& c = *s_fixture->catalogue;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kernel);
        const int index = catalogueIndexOfKernel(c, k.kernel);
        ASSERT_GE(index, 0);
        const PPOperator& t = c.templateOperator(index);
        EXPECT_EQ(t.id, PPOperatorId(k.kernel));
        EXPECT_EQ(t.eType, k.type);
        EXPECT_EQ(t.bPano, k.pano);
        EXPECT_TRUE(t.bActive);
        // A template carries no slots of its own. They come into being in newOperator, so changing
        // a stack operator cannot change the template's defaults.
        EXPECT_TRUE(t.params.empty());
        PPOperator op;
        ASSERT_TRUE(c.newOperator(index, &op));
        ASSERT_EQ(op.params.size(), k.kinds.size());
        for (size_t s = 0; s < k.kinds.size(); ++s) EXPECT_EQ(op.params[s].eType, k.kinds[s]) << s;
        const PPParameter& blend = op.params[op.params.size() - 2];
        EXPECT_EQ(blend.pfValues[0], 0.0f);
        EXPECT_EQ(blend.pfValues[1], 100.0f);
        // ASSERT stops at the first value that is not 0 instead of reporting the whole row.
        for (float v : op.params.back().pfValues) ASSERT_EQ(v, 0.0f);
    }
    // The sharpen entry as written: strength 0..100 at 0.5, the masking curve of kind 1, preset 1.
    PPOperator sharpen;
    ASSERT_TRUE(c.newOperator(catalogueIndexOfKernel(c, "MP_calcPixelSharpen"), &sharpen));
    EXPECT_EQ(sharpen.name, QString::fromUtf8("Schärfen"));
    EXPECT_FLOAT_EQ(sharpen.params[0].pfValues[0], 0.5f);
    EXPECT_EQ(sharpen.params[0].pfValues[1], 0.0f);
    const auto& elements = c.elements(catalogueIndexOfKernel(c, "MP_calcPixelSharpen"));
    // Searched by kind, so the check does not depend on where the curve stands among the elements.
    const auto spline = std::find_if(elements.begin(), elements.end(), [](const auto& e) { return e.kind == eSPLINE; });
    ASSERT_NE(spline, elements.end());
    EXPECT_EQ(spline->category, 1u);
    EXPECT_EQ(spline->presetIndex, 1u);
    EXPECT_EQ(spline->name, QString::fromUtf8("Maskierung"));
    // TiltColor's colour in steps of 1/255 after the wheel place (0.80 and 0.45 of the entry), its line
    // from (0.1, 0.40) to (0.9, 0.60).
    PPOperator tilt;
    // The slots follow the table above: 0 and 1 are sliders, 2 is the line, 3 the colour. 0.80 *
    // 255 is 204 exactly, while 0.45 * 255 = 114.75 goes to 115. For slider 0 the range 1..100 has
    // 99 steps; half of them is 49.5, which ends at 49, and that is the value 50.
    ASSERT_TRUE(c.newOperator(catalogueIndexOfKernel(c, "MP_calcPixelTiltColor"), &tilt));
    EXPECT_FLOAT_EQ(tilt.params[3].pfValues[3], 204.0f / 255.0f);
    EXPECT_FLOAT_EQ(tilt.params[3].pfValues[4], 115.0f / 255.0f);
    // "Breite" 1..100 at 0.5 stands where the page's slider puts its default: step 50, not 51.
    EXPECT_FLOAT_EQ(tilt.params[0].pfValues[0], 49.0f / 99.0f);
    EXPECT_FLOAT_EQ(tilt.params[2].pfValues[0], 0.1f);
    EXPECT_FLOAT_EQ(tilt.params[2].pfValues[1], 0.4f);
    EXPECT_FLOAT_EQ(tilt.params[2].pfValues[2], 0.9f);
    EXPECT_FLOAT_EQ(tilt.params[2].pfValues[3], 0.6f);
    // A slider default rounded to the slider's integer range: "Zoom" 100..200 at 0.0, "Vertikal" at 0.5.
    PPOperator perspective;
    ASSERT_TRUE(c.newOperator(catalogueIndexOfKernel(c, "MP_calcPixelPerspective"), &perspective));
    EXPECT_FLOAT_EQ(perspective.params[0].pfValues[0], 0.5f);
    // The slot holds the place within the range and not the value itself: "Zoom" at its lowest
    // value, 100, is stored as 0.
    EXPECT_FLOAT_EQ(perspective.params[2].pfValues[0], 0.0f);
    EXPECT_FLOAT_EQ(perspective.params[3].pfValues[0], 0.5f);  // centre x
}

TEST(OperatorId, StringHashValues) {
    // Each character shifts in by four bits; the top nibble folds back and is cleared.
    EXPECT_EQ(PPOperatorId(""), 0u);
    EXPECT_EQ(PPOperatorId("a"), 97u);
    // In numbers, 97 * 16 + 98 = 1650, and with the third character 1650 * 16 + 99 = 26499. Names
    // this short never reach the top nibble, so nothing folds back.
    EXPECT_EQ(PPOperatorId("ab"), 97u * 16 + 98);
    EXPECT_EQ(PPOperatorId("abc"), (97u * 16 + 98) * 16 + 99);
    // Seven and eight 'z': the top nibble folds back into bit 5 and is cleared (values worked
    // out apart from this code).
    EXPECT_EQ(PPOperatorId("zzzzzzz"), 35791642u);
    // Seven 'z' leave 0x222231A. The eighth gives 0x2222321A; its top nibble 2, shifted down by 23
    // bits, is 0x40, and after the nibble is cleared 0x222325A remains, which is 35795546.
    EXPECT_EQ(PPOperatorId("zzzzzzzz"), 35795546u);
    EXPECT_EQ(PPOperatorId("MP_calcPixelSharpen"), 10431678u);
    // The top nibble is cleared again after it was folded back, so an id stays below 2 to the
    // power of 28 however long the name is.
    EXPECT_LT(PPOperatorId("MP_calcPixelGaussSaturationSmooth"), 0x10000000u);
    // The hash depends on case although knowsKernel does not, so an id must be made from the
    // kernel name exactly as the entry writes it.
    EXPECT_NE(PPOperatorId("MP_calcPixelSharpen"), PPOperatorId("mp_calcpixelsharpen"));
}

TEST(OperatorCatalogueDocs, FaultsAndEdgeCases) {
    const QString doc =
        "<operators>" +
        catalogueOp("MP_calcPixelFirst", "smooth",
                    QString("<slider visible=\"1\" version=\"0\" min=\"0\" max=\"10\" default=\"0.34\"/>"
                            "<slider visible=\"0\" version=\"0\" min=\"-100\" max=\"100\" default=\"0.5\"/>"
                            "<spline visible=\"1\" version=\"0\" category=\"2\" default=\"3\" color=\"x\"/>") +
                        kCatalogueLayer,
                    "pano=\"1\" precalcSmooth=\"2\" calcBW=\"1\"") +
        catalogueOp("MP_calcPixelOddType", "sparkle", kCatalogueLayer) +
        catalogueOp("MP_calcPixelTooNew", "enhance", kCatalogueLayer).replace("version=\"0\" name", "version=\"4\" name") +
        catalogueOp("MP_calcPixelHidden", "enhance", kCatalogueLayer).replace("<operator visible=\"1\"", "<operator visible=\"0\"") +
        catalogueOp("MP_calcPixelQuiet", "mask",
                    "<combo visible=\"0\" version=\"0\"/><geometry visible=\"1\" version=\"9\"/>") +
        "</operators>";
    CatalogueFixture f(catalogueDocFromText(doc));
    PPOperatorCatalogue& c = *f.catalogue;
    // Entries 0, 1 and 2 are First, OddType and Quiet. The operator of version 4 and the invisible
    // one are skipped and take up no index.
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(f.stats.count[PPCatalogueLoadStats::Init], 5);
    // The unknown type word falls back to "tonemapping" with a log line, not the previous type.
    EXPECT_EQ(c.templateOperator(1).eType, 0);
    // This line is written while the entries are read, ahead of the timing lines, so it comes
    // first in the log.
    EXPECT_TRUE(f.log.first().contains("MP_calcPixelOddType")) << f.log.first().toStdString();
    EXPECT_EQ(c.operatorTypes(), (QStringList{"smooth", "tonemapping", "mask"}));
    QListWidget tm, fx;
    c.addEffectsToListWidgets(&tm, &fx);
    // OddType lands in the tone mapping list because of its fallback type; the smooth and the mask
    // operator go to the effects list.
    ASSERT_EQ(tm.count(), 1);
    EXPECT_EQ(tm.item(0)->text(), "OddType");
    EXPECT_EQ(fx.count(), 2);

    const PPOperator& first = c.templateOperator(0);
    EXPECT_TRUE(first.bPano);
    EXPECT_TRUE(first.bCalcBW);
    // The attribute is not in the document, and a missing flag counts as off.
    EXPECT_FALSE(first.bReadBWPoint);
    EXPECT_EQ(first.iprecalcSmooth, 2);
    PPOperator op;
    ASSERT_TRUE(c.newOperator(0, &op));
    // Two sliders, a curve, the blend pair and the regions; the hidden slider keeps its slot.
    ASSERT_EQ(op.params.size(), 5u);
    EXPECT_FLOAT_EQ(op.params[0].pfValues[0], 0.3f);  // 3.4 rounds to step 3 of 10
    // The hidden slider gets its default like a shown one: 0.5 of -100..100 is step 100 of 200.
    EXPECT_FLOAT_EQ(op.params[1].pfValues[0], 0.5f);
    EXPECT_EQ(op.params[2].eType, eSPLINE);
    EXPECT_FLOAT_EQ(op.params[2].pfValues[10], 1.0f);
    EXPECT_FLOAT_EQ(op.params[2].pfValues[11], 1.0f);
    EXPECT_EQ(c.elements(0)[4].curveColor, 0u);  // "x" is no number
    EXPECT_TRUE(c.hasParameters(0));
    // Hidden combo and a geometry of a later version: slots exist, the page has nothing to edit.
    EXPECT_FALSE(c.hasParameters(2));
    ASSERT_TRUE(c.newOperator(2, &op));
    // op still held the five slots of the first entry, so a count of 2 also shows that newOperator
    // replaces old slots instead of adding to them.
    EXPECT_EQ(op.params.size(), 2u);

    // Unknown ids and bad indices.
    EXPECT_EQ(c.catalogueIndexOf(12345u), 0);
    // catalogueIndexOf answers 0 for an unknown id, which is also the index of the first entry.
    // Only containsId tells the two cases apart.
    EXPECT_FALSE(c.containsId(12345u));
    EXPECT_TRUE(c.containsId(PPOperatorId("MP_calcPixelQuiet")));
    // With three entries, 3 is the first index past the end.
    EXPECT_FALSE(c.newOperator(3, &op));
    EXPECT_FALSE(c.newOperator(-1, &op));
    EXPECT_TRUE(c.knowsKernel("mp_calcpixelfirst"));
    EXPECT_FALSE(c.knowsKernel("MP_calcPixelTooNew"));

    // An add-on document: a kernel differing only in case is skipped, a new one appended.
    const QString addon = "<operators>" + catalogueOp("MP_CALCPIXELFIRST", "enhance", kCatalogueLayer) +
                          catalogueOp("MP_calcPixelAddon", "enhance", kCatalogueLayer) + "</operators>";
    // A second load adds to the catalogue and keeps the indices of the earlier entries. The counts
    // returned belong to this load alone: two operators read, one taken in.
    const PPCatalogueLoadStats s2 = c.loadOperatorCatalogue(catalogueDocFromText(addon));
    EXPECT_EQ(s2.count[PPCatalogueLoadStats::Init], 2);
    EXPECT_EQ(s2.count[PPCatalogueLoadStats::Base], 1);
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c.templateOperator(3).Kernel, "MP_calcPixelAddon");
    EXPECT_EQ(c.catalogueIndexOf(PPOperatorId("MP_calcPixelAddon")), 3);
}

TEST(OperatorCatalogueDocs, EmptyAndBrokenDocuments) {
    // Braces are needed here: with round brackets the line would declare a function instead of a
    // fixture.
    CatalogueFixture empty{QDomDocument()};
    EXPECT_EQ(empty.catalogue->size(), 0);
    // The answer is 0 even though there is no entry 0, so a caller has to check the size or
    // containsId before using the index.
    EXPECT_EQ(empty.catalogue->catalogueIndexOf(PPOperatorId("MP_calcPixelSharpen")), 0);
    EXPECT_FALSE(empty.catalogue->containsId(0));
    EXPECT_TRUE(empty.catalogue->listToolTip(1).isEmpty());
    PPOperator op;
    EXPECT_FALSE(empty.catalogue->newOperator(0, &op));
    QListWidget tm, fx;
    empty.catalogue->addEffectsToListWidgets(&tm, &fx);
    EXPECT_EQ(fx.count(), 0);
    // The timing lines are written even when there was nothing to load.
    EXPECT_EQ(empty.log.size(), 10);

    // More elements than Params has rows: listed, but no stack operator can be made of it.
    QString many;
    for (int i = 0; i < 10; ++i) many += "<slider visible=\"1\" version=\"0\" min=\"0\" max=\"100\" default=\"0\"/>";
    // Ten sliders and the closing pair make twelve elements.
    CatalogueFixture big(catalogueDocFromText("<operators>" + catalogueOp("MP_calcPixelBig", "enhance", many + kCatalogueLayer) +
                                          "</operators>"));
    ASSERT_EQ(big.catalogue->size(), 1);
    // The entry exists, so a caller that picks it from the list has to check the result of
    // newOperator.
    EXPECT_FALSE(big.catalogue->newOperator(0, &op));
}

TEST(OperatorCatalogueDocs, ToolTipOfAListItem) {
    CatalogueFixture f(catalogueDocFromText("<operators>" + catalogueOp("MP_calcPixelTip", "color", kCatalogueLayer) + "</operators>"));
    // The text is made from the word "tooltip" and the kernel name; the name attribute, here
    // "Tip", plays no part in it.
    EXPECT_EQ(f.catalogue->listToolTip(PPOperatorId("MP_calcPixelTip")),
              "<H4><p>tooltip MP_calcPixelTip</p></H4><p></p>");
}

}  // namespace
