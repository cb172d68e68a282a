// The series checks of the exposure dock: the analysis report and classes, the choice that keeps
// one exposure active, the significance threshold, and both commands on a real main window with a
// series built here.
#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "mainwindow/series_analysis.h"
#include "mp_engine.h"
#include "series/exposure_series.h"

using SeriesAnalysis::SExposureCheck;

namespace {

QString AnalysisSourceText(const char* s) { return QString::fromUtf8(s); }

QVector<SExposureCheck> AnalysisChecks(int count) {
    QVector<SExposureCheck> checks(count);
    for (int i = 0; i < count; ++i) {
        checks[i].m_iIndex = i;
        checks[i].m_sFileName = QString("img%1.tif").arg(i + 1);
    }
    return checks;
}

// Clicks the button whose text contains `text`; none when the text is empty.
void AnswerWith(const QStringList& answers) {
    static QStringList queue;
    queue = answers;
    GUI::SetMessageBoxRunner([](QMessageBox& box) {
        ASSERT_FALSE(queue.isEmpty()) << box.text().toStdString();
        const QString want = queue.takeFirst();
        for (QAbstractButton* b : box.buttons())
            if (!want.isEmpty() && b->text().contains(want)) {
                b->click();
                return;
            }
        ASSERT_TRUE(want.isEmpty()) << "no button " << want.toStdString();
    });
}

CExposure* AnalysisExposure(int width, int height, u16 value, bool stripes, const QString& name) {
    auto* e = new CExposure();
    e->m_iWidth = width;
    e->m_iHeight = height;
    e->m_iPreviewWidth = width;
    e->m_iPreviewHeight = height;
    EXPECT_TRUE(e->Allocate());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const u16 v = stripes && (x / 2) % 2 ? u16(value / 2) : value;
            for (int c = 0; c < 3; ++c) e->m_pImage[((size_t)y * width + x) * 3 + c] = v;
        }
    std::copy(e->m_pImage, e->m_pImage + (size_t)width * height * 3, e->m_pPreviewImage);
    e->m_strFileName = name;
    e->m_strFilePath = "/nonexistent/" + name;
    return e;
}

}  // namespace

TEST(SeriesAnalysisReport, OneActiveNoProblemsAndTheListedEntries) {
    QVector<SExposureCheck> one = AnalysisChecks(3);
    one[1].m_bActive = one[2].m_bActive = false;
    EXPECT_TRUE(SeriesAnalysis::Report(one, 0, 0, AnalysisSourceText).contains("Nur 1 Bild aktiv"));

    QVector<SExposureCheck> clean = AnalysisChecks(3);
    EXPECT_TRUE(SeriesAnalysis::Report(clean, 0, 0, AnalysisSourceText).contains("keine Auffälligkeiten"));

    const struct {
        int problems;
        QList<int> listed;
        bool ellipsis;
    } cases[] = {{7, {0, 1, 2, 3, 4, 5, 6}, false}, {12, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}, true}};
    for (const auto& c : cases) {
        QVector<SExposureCheck> checks = AnalysisChecks(c.problems + 2);
        // Exposure 0 and the last one are clean; the others alternate between the classes.
        for (int i = 1; i <= c.problems; ++i) {
            checks[i].m_iLuminanceClass = i % 3 == 0 ? 0 : -1;
            checks[i].m_iSharpnessClass = i % 3 == 0 ? 2 : (i % 2);
        }
        const QString html = SeriesAnalysis::Report(checks, c.problems, 1, AnalysisSourceText);
        for (int k = 0; k < c.problems; ++k) {
            const QString entry = QString("BildNr: %1 - img%1.tif").arg(k + 2);
            EXPECT_EQ(html.contains(entry), c.listed.contains(k)) << c.problems << " entry " << k;
        }
        EXPECT_EQ(html.count("<br/>.<br/>.<br/>"), c.ellipsis ? 1 : 0);
        EXPECT_TRUE(html.endsWith("mind. 1 Bild aktiv<br/>"));
        EXPECT_TRUE(html.contains("Lum -1, Belichtungsreihenanalyse: Sharp 1"));
    }
}

TEST(SeriesAnalysisClassify, LuminanceAndSharpnessClasses) {
    // shadow 0.1, light 0.8: very dark below 0.05, very bright above 0.9.
    const struct {
        double L;
        int cls;
    } lum[] = {{0.04, -2}, {0.05, -1}, {0.09, -1}, {0.1, 0}, {0.8, 0}, {0.85, 1}, {0.95, 2}};
    for (const auto& c : lum) {
        QVector<SExposureCheck> checks = AnalysisChecks(1);
        checks[0].m_dLuminance = c.L;
        SeriesAnalysis::Classify(checks, 0.2, 0.1, 0.8, nullptr, nullptr, nullptr);
        EXPECT_EQ(checks[0].m_iLuminanceClass, c.cls) << c.L;
    }
    // t = 0.2. The middle exposure against neighbours P and N (0: not usable).
    const struct {
        double P, S, N;
        int cls;
    } sharp[] = {
        {1.3, 1.0, 1.2, 2},   // P > 1.2 S and N > 1.15 S
        {1.3, 1.0, 1.1, 1},   // N misses 1.15 S but passes 1.05 S
        {1.15, 1.0, 1.1, 1},  // P between 1.1 and 1.2
        {1.05, 1.0, 1.2, 0},  // P under 1.1 S
        {0.0, 1.0, 1.2, 2},   // no usable P
        {0.0, 1.0, 0.0, 0},   // no neighbour at all
        {1.3, 0.0005, 1.3, 0},  // no own sharpness
    };
    for (const auto& c : sharp) {
        QVector<SExposureCheck> checks = AnalysisChecks(3);
        for (auto& e : checks) e.m_dLuminance = 0.5;
        checks[0].m_dSharpness = c.P;
        checks[1].m_dSharpness = c.S;
        checks[2].m_dSharpness = c.N;
        int lumProblems = -1, sharpProblems = -1;
        SeriesAnalysis::Classify(checks, 0.2, 0.02, 0.9, &lumProblems, &sharpProblems, nullptr);
        EXPECT_EQ(checks[1].m_iSharpnessClass, c.cls) << c.P << " " << c.S << " " << c.N;
        EXPECT_EQ(lumProblems, 0);
    }
    // Inactive exposures get no class.
    QVector<SExposureCheck> inactive = AnalysisChecks(1);
    inactive[0].m_bActive = false;
    inactive[0].m_dLuminance = 0.0;
    int lumProblems = -1;
    SeriesAnalysis::Classify(inactive, 0.2, 0.1, 0.8, &lumProblems, nullptr, nullptr);
    EXPECT_EQ(inactive[0].m_iLuminanceClass, 0);
    EXPECT_EQ(lumProblems, 0);
}

TEST(SeriesAnalysisChoice, EveryProblemOffLeavesTheOneNearestTheMasterActive) {
    const struct {
        int count, master, choice;
        int expectActive;
    } cases[] = {{5, 3, 3, 3}, {5, 0, 1, 0}, {4, 2, 2, 2}, {5, 2, 3, 2}};
    for (const auto& c : cases) {
        QVector<SExposureCheck> checks = AnalysisChecks(c.count);
        for (auto& e : checks) e.m_iLuminanceClass = e.m_iSharpnessClass = 1;
        QVector<bool> active(c.count, true);
        SeriesAnalysis::ApplyChoice(checks, c.choice, c.master, active);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(active[i], i == c.expectActive) << c.master << " " << i;
    }
    // Only the chosen kind goes; nothing for choice 0.
    QVector<SExposureCheck> checks = AnalysisChecks(3);
    checks[0].m_iLuminanceClass = -1;
    checks[1].m_iSharpnessClass = 2;
    QVector<bool> active(3, true);
    EXPECT_EQ(SeriesAnalysis::ApplyChoice(checks, 0, 1, active), 0);
    EXPECT_EQ(SeriesAnalysis::ApplyChoice(checks, 2, 1, active), 1);
    EXPECT_EQ(active, QVector<bool>({true, false, true}));
}

TEST(SeriesAnalysisMeasures, ThresholdRectangleAndSharpness) {
    EXPECT_DOUBLE_EQ(SeriesAnalysis::SignificanceThreshold(4), 327.675);
    EXPECT_DOUBLE_EQ(SeriesAnalysis::SignificanceThreshold(0), 655.35);
    std::vector<u16> map(40 * 30, 300);
    EXPECT_LT(SeriesAnalysis::WeightSignificance(map.data(), 40, 30), SeriesAnalysis::SignificanceThreshold(4));
    EXPECT_EQ(SeriesAnalysis::WeightSignificance(nullptr, 40, 30), 0.0);

    // Detail only in the cell (5, 2) of a 64 x 48 map: its widened window wins.
    std::vector<u16> detail(64 * 48, 0);
    for (int y = 12; y < 18; ++y)
        for (int x = 40; x < 48; ++x) detail[(size_t)y * 64 + x] = 60000;
    const SeriesAnalysis::SRect r = SeriesAnalysis::MostDetailedRect(detail.data(), 64, 48);
    EXPECT_EQ(r.x0, 36);
    EXPECT_EQ(r.x1, 52);
    EXPECT_EQ(r.y0, 9);
    EXPECT_EQ(r.y1, 21);
    // A flat map: the first window.
    const SeriesAnalysis::SRect flat = SeriesAnalysis::MostDetailedRect(std::vector<u16>(64 * 48, 7).data(), 64, 48);
    EXPECT_EQ(flat.x0, 0);
    EXPECT_EQ(flat.y0, 0);

    // Stripes in mid-tones are sharp; white, black or an empty rectangle give 0.
    const int w = 32, h = 16;
    std::vector<u16> full(w * h, 65535);
    auto image = [&](u16 a, u16 b) {
        std::vector<u16> img((size_t)w * h * 3);
        for (int i = 0; i < w * h; ++i)
            for (int c = 0; c < 3; ++c) img[(size_t)i * 3 + c] = (i % w) % 2 ? a : b;
        return img;
    };
    const std::vector<u16> stripes = image(20000, 40000), white = image(65535, 65535), black = image(0, 0);
    EXPECT_GT(SeriesAnalysis::RegionSharpness(stripes.data(), full.data(), w, h, 0, w, 0, h), 0.0);
    EXPECT_EQ(SeriesAnalysis::RegionSharpness(white.data(), full.data(), w, h, 0, w, 0, h), 0.0);
    EXPECT_EQ(SeriesAnalysis::RegionSharpness(black.data(), full.data(), w, h, 0, w, 0, h), 0.0);
    EXPECT_EQ(SeriesAnalysis::RegionSharpness(stripes.data(), full.data(), w, h, 0, w, 5, 5), 0.0);
    // A zero detail map weighs nothing.
    std::vector<u16> none(w * h, 0);
    EXPECT_EQ(SeriesAnalysis::RegionSharpness(stripes.data(), none.data(), w, h, 0, w, 0, h), 0.0);
}

// The real window: a series of a sharp mid-grey, a dark and a bright exposure. The analysis finds
// the two luminance problems and switches them off on request; closing the box changes nothing.
TEST(SeriesAnalysisWindow, AnalysisDeactivatesTheProblemExposures) {
    auto window = MainWindowTest::NewMainWindow();
    auto* series = new CExposureSeries();
    const int w = 48, h = 32;
    series->m_iWidth = series->m_iPreviewWidth = w;
    series->m_iHeight = series->m_iPreviewHeight = h;
    series->m_vecExposures.append(AnalysisExposure(w, h, 200, true, "dark.tif"));
    series->m_vecExposures.append(AnalysisExposure(w, h, 30000, true, "mid.tif"));
    series->m_vecExposures.append(AnalysisExposure(w, h, 65000, false, "bright.tif"));
    series->m_vecExposures[1]->m_bMaster = true;
    series->m_pMasterExposure = series->m_vecExposures[1];
    CExposureSeries* saved = window->exposureSeries();
    window->setExposureSeries(series);
    AppStateSingleton()->m_bPreviewMode = true;

    AnswerWith({"Schließen"});
    window->analyseExposureSeries();
    for (const CExposure* e : series->m_vecExposures) EXPECT_TRUE(e->m_bActive);
    EXPECT_TRUE(AppStateSingleton()->m_bPreviewMode);

    AnswerWith({"Belichtungsprobleme deaktivieren"});
    window->analyseExposureSeries();
    EXPECT_FALSE(series->m_vecExposures[0]->m_bActive);
    EXPECT_TRUE(series->m_vecExposures[1]->m_bActive);
    EXPECT_FALSE(series->m_vecExposures[2]->m_bActive);
    EXPECT_TRUE(AppStateSingleton()->m_bPreviewMode);
    GUI::SetMessageBoxRunner(nullptr);

    window->setExposureSeries(saved);
    delete series;
    MainWindowTest::CloseAndDestroy(window);
}

// The weight measure finds the exposure whose map averages 300 (threshold 327.675 with four
// active); it is removed on "Entfernen", and the kept files go to the loader on "Neu Laden".
TEST(SeriesAnalysisWindow, SignificanceRemovesTheUnusedExposure) {
    auto window = MainWindowTest::NewMainWindow();
    auto* series = new CExposureSeries();
    const int w = 16, h = 8;
    series->m_iWidth = series->m_iPreviewWidth = w;
    series->m_iHeight = series->m_iPreviewHeight = h;
    const u16 averages[] = {20000, 300, 20000, 20000};
    for (int i = 0; i < 4; ++i) {
        CExposure* e = AnalysisExposure(w, h, 30000, false, QString("e%1.tif").arg(i + 1));
        std::fill(e->m_pPreviewWeightMap, e->m_pPreviewWeightMap + (size_t)w * h, averages[i]);
        series->m_vecExposures.append(e);
    }
    series->m_pMasterExposure = series->m_vecExposures[0];
    CExposureSeries* saved = window->exposureSeries();
    window->setExposureSeries(series);
    AppStateSingleton()->m_bPreviewMode = true;
    QStringList loaded;
    window->standIns().setLoadExposureFiles([&](const QStringList& files) { loaded = files; });
    const int saveQuery = MP_UI_GetSaveQuery();

    // Cancelled at the method question, then at the confirmation: nothing removed.
    AnswerWith({"Abbrechen"});
    window->removeNonSignificantImages();
    AnswerWith({"Gewichtsbasiert", "Abbrechen"});
    window->removeNonSignificantImages();
    EXPECT_EQ(series->m_vecExposures.size(), 4);

    AnswerWith({"Gewichtsbasiert", "Entfernen", "Neu Laden"});
    window->removeNonSignificantImages();
    GUI::SetMessageBoxRunner(nullptr);
    ASSERT_EQ(series->m_vecExposures.size(), 3);
    for (const CExposure* e : series->m_vecExposures) EXPECT_NE(e->m_strFileName, "e2.tif");
    EXPECT_EQ(loaded, QStringList({"/nonexistent/e4.tif", "/nonexistent/e3.tif", "/nonexistent/e1.tif"}));
    EXPECT_EQ(MP_UI_GetSaveQuery(), saveQuery);

    window->setExposureSeries(saved);
    delete series;
    MainWindowTest::CloseAndDestroy(window);
}
