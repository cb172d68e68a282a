// The exposure thumbnail label, the exposure tile and the exposure dock, over small series built
// here from exposures with filled buffers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>

#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_exposure_groupbox.h"
#include "docks/hdr_exposure_label.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "recording_window_services.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

namespace {

// An exposure of 64 x 48 pixels (preview 32 x 24) with a gradient picture and weight maps.
CExposure* MakeDockExposure(const QString& name, bool active, bool master, float weight) {
    // The caller takes over the raw pointer: MakeDockSeries appends it to its series, while the
    // transfer test puts it into a unique_ptr.
    auto* e = new CExposure();
    e->m_iWidth = 64;
    e->m_iHeight = 48;
    e->m_iPreviewWidth = 32;
    e->m_iPreviewHeight = 24;
    // Allocate takes no sizes, so width, height and both preview sizes have to be set before it.
    // The loops below write exactly as many elements as those sizes give.
    EXPECT_TRUE(e->Allocate());
    // Three u16 values per pixel make 9216 elements. The mask wraps the gradient: i = 1771 gives
    // 65527, i = 1772 gives 65564 and is stored as 28.
    for (int i = 0; i < 64 * 48 * 3; ++i) e->m_pImage[i] = u16((i * 37) & 0xffff);
    for (int i = 0; i < 32 * 24 * 3; ++i) e->m_pPreviewImage[i] = u16((i * 91) & 0xffff);
    // One weight per pixel. The factors keep the ramps inside u16 without a mask: the last values
    // are 3071 * 20 = 61420 here and 767 * 80 = 61360 in the preview.
    for (int i = 0; i < 64 * 48; ++i) e->m_pWeightMap[i] = u16(i * 20);
    for (int i = 0; i < 32 * 24; ++i) e->m_pPreviewWeightMap[i] = u16(i * 80);
    e->m_strFileName = name;
    e->m_bActive = active;
    e->m_bMaster = master;
    e->m_fGlobalWeight = weight;
    return e;
}

// A series of `count` exposures; `activeCount` of them (from the first) active; the master at
// `masterIndex` (-1: none).
std::unique_ptr<CExposureSeries> MakeDockSeries(int count, int activeCount, int masterIndex) {
    // Weights rise by 0.1 from 0.2, so the first three exposures carry 0.2, 0.3 and 0.4. Later
    // tests tell by these numbers whether a weight was rewritten. An activeCount equal to count
    // makes all of them active.
    auto series = std::make_unique<CExposureSeries>();
    for (int i = 0; i < count; ++i)
        series->m_vecExposures.append(MakeDockExposure(QString("img_%1.tif").arg(i), i < activeCount,
                                                       i == masterIndex, 0.2f + 0.1f * float(i)));
    return series;
}

// Closes the next modal box that opens and records its text.
void CloseNextExposureMessageBox(QString* text) {
    // The timer fires only once an event loop runs, which is the loop of the modal box itself. So
    // this has to be called before the call that opens the box, and text has to live until the box
    // is closed.
    QTimer::singleShot(0, [text] {
        // If some other widget or none is modal, the cast gives null and the text stays empty,
        // which the caller can read as "no box came".
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            // Ends the box's own loop; without it the call that opened the box would not return
            // and the test would hang.
            box->done(0);
        }
    });
}

// Records what the dock asks of the program, in order.
class CExposureDockHostLog : public IExposureDockHost {
public:
    // The flag is logged as a digit, so switching img_0.tif off reads "activate img_0.tif 0".
    void ActivateExposure(CExposure* e, bool active) override { add("activate", e, active ? "1" : "0"); }
    void SyntheticExposure(CExposure* e) override { add("synthetic", e); }
    void DeleteExposure(CExposure* e) override { add("delete", e); }
    void DisplayExposureColour(CExposure* e) override { add("colour", e); }
    void DisplayExposureWeightmap(CExposure* e) override { add("weightmap", e); }
    // The host only logs the weight and does not write it into the exposure. A test that looks at
    // m_fGlobalWeight afterwards therefore sees what the dock itself left there.
    void GlobalWeightChanged(CExposure* e, f32 w) override { add("weight", e, QString::number(w)); }
    void SynExposureValueChanged(CExposure* e, f32 v) override { add("value", e, QString::number(v)); }
    void RecalculateHDR() override { calls.append("recalculate"); }
    void ReverseExposureOrder() override { calls.append("reverse"); }
    void RemoveNonSignificantImages() override { calls.append("remove"); }
    void ActivateEveryNthExposure(int n) override { calls.append(QString("every %1").arg(n)); }
    void ActivateAllExposures() override { calls.append("all"); }
    void AnalyseExposureSeries() override { calls.append("analyse"); }
    // One list for all requests, so that comparing it checks their order as well as their number.
    QStringList calls;

private:
    // A null exposure is logged as "-", and an empty value adds no trailing blank, so lines
    // without a value compare as "delete img_0.tif".
    void add(const char* what, CExposure* e, const QString& value = QString()) {
        QString line = QString::fromLatin1(what) + " " + (e ? e->m_strFileName : QString("-"));
        if (!value.isEmpty()) line += " " + value;
        calls.append(line);
    }
};

// Flags set on a label, then what three clicks must give: the number of clicked reports in total
// and the highlight after each click.
struct SLabelClickCase {
    bool keep, ignore, enabled;
    int clickedCount;
    bool afterFirst, afterSecond, afterThird;
};

}  // namespace

// The clicked report and the highlight are separate: ignoring clicks stops both, while a disabled
// highlight still lets all three reports through.
TEST(ExposureLabel, ClicksToggleKeepOrIgnoreTheHighlight) {
    const SLabelClickCase cases[] = {
        {false, false, true, 3, true, false, true},   // plain: toggles on every click
        {true, false, true, 3, true, true, true},     // keep: stays on once on
        {false, true, true, 0, false, false, false},  // ignore: nothing at all
        {false, false, false, 3, false, false, false},  // highlight off: reports, never changes
    };
    for (const SLabelClickCase& c : cases) {
        HDRExposureLabel label;
        label.m_bKeepHighlight = c.keep;
        label.m_bIgnoreClicks = c.ignore;
        label.m_bHighlightEnabled = c.enabled;
        // Taken before the clicks, to show at the end that a label with its highlight off never
        // changed its look.
        const QString sheet = label.styleSheet();
        QSignalSpy clicked(&label, &HDRExposureLabel::clicked);
        bool seen[3];
        // Press and release are both sent, so each round is one complete click; the state is read
        // after the release.
        for (bool& s : seen) {
            QTest::mousePress(&label, Qt::LeftButton);
            QTest::mouseRelease(&label, Qt::LeftButton);
            s = label.m_bHighlighted;
        }
        // Names the failing case by its three flags: 101 is keep on, ignore off, highlight
        // enabled.
        SCOPED_TRACE(testing::Message() << c.keep << c.ignore << c.enabled);
        EXPECT_EQ(clicked.count(), c.clickedCount);
        EXPECT_EQ(seen[0], c.afterFirst);
        EXPECT_EQ(seen[1], c.afterSecond);
        EXPECT_EQ(seen[2], c.afterThird);
        // With the highlight disabled even a direct call is refused, not just the click.
        if (!c.enabled) {
            label.setHighlighted(true);
            EXPECT_FALSE(label.m_bHighlighted);
            EXPECT_EQ(label.styleSheet(), sheet);
        }
    }
}

// The report goes out before the label toggles itself. A receiver may thus clear highlights, as
// the dock does, and the clicked label still takes its own afterwards.
TEST(ExposureLabel, ReceiversOfClickReadTheOldStateAndIgnoredLabelStillDoubleClicks) {
    HDRExposureLabel label;
    QVector<bool> seenAtClick;
    // The lambda runs inside the emission, so it sees the state at that very moment: false on the
    // first click, true on the second.
    QObject::connect(&label, &HDRExposureLabel::clicked, [&] { seenAtClick.append(label.m_bHighlighted); });
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(seenAtClick, (QVector<bool>{false, true}));

    // The ignore flag covers single clicks only: the double click is still reported once and
    // leaves the highlight off.
    HDRExposureLabel ignoring;
    ignoring.m_bIgnoreClicks = true;
    QSignalSpy clicked(&ignoring, &HDRExposureLabel::clicked);
    QSignalSpy doubled(&ignoring, &HDRExposureLabel::doubleClicked);
    QTest::mouseDClick(&ignoring, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_FALSE(ignoring.m_bHighlighted);
}

// The cases sit on both sides of the limits: 2559 still has the small size and 2560 the middle
// one, 3839 the middle one and 3840 the large one.
TEST(ExposureLabel, SizeFollowsTheScreenClass) {
    const struct {
        int screen, width, height;
    } cases[] = {{1920, 134, 82}, {2559, 134, 82}, {2560, 174, 112}, {3839, 174, 112}, {3840, 229, 153}};
    for (const auto& c : cases) {
        // The screen width has to be set before the label and the tile are built, as nothing tells
        // them of it afterwards.
        MP_SetFixedSettings(4, c.screen, 1080);
        HDRExposureLabel label;
        EXPECT_EQ(label.size(), QSize(c.width, c.height)) << c.screen;
        HDRExposureGroupBox tile;
        // Gives 320, 400 or 510 for the three classes.
        EXPECT_EQ(tile.maximumWidth(), 260 + (c.screen >= 3840 ? 250 : c.screen >= 2560 ? 140 : 60)) << c.screen;
    }
    // The setting outlives this test, so it is put to the small class again; otherwise later
    // widgets in the same process would be built for 3840.
    MP_SetFixedSettings(4, 1920, 1080);
}

// The sum is taken in a wider range and then cut to 0..65535: 100 - 300 gives 0, 65000 + 32767 =
// 97767 gives 65535, and 65535 - 32768 stays 32767.
TEST(ExposureTile, TransferMaskAddsSignedSecondMapClamped) {
    const struct {
        u16 first;
        i16 second;
        u16 mask;
    } cases[] = {{1000, 0, 1000},     {1000, -300, 700},  {100, -300, 0},        {0, -32768, 0},
                 {65535, 1, 65535},   {65000, 32767, 65535}, {30000, 32767, 62767}, {65535, -32768, 32767}};
    // The mask belongs to the caller and needs room for as many values as the count passed below.
    std::vector<u16> first, mask(std::size(cases));
    std::vector<i16> second;
    for (const auto& c : cases) {
        first.push_back(c.first);
        second.push_back(c.second);
    }
    HDRExposureGroupBox::BuildTransferMask(first.data(), second.data(), first.size(), mask.data());
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(mask[i], cases[i].mask) << i;
}

TEST(ExposureTile, TransfersFillTheEngineImageBuffer) {
    std::unique_ptr<CExposure> e(MakeDockExposure("t.tif", true, false, 0.5f));
    // Offsets of alternating sign drive the sum over both limits of the weight map, which rises by
    // 20 per pixel.
    for (int i = 0; i < 64 * 48; ++i) e->m_pMWMap[i] = i16(i % 2 ? -30000 : 30000);
    HDRExposureGroupBox tile;
    tile.selectivePainterOpenTransferMask();  // empty tile: nothing
    tile.setExposure(e.get(), false);

    tile.selectivePainterOpenTransferMask();
    // An assertion that ends the test, because the buffer is read through this pointer below.
    ASSERT_NE(MP_GetImageBuffer(), nullptr);
    EXPECT_EQ(MP_GetImageBufferWidth(), 64);
    EXPECT_EQ(MP_GetImageBufferHeight(), 48);
    EXPECT_EQ(MP_GetImageBufferBits(), 16);
    const u16* mask = static_cast<const u16*>(MP_GetImageBuffer());
    // Pixel 1 is cut to 0 (20 - 30000) and pixel 3070 to 65535 (61400 + 30000). Pixels 1600 and
    // 1601 stay inside the range with 62000 and 2020.
    for (int i : {0, 1, 2, 3, 1600, 1601, 3070, 64 * 48 - 1}) {
        const int expected = std::clamp(int(e->m_pWeightMap[i]) + int(e->m_pMWMap[i]), 0, 65535);
        EXPECT_EQ(mask[i], expected) << i;
    }

    // The picture goes into the same engine buffer as the mask, now with 48 bits per pixel: three
    // u16 channels, hence 6 bytes per pixel in the comparison.
    tile.selectivePainterOpenTransferImage();
    ASSERT_NE(MP_GetImageBuffer(), nullptr);
    EXPECT_EQ(MP_GetImageBufferBits(), 48);
    EXPECT_EQ(std::memcmp(MP_GetImageBuffer(), e->m_pImage, size_t(64) * 48 * 6), 0);
    tile.setExposure(nullptr, false);
    // The engine's buffer is not tied to the tile, so it is freed here rather than left to the
    // next test.
    MP_FreeImageBuffer();
}

// One tile is led through master, inactive exposure, refresh and empty, so each step also shows
// that nothing of the one before is left over.
TEST(ExposureTile, ShowsTheExposureAndItsFlags) {
    auto series = MakeDockSeries(3, 2, 0);
    HDRExposureGroupBox tile;
    EXPECT_FALSE(tile.isEnabled());
    EXPECT_FALSE(tile.isCheckable());

    // The master: checked, marked, no delete button.
    tile.setExposure(series->m_vecExposures[0], false);
    EXPECT_TRUE(tile.isCheckable());
    EXPECT_TRUE(tile.isChecked());
    EXPECT_EQ(tile.title(), "img_0.tif");
    // The tile is never shown, so isVisible would be false for all its children. isVisibleTo asks
    // whether the child would appear if the tile did.
    EXPECT_TRUE(tile.m_pMasterLabel->isVisibleTo(&tile));
    EXPECT_FALSE(tile.m_pDeleteButton->isVisibleTo(&tile));
    EXPECT_FALSE(tile.m_pPictureLabel->pixmap().isNull());
    EXPECT_FALSE(tile.m_pWeightLabel->pixmap().isNull());
    // The slider works in hundredths, so the tolerance is a little over one step.
    EXPECT_NEAR(tile.m_pWeightSlider->GetRelValue(), 0.2f, 0.011f);

    // An inactive exposure: unchecked, delete shown but disabled, sliders disabled.
    tile.setExposure(series->m_vecExposures[2], false);
    EXPECT_FALSE(tile.isChecked());
    EXPECT_FALSE(tile.m_pMasterLabel->isVisibleTo(&tile));
    EXPECT_TRUE(tile.m_pDeleteButton->isVisibleTo(&tile));
    EXPECT_FALSE(tile.m_pDeleteButton->isEnabled());
    EXPECT_FALSE(tile.m_pWeightSlider->isEnabled());
    EXPECT_FALSE(tile.m_pPictureLabel->isEnabled());

    // Refresh only renews the pictures, and with no exposure does nothing.
    tile.setExposure(nullptr, true);
    EXPECT_EQ(tile.m_pExposure, series->m_vecExposures[2]);
    EXPECT_EQ(tile.title(), "img_2.tif");

    // Emptied: hidden, disabled, pictures cleared, transfer buttons hidden.
    tile.setExposure(nullptr, false);
    EXPECT_EQ(tile.m_pExposure, nullptr);
    EXPECT_FALSE(tile.isEnabled());
    EXPECT_FALSE(tile.isCheckable());
    EXPECT_TRUE(tile.title().isEmpty());
    EXPECT_TRUE(tile.m_pPictureLabel->pixmap().isNull());
    EXPECT_FALSE(tile.m_pTransferImageButton->isVisibleTo(&tile));
}

// The two exposures have weights 0.3 and 0.2, so the slider really moves. A report here would look
// like a change made by the user.
TEST(ExposureTile, SettingAnExposureReportsNoWeightChange) {
    auto series = MakeDockSeries(2, 2, 0);
    HDRExposureGroupBox tile;
    QSignalSpy weight(&tile, &HDRExposureGroupBox::globalWeightChanged);
    QSignalSpy value(&tile, &HDRExposureGroupBox::synExposureValueChanged);
    tile.setExposure(series->m_vecExposures[1], false);
    tile.setExposure(series->m_vecExposures[0], false);
    EXPECT_EQ(weight.count(), 0);
    EXPECT_EQ(value.count(), 0);
}

// At least one exposure has to stay active. With three exposures and one active both actions are
// refused; with two active both go through, so the number of exposures alone does not decide.
TEST(ExposureTile, OnlyActiveExposureCannotBeSwitchedOffOrDeleted) {
    // {exposures, active}: whether switching the first one off and deleting it go through.
    const struct {
        int count, active;
        bool allowed;
    } cases[] = {{1, 1, false}, {3, 1, false}, {3, 2, true}, {5, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.active);
        auto series = MakeDockSeries(c.count, c.active, -1);
        HDRExposureGroupBox tile;
        tile.setSeries(series.get());
        tile.setExposure(series->m_vecExposures[0], false);
        QSignalSpy activate(&tile, &HDRExposureGroupBox::activateExposure);
        QSignalSpy removed(&tile, &HDRExposureGroupBox::deleteExposure);

        // setChecked emits no clicked signal, so the handler is called by hand, just as a click
        // would do after the box has changed.
        tile.setChecked(false);
        tile.activateClicked(false);
        // On a refusal the tile ticks its box again, so that it keeps agreeing with the exposure.
        EXPECT_EQ(tile.isChecked(), !c.allowed);
        ASSERT_EQ(activate.count(), c.allowed ? 1 : 0);
        if (c.allowed) {
            EXPECT_EQ(activate[0][1].toBool(), false);
            EXPECT_FALSE(tile.m_pDeleteButton->isEnabled());
            EXPECT_FALSE(tile.m_pWeightSlider->isEnabled());
        }

        QString message;
        // Armed only when a box is expected, and before deleteClicked, which blocks until the box
        // closes. In the other cases the timer would stay pending with a pointer to a local
        // string.
        if (!c.allowed) CloseNextExposureMessageBox(&message);
        tile.deleteClicked();
        EXPECT_EQ(removed.count(), c.allowed ? 1 : 0);
        EXPECT_EQ(message.isEmpty(), c.allowed);
        if (!c.allowed) {
            EXPECT_TRUE(message.contains("einzig aktive Bild"));
        }
    }
}

// SetValue alone reports nothing; the report comes from the handler, which divides by the slider's
// range: 80 becomes 0.8.
TEST(ExposureTile, SlidersReportTheirExposureAndRelativeValue) {
    auto series = MakeDockSeries(2, 2, 0);
    HDRExposureGroupBox tile;
    QSignalSpy weight(&tile, &HDRExposureGroupBox::globalWeightChanged);
    QSignalSpy value(&tile, &HDRExposureGroupBox::synExposureValueChanged);
    tile.m_pWeightSlider->SetValue(30);
    tile.sliderWeightValueChanged();
    EXPECT_EQ(weight.count(), 0);  // empty tile: nothing to report

    tile.setExposure(series->m_vecExposures[1], false);
    tile.m_pWeightSlider->SetValue(80);
    tile.sliderWeightValueChanged();
    ASSERT_EQ(weight.count(), 1);
    EXPECT_EQ(weight[0][0].value<CExposure*>(), series->m_vecExposures[1]);
    EXPECT_FLOAT_EQ(weight[0][1].toFloat(), 0.8f);
    // The exposure-value report answers its own slider only.
    tile.sliderSynExposureValueChanged();
    EXPECT_EQ(value.count(), 0);
}

TEST(ExposureDock, ClickOnATileLabelSelectsItOnceEvenOnDoubleClick) {
    auto series = MakeDockSeries(3, 3, 0);
    CExposureDockHostLog host;
    DockTest::CRecordingWindowServices services;
    // The dock works with the host by reference, so the host is declared first and outlives it.
    HDRExposureDockWidget dock("Belichtungsreihe", host, services);
    dock.updateSeries(series.get(), false);
    HDRExposureGroupBox* tile = dock.m_pGroupBox;
    QSignalSpy colour(tile, &HDRExposureGroupBox::displayExposureColour);
    QSignalSpy weightmap(tile, &HDRExposureGroupBox::displayExposureWeightmap);

    QTest::mouseClick(tile->m_pPictureLabel, Qt::LeftButton);
    EXPECT_EQ(colour.count(), 1);
    EXPECT_TRUE(tile->m_bSelected);
    EXPECT_TRUE(tile->m_pPictureLabel->m_bHighlighted);

    // The weight picture: the dock clears both highlights, then the weight label takes its own.
    QTest::mouseDClick(tile->m_pWeightLabel, Qt::LeftButton);
    // The double click counts as a single selection, and the picture's own report stays at one.
    EXPECT_EQ(weightmap.count(), 1);
    EXPECT_EQ(colour.count(), 1);
    EXPECT_FALSE(tile->m_pPictureLabel->m_bHighlighted);
    EXPECT_TRUE(tile->m_pWeightLabel->m_bHighlighted);

    // A second click on the highlighted label deselects.
    QTest::mouseClick(tile->m_pWeightLabel, Qt::LeftButton);
    EXPECT_FALSE(tile->m_bSelected);

    // Selected by hand, to show that clearing with an empty series does nothing while a series
    // with exposures clears it.
    tile->m_bSelected = true;
    auto empty = MakeDockSeries(0, 0, -1);
    dock.clearGroupBoxHighlight(empty.get());
    EXPECT_TRUE(tile->m_bSelected);
    dock.clearGroupBoxHighlight(series.get());
    EXPECT_FALSE(tile->m_bSelected);
    dock.resetLabelHighlights();
    EXPECT_FALSE(tile->m_pWeightLabel->m_bHighlighted);
}

TEST(ExposureDock, UpdateSeriesShowsTheFirstExposureAndNamesTheCount) {
    CExposureDockHostLog host;
    DockTest::CRecordingWindowServices services;
    HDRExposureDockWidget dock("Belichtungsreihe", host, services);
    // Index 1 is "equal" and 0 is "custom"; the preset tests below rely on this start.
    EXPECT_EQ(dock.m_pWeightPresetComboBox->currentIndex(), 1);
    EXPECT_EQ(dock.m_pWeightPresetComboBox->count(), 5);
    EXPECT_FALSE(dock.m_pWeightPresetGroupBox->isVisibleTo(&dock));
    EXPECT_FALSE(dock.m_pGroupBox->isEnabled());

    auto five = MakeDockSeries(5, 4, 2);
    dock.updateSeries(five.get(), false);
    EXPECT_EQ(dock.m_pGroupBox->m_pExposure, five->m_vecExposures[0]);
    EXPECT_EQ(dock.nameString(), "Belichtungsreihe mit 5 Bild(ern)");
    EXPECT_EQ(dock.m_iGroupBoxCount, 1);
    // There is one tile, so its index is 0; a tile the dock does not own gives -1.
    EXPECT_EQ(dock.indexOfGroupBox(dock.m_pGroupBox), 0);
    HDRExposureGroupBox other;
    EXPECT_EQ(dock.indexOfGroupBox(&other), -1);

    // Refreshes without a series or with an empty one change nothing.
    auto empty = MakeDockSeries(0, 0, -1);
    // Kept for both comparisons below: after the refreshes that change nothing and after the
    // series has been emptied.
    const int height = dock.content()->height();
    dock.updateSeries(nullptr, true);
    dock.updateSeries(empty.get(), true);
    EXPECT_EQ(dock.m_pGroupBox->m_pExposure, five->m_vecExposures[0]);
    EXPECT_EQ(dock.nameString(), "Belichtungsreihe mit 5 Bild(ern)");
    EXPECT_EQ(dock.content()->height(), height);

    // An empty series empties the tile and the name, the content height stays.
    dock.updateSeries(empty.get(), false);
    EXPECT_EQ(dock.m_pGroupBox->m_pExposure, nullptr);
    EXPECT_FALSE(dock.m_pGroupBox->isVisibleTo(&dock));
    EXPECT_EQ(dock.nameString(), "Belichtungsreihe");
    EXPECT_EQ(dock.content()->height(), height);
    dock.updateSeries(nullptr, false);
    EXPECT_EQ(dock.nameString(), "Belichtungsreihe");

    QString info;
    dock.getInfoText(info);
    EXPECT_FALSE(info.isEmpty());
}

TEST(ExposureDock, WeightPresetRewritesTheFirstWeightThroughTheTile) {
    auto series = MakeDockSeries(3, 3, 0);
    CExposureDockHostLog host;
    DockTest::CRecordingWindowServices services;
    HDRExposureDockWidget dock("Belichtungsreihe", host, services);
    dock.updateSeries(series.get(), false);
    QSignalSpy weight(dock.m_pGroupBox, &HDRExposureGroupBox::globalWeightChanged);

    // "custom" computes nothing: the first weight goes out from the slider, the others stay.
    dock.comboBoxIndexChanged(0);
    // The handler was called directly, so the combo itself still stands on 1.
    ASSERT_EQ(weight.count(), 1);
    EXPECT_EQ(weight[0][0].value<CExposure*>(), series->m_vecExposures[0]);
    EXPECT_NEAR(weight[0][1].toFloat(), 0.2f, 0.011f);
    // The dock leaves -1 in the first exposure and sends the weight out only as a report. The host
    // here does not store it, so -1 remains.
    EXPECT_FLOAT_EQ(series->m_vecExposures[0]->m_fGlobalWeight, -1.0f);
    EXPECT_FLOAT_EQ(series->m_vecExposures[1]->m_fGlobalWeight, 0.3f);
    EXPECT_FLOAT_EQ(series->m_vecExposures[2]->m_fGlobalWeight, 0.4f);

    // "equal" through the combo itself (it starts on "equal", so it goes by "custom"): every
    // weight 0.5, the first one reported.
    dock.m_pWeightPresetComboBox->setCurrentIndex(0);
    // Each of the two index changes gives one report, which with the direct call makes three; the
    // last is the one for "equal".
    dock.m_pWeightPresetComboBox->setCurrentIndex(1);
    ASSERT_EQ(weight.count(), 3);
    EXPECT_FLOAT_EQ(weight[2][1].toFloat(), 0.5f);
    // The other exposures get the preset's weight written directly, without a report of their own.
    EXPECT_FLOAT_EQ(series->m_vecExposures[2]->m_fGlobalWeight, 0.5f);

    // Resetting the preset computes nothing; without a series the combo computes nothing.
    dock.ResetPresetToIndex(0);
    EXPECT_EQ(dock.m_pWeightPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(weight.count(), 3);
    dock.updateSeries(nullptr, false);
    // A real change from 0 to 1, so the unchanged count is due to the missing series.
    dock.m_pWeightPresetComboBox->setCurrentIndex(1);
    EXPECT_EQ(weight.count(), 3);
}

TEST(ExposureDock, ProjectKeepsThePresetAndMissingKeyMeansCustom) {
    QTemporaryDir folder;
    const QString path = folder.filePath("project.ini");
    CExposureDockHostLog host;
    DockTest::CRecordingWindowServices services;
    HDRExposureDockWidget dock("Belichtungsreihe", host, services);
    {
        // The file does not exist yet, so the key is missing, and loading moves the preset from
        // its start value 1 to 0.
        QSettings settings(path, QSettings::IniFormat);
        dock.LoadProject(settings, folder.path());
    }
    EXPECT_EQ(dock.m_pWeightPresetComboBox->currentIndex(), 0);

    // 3 differs from both the start value 1 and the 0 of a missing key, so finding it again proves
    // that it was stored.
    dock.ResetPresetToIndex(3);
    {
        // The block ends the QSettings object, whose destructor writes the file before the second
        // dock reads it.
        QSettings settings(path, QSettings::IniFormat);
        dock.SaveProject(settings, folder.path());
    }
    HDRExposureDockWidget other("Belichtungsreihe", host, services);
    auto series = MakeDockSeries(2, 2, 0);
    other.updateSeries(series.get(), false);
    QSignalSpy weight(other.m_pGroupBox, &HDRExposureGroupBox::globalWeightChanged);
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value("ExposureDock/Preset").toInt(), 3);
    other.LoadProject(settings, folder.path());
    EXPECT_EQ(other.m_pWeightPresetComboBox->currentIndex(), 3);
    // Loading sets the combo without computing. Otherwise the preset would overwrite the
    // exposures' weights; the second one still has its 0.3.
    EXPECT_EQ(weight.count(), 0);
    EXPECT_FLOAT_EQ(series->m_vecExposures[1]->m_fGlobalWeight, 0.3f);
}

TEST(ExposureDock, AnalyseThresholdsWriteOnlyGivenPointers) {
    CExposureDockHostLog host;
    DockTest::CRecordingWindowServices services;
    HDRExposureDockWidget dock("Belichtungsreihe", host, services);
    // 7 is none of the thresholds, so a variable that was left alone can be recognised.
    f32 sharpness = 7.0f, shadow = 7.0f, light = 7.0f;
    dock.GetAnalyseExposureValues(nullptr, &shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow, 0.02f);
    EXPECT_FLOAT_EQ(sharpness, 7.0f);
    dock.GetAnalyseExposureValues(&sharpness, nullptr, &light);
    EXPECT_FLOAT_EQ(sharpness, 0.25f);
    EXPECT_FLOAT_EQ(light, 0.9f);
    EXPECT_EQ(HDRExposureDockWidget::masterSelectionMode(), 2);
}

// The tile's actions and the dock's commands reach the program through the host, with the
// tile's exposure; a swap that does not happen asks for no new merge.
TEST(ExposureDock, TileActionsAndCommandsGoToTheHost) {
    // All three exposures are active and none is the master, so switching off and deleting go
    // through without a message box.
    auto series = MakeDockSeries(3, 3, -1);
    CExposureDockHostLog host;
    DockTest::CRecordingWindowServices services;
    HDRExposureDockWidget dock("Belichtungsreihe", host, services);
    dock.updateSeries(series.get(), false);
    HDRExposureGroupBox* tile = dock.m_pGroupBox;

    tile->activateClicked(false);
    QTest::mouseClick(tile->m_pPictureLabel, Qt::LeftButton);
    QTest::mouseClick(tile->m_pWeightLabel, Qt::LeftButton);
    tile->syntheticClicked();
    tile->deleteClicked();
    EXPECT_EQ(host.calls, QStringList({"activate img_0.tif 0", "colour img_0.tif", "weightmap img_0.tif",
                                       "synthetic img_0.tif", "delete img_0.tif"}));
    EXPECT_TRUE(tile->m_pWeightLabel->m_bHighlighted);
    EXPECT_FALSE(tile->m_pPictureLabel->m_bHighlighted);

    host.calls.clear();
    dock.m_pWeightPresetComboBox->setCurrentIndex(0);
    ASSERT_EQ(host.calls.size(), 1);
    // Only the beginning is compared, since the number comes from the slider and its printed
    // digits may be rounded.
    EXPECT_TRUE(host.calls[0].startsWith("weight img_0.tif ")) << host.calls[0].toStdString();

    // Up from the first exposure swaps nothing; down swaps it with the second and merges again.
    host.calls.clear();
    tile->upButtonClicked();
    EXPECT_TRUE(host.calls.isEmpty());
    // The swap changes the order in the series itself, and a single merge is requested for it.
    tile->downButtonClicked();
    EXPECT_EQ(host.calls, QStringList({"recalculate"}));
    EXPECT_EQ(series->m_vecExposures[1]->m_strFileName, "img_0.tif");

    host.calls.clear();
    dock.invertOrder();
    dock.removeUnused();
    dock.skipImagesNone();
    dock.skipImagesSecond();
    dock.skipImagesThird();
    dock.resetAnalyseExposureSeries();
    // None of the commands so far has touched the window services; only the analysis counts its
    // use and then sends its event, in this order.
    EXPECT_TRUE(services.calls.isEmpty());
    dock.analyseExposureSeries();
    EXPECT_EQ(host.calls, QStringList({"reverse", "remove", "every 1", "every 2", "every 3", "all", "analyse"}));
    EXPECT_EQ(services.calls,
              QStringList({"count m_iAnalyseExposureSeries 1", "event 0325_SmartExposureAnalyse"}));
}
