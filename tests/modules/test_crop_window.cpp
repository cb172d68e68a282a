// The crop window: its selection model (initial selection, drags with their limits, the fixed
// ratio and the symmetric centre crop, keyboard moves), the aspect presets and ratio fields, the
// scale-and-save window's rules, the results of both modes, the subtitle painting, a photograph
// on a virtual X server and the view's redraw time on a mouse move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "app/shortcut_table.h"
#include "gui/gui_inputs.h"
#include "gui/gui_spinbox.h"
#include "mainwindow/resultcrop.h"
#include "modules/tools/crop_window.h"
#include "module_host_stubs.h"
#include "lumora_build_paths.h"
#include "virtual_x_rerun.h"

namespace {

// ---- the selection model on its own ----------------------------------------------------------

Helper::CBoundedRect CropTestRect(int x1, int y1, int x2, int y2) {
    // The ranges are set before the value, so that the value meets its own bounds and not those of
    // a default rectangle.
    Helper::CBoundedRect r;
    r.SetHorizontalRange({x1, x2});
    r.SetVerticalRange({y1, y2});
    r.SetValue(x1, y1, x2, y2);
    return r;
}

// A QRect built from two corner points includes both, so right() equals X2 and width() is X2 - X1
// + 1. Expected values can therefore be written as plain corner coordinates.
QRect CropTestValues(const Helper::CBoundedRect& r) { return QRect(QPoint(r.X1(), r.Y1()), QPoint(r.X2(), r.Y2())); }

// A model with lw 3 (minimum side 40, hit radius 9) over the display 10..610 x 20..420.
struct CropModelFixture {
    // Must be declared before model, which keeps a pointer to it and is initialised in member
    // order.
    SCropData data;
    CCropSelection model{&data, 3};
    explicit CropModelFixture(float aspect = -1.0f, bool centre = false, CAspectRatio::ERatios kind = CAspectRatio::eFREE) {
        // The model already exists here and reads these fields through its pointer. They have to
        // be set before SetDisplayRect, which builds the initial selection from them.
        data.fAspect = aspect;
        data.bCenterCrop = centre;
        data.aspect.eRatio = kind;
        // Right and bottom are exclusive on input: 611 and 421 give the inclusive display 10..610
        // x 20..420, 601 x 401 pixels.
        model.SetDisplayRect(CropTestRect(10, 20, 611, 421));
        // Drag reads its starting point from the handles, so they need positions before the first
        // use.
        model.UpdateHandles();
    }
    // Hover, press, drag and release with the left button.
    void Drag(int handle, QPoint to) {
        // Copied, because the handle itself moves during the drag. The move without a button comes
        // first, so that the model has seen the pointer over the handle before the press.
        const QPoint from = model.Handle(handle).pntPos;
        model.OnMouseMove(from, Qt::NoButton);
        model.OnMousePress(from, Qt::LeftButton);
        model.OnMouseMove(to, Qt::LeftButton);
        model.OnMouseRelease(to, Qt::LeftButton, Qt::NoButton);
    }
};

TEST(CropSelection, DisplayRectIsInclusiveAndTheInitialSelectionIsTheLargestOfTheRatio) {
    const struct {
        const char* name;
        float aspect;
        QRect display;  // given (exclusive right and bottom)
        QRect selection;
    } cases[] = {
        {"free: the whole display", -1.0f, QRect(QPoint(10, 20), QPoint(611, 421)), QRect(QPoint(10, 20), QPoint(610, 420))},
        {"3:2 in a square: centred vertically", 1.5f, QRect(QPoint(0, 0), QPoint(601, 601)), QRect(QPoint(0, 100), QPoint(600, 500))},
        {"2:3 in a square: centred horizontally", 2.0f / 3.0f, QRect(QPoint(0, 0), QPoint(601, 601)), QRect(QPoint(100, 0), QPoint(500, 600))},
        {"the display's own ratio", 1.5f, QRect(QPoint(0, 0), QPoint(601, 401)), QRect(QPoint(0, 0), QPoint(600, 400))},
    };
    // In the 3:2 case the span of 600 columns needs 600 / 1.5 = 400 rows, which leaves 200 to
    // share: rows 100 to 500. The 2:3 case is the same with the axes exchanged.
    for (const auto& c : cases) {
        SCropData data;
        data.fAspect = c.aspect;
        CCropSelection model(&data, 3);
        model.SetDisplayRect(CropTestRect(c.display.left(), c.display.top(), c.display.right(), c.display.bottom()));
        EXPECT_EQ(CropTestValues(model.Selection()), c.selection) << c.name;
        // A fixed ratio other than the image's own counts the smaller initial selection as a crop.
        EXPECT_EQ(model.IsCropped(), !CCropSelection::SameValues(model.Selection(), model.DisplayRect())) << c.name;
    }
    // A second display rectangle does not replace the first: the selection survives updates.
    CropModelFixture f;
    // Lies partly outside the first display and is much smaller, so accepting it would show at
    // once in both corners.
    f.model.SetDisplayRect(CropTestRect(0, 0, 100, 100));
    EXPECT_EQ(CropTestValues(f.model.DisplayRect()), QRect(QPoint(10, 20), QPoint(610, 420)));
    // Ratio limits for the fields: minimum side 40 over 401 and 601.
    EXPECT_FLOAT_EQ(f.model.m_fRatioMin, 40.0f / 401.0f);
    // The widest selection is the full 601 columns at the minimum height of 40, about 15:1; the
    // narrowest is 40 columns at the full height, about 1:10.
    EXPECT_FLOAT_EQ(f.model.m_fRatioMax, 601.0f / 40.0f);
}

TEST(CropSelection, DragsKeepTheLimits) {
    // Handles in table order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top,
    // 5 bottom, 6 left, 7 right, 8 move.
    const struct {
        const char* name;
        float aspect;
        bool centre;
        // The steps run one after the other on the same model, so a later drag starts from the
        // result of an earlier one.
        std::vector<std::pair<int, QPoint>> drags;
        // Limits apply to coordinate differences: the left edge stops at 610 - 40 = 570, the
        // bottom edge at 20 + 40 = 60. In the centre crop the top edge goes down 50, from 20 to
        // 70, so the bottom edge goes up 50, from 420 to 370.
        QRect expected;
    } cases[] = {
        {"left edge right by 100", -1, false, {{6, {110, 220}}}, QRect(QPoint(110, 20), QPoint(610, 420))},
        {"left edge past the right edge stops at right - 40", -1, false, {{6, {900, 220}}}, QRect(QPoint(570, 20), QPoint(610, 420))},
        {"top-left corner inwards", -1, false, {{0, {60, 70}}}, QRect(QPoint(60, 70), QPoint(610, 420))},
        {"bottom-right corner outside the display is clamped", -1, false, {{2, {300, 300}}, {2, {2000, 2000}}},
         QRect(QPoint(10, 20), QPoint(610, 420))},
        {"bottom edge up past the top stops at 40 high", -1, false, {{5, {310, -50}}}, QRect(QPoint(10, 20), QPoint(610, 60))},
        {"centre crop: left edge right by 20 moves the right edge left by 20", -1, true, {{6, {30, 220}}},
         QRect(QPoint(30, 20), QPoint(590, 420))},
        {"centre crop: the top edge mirrors the bottom", -1, true, {{4, {310, 70}}}, QRect(QPoint(10, 70), QPoint(610, 370))},
        {"move after a shrink, stopped at the display's right and bottom", -1, false,
         {{2, {310, 220}}, {8, {2000, 2000}}}, QRect(QPoint(310, 220), QPoint(610, 420))},
    };
    for (const auto& c : cases) {
        CropModelFixture f(c.aspect, c.centre);
        // Drag looks the handle up anew for each step. In the last case the first drag leaves 300
        // x 200, and the move then pushes it to 610 - 300 = 310 and 420 - 200 = 220.
        for (const auto& [handle, to] : c.drags) f.Drag(handle, to);
        EXPECT_EQ(CropTestValues(f.model.Selection()), c.expected) << c.name;
    }
}

TEST(CropSelection, FixedRatioHidesCornersAndGrowsThePerpendicularSideAboutTheCentre) {
    // The height limits the square: a span of 400 rows, and columns 310 - 200 to 310 + 200 around
    // the display's centre.
    CropModelFixture f(1.0f);
    // Square in 601 x 401: 400 x 400 centred.
    EXPECT_EQ(CropTestValues(f.model.Selection()), QRect(QPoint(110, 20), QPoint(510, 420)));
    // A corner would change both sides freely, which a fixed ratio does not allow. The four edges
    // and the move handle stay usable.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.model.Handle(i).bEnabled) << i;
    for (int i = 4; i < 9; ++i) EXPECT_TRUE(f.model.Handle(i).bEnabled) << i;
    // Shrinking from the left: the height follows, symmetric about the old centre row.
    f.Drag(6, {210, 220});
    const QRect r = CropTestValues(f.model.Selection());
    EXPECT_EQ(r.right(), 510);
    // The left edge at 210 leaves a span of 300, so the rows should be about 70 to 370. The gaps
    // above and below may differ by one pixel through rounding.
    EXPECT_NEAR(r.top() - 20, 420 - r.bottom(), 1);
    // The ratio applies to the spans, hence the - 1 on the inclusive sizes.
    EXPECT_NEAR(double(r.width() - 1) / double(r.height() - 1), 1.0, 0.02);
    EXPECT_LT(r.height(), 401);
    // A drag never leaves the display and never goes below the minimum side.
    f.Drag(6, {2000, 220});
    // The drag aims far beyond the right edge, so the minimum side, the ratio and the display
    // border all have to hold together.
    const QRect s = CropTestValues(f.model.Selection());
    EXPECT_GE(s.width() - 1, 40);
    EXPECT_GE(s.height() - 1, 40);
    EXPECT_TRUE(QRect(QPoint(10, 20), QPoint(610, 420)).contains(s));
}

TEST(CropSelection, KeysMoveInStepsAndStopAtTheBorderWithTheSizeKept) {
    CropModelFixture f;
    f.Drag(2, {210, 120});  // 200 x 100 at the top left
    ASSERT_EQ(CropTestValues(f.model.Selection()), QRect(QPoint(10, 20), QPoint(210, 120)));
    f.model.MoveBy(10, 5);
    EXPECT_EQ(CropTestValues(f.model.Selection()), QRect(QPoint(20, 25), QPoint(220, 125)));
    // Only 10 columns and 5 rows are free at the top left, so the move is cut to that instead of
    // shrinking the selection.
    f.model.MoveBy(-100, -100);
    EXPECT_EQ(CropTestValues(f.model.Selection()), QRect(QPoint(10, 20), QPoint(210, 120)));
    f.model.MoveBy(5000, 5000);
    // The size of 200 x 100 puts the last possible corner at 610 - 200 = 410 and 420 - 100 = 320.
    EXPECT_EQ(CropTestValues(f.model.Selection()), QRect(QPoint(410, 320), QPoint(610, 420)));
}

TEST(CropSelection, CroppedStateAndRelativeRectangle) {
    // Untouched free selection: not cropped, the whole image.
    CropModelFixture free;
    Helper::CBoundedRectF r = free.model.GetRelativeRect();
    // Compared exactly: an untouched selection must give the whole image without any rounding
    // remainder.
    EXPECT_EQ(r.GetValue(), QRectF(0, 0, 1, 1));
    // With the image's own ratio an untouched selection that differs by rounding is not cropped.
    CropModelFixture image(600.5f / 400.0f, false, CAspectRatio::eIMAGE);
    // 600.5 / 400 is 1.50125, so 600 columns ask for about 399.7 rows. Such a fraction of a row
    // must not count as a crop when the kind is the image's own ratio.
    EXPECT_FALSE(image.model.IsCropped());
    EXPECT_EQ(image.model.GetRelativeRect().GetValue(), QRectF(0, 0, 1, 1));
    // A cropped selection maps onto 0..1 of the display.
    free.Drag(6, {160, 220});
    // Together the two drags leave columns 160..610 and rows 20..320.
    free.Drag(5, {300, 320});
    EXPECT_TRUE(free.model.IsCropped());
    r = free.model.GetRelativeRect();
    // (160 - 10) / 600 = 0.25, and the height below is (320 - 20) / 400 = 0.75. Both are fractions
    // of the coordinate span, not of the pixel count.
    EXPECT_FLOAT_EQ(r.m_Position.m_X.m_fValue, 0.25f);
    EXPECT_FLOAT_EQ(r.m_Size.m_Y.m_fValue, 0.75f);
    // And back.
    CropModelFixture other;
    // The same display rectangle is needed for the way back to end on the same pixels.
    other.model.SetRelativeRect(r);
    EXPECT_EQ(CropTestValues(other.model.Selection()), CropTestValues(free.model.Selection()));
    // Without a display rectangle nothing is edited.
    SCropData data;
    // SetDisplayRect is left out on purpose; the calls below must be accepted and leave the state
    // uncropped.
    CCropSelection none(&data, 3);
    none.MoveBy(5, 5);
    none.OnMouseMove({5, 5}, Qt::LeftButton);
    EXPECT_FALSE(none.IsCropped());
    EXPECT_FALSE(none.Contains({0, 0}));
}

TEST(CropSelection, SpiralOrientationHasHysteresis) {
    // Without a previous state (-1) the change lies at a ratio of 1. From state 1 the ratio has to
    // rise clearly above it (1.04 keeps, 1.06 switches), from state 0 fall clearly below (0.96
    // keeps, 0.94 switches), so a drag around a square does not make the spiral jump.
    const struct {
        int previous;
        float ratio;
        int expected;
    } cases[] = {{-1, 0.99f, 1}, {-1, 1.0f, 0}, {1, 1.04f, 1}, {1, 1.06f, 0}, {0, 0.96f, 0}, {0, 0.94f, 1}};
    for (const auto& c : cases) {
        SCropData data;
        CCropSelection model(&data, 3);
        const int h = 1000;
        // One is added because right and bottom are exclusive: a ratio of 0.99 gives a span of 990
        // by 1000.
        model.SetDisplayRect(CropTestRect(0, 0, Helper::RoundToInt(c.ratio * h) + 1, h + 1));
        // Written after the display rectangle is set, so that this value, and not one from the
        // setup, is the previous state.
        model.m_iSpiralOrientation = c.previous;
        EXPECT_EQ(model.UpdateSpiralOrientation(), c.expected) << c.previous << " " << c.ratio;
    }
}

// ---- the window over a test picture ---------------------------------------------------------

struct CropPicture {
    int width = 0, height = 0;
    std::vector<quint16> pixels;
    // Three 16-bit values per pixel, rows without padding. The product is formed in size_t, so
    // large pictures are not limited by int.
    CropPicture(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                quint16* p = &pixels[(size_t(y) * w + x) * 3];
                // A sky, hills and a sun: something to look at in the photograph.
                const float fx = float(x) / float(w), fy = float(y) / float(h);
                // The horizon lies at 0.62 of the height and swings by at most 0.12 either way.
                const float hill = 0.62f + 0.08f * std::sin(fx * 9.0f) + 0.04f * std::sin(fx * 23.0f);
                // The vertical distance is scaled by h / w, so the disc is round in pixels. Its
                // radius of 0.06 of the width is 180 pixels at 3000.
                const float sun = std::hypot(fx - 0.7f, (fy - 0.3f) * float(h) / float(w));
                if (sun < 0.06f) {
                    p[0] = 65000, p[1] = 60000, p[2] = 30000;
                } else if (fy < hill) {
                    // The sky ends at 0.74 of the height at the latest, so these sums stay far
                    // below 65535.
                    p[0] = quint16(20000 + 30000 * fy), p[1] = quint16(30000 + 20000 * fy), p[2] = 60000;
                } else {
                    p[0] = quint16(8000 + 6000 * fx), p[1] = quint16(26000 - 14000 * fy), p[2] = 9000;
                }
            }
    }
};

// Keeps one window over a generated picture. A test edits it inside Run, which shows the window
// and returns its result; Use replaces the picture and the window together.
class CropWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Use(3000, 2000); }
    // The window holds references to the host and the services, so it goes before the fixture's
    // members.
    void TearDown() override { m_pWindow.reset(); }
    void Use(int w, int h) {
        // The old window must be gone before its picture is freed, since the host handed it a
        // pointer into those pixels.
        m_pWindow.reset();
        m_pPicture = std::make_unique<CropPicture>(w, h);
        // Looks m_pPicture up at call time and not when it is set, so the lambda also serves the
        // next picture. The pixels stay owned by the fixture.
        m_Host.image = [this](int& width, int& height) -> const quint16* {
            width = m_pPicture->width;
            height = m_pPicture->height;
            return m_pPicture->pixels.data();
        };
        m_Host.cropSize = [this](const SCropData& d, int* cw, int* ch) {
            // Only the size of the crop is wanted; the other outputs are passed as null.
            CalcCropRect(&d, m_pPicture->width, m_pPicture->height, nullptr, nullptr, nullptr, nullptr, cw, ch);
        };
        m_pWindow = std::make_unique<CCropWindow>(m_Host, m_Services);
    }
    // Runs Show(mode) with body while it is up; body ends it (or the window is cancelled).
    SCropResult Run(int mode, const std::function<void()>& body) {
        // Show blocks until the window closes, so the body has to be queued first and runs in the
        // window's event loop. Captures by reference stay valid because Run has not returned yet.
        QTimer::singleShot(0, m_pWindow.get(), [&] {
            if (m_pWindow->isVisible()) body();
            // Closes a window that the body left open, for example after a failed ASSERT, which
            // leaves only the lambda. The result is then a cancelled one instead of a hang.
            if (m_pWindow->isVisible()) m_pWindow->OnReject();
        });
        return m_pWindow->Show(mode);
    }
    CCropSelection* Model() const { return m_pWindow->Model(); }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), m_pWindow->View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        // sendEvent delivers at once, so the model is already updated when the next line reads it.
        QApplication::sendEvent(m_pWindow->View(), &e);
    }
    void DragHandle(int handle, QPoint to) {
        const QPoint from = Model()->Handle(handle).pntPos;
        Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move event names no button of its own; the held left button appears only in the set of
        // buttons.
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<CropPicture> m_pPicture;
    CStubImageHost m_Host;
    GUI::CDefaultWindowServices m_Services;
    std::unique_ptr<CCropWindow> m_pWindow;
};

TEST_F(CropWindowTest, AcceptingUntouchedGivesNoCropAndCancelGivesACancelledDefault) {
    // The bottom controls are indexed by the mode given to Show: 0 here, 1 for the exposure
    // series.
    SCropResult r = Run(0, [&] { m_pWindow->BottomControls()->AcceptButton(0)->click(); });
    EXPECT_FALSE(r.bCancelled);
    EXPECT_FALSE(r.data.bCrop);
    EXPECT_EQ(r.data.rectCrop.GetValue(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(m_pWindow->windowTitle(), QString("Crop Window Title"));

    r = Run(0, [&] {
        DragHandle(6, Model()->Handle(6).pntPos + QPoint(80, 0));
        m_pWindow->WorkingData().strText = "Sommer";
        m_pWindow->BottomControls()->CancelButton(0)->click();
    });
    // A selection and a text were both entered, so the default values prove that cancelling drops
    // the edited data as a whole.
    EXPECT_TRUE(r.bCancelled);
    EXPECT_FALSE(r.data.bCrop);
    EXPECT_TRUE(r.data.strText.isEmpty());
    // Closed by the program: cancelled as well.
    r = Run(0, [&] { m_pWindow->CloseAll(); });
    EXPECT_TRUE(r.bCancelled);
}

TEST_F(CropWindowTest, ACroppedSelectionIsTheResultAndModeOneCarriesNoSubtitleOrScaling) {
    QRectF relative;
    SCropResult r = Run(1, [&] {
        EXPECT_EQ(m_pWindow->windowTitle(), QString("Crop Window Exposure Series Title"));
        // The accept button waits for a crop.
        EXPECT_FALSE(m_pWindow->BottomControls()->AcceptButton(1)->isEnabled());
        // The subtitle is not offered in mode 1. The fields are filled directly below to show that
        // leftovers in the data do not reach the result either.
        EXPECT_TRUE(m_pWindow->SubtitleControls()->isHidden());
        m_pWindow->WorkingData().strText = "Sommer";
        m_pWindow->WorkingData().bScale = true;
        m_pWindow->WorkingData().iScaleWidth = 100;
        // The drag needs the free ratio, so that the left edge alone decides the crop.
        m_pWindow->TopControls()->AspectList()->setCurrentIndex(m_pWindow->TopControls()->ItemOfValue(0));
        DragHandle(6, Model()->Handle(6).pntPos + QPoint(120, 0));
        EXPECT_TRUE(m_pWindow->BottomControls()->AcceptButton(1)->isEnabled());
        // Read before the click, to compare the result with the state at the moment of accepting.
        relative = Model()->GetRelativeRect().GetValue();
        m_pWindow->BottomControls()->AcceptButton(1)->click();
    });
    EXPECT_FALSE(r.bCancelled);
    EXPECT_TRUE(r.data.bCrop);
    EXPECT_EQ(r.data.rectCrop.GetValue(), relative);
    // 120 view pixels are more than 0.05 of any view narrower than 2400 pixels.
    EXPECT_GT(relative.left(), 0.05);
    EXPECT_TRUE(r.data.strText.isEmpty());
    EXPECT_FALSE(r.data.bScale);
    // -1 stands for no target size and replaces the 100 set above.
    EXPECT_EQ(r.data.iScaleWidth, -1);
}

TEST_F(CropWindowTest, ScaleAndSaveKeepsTheTargetWhileThePlainAcceptResetsIt) {
    SCropResult r = Run(0, [&] {
        m_pWindow->TopControls()->AspectList()->setCurrentIndex(0);
        EXPECT_FALSE(m_pWindow->BottomControls()->ScaleButton()->isHidden());
        CScaleAndSaveWindow* scale = m_pWindow->ScaleWindow();
        // Queued before the click below, which opens the scale window and waits for it. The scale
        // window is the timer's context.
        QTimer::singleShot(0, scale, [scale] {
            scale->WidthField()->setValue(1500);
            // Setting the value does not end an edit, so the handler for a finished entry is
            // called directly.
            scale->OnWidthFinished();
            scale->BottomControls()->m_pSave->click();
        });
        m_pWindow->BottomControls()->ScaleButton()->click();
    });
    // The body never accepts the crop window itself, and Run would have cancelled one left open.
    // Saving in the scale window therefore accepts both.
    EXPECT_FALSE(r.bCancelled);
    EXPECT_TRUE(r.data.bScale);
    EXPECT_EQ(r.data.iCropWidth, 3000);
    EXPECT_EQ(r.data.iScaleWidth, 1500);
    // The whole 3000 x 2000 picture is the crop, so half the width gives half the height.
    EXPECT_EQ(r.data.iScaleHeight, 1000);
    // Saved without the scale window: the scale fields come back reset.
    r = Run(0, [&] { m_pWindow->BottomControls()->AcceptButton(0)->click(); });
    // Runs on the same window, whose previous run ended with a scaling.
    EXPECT_FALSE(r.bCancelled);
    EXPECT_FALSE(r.data.bScale);
}

TEST_F(CropWindowTest, ReturnNeverClosesTheWindowWhileItRuns) {
    bool stillOpen = false;
    SCropResult r = Run(0, [&] {
        GUI::CLineEdit* text = m_pWindow->SubtitleControls()->TextField();
        text->setFocus();
        QTest::keyClicks(text, "Abend");
        // Return goes to the text field and Enter to the window itself, the two places where a
        // dialog could take it as accepting.
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(m_pWindow.get(), Qt::Key_Enter);
        // Noted before the accept button is clicked, because after that the window is closed in
        // any case.
        stillOpen = m_pWindow->isVisible();
        EXPECT_EQ(m_pWindow->WorkingData().strText, QString("Abend"));
        m_pWindow->BottomControls()->AcceptButton(0)->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(r.data.strText, QString("Abend"));
}

TEST_F(CropWindowTest, AspectPresetsRatioFieldsAndTheImageRatio) {
    Run(0, [&] {
        CCropTopControls* top = m_pWindow->TopControls();
        // The list has more rows than there are ratio kinds, whose labels end at 71. A row is
        // therefore found with ItemOfValue and not taken from the kind.
        EXPECT_EQ(top->AspectList()->count(), 80);
        EXPECT_EQ(top->AspectList()->currentIndex(), 1);
        EXPECT_EQ(m_pWindow->WorkingData().aspect.eRatio, CAspectRatio::eIMAGE);
        // The image's ratio is stored with its smaller side as 1: 3000 x 2000 becomes 1.5 : 1.
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fImageA, 1.5f);
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fImageB, 1.0f);
        EXPECT_FALSE(top->RatioField(0)->isEnabled());
        // With the image's own ratio the fields are locked and show a placeholder instead of
        // numbers.
        EXPECT_EQ(top->RatioField(0)->text(), QString("----"));
        EXPECT_FALSE(top->FlipButton(0)->isEnabled());
        // 10 x 7.
        top->AspectList()->setCurrentIndex(top->ItemOfValue(3));
        EXPECT_TRUE(top->RatioField(0)->isEnabled());
        EXPECT_DOUBLE_EQ(top->RatioField(0)->value(), 10.0);
        EXPECT_DOUBLE_EQ(top->RatioField(1)->value(), 7.0);
        EXPECT_NEAR(m_pWindow->WorkingData().fAspect, 10.0f / 7.0f, 1e-6);
        // Typing into A switches the list to the user entry and keeps b inside the limits.
        Model()->m_fRatioMin = 0.2f;
        Model()->m_fRatioMax = 5.0f;
        // Keeps setValue from starting the handler by itself, so that it runs once, below, with
        // known limits.
        top->RatioField(0)->blockSignals(true);
        top->RatioField(0)->setValue(20.0);
        top->RatioField(0)->blockSignals(false);
        // The limits are written again directly before the handler, whatever the steps in between
        // did to them.
        Model()->m_fRatioMin = 0.2f;
        Model()->m_fRatioMax = 5.0f;
        top->OnAspectValueChanged(0);
        EXPECT_EQ(top->AspectList()->currentIndex(), top->ItemOfValue(2));
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fA, 20.0f);
        // 20 / 7 is about 2.86 and lies within 0.2 .. 5, so b keeps its value.
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fB, 7.0f);
        Model()->m_fRatioMin = 0.2f;
        Model()->m_fRatioMax = 5.0f;
        top->RatioField(0)->blockSignals(true);
        top->RatioField(0)->setValue(100.0);
        top->RatioField(0)->blockSignals(false);
        top->OnAspectValueChanged(0);
        // 100 / 7 is about 14.3 and above the limit of 5, so b is raised to 100 / 5 = 20 while the
        // typed value stays.
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fB, 20.0f);
        // The golden spiral enables the mirrors.
        top->HelperButton(3)->click();
        EXPECT_EQ(m_pWindow->WorkingData().iHelperLines, 2);
        EXPECT_TRUE(top->FlipButton(0)->isEnabled());
    });
    // A portrait picture: 1 : 1.5.
    Use(2000, 3000);
    Run(0, [&] {
        // The smaller side is 1 again, so a portrait picture has it in the first term.
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fImageA, 1.0f);
        EXPECT_FLOAT_EQ(m_pWindow->WorkingData().aspect.fImageB, 1.5f);
    });
    // A tiny picture: only the free entry, list and fields disabled.
    Use(60, 50);
    Run(0, [&] {
        CCropTopControls* top = m_pWindow->TopControls();
        EXPECT_EQ(top->AspectList()->count(), 1);
        EXPECT_FALSE(top->AspectList()->isEnabled());
        // With a single entry there is no ratio to choose, so everything that could change it is
        // locked.
        EXPECT_FALSE(top->RatioField(0)->isEnabled());
        EXPECT_FALSE(top->ResetRatioButton()->isEnabled());
    });
}

TEST_F(CropWindowTest, StatusLineShowsTheFullSizeCropInMegapixels) {
    const struct {
        int w, h;
        const char* text;
    } cases[] = {{4000, 3000, "4000 x 3000  Pixel  (12 Megapixel)"}, {10, 10, "10 x 10  Pixel  (0.0001 Megapixel)"},
                 {3000, 2000, "3000 x 2000  Pixel  (6 Megapixel)"}};
    for (const auto& c : cases) {
        // Builds a new window for each size, so no crop size is carried over from the case before.
        Use(c.w, c.h);
        Run(0, [&] {
            // The free ratio selects the whole picture, so the crop size equals the picture size.
            // 10 x 10 pixels are 100 / 1000000 = 0.0001 megapixels, which must not be rounded to
            // zero.
            m_pWindow->TopControls()->AspectList()->setCurrentIndex(0);
            EXPECT_EQ(m_pWindow->StatusLabel()->text(), QString(c.text)) << c.w;
            // The scale-and-save window learned the crop size.
            EXPECT_EQ(m_pWindow->WorkingData().iCropWidth, c.w);
        });
    }
}

TEST_F(CropWindowTest, DoubleClickInsideACropRestoresTheInitialSelection) {
    Run(0, [&] {
        m_pWindow->TopControls()->AspectList()->setCurrentIndex(0);
        const QRect before = Model()->SelectionRect();
        DragHandle(2, Model()->Handle(2).pntPos - QPoint(150, 100));
        // If this fails, only the lambda is left; Run then closes the window.
        ASSERT_TRUE(Model()->IsCropped());
        // Taken after the drag, so that the point lies inside the smaller selection.
        const QPoint inside = Model()->SelectionRect().center();
        Mouse(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
        EXPECT_FALSE(Model()->IsCropped());
        EXPECT_EQ(Model()->SelectionRect(), before);
    });
}

TEST_F(CropWindowTest, KeyboardShortcutsMoveTheSelection) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shortcuts.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[CropWindow]\nmoveLeft=Qt::Key_Left\nmoveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\nmoveDown=Qt::Key_Down\n");
    // Closed before the table reads the file, so that the text has been flushed to it.
    file.close();
    CShortcutTable table(path);
    m_pWindow->SetUpShortcuts(&table);
    // Four directions in three step widths, in the order left, right, up, down. Indices 4 to 7
    // move by five pixels and 8 to 11 by ten, so the four file entries have to yield twelve
    // shortcuts.
    for (int i = 0; i < 12; ++i) EXPECT_NE(m_pWindow->View()->MoveShortcut(i), nullptr) << i;
    Run(0, [&] {
        m_pWindow->TopControls()->AspectList()->setCurrentIndex(0);
        // Leaves room at the right and the bottom; with the full display selected no move would be
        // possible.
        DragHandle(2, Model()->Handle(2).pntPos - QPoint(200, 200));
        const QRect start = Model()->SelectionRect();
        // Emits the signal directly, so the test does not depend on keyboard focus.
        m_pWindow->View()->MoveShortcut(9)->activated();   // right, ten pixels
        m_pWindow->View()->MoveShortcut(7)->activated();   // down, five pixels
        EXPECT_EQ(Model()->SelectionRect(), start.translated(10, 5));
        // The corner drag left the left edge at the border and the move took it ten pixels away.
        // The first step brings it back, and the other steps must change neither position nor
        // size.
        for (int i = 0; i < 100; ++i) m_pWindow->View()->OnMoveSelection(8);  // left to the border
        EXPECT_EQ(Model()->SelectionRect().left(), Model()->DisplayRect().X1());
        EXPECT_EQ(Model()->SelectionRect().size(), start.size());
    });
}

TEST_F(CropWindowTest, DataResetRestoresTheDefaultsAndKeepsTheImageRatio) {
    Run(0, [&] {
        m_pWindow->TopControls()->HelperButton(1)->click();
        m_pWindow->TopControls()->CenterCropButton()->click();
        m_pWindow->SubtitleControls()->TextField()->setText("Titel");
        m_pWindow->BottomControls()->ResetButton()->click();
        // A reference to the live data, read after the reset and not a copy from before it.
        const SCropData& d = m_pWindow->WorkingData();
        EXPECT_EQ(d.iHelperLines, 0);
        EXPECT_FALSE(d.bCenterCrop);
        EXPECT_TRUE(d.strText.isEmpty());
        // The data and the controls are checked separately, since a reset could reach one and miss
        // the other.
        EXPECT_TRUE(m_pWindow->SubtitleControls()->TextField()->text().isEmpty());
        EXPECT_TRUE(m_pWindow->TopControls()->HelperButton(0)->isChecked());
        EXPECT_FALSE(m_pWindow->TopControls()->CenterCropButton()->isChecked());
        // This ratio belongs to the picture and not to the user's settings; losing it would leave
        // the image entry without terms.
        EXPECT_FLOAT_EQ(d.aspect.fImageA, 1.5f);
    });
    // Without a picture the window renders nothing and does not fail.
    m_Host.image = [](int& w, int& h) -> const quint16* {
        // The existing window is shown again, so it has to ask the host anew and cope with the
        // null pointer.
        w = h = 0;
        return nullptr;
    };
    SCropResult r = Run(0, [&] {
        EXPECT_FALSE(m_pWindow->View()->HasPreview());
        m_pWindow->BottomControls()->AcceptButton(0)->click();
    });
    // Accepting stays possible without a picture and simply reports no crop.
    EXPECT_FALSE(r.bCancelled);
    EXPECT_FALSE(r.data.bCrop);
}

// ---- the scale-and-save window's rules -------------------------------------------------------

TEST_F(CropWindowTest, ScalePresetsFollowTheCropSize) {
    CScaleAndSaveWindow* scale = m_pWindow->ScaleWindow();
    SCropData& d = m_pWindow->WorkingData();
    // Returns the row whose text is the given key, or -1. The list shows the bare keys here.
    const auto listed = [&](const char* key) {
        for (int i = 0; i < scale->PresetList()->count(); ++i)
            if (scale->PresetList()->itemText(i) == QLatin1String(key)) return i;
        return -1;
    };
    d.iCropWidth = 4000;
    d.iCropHeight = 3000;
    // The list is built from the crop size at this moment, so it has to be set up again after each
    // change of iCropWidth or iCropHeight.
    scale->SetUpPresets();
    EXPECT_GE(listed("ScalePresetWidth_Monitor_3840"), 0);
    EXPECT_GE(listed("ScalePresetHeight_Monitor_2160"), 0);
    EXPECT_GE(listed("ScalePreset_Area_100"), 0);
    // The crop has 4000 * 3000 = 12 million pixels: the entries named 50 and 20 are left out and
    // the one named 10 is offered.
    EXPECT_EQ(listed("ScalePreset_Area2_50"), -1);
    EXPECT_EQ(listed("ScalePreset_Area2_20"), -1);
    const int ten = listed("ScalePreset_Area2_10");
    // At least 1, because the row before it is read next.
    ASSERT_GE(ten, 1);
    // The group's separator stands before the first listed entry of the group.
    EXPECT_FALSE(scale->PresetList()->itemData(ten - 1).isValid());
    EXPECT_TRUE(scale->PresetList()->itemText(ten - 1).isEmpty());
    // The Twitter group's first entry gives 1500.
    scale->OnPresetSelected(listed("ScalePresetWidth_Twitter_600"));
    EXPECT_EQ(d.iScaleWidth, 1500);
    // The height follows the crop's own ratio: 1500 * 3000 / 4000 = 1125.
    EXPECT_EQ(d.iScaleHeight, 1125);
    EXPECT_TRUE(d.bScale);
    // A crop exactly 1200 wide does not offer 1200.
    d.iCropWidth = 1200;
    d.iCropHeight = 800;
    scale->SetUpPresets();
    // A preset equal to the crop would not make it smaller, so the comparison is strict; 820 is
    // below 1200 and stays.
    EXPECT_EQ(listed("ScalePresetWidth_Facebook_1200"), -1);
    EXPECT_GE(listed("ScalePresteWidth_Facebook_820"), 0);
    // Without a crop size only "none" and "user" are there.
    d.iCropWidth = d.iCropHeight = -1;
    scale->SetUpPresets();
    EXPECT_EQ(scale->PresetList()->count(), 2);
}

TEST_F(CropWindowTest, TypedSizesAndPercentagesAreClampedToDownscaling) {
    CScaleAndSaveWindow* scale = m_pWindow->ScaleWindow();
    SCropData& d = m_pWindow->WorkingData();
    const struct {
        const char* name;
        int field;  // 0 percent, 1 width, 2 height
        int value;
        int w, h;
        bool scaled;
    } cases[] = {
        // 1 % of the width is 40, but 1 % of the height (30) is below 32: the height's limit rules.
        {"width 10 becomes the smallest size", 1, 10, 43, 32, true},
        {"width 5000 is no scaling", 1, 5000, 4000, 3000, false},
        {"width 2000", 1, 2000, 2000, 1500, true},
        {"height 1500", 2, 1500, 2000, 1500, true},
        {"percent 100 is no scaling", 0, 100, 4000, 3000, false},
        {"percent 50 halves each side", 0, 50, 2000, 1500, true},
    };
    for (const auto& c : cases) {
        // The window and its data are shared by the cases, so each one starts from a reset state
        // at full size.
        scale->Reset();
        d.iCropWidth = d.iScaleWidth = 4000;
        d.iCropHeight = d.iScaleHeight = 3000;
        scale->SetUpPresets();
        GUI::CSpinBox* field = c.field == 0 ? scale->PercentField() : c.field == 1 ? scale->WidthField() : scale->HeightField();
        field->setValue(c.value);
        // Each field has its own handler, which derives the other two values from it.
        if (c.field == 0) scale->OnScaleFinished();
        if (c.field == 1) scale->OnWidthFinished();
        if (c.field == 2) scale->OnHeightFinished();
        // In the first case the height is raised to 32 and the width follows: 32 * 4000 / 3000 =
        // 42.7, rounded to 43. A width of 5000 is cut to the crop's 4000, which leaves no scaling.
        EXPECT_EQ(d.iScaleWidth, c.w) << c.name;
        EXPECT_EQ(d.iScaleHeight, c.h) << c.name;
        EXPECT_EQ(d.bScale, c.scaled) << c.name;
        // A typed value selects the user entry, even where the outcome is no scaling.
        EXPECT_EQ(d.iScalePreset, 1) << c.name;
    }
    // The user entry restores the last typed size.
    scale->Reset();
    d.iCropWidth = d.iScaleWidth = 4000;
    d.iCropHeight = d.iScaleHeight = 3000;
    scale->SetUpPresets();
    scale->WidthField()->setValue(2000);
    scale->OnWidthFinished();
    // Entry 0 returns to the full size but must not erase the typed size, which entry 1 brings
    // back below.
    scale->OnPresetSelected(0);
    EXPECT_EQ(d.iScaleWidth, 4000);
    EXPECT_FALSE(d.bScale);
    scale->OnPresetSelected(1);
    EXPECT_EQ(d.iScaleWidth, 2000);
    EXPECT_EQ(d.iScaleHeight, 1500);
}

// ---- the subtitle painting --------------------------------------------------------------------

TEST(CropSubtitle, PaintsWhiteTextInTheMarginBandOnly) {
    const struct {
        int size;
        bool bottom;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::black);
        SCropData data;
        data.strText = "Abendlicht am See";
        data.iTextSize = c.size;
        data.bTextBottom = c.bottom;
        {
            // The painter lives in its own block, so that painting has ended before the pixels are
            // read.
            QPainter painter(&image);
            CCropWindow::DrawSubtitle(&painter, data);
        }
        int first = -1, last = -1;
        bool onlyBlackWhite = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // RGB32 pixels come back with an alpha of 0xFF; without the mask black would not
                // compare as 0.
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                if (p == 0) continue;
                // A grey pixel would mean smoothed edges, which the subtitle must not have.
                onlyBlackWhite = onlyBlackWhite && p == 0xFFFFFF;
                // Rows are scanned from top to bottom, so the first hit is the upper edge of the
                // text and the latest one the lower edge.
                if (first < 0) first = y;
                last = y;
            }
        // Without any painted pixel, last would be -1 and pass the upper limit below.
        ASSERT_GE(first, 0) << c.size;
        EXPECT_TRUE(onlyBlackWhite) << c.size;
        // A twentieth of the height, 20 rows. Text at the bottom has to stay between rows 200 and
        // 380, text at the top between 20 and 200.
        const int margin = 400 / 20;
        if (c.bottom) {
            EXPECT_LT(last, 400 - margin) << c.size;
            EXPECT_GT(first, 200) << c.size;
        } else {
            EXPECT_GE(first, margin) << c.size;
            EXPECT_LT(last, 200) << c.size;
        }
    }
    // An empty text or an unknown size paints nothing.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    SCropData none;
    none.strText = "x";
    none.iTextSize = 7;
    {
        QPainter painter(&image);
        CCropWindow::DrawSubtitle(&painter, none);
        // A valid size with an empty text, so this call tests the text alone, as the one before
        // tested the size alone.
        none.iTextSize = 1;
        none.strText.clear();
        CCropWindow::DrawSubtitle(&painter, none);
        // A null painter has to be accepted as well.
        CCropWindow::DrawSubtitle(nullptr, none);
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0u);
}

// ---- photograph and redraw time on a virtual X server ---------------------------------------

const char* const kCropXTest = "CropWindowOnX.PhotographAndRedrawTime";

// Median milliseconds of a mouse-move drag step until the view has repainted, over `count` moves.
double CropRedrawMedian(CCropWindow* window, int count) {
    CCropSelection* model = window->Model();
    CCropLabel* view = window->View();
    const auto send = [view](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    // The right edge handle, copied before the drag because it moves with the pointer.
    const QPoint from = model->Handle(7).pntPos;
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The offset runs from 2 to 59 pixels in steps of 3 and starts again after 20 moves. It
        // differs from the one before each time, so every move changes the selection and asks for
        // a repaint.
        send(QEvent::MouseMove, from - QPoint(2 + (i % 20) * 3, 0), Qt::NoButton, Qt::LeftButton);
        // A repaint is only queued by the move. Processing the events brings it inside the
        // measured time.
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1.0e6);
    }
    // Ends the drag, so that the function can be called again on the same window.
    send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    std::sort(ms.begin(), ms.end());
    // The upper of the two middle values for an even count, index 20 of 40. It ignores single slow
    // moves; count has to be at least 1.
    return ms[ms.size() / 2];
}

void RunCropWindowOnX() {
    auto picture = std::make_unique<CropPicture>(3000, 2000);
    CStubImageHost host;
    GUI::CDefaultWindowServices services;
    // Captures the unique_ptr by reference, so the same host delivers the pictures put in its
    // place further down.
    host.image = [&picture](int& w, int& h) -> const quint16* {
        w = picture->width;
        h = picture->height;
        return picture->pixels.data();
    };
    host.cropSize = [&picture](const SCropData& d, int* cw, int* ch) {
        CalcCropRect(&d, picture->width, picture->height, nullptr, nullptr, nullptr, nullptr, cw, ch);
    };
    QStringList log;
    {
        // Lives in its own block, so it is destroyed before the picture it shows is replaced.
        CCropWindow window(host, services);
        window.move(0, 0);
        // Leaves the X server some time to put the window on the screen before it is operated and
        // photographed.
        QTimer::singleShot(300, &window, [&] {
            CCropTopControls* top = window.TopControls();
            top->HelperButton(3)->click();
            top->CenterMarkingButton()->click();
            window.SubtitleControls()->TextField()->setText(QStringLiteral("Abendlicht am See"));
            window.SubtitleControls()->BackgroundButton()->click();
            CCropSelection* model = window.Model();
            // Copied once, so that the distances below are fractions of the display and suit any
            // view size.
            const QRect d = QRect(QPoint(model->DisplayRect().X1(), model->DisplayRect().Y1()),
                                  QPoint(model->DisplayRect().X2(), model->DisplayRect().Y2()));
            const auto drag = [&](int handle, QPoint to) {
                CCropLabel* view = window.View();
                const QPoint from = model->Handle(handle).pntPos;
                // The buttons are spelled out as Qt::MouseButtons because all tuples of the list
                // need the same type.
                for (auto [type, p, b, bs] : {std::tuple{QEvent::MouseMove, from, Qt::NoButton, Qt::MouseButtons(Qt::NoButton)},
                                              std::tuple{QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                                              std::tuple{QEvent::MouseMove, to, Qt::NoButton, Qt::MouseButtons(Qt::LeftButton)},
                                              std::tuple{QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
                    QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), b, bs, Qt::NoModifier);
                    QApplication::sendEvent(view, &e);
                }
            };
            // The free ratio is needed for the corner drag, since a fixed one disables the corner
            // handles.
            top->AspectList()->setCurrentIndex(top->ItemOfValue(0));
            drag(6, model->Handle(6).pntPos + QPoint(d.width() / 10, 0));
            drag(4, model->Handle(4).pntPos + QPoint(0, d.height() / 12));
            drag(2, model->Handle(2).pntPos - QPoint(d.width() / 14, d.height() / 16));
            // Runs the event loop for a while, so that the painted result has reached the screen
            // before the grab.
            QTest::qWait(400);
            QScreen* screen = window.screen();
            // Window 0 is the whole screen. Without a screen the image stays null, and the check
            // below reports it.
            const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
            EXPECT_FALSE(shot.isNull());
            const QString out = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
            // Saving does not create missing folders.
            QDir().mkpath(out);
            EXPECT_TRUE(shot.save(out + "/crop_window_xcb.png"));
            // Ends Show below, which would otherwise wait forever.
            window.OnReject();
        });
        window.Show(0);
    }
    // The redraw of the view on a mouse move over a 24 MP and a 2 MP picture.
    for (const auto& size : {std::pair{6000, 4000}, std::pair{1732, 1155}}) {
        // The window of the previous round has been destroyed at the end of its loop body, so no
        // window still uses the old pixels.
        picture = std::make_unique<CropPicture>(size.first, size.second);
        CCropWindow window(host, services);
        double median = 0.0, render = 0.0;
        QTimer::singleShot(200, &window, [&] {
            window.TopControls()->AspectList()->setCurrentIndex(window.TopControls()->ItemOfValue(0));
            // A short unmeasured run, so that first-time costs do not enter the median.
            CropRedrawMedian(&window, 5);
            median = CropRedrawMedian(&window, 40);
            // Read while the window is still up, after the last measured move.
            render = window.LastRenderMs();
            window.OnReject();
        });
        window.Show(0);
        const double mp = double(size.first) * double(size.second) / 1.0e6;
        // The calling test picks these lines out of the output by the words " ms - crop view
        // redraw", so both texts have to change together.
        log << QString::asprintf(" %.2f ms - crop view redraw on a mouse move, %.0f MP picture, %d x %d view (median of 40; "
                                 "last preview rendering %.2f ms)",
                                 median, mp, window.View()->width(), window.View()->height(), render);
        // Shows only that the measurement took place; no speed is demanded, as it depends on the
        // machine.
        EXPECT_GT(median, 0.0);
    }
    for (const QString& line : log) std::cout << line.toStdString() << std::endl;
    const QString out = qEnvironmentVariable("LUMORA_TEST_OUTPUT", QString(LUMORA_TEST_OUTPUT_DIR));
    QFile timing(out + "/crop_window_redraw_timing.log");
    // A log that cannot be opened is skipped without failing the test; the values have already
    // been printed.
    if (timing.open(QIODevice::WriteOnly | QIODevice::Truncate)) timing.write((log.join('\n') + '\n').toUtf8());
}

}  // namespace

// Under the offscreen platform the test runs itself again on a virtual X server (xvfb-run) with
// the xcb platform; skipped where no virtual X server is installed.
TEST(CropWindowOnX, PhotographAndRedrawTime) {
    // The process started below arrives here with the xcb platform and does the real work, which
    // also ends the recursion.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        RunCropWindowOnX();
        return;
    }
    // The name passed on has to match this test's suite and name exactly, or the second run would
    // select nothing.
    const VirtualXRun run = RerunOnVirtualX(kCropXTest, "1920x1200x24");
    if (!run.skip.empty()) GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString& output = run.output;
    for (const QString& line : output.split('\n'))
        if (line.contains(QLatin1String(" ms - crop view redraw"))) std::cout << line.toStdString() << std::endl;
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    // A filter that matches no test also ends with exit code 0. This line proves that the one test
    // ran and was not skipped.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(CropAspect, PresetTermsClampingAndTheEffectiveRatio) {
    const struct {
        int kind;
        float a, b;
        float effective;
    } cases[] = {{CAspectRatio::eFREE, 1, 1, -1}, {CAspectRatio::eUSER, 1, 1, 1}, {3, 10, 7, 10.0f / 7.0f},
                 {29, 24, 24, 1}, {38, 29.7f, 21, 29.7f / 21.0f}, {71, 16, 25, 16.0f / 25.0f}};
    for (const auto& c : cases) {
        CAspectRatio r;
        // Set fills both terms from the table of the kind: kind 3 gives 10 and 7.
        r.Set(CAspectRatio::ERatios(c.kind));
        EXPECT_FLOAT_EQ(r.fA, c.a) << c.kind;
        EXPECT_FLOAT_EQ(r.fB, c.b) << c.kind;
        // The free kind has the terms 1 and 1 but an effective ratio of -1, the same value that
        // means no fixed ratio in SCropData::fAspect.
        EXPECT_FLOAT_EQ(r.Effective(), c.effective) << c.kind;
        EXPECT_FALSE(CAspectRatio::PresetLabel(c.kind).isEmpty()) << c.kind;
    }
    // The image's own ratio, and terms outside 1 .. 999.99.
    CAspectRatio image;
    // The image's terms come first, because choosing the image kind takes its ratio from them.
    image.fImageA = 1.0f;
    image.fImageB = 1.5f;
    image.Set(CAspectRatio::eIMAGE);
    EXPECT_FLOAT_EQ(image.Effective(), 1.0f / 1.5f);
    // Each term is limited on its own: 0.2 rises to 1 and 5000 falls to 999.99, so the typed ratio
    // is not kept here.
    image.Set(0.2f, 5000.0f, CAspectRatio::eUSER);
    EXPECT_FLOAT_EQ(image.fA, 1.0f);
    EXPECT_FLOAT_EQ(image.fB, 999.99f);
    // Kind 71 still has a label above, so the table ends there, and a number beyond it gives an
    // empty text.
    EXPECT_TRUE(CAspectRatio::PresetLabel(72).isEmpty());
    // A data reset keeps the image's ratio and returns to the free kind.
    SCropData d;
    // The copy carries the user kind and the image terms 1 and 1.5, so the reset has to keep one
    // part of the structure and replace the other.
    d.aspect = image;
    d.strText = "x";
    d.Reset();
    EXPECT_FLOAT_EQ(d.aspect.fImageB, 1.5f);
    EXPECT_EQ(d.aspect.eRatio, CAspectRatio::eFREE);
    EXPECT_TRUE(d.strText.isEmpty());
}
