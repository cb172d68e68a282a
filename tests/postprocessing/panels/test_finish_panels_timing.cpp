// The four finishing panels built as the dock builds them, one timed step each: the figures go to
// a log in the artefact folder, and a picture shows the panels in one column.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "lumora_build_paths.h"

TEST(FinishPanels, ConstructionStepsAreTimedAndPictured) {
    const QString filmTypes = QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    PPFilmTypePanel* filmType = nullptr;
    PPColorTonesPanel* colorTones = nullptr;
    PPGrainPanel* grain = nullptr;
    PPVirtualDetailPanel* detail = nullptr;
    // The dock's order: film type, colour tones, Virtual Detail, grain.
    const struct {
        const char* step;
        std::function<QWidget*()> build;
    } steps[] = {
        {"InitializeFilmtypes", [&] { return filmType = new PPFilmTypePanel(filmTypes, 1920); }},
        {"InitializeColorTones", [&] { return colorTones = new PPColorTonesPanel(1920); }},
        {"InitializeVirtualDetailArea", [&] { return detail = new PPVirtualDetailPanel(1920); }},
        {"InitializeGrainEngine", [&] { return grain = new PPGrainPanel(1920); }},
    };
    QString log;
    for (const auto& s : steps) {
        // First build (cold) into the column, then the median of five more.
        QElapsedTimer timer;
        timer.start();
        layout->addWidget(s.build());
        const double first = (double)timer.nsecsElapsed() / 1e6;
        std::vector<double> again;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<QWidget> w(s.build());
            again.push_back((double)t.nsecsElapsed() / 1e6);
        }
        std::sort(again.begin(), again.end());
        log += QString::asprintf("%11.4f ms - %s (first; median of five more %.4f ms)\n", first, s.step, again[2]);
        // A panel is built well inside the dock's start-up budget.
        EXPECT_LT(again[2], 100.0) << s.step;
    }
    // The last builds above replaced the pointers: take the panels in the column again.
    filmType = column.findChild<PPFilmTypePanel*>();
    colorTones = column.findChild<PPColorTonesPanel*>();
    grain = column.findChild<PPGrainPanel*>();
    detail = column.findChild<PPVirtualDetailPanel*>();
    ASSERT_TRUE(filmType && colorTones && grain && detail);
    std::printf("%s", log.toLocal8Bit().constData());
    QFile file(QString(LUMORA_TEST_OUTPUT_DIR) + "/finish_panels_timing.log");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(log.toUtf8());
    file.close();

    // Film type, grain and colour tones open.
    filmType->comboBox()->setCurrentIndex(3);
    colorTones->toneButton(1)->click();
    grain->m_pGrainAnalogButton->click();
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    QTest::qWait(30);
    const QImage shot = column.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(LUMORA_TEST_OUTPUT_DIR) + "/finish_panels.png"));
}

TEST(FinishPanels, EverySliderTakesHeldKeysAtMostEvery400Ms) {
    const QString filmTypes = QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
    PPFilmTypePanel film(filmTypes, 1920);
    PPColorTonesPanel tones(1920);
    PPGrainPanel grain(1920);
    PPVirtualDetailPanel detail(1920);
    const struct {
        QWidget* panel;
        int sliders;
    } panels[] = {{&film, 2}, {&tones, 3}, {&grain, 4}, {&detail, 8}};
    for (const auto& p : panels) {
        const QList<HDRSlider*> sliders = p.panel->findChildren<HDRSlider*>();
        EXPECT_EQ(sliders.size(), p.sliders);
        for (HDRSlider* s : sliders) {
            EXPECT_EQ(s->slider()->keyInterval(), 400.0) << qPrintable(s->captionText());
            EXPECT_EQ(s->singleStep(), 10) << qPrintable(s->captionText());
        }
    }
    // The colour tones reach the run's snapshot.
    tones.toneButton(3)->click();
    PPPanelSnapshot snapshot;
    tones.fillSnapshot(snapshot);
    EXPECT_EQ(snapshot.colorToneIndex, 3);
    EXPECT_FLOAT_EQ(snapshot.colorToneOpacity, 0.5f);
    EXPECT_FLOAT_EQ(snapshot.colorToneSaturation, 0.35f);
}
