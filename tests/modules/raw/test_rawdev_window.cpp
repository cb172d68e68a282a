// The series load options dialog: its store "rawdev.ini", the closing paths, the hidden
// groups' rules, the white-balance picker and the load options it hands to the series.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/app_identity.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "modules/raw/hdr_rawdev_window.h"
#include "series_window_stubs.h"
#include "series/series_options.h"

namespace {

// The name is appended without a separator, so the settings folder has to end with one.
QString StorePath() { return GetUserSettingsFolder() + "rawdev.ini"; }

// Creates the folder as well, so that a store can be written right afterwards. A file that does
// not exist is no error here.
void RemoveStore() {
    QDir().mkpath(GetUserSettingsFolder());
    QFile::remove(StorePath());
}

void WriteStore(const QByteArray& content) {
    RemoveStore();
    QFile f(StorePath());
    // A failed ASSERT leaves only this helper, not the calling test. The file is closed when f
    // goes out of scope, before a dialog is built that reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Keys of the General section are listed without a section prefix, so they can be compared with
// the plain widget names.
QStringList StoredKeys() {
    QSettings s(StorePath(), QSettings::IniFormat);
    return s.allKeys();
}

// Collects what is written to std::cout while it lives, so that log lines of the dialog can be
// searched.
class RawDevCoutCapture {
public:
    RawDevCoutCapture() : m_pSaved(std::cout.rdbuf(m_Stream.rdbuf())) {}
    // Without putting the old buffer back, std::cout would keep pointing into the destroyed
    // stream.
    ~RawDevCoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Stream.str(); }

private:
    std::ostringstream m_Stream;
    // Has to stay below m_Stream: members are built in the order of declaration, and the
    // redirection in the constructor needs the finished stream.
    std::streambuf* m_pSaved;
};

// Presses the button of every modal box that opens while it lives, counting them.
class ModalCloser {
public:
    // A modal box blocks its caller in a nested event loop, but timers still fire there. Looking
    // every 10 ms, this one finds the box from inside that loop and ends it; modal widgets that
    // are no message boxes stay open.
    ModalCloser() {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    ++count;
                    box->done(0);
                }
            }
        });
        m_Timer.start();
    }
    int count = 0;

private:
    QTimer m_Timer;
};

// The dialog is built with references to host and services, so these are declared before the
// window and exist first. The destructor deletes the window in its body, while both are still
// alive.
struct Dialog {
    Dialog() : window(new HDRRAWDevelopmentWindow(host, services, nullptr)) {}
    ~Dialog() { delete window; }
    HDRRAWDevelopmentWindow* operator->() const { return window; }
    CStubSeriesWindowsHost host;
    GUI::CDefaultWindowServices services;
    HDRRAWDevelopmentWindow* window;
};

// Draws the expected swatch with the engine itself. The last argument is the marker's place as a
// share of the range from 1000 to 16500: 6500 K gives 5500 / 15500, about 0.35. The value -1 for
// automatic gives a slightly negative share.
std::vector<u32> Swatch(float kelvin) {
    std::vector<u32> px(100 * 30);
    MP_UI_RenderWhiteBalanceSwatch(px.data(), 100, 30, 100, 1000.0f, 16500.0f, (kelvin - 1000.0f) / 15500.0f);
    return px;
}

// Compares every pixel exactly. The conversion gives both sides the same 32-bit layout, and the
// size check keeps the loops from running on an empty or differently sized pixmap.
bool LabelShows(const HDRRAWDevelopmentWindow& w, float kelvin) {
    const QImage image = w.m_pWhiteBalanceLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != QSize(100, 30)) return false;
    const std::vector<u32> expected = Swatch(kelvin);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixel(x, y) != expected[y * 100 + x]) return false;
    return true;
}

}  // namespace

TEST(RawDevWindow, DefaultsOnFirstStart) {
    RemoveStore();
    // A value other than the default, so that the 4 read below must have been set by the dialog.
    MP_UI_SetAlignMTBSize(6);
    Dialog d;
    EXPECT_EQ(d->selectedImageType(), 0);
    EXPECT_EQ(d->denoiseQuality(), 0);
    EXPECT_EQ(d->alignmentQuality(), 1);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), 4);
    EXPECT_EQ(d->m_pScaleSpinBox->value(), 100.0);
    EXPECT_EQ(d->m_pScaleComboBox->currentIndex(), 4);
    EXPECT_EQ(d->m_pColorspaceComboBox->currentIndex(), 1);
    EXPECT_EQ(d->m_pColorspaceComboBox->count(), 24);
    // A negative temperature stands for the automatic setting; the spin box still holds 1000
    // meanwhile.
    EXPECT_LT(d->m_fWhiteBalanceTemperature, 0.0f);
    EXPECT_EQ(d->m_pWhiteBalanceSpinBox->value(), 1000);
    EXPECT_EQ(d->m_pDenoiseSlider->GetValue(), 25);
    EXPECT_EQ(d->m_pDeGhostBlendSlider->GetValue(), 100);
    EXPECT_EQ(d->m_pAlignmentPrecisionSlider->GetValue(), 50);
    EXPECT_FALSE(d->m_pDeGhostLocalComboBox->isEnabled());
    // Visible: the four groups; hidden: the other five.
    for (QGroupBox* g : {d->m_pScaleGroupBox, d->m_pColorspaceGroupBox, d->m_pWhiteBalanceGroupBox,
                         d->m_pRAWOptionsGroupBox})
        EXPECT_FALSE(g->isHidden()) << g->title().toStdString();
    // isHidden() tells whether a widget was hidden explicitly, so the check works although the
    // dialog itself is never shown in this test.
    for (QGroupBox* g : {d->m_pImageTypeGroupBox, d->m_pDenoiseGroupBox, d->m_pOptimizeGroupBox,
                         d->m_pAlignmentGroupBox, d->m_pDeGhostGroupBox})
        EXPECT_TRUE(g->isHidden()) << g->title().toStdString();
    EXPECT_EQ(g_pRAWDevelopmentWindow, d.window);
    // The load options store holds the dialog's state.
    const SSeriesLoadOptions& o = SeriesLoadOptions();
    EXPECT_EQ(o.m_iScaleMethod, 4);
    // Options take sliders as a share of their range from 1 to 100: the value 25 becomes (25 - 1)
    // / 99.
    EXPECT_EQ(o.m_fDenoiseSlider, 24.0f / 99.0f);
    EXPECT_EQ(o.m_fDeGhostSlider, 49.0f / 99.0f);
    EXPECT_EQ(o.m_iAlignmentQuality, 1);
    EXPECT_LT(o.m_fColorTemperature, 0.0f);
}

// Confirm, the close button and Escape each store the 62 keys; only confirming sets the flag
// and the engine's panorama flag.
TEST(RawDevWindow, EveryWayOfClosingWritesTheStore) {
    enum Way { Confirm, CloseButton, Escape };
    for (Way way : {Confirm, CloseButton, Escape}) {
        SCOPED_TRACE(way);
        // The store is removed and the engine's flag cleared in each round, so what is found
        // afterwards was written by this way of closing.
        RemoveStore();
        MP_UI_SetDeGhostPanorama(0);
        Dialog d;
        d->show();
        // The Escape key is sent to the window as real input, so it has to be on the screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window));
        d->m_pDeGhostPanoramaCheckBox->setChecked(true);
        d->m_pScaleSpinBox->setValue(250.0);
        int closed = 0;
        QObject::connect(d.window, &HDRRAWDevelopmentWindow::closed, [&] { ++closed; });
        if (way == Confirm) d->m_pConfirmButton->click();
        if (way == CloseButton) d->close();
        if (way == Escape) QTest::keyClick(d.window, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        // Confirming also closes the window, yet the signal must come only once.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(d->m_bConfirmed, way == Confirm);
        EXPECT_EQ(MP_UI_GetDeGhostPanorama(), way == Confirm ? 1 : 0);
        // The operator dock takes the de-ghosting values on closing, once more on confirming.
        EXPECT_EQ(d.host.copiesToDock, way == Confirm ? 2 : 1);
        const QStringList keys = StoredKeys();
        EXPECT_EQ(keys.size(), 62);
        EXPECT_FALSE(keys.contains("m_pAlignmentPrecisionSlider"));
        // No temporary file may be left beside the finished store.
        EXPECT_FALSE(QFile::exists(StorePath() + ".tmp"));
        QSettings s(StorePath(), QSettings::IniFormat);
        EXPECT_EQ(s.value("m_pScaleSpinBox").toDouble(), 250.0);
        // Sliders are stored as a relative value: the default that GetValue() reports as 100 is
        // 0.5 of this slider's range.
        EXPECT_EQ(s.value("m_pDeGhostBlendSlider").toFloat(), 0.5f);
    }
    // The flag lives in the engine and outlasts the dialog, so it is cleared for the tests that
    // follow.
    MP_UI_SetDeGhostPanorama(0);
}

TEST(RawDevWindow, StoreWithHalfTheKeysKeepsTheOtherDefaults) {
    // Some keys are present, the rest are absent. The two quality keys switch off the buttons
    // checked by default, so each of these groups is left without a checked button.
    WriteStore("[General]\nm_pScaleSpinBox=300\nm_pShowAgainCheckBox=true\nm_pColorspaceGroupBox=true\n"
               "m_pColorspaceComboBox=5\nTyp2Button=true\nTyp6Button=true\nm_pAlignmentQualityButton2=false\n"
               "m_pDenoiseQualityButton1=false\nm_pAlignmentDisplacementCheckBox=true\n");
    Dialog d;
    EXPECT_EQ(d->m_pScaleSpinBox->value(), 300.0);
    EXPECT_TRUE(d->m_pShowAgainCheckBox->isChecked());
    EXPECT_TRUE(d->m_pColorspaceGroupBox->isChecked());
    EXPECT_EQ(d->m_pColorspaceComboBox->currentIndex(), 5);
    EXPECT_EQ(d->m_pScaleComboBox->currentIndex(), 4);
    EXPECT_TRUE(d->m_pRAWjpgprvlumCheckBox->isChecked());
    EXPECT_EQ(d->selectedImageType(), 2);  // two types stored: the lower one
    // Buttons count from 0 and types from 1, so this is type 6. It stays checked although
    // selectedImageType() reports the lower type 2.
    EXPECT_TRUE(d->m_pTypButton[5]->isChecked());
    EXPECT_EQ(d->alignmentQuality(), 1);  // none checked
    // With no button checked the answer is 1, not the default of 0 that a first start gives.
    EXPECT_EQ(d->denoiseQuality(), 1);
    EXPECT_TRUE(d->m_pAlignmentAlignGeneticCheckBox->isEnabled());  // the toggle reached its slot
    EXPECT_EQ(SeriesLoadOptions().m_dScalePercent, 300.0);
    EXPECT_TRUE(SeriesLoadOptions().m_bColorspaceGroup);
    EXPECT_EQ(SeriesLoadOptions().m_iColorspaceIndex, 5);
}

TEST(RawDevWindow, MTBIndexZeroSetsTheEngineTwice) {
    WriteStore("[General]\nm_pAlignmentMTBsizeComboBox=0\n");
    // Neither the default of 4 nor the expected 2, so the final value has to come from loading the
    // store. Index 0 stands for 2, index 1 for 4.
    MP_UI_SetAlignMTBSize(6);
    Dialog d;
    EXPECT_EQ(d->m_pAlignmentMTBsizeComboBox->currentIndex(), 0);
    EXPECT_EQ(MP_UI_GetAlignMTBSize(), 2);
}

TEST(RawDevWindow, OutOfRangeValuesAreIgnoredWithALogLine) {
    // Mixes numbers beyond the range, a negative index and a text that is no number with two
    // values that are usable: index 3, and a relative 7.5 that is cut to 1.
    WriteStore("[General]\nm_pScaleSpinBox=5000\nm_pScaleComboBox=9\nm_pAlignmentMTBsizeComboBox=7\n"
               "m_pColorspaceComboBox=-1\nm_pDeGhostLocalComboBox=abc\nm_pAlignmentReduceArtifactsComboBox=3\n"
               "m_pDeGhostSlider=7.5\n");
    std::string log;
    {
        // The capture starts before the dialog because the store is read, and the lines are
        // logged, in its constructor. The text is copied out before the block ends and the stream
        // is gone.
        RawDevCoutCapture capture;
        Dialog d;
        log = capture.Text();
        EXPECT_EQ(d->m_pScaleSpinBox->value(), 100.0);
        EXPECT_EQ(d->m_pScaleComboBox->currentIndex(), 4);
        EXPECT_EQ(d->m_pAlignmentMTBsizeComboBox->currentIndex(), 1);
        EXPECT_EQ(MP_UI_GetAlignMTBSize(), 4);
        EXPECT_EQ(d->m_pColorspaceComboBox->currentIndex(), 1);
        EXPECT_EQ(d->m_pDeGhostLocalComboBox->currentIndex(), 2);
        EXPECT_EQ(d->m_pAlignmentReduceArtifactsComboBox->currentIndex(), 3);  // in range: taken
        EXPECT_EQ(d->m_pDeGhostSlider->GetValue(), 100);                      // relative value clamped
    }
    for (const char* key : {"m_pScaleSpinBox", "m_pScaleComboBox", "m_pAlignmentMTBsizeComboBox",
                            "m_pColorspaceComboBox", "m_pDeGhostLocalComboBox"})
        EXPECT_NE(log.find(std::string("value of ") + key + " out of range"), std::string::npos) << key;
}

TEST(RawDevWindow, DamagedStoreFallsBackToTheDefaults) {
    QByteArray garbage;
    // The factor is odd, so 256 consecutive steps produce each byte value once, including zeros
    // and line breaks. The content is the same in each run.
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919) & 0xFF));
    WriteStore(garbage);
    Dialog d;
    EXPECT_EQ(d->m_pScaleSpinBox->value(), 100.0);
    EXPECT_EQ(d->m_pScaleComboBox->currentIndex(), 4);
    EXPECT_EQ(d->alignmentQuality(), 1);
}

TEST(RawDevWindow, UltraQualityWarnsOncePerCheckingClick) {
    RemoveStore();
    Dialog d;
    // Controls of an unchecked group are disabled and take no clicks.
    d->m_pAlignmentQualityButton[4]->click();
    EXPECT_EQ(d->alignmentQuality(), 1);
    d->m_pAlignmentGroupBox->setChecked(true);
    d->m_pDenoiseGroupBox->setChecked(true);
    // Has to exist before the click: click() does not return until the warning has been closed.
    ModalCloser closer;
    d->m_pAlignmentQualityButton[4]->click();
    EXPECT_EQ(closer.count, 1);
    EXPECT_EQ(d->alignmentQuality(), 4);
    // The button must behave like a radio button here: another click neither unchecks it nor warns
    // again.
    d->m_pAlignmentQualityButton[4]->click();  // already checked: no warning, stays checked
    EXPECT_EQ(closer.count, 1);
    EXPECT_TRUE(d->m_pAlignmentQualityButton[4]->isChecked());
    d->m_pAlignmentQualityButton[3]->click();
    EXPECT_EQ(closer.count, 1);
    EXPECT_EQ(d->alignmentQuality(), 3);
    EXPECT_EQ(SeriesLoadOptions().m_iAlignmentQuality, 3);
    // Coming back from another quality counts as checking it anew, so the second warning appears.
    d->m_pAlignmentQualityButton[4]->click();
    EXPECT_EQ(closer.count, 2);
    // De-noise quality: a click on the checked button keeps it.
    d->m_pDenoiseQualityButton[2]->click();
    EXPECT_EQ(d->denoiseQuality(), 2);
    d->m_pDenoiseQualityButton[2]->click();
    EXPECT_EQ(d->denoiseQuality(), 2);
    EXPECT_FALSE(d->m_pDenoiseQualityButton[0]->isChecked());
}

TEST(RawDevWindow, ImageTypesToggle) {
    RemoveStore();
    Dialog d;
    // Button 0 is type 1. Checking another type releases the first, but unlike the quality buttons
    // a type can be clicked off, which leaves 0 for none.
    d->m_pTypButton[0]->click();
    EXPECT_EQ(d->selectedImageType(), 1);
    d->m_pTypButton[3]->click();
    EXPECT_EQ(d->selectedImageType(), 4);
    EXPECT_FALSE(d->m_pTypButton[0]->isChecked());
    d->m_pTypButton[3]->click();  // the checked one: none left
    EXPECT_EQ(d->selectedImageType(), 0);
    EXPECT_TRUE(d->m_pTypButton[2]->isHidden());
    EXPECT_FALSE(d->m_pTypButton[8]->isHidden());
}

TEST(RawDevWindow, GroupStatesSavedClearedAndRestored) {
    RemoveStore();
    Dialog d;
    QGroupBox* groups[] = {d->m_pColorspaceGroupBox, d->m_pWhiteBalanceGroupBox, d->m_pDenoiseGroupBox,
                           d->m_pOptimizeGroupBox, d->m_pAlignmentGroupBox, d->m_pDeGhostGroupBox};
    // One state per group in the same order. Both values occur, so restoring cannot pass by simply
    // checking or unchecking everything.
    const bool states[] = {true, false, true, true, false, true};
    for (int i = 0; i < 6; ++i) groups[i]->setChecked(states[i]);
    d->saveGroupBoxStates();
    d->uncheckAllGroupBoxes();
    for (QGroupBox* g : groups) EXPECT_FALSE(g->isChecked());
    // The options for loading follow the boxes at once, without the dialog being confirmed.
    EXPECT_FALSE(SeriesLoadOptions().m_bDeGhostGroup);
    d->restoreGroupBoxStates();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(groups[i]->isChecked(), states[i]) << i;
    EXPECT_TRUE(SeriesLoadOptions().m_bDeGhostGroup);
    EXPECT_TRUE(SeriesLoadOptions().m_bOptimizeGroup);
    EXPECT_FALSE(d->m_pRAWOptionsGroupBox->isChecked());
}

TEST(RawDevWindow, DefaultButtonResetsButKeepsPanorama) {
    RemoveStore();
    Dialog d;
    d->m_pScaleSpinBox->setValue(500.0);
    d->m_pDeGhostPanoramaCheckBox->setChecked(true);
    d->m_pAlignmentSearchRadiusSlider->SetValue(80);
    // Row 5 is the preset of 3200 K, so the reset has a positive temperature to turn back to
    // automatic.
    d->m_pWhiteBalanceListWidget->setCurrentRow(5);
    d->m_pDefaultButton->click();
    EXPECT_EQ(d->m_pScaleSpinBox->value(), 100.0);
    EXPECT_EQ(d->m_pAlignmentSearchRadiusSlider->GetValue(), 50);
    EXPECT_LT(d->m_fWhiteBalanceTemperature, 0.0f);
    EXPECT_TRUE(d->m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_EQ(SeriesLoadOptions().m_dScalePercent, 100.0);
}

// Each preset row, the swatch's edges, a typed value and the automatic setting.
TEST(RawDevWindow, WhiteBalancePicker) {
    RemoveStore();
    Dialog d;
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window));
    // The temperature behind each row; -1 in row 0 is the automatic setting.
    const int kelvin[] = {-1, 1500, 2680, 2800, 3000, 3200, 4000, 5000, 5500, 5700, 7000, 8000, 9000, 15000};
    QListWidget* list = d->m_pWhiteBalanceListWidget;
    // The group has to be checked, since controls of an unchecked group are disabled and would
    // ignore the mouse.
    d->m_pWhiteBalanceGroupBox->setChecked(true);
    // Fourteen presets and a hidden last row, which becomes the current one when a temperature is
    // picked or typed freely.
    ASSERT_EQ(list->count(), 15);
    EXPECT_TRUE(list->item(14)->isHidden());
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(row);
        list->setCurrentRow(row);
        EXPECT_EQ(list->item(row)->data(Qt::UserRole).toInt(), kelvin[row]);
        if (row == 0) {
            EXPECT_LT(d->m_fWhiteBalanceTemperature, 0.0f);
            // The row's data is -1, but the stored temperature lies between -1 and 0, so code
            // should test for a negative value and not for -1.
            EXPECT_GT(d->m_fWhiteBalanceTemperature, -1.0f);
            EXPECT_EQ(d->m_pWhiteBalanceSpinBox->value(), 1000);
            // The spin box cannot show "no value", so its number is made invisible while the
            // setting is automatic.
            EXPECT_TRUE(d->m_pWhiteBalanceSpinBox->styleSheet().startsWith("QSpinBox { color: transparent; }"));
        } else {
            EXPECT_EQ(d->m_fWhiteBalanceTemperature, float(kelvin[row]));
            EXPECT_EQ(d->m_pWhiteBalanceSpinBox->value(), kelvin[row]);
            EXPECT_FALSE(d->m_pWhiteBalanceSpinBox->styleSheet().contains("transparent"));
        }
        EXPECT_TRUE(LabelShows(*d.window, float(kelvin[row])));
        EXPECT_EQ(SeriesLoadOptions().m_fColorTemperature, d->m_fWhiteBalanceTemperature);
    }
    // A click at the left edge of the swatch, a drag beyond its right edge.
    HDRWhiteBalanceLabel* swatch = d->m_pWhiteBalanceLabel;
    // The left edge of the swatch is the lower end of the range, 1000 K.
    QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(0, 15));
    EXPECT_EQ(d->m_fWhiteBalanceTemperature, 1000.0f);
    EXPECT_EQ(list->currentRow(), 14);
    // Built by hand to carry the held left button and a position 50 pixels outside the swatch; the
    // temperature must stop at the upper end of 16500.
    QMouseEvent drag(QEvent::MouseMove, QPointF(swatch->width() + 50, 15), swatch->mapToGlobal(QPointF(swatch->width() + 50, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(swatch, &drag);
    QTest::mouseRelease(swatch, Qt::LeftButton, {}, QPoint(swatch->width() - 1, 15));
    EXPECT_EQ(d->m_fWhiteBalanceTemperature, 16500.0f);
    EXPECT_EQ(d->m_pWhiteBalanceSpinBox->value(), 16500);
    EXPECT_TRUE(LabelShows(*d.window, 16500.0f));
    // A typed value.
    d->m_pWhiteBalanceSpinBox->setValue(6500);
    // setValue() only fills in the number; the signal stands for the user finishing the entry,
    // after which the value is taken over.
    emit d->m_pWhiteBalanceSpinBox->editingFinished();
    EXPECT_EQ(d->m_fWhiteBalanceTemperature, 6500.0f);
    EXPECT_EQ(list->currentRow(), 14);
    EXPECT_TRUE(LabelShows(*d.window, 6500.0f));
    // Automatic again; focusing the spin box shows its number without changing the temperature.
    list->setCurrentRow(0);
    EXPECT_LT(d->m_fWhiteBalanceTemperature, 0.0f);
    // Focus makes the number readable for editing but must not end the automatic setting, so the
    // temperature stays negative.
    emit d->m_pWhiteBalanceSpinBox->gotFocus();
    EXPECT_TRUE(d->m_pWhiteBalanceSpinBox->styleSheet().startsWith("QSpinBox { color: black; }"));
    EXPECT_LT(d->m_fWhiteBalanceTemperature, 0.0f);
    d->close();
}
