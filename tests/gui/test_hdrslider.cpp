/*
 * Exercises a slider widget that joins a QSlider and a spin box around one value. The QSlider and
 * GetValue() use internal units, the displayed range times the divisor, while the spin box shows
 * displayed units. Tests either set values from code or send mouse, key and wheel events, then
 * compare both controls and count the signals valueUpdated, controlUpdated and controlFinished.
 * Those that need real geometry, focus or visibility put the slider in a shown window first.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "gui_services.h"
#include "gui_spinbox.h"
#include "gui_test_support.h"
#include "hdrslider.h"

namespace {

using TestSupport::SliderSubControl;

// A shown slider with a known width, inside a window.
struct SSliderWindow {
    // The slider is created as a child of this window, which deletes it; the raw pointer must not
    // be deleted separately.
    QWidget window;
    HDRSlider* slider;
    SSliderWindow(int minimum, int maximum, int stepCode, int roundStep, bool tracking, int divisor) {
        slider = new HDRSlider(&window, "Stärke", "wenig", "viel", "%", minimum, maximum, stepCode, roundStep, tracking,
                               " ", false, divisor);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(slider);
        window.resize(320, 60);
        window.show();
        // Mouse positions are taken from the laid-out widget, so the window has to be on screen
        // before a test computes any.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QSlider* visible() const { return slider->slider(); }
    // Asked anew on every call, because the handle moves with the value; a stored point would soon
    // miss it.
    QPoint handleCentre() const { return SliderSubControl(visible(), QStyle::SC_SliderHandle).center(); }
    // x position of a fraction of the visible slider's width.
    QPoint at(double fraction) const {
        // Cuts down to a whole pixel, so a test that needs the exact value must start from this x
        // and not from the fraction.
        return QPoint(static_cast<int>(fraction * visible()->width()), visible()->height() / 2);
    }
};

TEST(HDRSlider, SingleStepFollowsDisplayedRange) {
    struct SCase {
        // With step code 5 the step depends on the displayed span: 0..100 gives 5, and -100..100
        // counts as 200 and gives 10. It is not a plain twentieth, as 0..400 gives 25 and 0..10
        // gives 1. The divisor is applied last: 0..100 with divisor 10 has step 5 on display, 50
        // internally.
        int minimum, maximum, divisor, step;
    } cases[] = {{0, 100, 1, 5},   {0, 1000, 1, 50},   {0, 10, 1, 1},        {0, 40, 1, 2},
                 {0, 400, 1, 25},  {-100, 100, 1, 10}, {0, 100, 10, 50},     {0, 2000, 1, 100},
                 {0, 200000, 1, 8000}};
    for (const SCase& c : cases) {
        HDRSlider slider(nullptr, "c", "l", "r", "u", c.minimum, c.maximum, 5, 1, false, " ", false, c.divisor);
        EXPECT_EQ(slider.singleStep(), c.step) << c.minimum << ".." << c.maximum << " / " << c.divisor;
        EXPECT_EQ(slider.slider()->singleStep(), c.step);
    }
    // Step code 3 is used as the step itself, whatever the range.
    HDRSlider fixedStep(nullptr, "c", "l", "r", "u", 0, 100, 3, 1, false, " ", false, 1);
    EXPECT_EQ(fixedStep.singleStep(), 3);
}

TEST(HDRSlider, RoundStepTakesNearestMultipleHalvesUp) {
    HDRSlider slider(nullptr, "c", "l", "r", "u", -100, 100, 5, 10, false, " ", false, 1);
    // A half goes towards the larger number, not away from zero: 15 becomes 20, but -15 becomes
    // -10. This matches floor((v + 5) / 10) x 10, where -16 gives floor(-1.1) x 10 = -20.
    const int cases[][2] = {{14, 10}, {15, 20}, {16, 20}, {-14, -10}, {-15, -10}, {-16, -20}, {100, 100}};
    for (const auto& c : cases) {
        slider.SetValue(c[0]);
        EXPECT_EQ(slider.GetValue(), c[1]) << c[0];
        EXPECT_EQ(slider.slider()->value(), c[1]);
    }
}

TEST(HDRSlider, DivisorScalesInternalRangeAndDisplay) {
    HDRSlider slider(nullptr, "c", "l", "r", "u", 0, 100, 5, 1, false, " ", false, 10);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 1000);
    EXPECT_EQ(slider.spinBox()->minimum(), 0);
    EXPECT_EQ(slider.spinBox()->maximum(), 100);
    // The spin box rounds 15.5 to 16, yet the slider keeps 155. Updating the display must not
    // write the rounded number back, which would turn 155 into 160.
    slider.SetValue(155);
    EXPECT_EQ(slider.spinBox()->value(), 16);
    EXPECT_EQ(slider.slider()->value(), 155);
    EXPECT_FLOAT_EQ(slider.GetRelValue(), 0.155f);
}

TEST(HDRSlider, RelativeValuesMapToRangeAndBack) {
    HDRSlider slider(nullptr, "c", "l", "r", false);
    EXPECT_EQ(slider.maximum(), 100);
    // Values outside 0..1 end at the nearest limit. 0.995 must give 100, where cutting 0.995 x 100
    // = 99.5 would give 99, so the top value is reached slightly before 1.0.
    const float cases[][2] = {{0.5f, 50}, {0.995f, 100}, {1.0f, 100}, {-1.0f, 0}, {2.0f, 100}, {0.25f, 25}};
    for (const auto& c : cases) {
        slider.SetRelValue(c[0]);
        EXPECT_EQ(slider.GetValue(), static_cast<int>(c[1])) << c[0];
        EXPECT_FLOAT_EQ(slider.GetRelValue(), c[1] / 100.0f);
    }
    slider.SetRelValueRounded(0.446f);
    EXPECT_EQ(slider.GetValue(), 45);
    // No default has been set yet, so this is the middle of the range.
    EXPECT_FLOAT_EQ(slider.GetDefaultRel(), 0.5f);
    // 0.337 x 100 = 33.7 is cut to 33 here, while the rounded variant below gives 34.
    slider.SetDefaultRel(0.337f);
    EXPECT_EQ(slider.GetDefault(), 33);
    slider.SetDefaultRelRounded(0.337f);
    EXPECT_EQ(slider.GetDefault(), 34);

    HDRSlider divided(nullptr, "c", "l", "r", "u", 0, 100, 5, 1, false, " ", false, 1000);
    divided.SetRelValue(0.5f);  // (10 + 100000) x 0.5
    EXPECT_EQ(divided.GetValue(), 50005);
    // The 5 units above the exact middle vanish on display: 50005 / 1000 shows as 50.
    EXPECT_EQ(divided.spinBox()->value(), 50);
}

TEST(HDRSlider, ClickOnGrooveJumpsAndReportsOnce) {
    SSliderWindow w(0, 100, 5, 1, false, 10);
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QSignalSpy finished(w.slider, &HDRSlider::controlFinished);
    QTest::mouseClick(w.visible(), Qt::LeftButton, Qt::NoModifier, w.at(0.8));
    // value = trunc(x / width x (max + 1 - (min - 1))) + min - 1 over the internal range 0..1000
    const int x = w.at(0.8).x();
    // With a width of 300, for example, x is 240: 240 / 300 x 1002 = 801.6, cut to 801, less 1
    // gives 800.
    const int expected = static_cast<int>(static_cast<double>(x) / w.visible()->width() * 1002.0) - 1;
    EXPECT_EQ(w.slider->GetValue(), expected);
    EXPECT_NEAR(w.slider->GetRelValue(), 0.8f, 0.01f);
    // Adding 5 before the integer division rounds halves up: 805 / 10 shows 80, and an internal
    // 795 would show 80 as well.
    EXPECT_EQ(w.slider->spinBox()->value(), (5 + expected) / 10);
    // Press and release together count as a single change, so listeners do not process the same
    // jump twice.
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

TEST(HDRSlider, KeyboardStepsByStepTimesDivisorAtMostEvery100ms) {
    SSliderWindow w(0, 100, 5, 1, false, 10);
    // Starts at 200 of 1000 internally. The spy is created afterwards and sees only the key
    // presses.
    w.slider->SetRelValue(0.2f);
    w.visible()->setFocus();
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QTest::keyClick(w.visible(), Qt::Key_Right);
    EXPECT_EQ(w.slider->GetValue(), 250);  // single step 5 displayed units = 50 internal
    EXPECT_EQ(w.slider->spinBox()->value(), 25);
    QTest::keyClick(w.visible(), Qt::Key_Right);  // within 100 ms: dropped
    EXPECT_EQ(w.slider->GetValue(), 250);
    // Longer than the 100 ms limit, so the next key press is accepted again.
    QTest::qWait(120);
    QTest::keyClick(w.visible(), Qt::Key_Right);
    EXPECT_EQ(w.slider->GetValue(), 300);
    EXPECT_FLOAT_EQ(w.slider->GetRelValue(), 0.3f);
    // Three key presses, two reports: the dropped one stays silent too.
    EXPECT_EQ(updated.count(), 2);
}

TEST(HDRSlider, DoubleClickRestoresDefault) {
    SSliderWindow w(0, 100, 5, 1, false, 1);
    w.slider->SetDefault(30);
    w.slider->SetValue(70);
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QTest::mouseClick(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    // A second press shortly after the first click restores the default at once, without waiting
    // for the release.
    QTest::mousePress(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    EXPECT_EQ(w.slider->GetValue(), 30);
    // The handle has jumped from 70 to 30, so the release goes to where the cursor is now instead
    // of the old press point. It must not move the value away from the default.
    QTest::mouseRelease(w.visible(), Qt::LeftButton, Qt::NoModifier, w.slider->slider()->mapFromGlobal(QCursor::pos()));
    EXPECT_EQ(w.slider->GetValue(), 30);
    EXPECT_EQ(w.slider->spinBox()->value(), 30);
    ASSERT_GE(updated.count(), 1);

    // Already at the default: the release still reports the reset.
    QTest::qWait(250);
    updated.clear();
    QTest::mouseClick(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    QTest::mouseClick(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    EXPECT_EQ(w.slider->GetValue(), 30);
    EXPECT_EQ(updated.count(), 1);
}

TEST(HDRSlider, PressesFurtherApartDoNotReset) {
    SSliderWindow w(0, 100, 5, 1, false, 1);
    w.slider->SetValue(70);
    QTest::mouseClick(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    // 250 ms is long enough for the slider to treat the second press as a new click.
    QTest::qWait(250);
    QTest::mouseClick(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    EXPECT_EQ(w.slider->GetValue(), 70);
}

TEST(HDRSlider, DragReportsAtReleaseWithoutTracking) {
    SSliderWindow w(0, 100, 5, 1, false, 1);
    w.slider->SetValue(20);
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QSignalSpy during(w.slider, &HDRSlider::controlUpdated);
    QSignalSpy finished(w.slider, &HDRSlider::controlFinished);
    QTest::mousePress(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    // Both moves are offset from the handle as it stands at that moment, so the distances may add
    // up when the handle follows the mouse.
    QTest::mouseMove(w.visible(), w.handleCentre() + QPoint(60, 0));
    QTest::mouseMove(w.visible(), w.handleCentre() + QPoint(120, 0));
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(w.slider->GetValue(), 20);  // the outer value waits for the release
    QTest::mouseRelease(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre() + QPoint(120, 0));
    // Only a lower bound, since the value reached depends on the handle size and groove of the
    // current style.
    EXPECT_GT(w.slider->GetValue(), 50);
    EXPECT_EQ(updated.count(), 1);
    // controlUpdated belongs to tracking; without it a drag yields just the final valueUpdated and
    // controlFinished.
    EXPECT_EQ(during.count(), 0);
    EXPECT_EQ(finished.count(), 1);
}

TEST(HDRSlider, DragReportsWhileMovingWithTracking) {
    SSliderWindow w(0, 100, 5, 1, true, 1);
    w.slider->SetValue(20);
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QSignalSpy during(w.slider, &HDRSlider::controlUpdated);
    QSignalSpy finished(w.slider, &HDRSlider::controlFinished);
    QTest::mousePress(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre());
    QTest::mouseMove(w.visible(), w.handleCentre() + QPoint(60, 0));
    // With tracking, a single move already changes the outer value and sends both signals, before
    // the button is released.
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(during.count(), 1);
    EXPECT_GT(w.slider->GetValue(), 20);
    QTest::mouseRelease(w.visible(), Qt::LeftButton, Qt::NoModifier, w.handleCentre() + QPoint(60, 0));
    EXPECT_EQ(finished.count(), 1);
}

TEST(HDRSlider, SpinBoxEntrySetsValueInInternalUnits) {
    SSliderWindow w(0, 100, 5, 1, false, 10);
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QSignalSpy finished(w.slider, &HDRSlider::controlFinished);
    w.slider->spinBox()->setFocus();
    // The typed digits replace the selected number, and Return commits the entry.
    w.slider->spinBox()->selectAll();
    QTest::keyClicks(w.slider->spinBox(), "42");
    QTest::keyClick(w.slider->spinBox(), Qt::Key_Return);
    // 42 displayed units times divisor 10.
    EXPECT_EQ(w.slider->GetValue(), 420);
    EXPECT_EQ(w.visible()->value(), 420);
    EXPECT_FLOAT_EQ(w.slider->GetRelValue(), 0.42f);
    // One report for the whole entry, not one for "4" and another for "42".
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

TEST(HDRSlider, WheelActsOnlyWithFocus) {
    SSliderWindow w(0, 100, 5, 1, false, 1);
    w.slider->SetValue(50);
    // Takes the focus away from the slider, so the wheel event that follows must be ignored. This
    // lets a user scroll past a slider without changing it.
    w.window.setFocus();
    TestSupport::SendWheel(w.visible(), 120);
    EXPECT_EQ(w.slider->GetValue(), 50);
    w.visible()->setFocus();
    // Without this check, a platform that refuses the focus would look like a wheel that does not
    // work.
    ASSERT_TRUE(w.visible()->hasFocus());
    TestSupport::SendWheel(w.visible(), 120);
    EXPECT_NE(w.slider->GetValue(), 50);
}

TEST(HDRSlider, SilentChangesReportNothing) {
    SSliderWindow w(0, 100, 5, 1, false, 1);
    // The spies exist before the first change, so every setter below is covered, including the
    // switch between disabled and enabled. Changes made by code stay silent, which keeps a
    // listener that sets values from triggering itself.
    QSignalSpy updated(w.slider, &HDRSlider::valueUpdated);
    QSignalSpy finished(w.slider, &HDRSlider::controlFinished);
    w.slider->SetValue(10);
    w.slider->SetRelValueNoSignal(0.9f);
    w.slider->ResetToDefault();
    w.slider->SetEnabledSilent(false);
    w.slider->SetEnabledSilent(true);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(finished.count(), 0);
}

TEST(HDRSlider, DisabledSpinBoxHidesItsNumber) {
    SSliderWindow w(0, 100, 5, 1, false, 1);
    w.slider->SetEnabledSilent(false);
    EXPECT_FALSE(w.slider->isEnabled());
    // The number is hidden by a text colour rule in the style sheet, so enabling has to remove
    // that rule again.
    EXPECT_TRUE(w.slider->spinBox()->styleSheet().contains("QSpinBox { color : rgba("));
    w.slider->SetEnabledSilent(true);
    EXPECT_TRUE(w.slider->isEnabled());
    EXPECT_FALSE(w.slider->spinBox()->styleSheet().contains("color"));
}

TEST(HDRSlider, ShortConstructorsAndCaption) {
    HDRSlider percent(nullptr, "Kontrast", "weich", "hart", true);
    EXPECT_EQ(percent.captionText(), "Kontrast");
    EXPECT_EQ(percent.minimum(), 0);
    EXPECT_EQ(percent.maximum(), 100);
    EXPECT_EQ(percent.GetDefault(), 50);
    percent.SetLabelText("Helligkeit");
    EXPECT_EQ(percent.captionText(), "Helligkeit");

    QWidget window;
    auto* bare = new HDRSlider(&window, "links", "rechts");
    // A child of a hidden window is never visible, so the spin box check would mean nothing
    // without this. The visible slider confirms that the window is shown.
    window.show();
    // The constructor without a caption falls back to this placeholder text.
    EXPECT_EQ(bare->captionText(), "UNDEFINED");
    EXPECT_FALSE(bare->spinBox()->isVisible());
    EXPECT_TRUE(bare->slider()->isVisible());
}

TEST(HDRSlider, GradientStyleOnGroove) {
    HDRSlider slider(nullptr, "c", "l", "r", "u", 0, 100, 5, 1, false, "stop:0 #000000, stop:1 #ffffff", false, 1);
    // The stops are inserted unchanged into a fixed left-to-right gradient, so the caller has to
    // supply valid style sheet syntax.
    EXPECT_EQ(slider.slider()->styleSheet(),
              "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #000000, stop:1 "
              "#ffffff); }");
    HDRSlider plain(nullptr, "c", "l", "r", false);
    EXPECT_TRUE(plain.slider()->styleSheet().isEmpty());
}

// Stands in for the main window and keeps only the latest preview text; the other services do
// nothing or return empty answers.
class CPreviewRecorder : public GUI::IMainWindowServices {
public:
    QWidget* MainWindowWidget() const override { return nullptr; }
    bool IsInfoWindowActionChecked() const override { return false; }
    void SetInfoDockVisible(bool) override {}
    void ShowInfoClickedExternal(bool) override {}
    QString InfoDockHtml() const override { return {}; }
    void SetInfoDockText(const QString&) override {}
    void HideInfoDock() override {}
    void SetPreviewSliderText(const QString& text) override { m_sText = text; }
    QString m_sText;
};

TEST(HDRSlider, KernelRadiusFollowsUnitKernelMultiplier) {
    CPreviewRecorder preview;
    GUI::SetMainWindowServices(&preview);
    // The multiplier is global and affects the range, so it is set before the slider exists.
    MP_UI_SetUnitKernelMultiplier(1.0f);
    {
        SSliderWindow w(0, 100, 5, 1, false, 1);
        // Default and value are set while the range is still 0..100, to see them rescaled: 40
        // becomes 80 and 25 becomes 50 once the maximum is 200.
        w.slider->SetDefault(40);
        w.slider->SetValue(25);
        w.slider->SetKernelRadius(true);
        // Paints immediately instead of waiting for the event loop, so whatever painting updates
        // is in place for the checks.
        w.slider->repaint();
        EXPECT_EQ(w.slider->maximum(), 200);
        EXPECT_EQ(w.visible()->maximum(), 200);
        EXPECT_EQ(w.slider->spinBox()->maximum(), 200);
        EXPECT_EQ(w.slider->GetValue(), 50);  // the relative value 0.25 is kept
        EXPECT_EQ(w.slider->GetDefault(), 80);
        EXPECT_EQ(preview.m_sText, "Stärke");
        EXPECT_FLOAT_EQ(MP_UI_GetSliderMarkerPos(), 50.0f);
    }
    // The slider is gone by now. Multiplier and services are shared by the whole process, so they
    // are set again here for later tests, and the pointer to the local recorder is dropped.
    MP_UI_SetUnitKernelMultiplier(0.5f);
    GUI::SetMainWindowServices(nullptr);
}

}  // namespace
