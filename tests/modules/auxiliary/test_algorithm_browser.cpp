// The variant browser: what callers hand over and read back, the grid, the view's zoom and pan,
// fading and removing entries, the compare view and the frames it paints.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <vector>

#include "app/shortcut_table.h"
#include "browser_test_script.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"
#include "lumora_build_paths.h"

namespace {

// n solid pictures of w x h, each in its own colour, handed to the browser with empty captions
// (so that no text covers the pictures' centres).
struct BrowserTestPictures {
    int width, height;
    std::vector<std::vector<unsigned char>> data;

    // The smallest value each channel can take is 60, 70 and 90, so an entry's colour cannot be
    // mistaken for the background grey of 46. Entry 3, for example, gives 60 + 159, 70 + 87 and 90
    // + 53, that is (219, 157, 143).
    static QRgb colour(int i) { return qRgb(60 + (i * 53) % 190, 70 + (i * 29) % 180, 90 + (i * 71) % 160); }

    BrowserTestPictures(int n, int w, int h) : width(w), height(h) {
        for (int i = 0; i < n; ++i) {
            // Three bytes per pixel in the order red, green, blue, without padding between rows.
            // The cast comes first so that the whole product is computed in size_t.
            std::vector<unsigned char> p((size_t)w * h * 3);
            for (size_t s = 0; s < p.size(); s += 3) {
                p[s] = (unsigned char)qRed(colour(i));
                p[s + 1] = (unsigned char)qGreen(colour(i));
                p[s + 2] = (unsigned char)qBlue(colour(i));
            }
            data.push_back(std::move(p));
        }
    }
    // Pictures go in by index first, then the count, then one null caption per entry. The browser
    // receives plain pointers into data.
    void load(HDRAlgorithmBrowser& b) const {
        for (int i = 0; i < (int)data.size(); ++i) b.setVariantImage(data[(size_t)i].data(), i, width, height);
        b.setVariantCount((int)data.size());
        b.setCaption(QStringList(QVector<QString>((int)data.size())));
    }
};

// Runs the animation by hand instead of through the frame timer, so a test decides exactly how
// many steps have passed and needs no event loop.
void browserTestFrames(HDRAlgorithmBrowser& b, int n) {
    for (int i = 0; i < n; ++i) b.calcView();
}

// Reads what was really painted, from the pixmap of the view's label. The mask drops the alpha
// byte, so expected colours made with qRgb have to be masked the same way before comparing.
QRgb browserTestPixel(const HDRAlgorithmBrowser& b, QPoint at) {
    return b.viewLabel()->pixmap().toImage().pixel(at) & 0xffffff;
}

// A browser as between two openings, with the animation step of a 60 Hz display.
struct BrowserTestFixture {
    HDRAlgorithmBrowser b;
    // The zoom and its animation are scaled by this interval. Fixing it makes the expected numbers
    // independent of the machine's display; at 16.66 one wheel notch of 120 adds 120 * 16.66 *
    // 0.0001, about 0.2.
    BrowserTestFixture() { b.setSyncInterval(16.66f); }
};

}  // namespace

TEST(AlgorithmBrowser, GridByCountAndOrientation) {
    struct Case {
        int n;
        bool landscape;
        int columns, rows;
    };
    // Five landscape pictures take 3 x 2 cells and leave one empty, five portrait ones take 4 x 2.
    // No entries still give one cell, and 45 landscape pictures fill their 9 x 5 grid exactly,
    // while 451 already get the 32 x 16 grid of 512.
    const Case cases[] = {
        {0, true, 1, 1},    {1, true, 1, 1},     {5, true, 3, 2},     {5, false, 4, 2},   {13, false, 7, 2},
        {16, true, 6, 3},   {81, true, 12, 7},   {81, false, 18, 5},  {172, true, 20, 9}, {451, true, 32, 16},
        {512, true, 32, 16}, {512, false, 42, 13}, {481, false, 42, 13}, {45, true, 9, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HDRAlgorithmBrowser::gridFor(c.n, c.landscape), QSize(c.columns, c.rows))
            << c.n << (c.landscape ? " landscape" : " portrait");
    // Every grid has room for its bound.
    for (bool landscape : {true, false})
        for (int n = 0; n <= 512; ++n) {
            // Both ends of the range are included: n = 0 and the largest count of 512.
            const QSize g = HDRAlgorithmBrowser::gridFor(n, landscape);
            EXPECT_GE(g.width() * g.height(), n) << n;
        }
}

TEST(AlgorithmBrowser, ViewIsTwiceAsWideAsHighAndFitsTheScreen) {
    // The width is nine tenths of the screen's and the height half of that: 1920 * 0.9 = 1728 and
    // 1728 / 2 = 864.
    EXPECT_EQ(HDRAlgorithmBrowser::viewSizeFor(1920, 1080), QSize(1728, 864));
    EXPECT_EQ(HDRAlgorithmBrowser::viewSizeFor(800, 600), QSize(720, 360));
    EXPECT_EQ(HDRAlgorithmBrowser::viewSizeFor(3840, 2160), QSize(3456, 1728));
    // A very flat screen steps the factor down until the view fits.
    const QSize flat = HDRAlgorithmBrowser::viewSizeFor(2000, 500);
    // With the usual nine tenths this screen would give 1800 x 900, far higher than its 500
    // pixels.
    EXPECT_LT(flat.height(), 500);
    EXPECT_NEAR(flat.width(), 2 * flat.height(), 1);  // both truncated
    // Without a screen the loop still ends.
    EXPECT_EQ(HDRAlgorithmBrowser::viewSizeFor(0, 0), QSize(0, 0));
    // Built without parent or style. The view and the label inside it must agree with viewSize(),
    // because the tests turn view coordinates directly into pixels of the label's pixmap.
    HDRAlgorithmBrowser b;
    EXPECT_EQ(b.view()->size(), b.viewSize());
    EXPECT_EQ(b.viewLabel()->size(), b.viewSize());
    EXPECT_EQ(b.windowTitle(), "Varianten-Browser");
    EXPECT_EQ(b.compressButton()->size(), QSize(106, 34));
    EXPECT_EQ(b.selected(), 0);
}

TEST(AlgorithmBrowser, StoresPicturesOnlyForValidIndexesAndPointers) {
    HDRAlgorithmBrowser b;
    // Just enough for a picture of 2 x 2 pixels at three bytes each.
    unsigned char pixels[12] = {};
    struct Case {
        const unsigned char* p;
        int index;
        bool stored;
    };
    // Indexes 0 and 511 are the ends of the valid range, -1 and 512 the first values beyond them.
    // The null pointer comes with a valid index, so that it is the pointer alone that gets
    // refused.
    const Case cases[] = {{pixels, 0, true}, {pixels, 511, true}, {pixels, -1, false},
                          {pixels, 512, false}, {nullptr, 3, false}};
    for (const Case& c : cases) {
        b.setVariantImage(c.p, c.index, 2, 2);
        // For an index out of range there is no entry to look at; those cases check that the call
        // returns without doing harm to the test run.
        if (c.index >= 0 && c.index < 512) {
            EXPECT_EQ(b.entry(c.index).pixels != nullptr, c.stored) << c.index;
            if (c.stored) {
                // A newly stored picture starts small and grows over the following frames, which
                // is why tests that read pixels run a number of frames first.
                EXPECT_FLOAT_EQ(b.entry(c.index).grow, 0.05f);
            }
        }
    }
    // The count is capped at 512; entries above it become empty slots; a negative count is 0.
    b.setVariantCount(600);
    EXPECT_EQ(b.variantCount(), 512);
    EXPECT_EQ(b.activeVariantCount(), 512);
    b.setVariantCount(3);
    EXPECT_EQ(b.activeVariantCount(), 3);
    // The state tells shown entries from empty ones: 100 is fully shown, 0.5 is an empty slot.
    // With a count of 3, entry 2 is the last one shown and entry 3 the first empty one.
    EXPECT_FLOAT_EQ(b.entry(2).state, 100.0f);
    EXPECT_FLOAT_EQ(b.entry(3).state, 0.5f);
    b.setVariantCount(-4);
    EXPECT_EQ(b.variantCount(), 0);
    EXPECT_EQ(b.activeVariantCount(), 0);
}

TEST(AlgorithmBrowser, ResultAfterTheModalRun) {
    enum class End { Exit, Cancel, DoubleClickEntry, SelectShortcut, CloseBox };
    struct Case {
        const char* name;
        End end;
        int entry;
        int expected;
    };
    // The result is the index of the chosen entry, -1 when the window was left without a choice
    // and -2 when it was cancelled from outside.
    const Case cases[] = {
        {"exit button", End::Exit, -1, -1},
        {"cancelled by the project reset", End::Cancel, -1, -2},
        {"double click on entry 2", End::DoubleClickEntry, 2, 2},
        {"select shortcut over entry 1", End::SelectShortcut, 1, 1},
        {"close box", End::CloseBox, -1, -1},
    };
    const BrowserTestPictures pictures(4, 64, 32);
    // One browser serves all the cases, so a result or timer left over from one run would show up
    // in the next. The pictures have to be loaded again each time because a run ends with the
    // entries' pointers cleared.
    HDRAlgorithmBrowser b;
    for (const Case& c : cases) {
        pictures.load(b);
        switch (c.end) {
            // exec() blocks until the window closes, so the action is queued beforehand and fires
            // once the modal loop is running. Capturing by reference works because exec() returns
            // before the loop variable changes.
            case End::Exit: QTimer::singleShot(0, &b, [&] { b.exitButton()->click(); }); break;
            case End::Cancel: QTimer::singleShot(0, &b, [&] { b.cancel(); }); break;
            case End::DoubleClickEntry: BrowserTestScriptDoubleClick(&b, c.entry); break;
            case End::SelectShortcut:
                QTimer::singleShot(0, &b, [&] {
                    BrowserTestHover(b, c.entry);
                    b.shortcutSelect();
                    // If the shortcut did not close the window, exec() would never return.
                    // Cancelling turns that hang into a failed comparison, since the result is
                    // then -2 instead of 1.
                    if (b.isVisible()) b.cancel();
                });
                break;
            case End::CloseBox: QTimer::singleShot(0, &b, [&] { b.close(); }); break;
        }
        b.exec();
        EXPECT_EQ(b.result(), c.expected) << c.name;
        EXPECT_FALSE(b.isVisible()) << c.name;
        // The frame timer belongs to the modal run and must be gone once exec() has returned,
        // otherwise frames would go on being painted from pictures the caller has freed.
        EXPECT_EQ(b.frameTimer(), nullptr) << c.name;
        // The callers free their pictures afterwards: none is kept.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b.entry(i).pixels, nullptr) << c.name;
    }
}

TEST(AlgorithmBrowser, DoubleClickOnTheBackgroundKeepsTheWindowOpen) {
    const BrowserTestPictures pictures(2, 64, 32);
    HDRAlgorithmBrowser b;
    pictures.load(b);
    // Both start with values the checks refuse, so the test also fails if the queued function
    // never runs.
    bool openAfterClick = false;
    int resultAfterClick = 7;
    QTimer::singleShot(0, &b, [&] {
        // The point near the corner lies beside the pictures. A frame runs between the movement
        // and the double click so that the browser has taken in the new mouse position.
        BrowserTestSendMouse(b, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
        b.calcView();
        BrowserTestSendMouse(b, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        // Visibility and result are read while the modal loop still runs; after exec() the window
        // is closed in any case. The exitClicked() that follows is what lets exec() return.
        openAfterClick = b.isVisible();
        resultAfterClick = b.result();
        b.exitClicked();
    });
    b.exec();
    EXPECT_TRUE(openAfterClick);
    EXPECT_EQ(resultAfterClick, -1);
    EXPECT_EQ(b.result(), -1);
}

TEST(AlgorithmBrowser, OpeningMeasuresFramesAndStartsTheTimerAtADisplayRate) {
    const BrowserTestPictures pictures(9, 64, 48);
    HDRAlgorithmBrowser b;
    pictures.load(b);
    int interval = -1;
    float sync = 0.0f;
    // The timer exists only during the modal run, so its interval has to be copied out from
    // inside. A missing timer is recorded as -1, which fails the check below.
    QTimer::singleShot(0, &b, [&] {
        interval = b.frameTimer() ? b.frameTimer()->interval() : -1;
        sync = b.syncInterval();
        b.exitClicked();
    });
    b.exec();
    // The rate is measured, so the exact value depends on the machine. The accepted ones are whole
    // multiples of a 60 Hz frame in truncated milliseconds: one, two, three, four or six frames.
    EXPECT_TRUE(interval == 16 || interval == 33 || interval == 50 || interval == 66 || interval == 100) << interval;
    // The timer takes whole milliseconds while the animation keeps the fraction: a sync interval
    // of 16.66 runs on a timer of 16.
    EXPECT_EQ(interval, int(sync));
    EXPECT_EQ(b.grid(), QSize(4, 3));
    EXPECT_EQ(b.frameTimer(), nullptr);
}

TEST(AlgorithmBrowser, WheelAndShortcutZoomStayBetweenOneAndTheMaximum) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    b.wheelZoom(120);
    EXPECT_FLOAT_EQ(b.zoomTarget(), 1.0f + 120.0f * 16.66f * 0.0001f);
    // The deltas are far larger than a real wheel gives, so that the target must run into its
    // limits. Unclamped, this one would end near -165.
    b.wheelZoom(-100000);
    EXPECT_FLOAT_EQ(b.zoomTarget(), 1.0f);
    b.wheelZoom(100000);
    // Without pictures the maximum is 2.2, which leaves a zoom range of 1.2 above the minimum of
    // 1.
    EXPECT_FLOAT_EQ(b.zoomTarget(), 2.2f);
    // The shortcut step is half the zoom range up to 150 entries, a quarter above.
    struct Case {
        int count;
        float step;
    };
    // 150 and 151 lie on either side of the switch: one step leads to 1 + 1.2 * 0.5 = 1.6 for the
    // first and to 1 + 1.2 * 0.25 = 1.3 for the second.
    for (const Case c : {Case{150, 0.5f}, Case{151, 0.25f}}) {
        b.setVariantCount(c.count);
        // Brings the target back to 1, because the wheel calls above left it at the maximum and a
        // step from there would not show.
        b.shortcutToStart();
        b.shortcutZoomIn();
        EXPECT_FLOAT_EQ(b.zoomTarget(), 1.0f + 1.2f * c.step) << c.count;
        b.shortcutZoomOut();
        // One step in and two steps out: the second step out has to stop at 1 instead of going
        // below it.
        b.shortcutZoomOut();
        EXPECT_FLOAT_EQ(b.zoomTarget(), 1.0f) << c.count;
    }
    // The shown zoom follows the target a step per frame.
    b.setVariantCount(0);
    b.wheelZoom(100000);
    b.calcView();
    // No frame ran before this one, so the shown zoom starts at 1. It covers 16.66 * 0.005, about
    // a twelfth, of the distance to the target, which gives roughly 1.1.
    EXPECT_FLOAT_EQ(b.zoomShown(), 1.0f + (2.2f - 1.0f) * 16.66f * 0.005f);
}

TEST(AlgorithmBrowser, MaximumZoomShowsThePicturesAtTheirOwnSize) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(4, 1440, 720);
    pictures.load(b);
    // The maximum depends on the grid and the scale of the pictures, and both are worked out in a
    // frame.
    b.calcView();
    // 2 x 2 cells of the view; the pictures scale by s to fit a cell.
    const QSize cell(b.viewSize().width() / 2, b.viewSize().height() / 2);
    const float s = std::min(float(cell.width()) / 1440.0f, float(cell.height()) / 720.0f);
    // A picture fills 95 % of its cell, so at this zoom the factors s, 0.95 and the zoom multiply
    // to 1. In a view of 1728 x 864 the cell is 864 x 432, s is 0.6 and the maximum about 1.75.
    EXPECT_FLOAT_EQ(b.maximumZoom(), 1.0f / s / 0.95f);
    // Each step is half the range, so two reach the maximum and the third checks that the target
    // stays there.
    b.shortcutZoomIn();
    b.shortcutZoomIn();
    b.shortcutZoomIn();
    EXPECT_FLOAT_EQ(b.zoomTarget(), b.maximumZoom());
}

TEST(AlgorithmBrowser, ShortcutsMoveByACellWithinTheMargins) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(12, 64, 32);  // 4 x 3 cells
    pictures.load(b);
    b.calcView();
    // The numbers below hold only for this grid: a step is 1/4 across and 1/3 down, and the margin
    // half a cell, 0.125 and about 0.167.
    ASSERT_EQ(b.grid(), QSize(4, 3));
    EXPECT_FLOAT_EQ(b.xMargin(), 0.125f);
    EXPECT_FLOAT_EQ(b.yMargin(), 0.5f / 3.0f);
    b.shortcutMoveLeft();
    // Moving left raises the target: 0.5 + 0.25 = 0.75. The next step would reach 1.0 and is held
    // at 1 - 0.125, and the step right then counts from the held value: 0.875 - 0.25 = 0.625.
    EXPECT_FLOAT_EQ(b.xTarget(), 0.75f);
    b.shortcutMoveLeft();
    EXPECT_FLOAT_EQ(b.xTarget(), 0.875f);  // held at 1 - margin
    b.shortcutMoveRight();
    EXPECT_FLOAT_EQ(b.xTarget(), 0.625f);
    b.shortcutMoveDown();
    // Moving down lowers the target. The first step from the centre lands on the margin itself,
    // 1/2 - 1/3 = 1/6, so the second one changes nothing.
    EXPECT_FLOAT_EQ(b.yTarget(), 0.5f - 1.0f / 3.0f);
    b.shortcutMoveDown();
    EXPECT_FLOAT_EQ(b.yTarget(), 0.5f / 3.0f);
    b.shortcutMoveUp();
    EXPECT_FLOAT_EQ(b.yTarget(), 0.5f / 3.0f + 1.0f / 3.0f);
    b.shortcutToCenter();
    EXPECT_FLOAT_EQ(b.xTarget(), 0.5f);
    EXPECT_FLOAT_EQ(b.yTarget(), 0.5f);
}

TEST(AlgorithmBrowser, DragPansAndAShortClickChoosesTheReference) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(4, 64, 32);
    pictures.load(b);
    // Lets the entries grow to their full size before the mouse is used.
    browserTestFrames(b, 60);
    const int vw = b.viewSize().width(), vh = b.viewSize().height();
    // A drag of (-vw/10, +vh/10) moves the view a tenth to the right and up.
    const QPoint from(vw / 2, vh / 2), to(vw / 2 + vw / 10, vh / 2 - vh / 10);
    BrowserTestSendMouse(b, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A movement event names no button of its own; the held one is given in the last argument. The
    // release is the reverse: it names the button and reports none as held.
    BrowserTestSendMouse(b, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    BrowserTestSendMouse(b, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Pixels become a share of the view's size. The tenth is divided as an integer, as in the end
    // point above, so 172 of 1728 pixels count and not exactly 0.1.
    EXPECT_NEAR(b.xTarget(), 0.5f + float(vw / 10) / float(vw), 1e-6f);
    EXPECT_NEAR(b.yTarget(), 0.5f - float(vh / 10) / float(vh), 1e-6f);
    EXPECT_EQ(b.selected(), 0);  // a long movement only pans
    // A far drag stops at the margin (half a cell: 0.25 in a 2 x 2 grid).
    b.cursorDrag(100000, -100000);
    EXPECT_FLOAT_EQ(b.xTarget(), 0.25f);
    EXPECT_FLOAT_EQ(b.yTarget(), 0.75f);
    b.shortcutToStart();
    // The shown view needs frames to catch up with its target; only then does a cell lie where the
    // helper points the mouse.
    browserTestFrames(b, 200);

    // A click that moves less than 5 pixels makes the entry under the mouse the reference.
    BrowserTestHover(b, 3);
    ASSERT_EQ(b.hovered(), 3);
    const QPoint at = BrowserTestCellCentre(b, 3);
    BrowserTestSendMouse(b, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Four pixels on each axis still count as a click, although the diagonal is about 5.7 pixels
    // long.
    BrowserTestSendMouse(b, QEvent::MouseMove, at + QPoint(4, -4), Qt::NoButton, Qt::LeftButton);
    BrowserTestSendMouse(b, QEvent::MouseButtonRelease, at + QPoint(4, -4), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(b.selected(), 3);
}

TEST(AlgorithmBrowser, WheelDoesNothingWhileTheLeftButtonIsHeld) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    QWidget* viewport = b.view()->viewport();
    // The left button comes first and must leave the target at 1; the second round proves that the
    // same event does zoom when no button is held.
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::LeftButton), Qt::MouseButtons(Qt::NoButton)}) {
        b.shortcutToStart();
        // One notch forward is an angle of 120 without a pixel delta. It is sent to the viewport,
        // because that is the widget in which a scroll area receives its wheel events.
        QWheelEvent wheel(QPointF(10, 10), QPointF(viewport->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120),
                          held, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        const float expected = (held & Qt::LeftButton) ? 1.0f : 1.0f + 120.0f * 16.66f * 0.0001f;
        EXPECT_FLOAT_EQ(b.zoomTarget(), expected) << int(held);
    }
}

TEST(AlgorithmBrowser, MarkedEntriesFadeAndCompressedOnesGiveUpTheirCells) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(5, 64, 32);
    pictures.load(b);
    b.calcView();
    EXPECT_EQ(b.grid(), QSize(3, 2));
    EXPECT_FALSE(b.compressButton()->isEnabled());
    b.setSelected(1);
    b.shortcutDelete();
    // The state is both fade and status. A value just below 100 marks the entry, which then decays
    // towards 25; just below 25 it counts as removed and fades on to 0.5, where its slot is empty.
    EXPECT_FLOAT_EQ(b.entry(1).state, 99.999f);
    b.shortcutDelete();  // a second press restores it
    EXPECT_FLOAT_EQ(b.entry(1).state, 100.0f);
    b.shortcutDelete();
    browserTestFrames(b, 30);
    EXPECT_TRUE(b.compressButton()->isEnabled());
    EXPECT_GE(b.entry(1).state, 25.0f);  // marked entries decay towards 25 and stay
    EXPECT_LT(b.entry(1).state, 30.0f);
    b.compressClicked();
    // The step below 25 is what sets the entry free to fade out completely; at 25 or above it
    // would rest as a marked one.
    EXPECT_FLOAT_EQ(b.entry(1).state, 24.999f);
    EXPECT_EQ(b.selected(), 0);  // the first shown entry takes over the reference
    b.calcView();
    EXPECT_FALSE(b.compressButton()->isEnabled());
    EXPECT_EQ(b.grid(), QSize(3, 2));  // a removed entry keeps its cell while it fades
    browserTestFrames(b, 60);
    EXPECT_LE(b.entry(1).state, 0.5f);
    EXPECT_EQ(b.activeVariantCount(), 4);
    // The entry may have dropped out in the very last of the 60 frames. One more makes sure the
    // grid has been laid out without it.
    browserTestFrames(b, 1);
    EXPECT_EQ(b.grid(), QSize(2, 2));
    // The remaining entries closed up: entry 2 now lies in the second cell.
    BrowserTestHover(b, 1);
    // The helper counts cells while hovered() gives the entry, so cell 1 answering with entry 2
    // shows that the gap was closed.
    EXPECT_EQ(b.hovered(), 2);
    // Reset shows every entry again.
    b.resetClicked();
    EXPECT_EQ(b.activeVariantCount(), 5);
}

TEST(AlgorithmBrowser, TheLastShownEntryCannotBeMarked) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(2, 64, 32);
    pictures.load(b);
    // Without a hovered entry the delete shortcut acts on the selected one, so each step here
    // selects first.
    b.setSelected(0);
    b.shortcutDelete();
    EXPECT_FLOAT_EQ(b.entry(0).state, 99.999f);
    b.setSelected(1);
    b.shortcutDelete();  // the only entry still shown
    EXPECT_FLOAT_EQ(b.entry(1).state, 100.0f);
    b.setSelected(0);
    b.shortcutDelete();  // the marked one comes back
    EXPECT_FLOAT_EQ(b.entry(0).state, 100.0f);
    // Compress does nothing while its button is off.
    b.calcView();
    ASSERT_FALSE(b.compressButton()->isEnabled());
    // Called directly, this passes by the disabled button, so the function itself has to refuse.
    b.compressClicked();
    EXPECT_EQ(b.activeVariantCount(), 2);
}

TEST(AlgorithmBrowser, FramesShowEachPictureAndTheRightButtonComparesWithTheReference) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(4, 64, 32);
    pictures.load(b);
    // Enough frames for the pictures to reach their full size and opacity; before that the centre
    // pixels would be mixed with the background.
    browserTestFrames(b, 80);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(browserTestPixel(b, BrowserTestCellCentre(b, k)), BrowserTestPictures::colour(k) & 0xffffff) << k;
    EXPECT_EQ(browserTestPixel(b, QPoint(1, 1)), qRgb(46, 46, 46) & 0xffffff);  // no interface style here

    b.setSelected(3);
    const QPoint at = BrowserTestCellCentre(b, 0);
    BrowserTestHover(b, 0);
    // The button stays down over the next two frames, so that the comparison can be checked first
    // over entry 0 and then over the reference itself.
    BrowserTestSendMouse(b, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    b.calcView();
    EXPECT_EQ(browserTestPixel(b, at), BrowserTestPictures::colour(3) & 0xffffff);
    // Over the reference itself there is nothing to compare.
    BrowserTestHover(b, 3);
    b.calcView();
    EXPECT_EQ(browserTestPixel(b, BrowserTestCellCentre(b, 3)), BrowserTestPictures::colour(3) & 0xffffff);
    BrowserTestHover(b, 0);
    BrowserTestSendMouse(b, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    b.calcView();
    EXPECT_EQ(browserTestPixel(b, at), BrowserTestPictures::colour(0) & 0xffffff);
}

TEST(AlgorithmBrowser, AnEntryWithoutPictureIsADimPlaceholder) {
    BrowserTestFixture f;
    HDRAlgorithmBrowser& b = f.b;
    const BrowserTestPictures pictures(3, 64, 32);
    // Entry 1 is left out while the count says 3, so the middle slot is shown without a picture.
    // It still takes a cell, which makes the grid 2 x 2.
    b.setVariantImage(pictures.data[0].data(), 0, 64, 32);
    b.setVariantImage(pictures.data[2].data(), 2, 64, 32);
    b.setVariantCount(3);
    b.setCaption({QString(), QString(), QString()});
    browserTestFrames(b, 80);
    EXPECT_EQ(b.grid(), QSize(2, 2));
    // Black at 10 % over the grey of 46 leaves about 41, which lies within the two bounds below.
    const QRgb placeholder = browserTestPixel(b, BrowserTestCellCentre(b, 1));
    EXPECT_LT(qRed(placeholder), 46);  // black at 10 % over the background
    EXPECT_GT(qRed(placeholder), 36);
    EXPECT_EQ(browserTestPixel(b, BrowserTestCellCentre(b, 2)), BrowserTestPictures::colour(2) & 0xffffff);
    // A picture of no valid size is a placeholder too.
    b.setVariantImage(pictures.data[2].data(), 2, 0, 32);
    b.calcView();
    EXPECT_NE(browserTestPixel(b, BrowserTestCellCentre(b, 2)), BrowserTestPictures::colour(2) & 0xffffff);
}

TEST(AlgorithmBrowser, ShortcutsComeFromTheirGroupOfTheTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shortcuts.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The same key stands in a foreign group with another value, and compress has no key at all.
    // Two shortcuts are to come out of this: delete with Del and reset with Ctrl+R.
    file.write("[Other]\ndelete=Qt::Key_Left\n[HDRAlgorithmBrowser]\ndelete=Del\nreset=Ctrl+R\ncompress=\n");
    // Closing writes the buffered text to disk before the table reads the file.
    file.close();
    CShortcutTable table(path);
    HDRAlgorithmBrowser b;
    b.setUpShortcuts(nullptr);
    EXPECT_EQ(b.shortcutCount(), 0);
    b.setUpShortcuts(&table);
    EXPECT_EQ(b.shortcutCount(), 2);
    EXPECT_EQ(table.GetShortcutCount("HDRAlgorithmBrowser", "delete"), 1);
    // Each shortcut carries its action's name as object name, which is how it is found here.
    auto* del = b.findChild<QShortcut*>("delete");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->key(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(b.findChild<QShortcut*>("compress"), nullptr);
    const BrowserTestPictures pictures(3, 8, 8);
    pictures.load(b);
    b.setSelected(2);
    // Emitting the signal runs the connected action without an active window or keyboard focus.
    emit del->activated();
    EXPECT_FLOAT_EQ(b.entry(2).state, 99.999f);
}

TEST(AlgorithmBrowser, PictureOfTheWindowWithItsVariants) {
    // 81 gradient variants with captions, one marked, the reference framed; the window's picture
    // goes to the artefact folder.
    const int w = 160, h = 100, n = 81;
    std::vector<std::vector<unsigned char>> pictures;
    QStringList names;
    for (int i = 0; i < n; ++i) {
        std::vector<unsigned char> p((size_t)w * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* px = &p[((size_t)y * w + x) * 3];
                // Red rises from left to right, green from top to bottom and blue with the index.
                // Green is also shifted by three per entry and wraps at 256, so neighbouring
                // variants differ visibly.
                px[0] = (unsigned char)(x * 255 / w);
                px[1] = (unsigned char)((y * 255 / h + i * 3) & 255);
                px[2] = (unsigned char)(i * 255 / n);
            }
        pictures.push_back(std::move(p));
        names.append(QStringLiteral("Blendmode %1").arg(i));
    }
    HDRAlgorithmBrowser b;
    for (int i = 0; i < n; ++i) b.setVariantImage(pictures[(size_t)i].data(), i, w, h);
    b.setVariantCount(n);
    b.setCaption(names);
    b.setSelected(10);
    b.setSyncInterval(16.66f);
    // Shown without a modal run, so the frames are driven by hand and the sync interval set above
    // stays in force.
    b.show();
    // Entry 5 is selected only to be marked; afterwards the reference goes back to entry 10, so
    // the picture shows a faded entry and a framed one.
    b.setSelected(5);
    b.shortcutDelete();
    b.setSelected(10);
    browserTestFrames(b, 120);
    BrowserTestHover(b, 20);
    const QImage shot = b.grab().toImage();
    b.exitClicked();
    EXPECT_GE(shot.width(), b.viewSize().width());
    const QString path = QString(LUMORA_TEST_OUTPUT_DIR) + "/algorithm_browser.png";
    // The picture is meant for looking at: the test checks its width and that it could be saved,
    // not its content.
    EXPECT_TRUE(shot.save(path));
}

namespace {
// An interface style of fixed colours for the frame's two tokens.
class CBrowserTestStyle : public GUI::IStyleResolver {
public:
    // Colours come back as six hexadecimal digits without a leading hash sign. Text other than the
    // two tokens is returned unchanged.
    QString ResolveStyleTokens(const QString& styleSheet) const override {
        if (styleSheet == QLatin1String("STYLE_BACKGROUND+1")) return QStringLiteral("123456");
        if (styleSheet == QLatin1String("STYLE_BORDERCOLOR")) return QStringLiteral("abcdef");
        return styleSheet;
    }
};
}  // namespace

// The frame takes the background of the interface style the browser was given; without one it
// keeps its own dark grey.
TEST(AlgorithmBrowser, FrameBackgroundFollowsTheGivenStyle) {
    CBrowserTestStyle style;
    const BrowserTestPictures pictures(2, 64, 32);
    // One browser at a time: the frames are painted into the engine's one scratch block.
    const auto corner = [&pictures](const GUI::IStyleResolver* withStyle) {
        // The browser is local to the lambda, so the first one is destroyed before the second is
        // built.
        HDRAlgorithmBrowser b(nullptr, withStyle);
        b.setSyncInterval(16.66f);
        pictures.load(b);
        browserTestFrames(b, 5);
        return browserTestPixel(b, QPoint(1, 1));
    };
    // The six digits of the style read as a number. Without a style 0x2e in each channel is the
    // grey of 46 that the frame test above expects too.
    EXPECT_EQ(corner(&style), 0x123456u);
    EXPECT_EQ(corner(nullptr), 0x2e2e2eu);
}
