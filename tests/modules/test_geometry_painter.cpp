// The geometry painter: the exchange with the position picker, the list operations, editing by
// mouse and keys over the rendered view, the panels, closing, and the way in from the
// post-processing dock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/shortcut_table.h"
#include "mp_init.h"
#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "gui/gui_services.h"
#include "gui/gui_slider.h"
#include "gui/gui_widgets.h"
#include "modules/tools/geometry_painter.h"
#include "module_host_stubs.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// A 400 x 300 RGB48 picture with a diagonal ramp.
struct GeoImage {
    // The defaults only mirror the constructor's. The constructor sets both sizes from its
    // arguments, so size and buffer agree for other sizes too.
    int width = 400, height = 300;
    std::vector<quint16> pixels;
    // Three interleaved 16-bit channels per pixel, row by row without padding, so the buffer holds
    // w * h * 3 values.
    GeoImage(int w = 400, int h = 300) : width(w), height(h), pixels(size_t(w) * size_t(h) * 3) {
        // The ramp never leaves the 16-bit range. At 400 x 300 the last pixel's third channel is
        // 35910 + 23920 + 4000 = 63830, and the middle pixel (200, 150) has 18000 + 12000 + 2000 =
        // 32000 in its second channel. Raising one of the factors can make the cast wrap around.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[(size_t(y) * w + x) * 3 + c] = quint16(x * 36000 / w + y * 24000 / h + c * 2000);
    }
};

// Switches the security queries off, so that a click on the reset button takes effect at once
// instead of waiting for an answer inside the test.
class GeoQuerySettings : public GUI::ISettingsProvider {
public:
    bool AlwaysShowSecurityQueries() const override { return false; }
};

// Reads slot i as a record of eight floats in the order used throughout these tests: kind, radius
// x, radius y, hardness, exponent, strength, centre x, centre y. Radii and centre are fractions of
// the image size.
std::vector<float> GeoRegion(const HDRPositionPicker& picker, int i) {
    std::vector<float> v(8);
    picker.getGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], i);
    return v;
}
// The counterpart of GeoRegion. The vector must hold at least eight values, as the elements are
// read without a check. Storing a region this way does not count as a write in m_iWrites, so tests
// can prepare slots and still expect exact counts.
void GeoSetRegion(HDRPositionPicker& picker, int i, const std::vector<float>& v) {
    picker.setGeometry(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], i);
}
// Copies the whole picker, so that a comparison also notices a change in a slot the test did not
// touch.
std::vector<float> GeoAll(const HDRPositionPicker& picker) {
    std::vector<float> v(HDRPositionPicker::kFloatCount);
    picker.getPositions(v.data());
    return v;
}

// A painter over the test picture, with a geometry picker and the dialog's log kept quiet.
class GeometryPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider is a fixture member handed over by address, so TearDown has to take it back
        // before the fixture dies.
        GUI::SetSettingsProvider(&m_Settings);
        // The picture is looked up anew at every call. A test can therefore remove it through
        // m_bHaveImage, or replace m_Image, while the painter is already open.
        m_Host.image = [this](int& w, int& h) -> const quint16* {
            if (!m_bHaveImage) return nullptr;
            w = m_Image.width;
            h = m_Image.height;
            return m_Image.pixels.data();
        };
        m_pPainter = std::make_unique<CGeometryPainter>(m_Host);
        m_pPicker = std::make_unique<HDRPositionPicker>(5, QStringLiteral("Geometrie"));
        // Counts the picker's change signals. This is how the tests tell a value written back from
        // one that has only changed inside the dialog.
        QObject::connect(m_pPicker.get(), &HDRPositionPicker::valueUpdated, [this] { ++m_iWrites; });
    }
    void TearDown() override {
        m_pPainter.reset();
        m_pPicker.reset();
        // The menu runner is shared by all panels and may hold a lambda that refers to locals of
        // the finished test, so it is cleared before the next test can call it.
        CGePaBottomControls::MenuRunner() = nullptr;
        GUI::SetSettingsProvider(nullptr);
    }

    // Opens the painter on the picker and runs `body` while it is up; then finishes (or closes
    // with the window's close button). Returns what Show returned.
    bool RunOpen(const std::function<void()>& body, bool finish = true) {
        // The shot is queued first because Show does not return until the window is closed, and
        // the lambda runs from the event loop inside it. The lambda refers to this call's
        // arguments, which stay valid just as long as Show has not returned.
        QTimer::singleShot(0, m_pPainter.get(), [&] {
            // The body is skipped without a failure when the window did not come up. A test that
            // must notice this keeps a flag or a start value that fails its later checks.
            if (m_pPainter->isVisible()) body();
            // The body may have closed the window itself. A failed ASSERT in the body leaves only
            // the body, so the window is still closed below and Show can return.
            if (!m_pPainter->isVisible()) return;
            if (finish)
                m_pPainter->OnFinish();
            else
                m_pPainter->close();
        });
        return m_pPainter->Show(m_pPicker.get(), QStringLiteral("Schärfen"));
    }

    CGeometryLabel* View() const { return m_pPainter->View(); }
    CGeometry* Geo(int i) const { return View()->Geometry(i); }
    // Tells the painter directly that the mouse is inside, independent of the real cursor. Until
    // then it renders without region weights and its shortcuts stay blocked.
    void Enter() {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(m_pPainter.get(), &e);
    }
    // Positions are in view coordinates, and the global position is derived from them. The event
    // is delivered synchronously, so its effect can be checked on the next line. Button is the one
    // that caused the event, buttons are those held afterwards: a drag has no causing button but
    // the left one held, a release is the reverse.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &e);
    }
    void Hover(QPoint p) { Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void Press(QPoint p) { Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void Drag(QPoint p) { Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    // The distance between the first and last pixel column, not the number of columns. A fraction
    // f therefore lies at X1 + f * ImgW(), and 1.0 falls exactly on X2.
    int ImgW() const { return View()->ImageRect().X2() - View()->ImageRect().X1(); }
    int ImgH() const { return View()->ImageRect().Y2() - View()->ImageRect().Y1(); }

    GeoQuerySettings m_Settings;
    GeoImage m_Image;
    bool m_bHaveImage = true;
    CStubImageHost m_Host;
    std::unique_ptr<CGeometryPainter> m_pPainter;
    std::unique_ptr<HDRPositionPicker> m_pPicker;
    int m_iWrites = 0;
};

// A is positive and sits in the image centre, B is negative, small and at (0.2, 0.7). With radii
// 0.2 and 0.1, A spans 0.3 to 0.7 in x and B 0.1 to 0.3, so the mouse at A's centre does not touch
// B. The values within each differ enough to reveal most swapped fields.
const std::vector<float> kGeoRegionA = {1, 0.2f, 0.3f, 0.4f, 0.6f, 0.9f, 0.5f, 0.5f};
const std::vector<float> kGeoRegionB = {2, 0.1f, 0.1f, 0.5f, 0.5f, 1.0f, 0.2f, 0.7f};

}  // namespace

TEST_F(GeometryPainterTest, ReadsKindsAndClampsValuesFromThePicker) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The kind is stored as a float and goes to the nearest whole number: 1.4 gives 1 (positive),
    // 1.5 gives 2 (negative), while 2.6 gives 3, which is no kind and reads as empty. The other
    // values are limited to 0..1, so -0.5 becomes 0 and 7 becomes 1. A NaN becomes 0, and as a
    // kind it means empty.
    const struct {
        std::vector<float> stored;
        uint32_t kind;
        std::vector<float> values;  // the seven values after reading
    } cases[] = {
        {{1.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, CGeometry::ePOSITIVE, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
        {{1.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, CGeometry::eNEGATIVE, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
        {{2.6f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, CGeometry::eEMPTY, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}},
        {{0.4f, 1, 1, 1, 1, 1, 1, 1}, CGeometry::eEMPTY, {1, 1, 1, 1, 1, 1, 1}},
        {{-1.0f, 0, 0, 0, 0, 0, 0, 0}, CGeometry::eEMPTY, {0, 0, 0, 0, 0, 0, 0}},
        {{1, -0.5f, 7.0f, 1.5f, -3, 2, -0.1f, 1.1f}, CGeometry::ePOSITIVE, {0, 1, 1, 0, 1, 0, 1}},
        {{nan, nan, 0.5f, 0.5f, 0.5f, 0.5f, nan, 0.5f}, CGeometry::eEMPTY, {0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        // The same slot is loaded again for each case, so nothing of the previous case may survive
        // a load.
        GeoSetRegion(*m_pPicker, 7, c.stored);
        Geo(7)->LoadFromPicker(m_pPicker.get());
        const SGeometryValues& v = Geo(7)->m_Values;
        EXPECT_EQ(v.kind, c.kind) << c.stored[0];
        // Same order as the record without its kind, so index k here belongs to stored[k + 1].
        const float got[7] = {v.radiusX.GetValue(),  v.radiusY.GetValue(), v.hardness.GetValue(), v.exponent.GetValue(),
                              v.strength.GetValue(), v.centreX.GetValue(), v.centreY.GetValue()};
        for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(got[k], c.values[size_t(k)]) << c.stored[0] << " value " << k;
    }
    // An empty slot's values are read and written back unchanged; a loaded geometry is idle.
    GeoSetRegion(*m_pPicker, 3, {0, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f});
    // Set by hand so that the load has a state to reset; a fresh geometry might already be idle.
    Geo(3)->m_eState = CGeometry::eSELECTED;
    Geo(3)->LoadFromPicker(m_pPicker.get());
    EXPECT_EQ(Geo(3)->m_eState, CGeometry::eIDLE);
    // A second picker shows that the values really travel through the geometry. Reading back the
    // first one would succeed even if WriteToPicker did nothing.
    HDRPositionPicker other(5, QStringLiteral("Other"));
    Geo(3)->WriteToPicker(&other);
    EXPECT_EQ(GeoRegion(other, 3), std::vector<float>({0, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f}));
    Geo(3)->LoadFromPicker(nullptr);  // no picker: a cleared geometry
    EXPECT_FALSE(Geo(3)->IsUsed());
    EXPECT_EQ(Geo(3)->m_Values.radiusX.GetValue(), 0.0f);
}

TEST_F(GeometryPainterTest, ListOperations) {
    CGeometryLabel* view = View();
    // Add: defaults, selected, and nothing once all 32 slots are used.
    view->AddGeometry(true);
    view->AddGeometry(false);
    EXPECT_EQ(view->CountUsed(), 2);
    EXPECT_EQ(view->SelectedIndex(), 1);
    EXPECT_EQ(Geo(0)->m_eState, CGeometry::eIDLE);
    float rec[8];
    Geo(1)->m_Values.ToRecord(rec);
    EXPECT_EQ(std::vector<float>(rec, rec + 8), std::vector<float>({2, 0.25f, 0.25f, 0.5f, 0.5f, 1, 0.5f, 0.5f}));
    // Two slots are already taken, so 30 of these 40 calls fill the list and the last 10 must be
    // ignored.
    for (int i = 0; i < 40; ++i) view->AddGeometry(true);
    EXPECT_EQ(view->CountUsed(), 32);
    EXPECT_EQ(view->FreeSlot(), -1);
    view->Clear();
    EXPECT_EQ(view->CountUsed(), 0);

    // Duplicate: same values at the image centre, the copy selected.
    GeoSetRegion(*m_pPicker, 0, kGeoRegionB);
    Geo(0)->LoadFromPicker(m_pPicker.get());
    view->DuplicateSelected();  // nothing selected: nothing happens
    EXPECT_EQ(view->CountUsed(), 1);
    view->SelectGeometry(0);
    // B's centre (0.2, 0.7) is replaced by (0.5, 0.5) in the copy, while the kind and the five
    // values before the centre are kept.
    view->DuplicateSelected();
    EXPECT_EQ(view->SelectedIndex(), 1);
    Geo(1)->m_Values.ToRecord(rec);
    EXPECT_EQ(std::vector<float>(rec, rec + 8), std::vector<float>({2, 0.1f, 0.1f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}));

    // Delete slot 0 of three: slots 1 and 2 move down, slot 2 is cleared, slot 1 is selected.
    view->Clear();
    // The radius x marks the three geometries as 0.1, 0.2 and 0.3. After the deletion it shows
    // which one has moved into which slot.
    for (int i = 0; i < 3; ++i) {
        std::vector<float> v = kGeoRegionA;
        v[1] = 0.1f * float(i + 1);
        GeoSetRegion(*m_pPicker, i, v);
        Geo(i)->LoadFromPicker(m_pPicker.get());
    }
    view->SelectGeometry(0);
    view->DeleteSelected();
    EXPECT_EQ(view->CountUsed(), 2);
    EXPECT_FLOAT_EQ(Geo(0)->m_Values.radiusX.GetValue(), 0.2f);
    EXPECT_FLOAT_EQ(Geo(1)->m_Values.radiusX.GetValue(), 0.3f);
    EXPECT_FALSE(Geo(2)->IsUsed());
    EXPECT_EQ(view->SelectedIndex(), 1);
    EXPECT_EQ(Geo(0)->m_eState, CGeometry::eIDLE);

    // Invert: swaps the kinds of used geometries, leaves empty ones and bad indices alone.
    view->InvertGeometry(0);
    view->InvertGeometry(2);
    view->InvertGeometry(-1);
    view->InvertGeometry(32);
    EXPECT_EQ(Geo(0)->m_Values.kind, CGeometry::eNEGATIVE);
    EXPECT_EQ(Geo(2)->m_Values.kind, CGeometry::eEMPTY);
    // Slot 1 is still selected, and it now holds the geometry that was third, with radius 0.3.
    // Without a selection the call gives values of the empty kind.
    EXPECT_EQ(view->GetSelectedValues().radiusX.GetValue(), 0.3f);
    view->DeselectAll();
    EXPECT_EQ(view->GetSelectedValues().kind, CGeometry::eEMPTY);
}

TEST_F(GeometryPainterTest, SelectNextAndPreviousWrapAndSkipNothingOntoGaps) {
    CGeometryLabel* view = View();
    view->SelectOther(true);  // nothing used: nothing happens
    EXPECT_EQ(view->SelectedIndex(), -1);
    // Used slots 1, 2 and 5 (loaded from a picker, with gaps).
    for (int i : {1, 2, 5}) {
        GeoSetRegion(*m_pPicker, i, kGeoRegionA);
        Geo(i)->LoadFromPicker(m_pPicker.get());
    }
    // A step goes to the direct neighbour and counts only if that slot is used; it does not search
    // on. From 1 the next is 2, but from 2 the neighbour 3 is free, so the selection stays on 2
    // and does not jump to 5. Wrapping happens at the last used slot, not at slot 31.
    const struct {
        int from;
        bool next;
        int expected;
    } cases[] = {
        {-1, false, 5},  // previous with nothing selected: the last used
        {5, false, 5},   // onto the free slot 4: the selection stays
        {1, false, 1},   // previous from slot 1: slot 0 is free, stays
        {5, true, 5},    // wrap onto the free slot 0: stays
        {1, true, 2},
        {2, true, 2},    // slot 3 is free
        {-1, true, -1},  // next with nothing selected: slot 0 is free
    };
    for (const auto& c : cases) {
        // Each case starts from a known selection, as the previous one may have left another slot
        // selected.
        view->DeselectAll();
        if (c.from >= 0) view->SelectGeometry(c.from);
        view->SelectOther(c.next);
        EXPECT_EQ(view->SelectedIndex(), c.expected) << c.from << (c.next ? " next" : " previous");
    }
    // Wrap from the last used onto a used slot 0.
    GeoSetRegion(*m_pPicker, 0, kGeoRegionB);
    Geo(0)->LoadFromPicker(m_pPicker.get());
    view->SelectGeometry(5);
    view->SelectOther(true);
    EXPECT_EQ(view->SelectedIndex(), 0);
    view->SelectOther(false);
    EXPECT_EQ(view->SelectedIndex(), 5);
}

TEST_F(GeometryPainterTest, ShowWithoutPickerReturnsFalseAndShowsNothing) {
    // Show must return at once here, as nothing has been queued that would close a window.
    EXPECT_FALSE(m_pPainter->Show(nullptr, QStringLiteral("x")));
    EXPECT_FALSE(m_pPainter->isVisible());
    EXPECT_FALSE(m_pPainter->UpdateIfVisible());
    m_pPainter->OnUpdateGeometry();  // without a picker: nothing
    m_pPainter->OnReset();
    m_pPainter->OnTimer();
    m_pPainter->OnMoveGeometry(3);
    EXPECT_EQ(m_iWrites, 0);
}

TEST_F(GeometryPainterTest, OpensOnThePickerAndRendersTheImage) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    GeoSetRegion(*m_pPicker, 2, kGeoRegionB);
    // RunOpen skips the body if the window is not visible; without this flag the test would then
    // pass with its inner checks never run.
    bool checked = false;
    const bool result = RunOpen([&] {
        checked = true;
        EXPECT_EQ(m_pPainter->CaptionLabel()->text(), QStringLiteral("Schärfen"));
        EXPECT_EQ(View()->CountUsed(), 2);
        EXPECT_EQ(View()->RecordedImageSize(), QSize(400, 300));
        EXPECT_TRUE(m_pPainter->AnimationTimer()->isActive());
        // Renders right away, so the checks below do not depend on when the animation timer fires.
        m_pPainter->OnUpdate();
        ASSERT_TRUE(View()->HasPixmap());
        // The image rectangle keeps the 4:3 aspect inside the 6 px margins.
        const QRect contents = View()->contentsRect();
        const Helper::CBoundedRect& r = View()->ImageRect();
        // Pixel positions count from 0, so with a 6 px margin the last usable column is width - 7.
        // A contents width of 600 gives columns 6 to 593, which are 588 = 600 - 12 pixels, the
        // pixmap width expected below.
        EXPECT_GE(r.X1(), 6);
        EXPECT_LE(r.X2(), contents.width() - 7);
        // The tolerance is needed because both sides are rounded to whole pixels, which shifts the
        // ratio slightly.
        EXPECT_NEAR(double(ImgW()) / double(ImgH()), 4.0 / 3.0, 0.02);
        EXPECT_EQ(View()->Pixmap().size(), QSize(contents.width() - 12, contents.height() - 12));
        EXPECT_TRUE(m_pPainter->UpdateIfVisible());
        // The mouse is outside until it enters: no weights.
        EXPECT_FALSE(View()->RenderedWithTable());
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(result);
    // Closing stops the animation and forgets the image size, so the next Show starts with the
    // size of the picture it finds then.
    EXPECT_FALSE(m_pPainter->AnimationTimer()->isActive());
    EXPECT_EQ(View()->RecordedImageSize(), QSize(0, 0));
}

TEST_F(GeometryPainterTest, MovingByMouseWritesTheCentreIntoThePicker) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    GeoSetRegion(*m_pPicker, 1, kGeoRegionB);
    std::vector<float> expected;
    RunOpen([&] {
        Enter();
        const Helper::CBoundedRect& r = View()->ImageRect();
        // The expected centre is half the image span, rounded to a whole pixel and shifted by the
        // rectangle's origin in the view.
        const QPoint c = Geo(0)->CentrePixel();
        EXPECT_EQ(c, QPoint(r.X1() + Helper::RoundToInt(float(ImgW()) * 0.5f),
                            r.Y1() + Helper::RoundToInt(float(ImgH()) * 0.5f)));
        // Deliberately a little beside the centre. The press keeps this distance as the move
        // offset, so the geometry does not jump to the mouse.
        Hover(c + QPoint(2, 1));
        EXPECT_EQ(Geo(0)->m_eState, CGeometry::eHOVERED);
        EXPECT_EQ(Geo(1)->m_eState, CGeometry::eIDLE);
        Press(c + QPoint(2, 1));  // selects and starts moving in the same press
        EXPECT_EQ(Geo(0)->m_eState, CGeometry::eMOVING);
        EXPECT_EQ(Geo(0)->m_MoveOffset, QPoint(2, 1));
        const int writesBefore = m_iWrites;
        // The mouse goes from c + (2, 1) to c + (32, -19). Less the offset of (2, 1), the centre
        // moves by exactly (30, -20).
        Drag(c + QPoint(2 + 30, 1 - 20));
        EXPECT_EQ(m_iWrites, writesBefore);  // nothing is written while the mouse moves
        Release(c + QPoint(2 + 30, 1 - 20));
        EXPECT_EQ(Geo(0)->m_eState, CGeometry::eSELECTED);
        EXPECT_EQ(m_iWrites, writesBefore + 1);
        expected = kGeoRegionA;
        // The picker gets the centre's pixel position turned back into a fraction of the image
        // span. The same formula is used here because the final comparison is exact.
        expected[6] = float(c.x() + 30 - r.X1()) / float(ImgW());
        expected[7] = float(c.y() - 20 - r.Y1()) / float(ImgH());
        // Dragging the centre far outside the image stops it at the image edge.
        Press(Geo(0)->CentrePixel());
        Drag(QPoint(-500, 5000));
        EXPECT_EQ(Geo(0)->m_Values.centreX.GetValue(), 0.0f);
        EXPECT_EQ(Geo(0)->m_Values.centreY.GetValue(), 1.0f);
        Release(QPoint(-500, 5000));
        // The release at the edge has written the centre (0, 1). Another press puts the geometry
        // back into the moving state, so that the next release writes the values set by hand
        // below.
        Press(Geo(0)->CentrePixel());
        Drag(Geo(0)->CentrePixel() + QPoint(0, 0));
        // Back to the measured place by value, and written again.
        Geo(0)->m_Values.centreX.SetValue(expected[6]);
        Geo(0)->m_Values.centreY.SetValue(expected[7]);
        Release(Geo(0)->CentrePixel());
    });
    // Only the centre may differ from the region stored at the start, and the geometry that was
    // not touched must come back bit for bit.
    EXPECT_EQ(GeoRegion(*m_pPicker, 0), expected);
    EXPECT_EQ(GeoRegion(*m_pPicker, 1), kGeoRegionB);
}

TEST_F(GeometryPainterTest, ResizingByAHandleSetsTheRadiusInPixels) {
    std::vector<float> big = kGeoRegionA;
    big[1] = 0.25f;  // radius x
    big[2] = 0.3f;   // radius y
    GeoSetRegion(*m_pPicker, 0, big);
    // No valid radius is negative, so if the body is not run these start values make the checks
    // after RunOpen fail.
    float radiusX = -1, radiusY = -1, shortest = -1, widest = -1;
    RunOpen([&] {
        Enter();
        View()->SelectGeometry(0);
        m_pPainter->OnUpdate();  // places the handles
        // Handle 6 sits on the right edge of the bounding box at the height of the centre, as
        // checked below, and changes radius x alone. Handle 2 is the neighbour that must not react
        // to the hover.
        const CGeometryHandle& right = Geo(0)->m_Handles.m_aHandles[6];
        const QPoint h = right.m_Position;  // handles are placed anew at every rendering
        const CGeometryHandle& bottomRight = Geo(0)->m_Handles.m_aHandles[2];
        ASSERT_EQ(right.m_uiBits, 4u);
        ASSERT_TRUE(right.m_bVisible);
        const QPoint c = Geo(0)->CentrePixel();
        EXPECT_EQ(h, QPoint(Geo(0)->BoundingRect().right(), c.y()));
        Hover(h + QPoint(1, 2));
        EXPECT_TRUE(right.m_bHovered);
        EXPECT_FALSE(bottomRight.m_bHovered);
        Press(h + QPoint(1, 2));
        EXPECT_EQ(Geo(0)->m_eState, CGeometry::eRESIZING);
        EXPECT_EQ(right.m_DragOffset, QPoint(1, 2));
        const int ryBefore = Geo(0)->RadiusPixel().y();
        // Less the drag offset of (1, 2), the handle's target is h + (25, 40). Only the 25 counts,
        // so the radius becomes (h.x + 25 - c.x) / ImgW() and radius y stays as it was.
        Drag(h + QPoint(1 + 25, 2 + 40));  // the vertical part does not matter
        radiusX = Geo(0)->m_Values.radiusX.GetValue();
        EXPECT_FLOAT_EQ(radiusX, float(h.x() + 25 - c.x()) / float(ImgW()));
        EXPECT_EQ(Geo(0)->RadiusPixel().y(), ryBefore);
        radiusY = Geo(0)->m_Values.radiusY.GetValue();
        // Toward the centre the radius stops at 11 px; beyond the border it is 1.
        Drag(QPoint(c.x() - 100, c.y()));
        shortest = Geo(0)->m_Values.radiusX.GetValue();
        EXPECT_FLOAT_EQ(shortest, 11.0f / float(ImgW()));
        Drag(QPoint(c.x() + 5000, c.y()));
        widest = Geo(0)->m_Values.radiusX.GetValue();
        // Back to the earlier position before letting go. The release writes the current radius,
        // and the comparison at the end expects the one measured there, not the limit of 1.
        Drag(h + QPoint(1 + 25, 2));
        Release(h + QPoint(1 + 25, 2));
        EXPECT_EQ(Geo(0)->m_eState, CGeometry::eSELECTED);
        EXPECT_FALSE(right.m_bDragging);
    });
    EXPECT_EQ(widest, 1.0f);
    std::vector<float> expected = big;
    expected[1] = radiusX;
    expected[2] = radiusY;
    EXPECT_EQ(GeoRegion(*m_pPicker, 0), expected);
}

TEST_F(GeometryPainterTest, APressInEmptySpaceDeselectsWithoutSignal) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionB);  // small, at (0.2, 0.7)
    int selectionSignals = 0;
    RunOpen([&] {
        Enter();
        View()->SelectGeometry(0);
        m_pPainter->OnUpdate();
        // Connected after the selection was made in code, so only signals caused by the press and
        // release are counted.
        QObject::connect(Geo(0), &CGeometry::SigSelectionChanged, [&] { ++selectionSignals; });
        const int writes = m_iWrites;
        // Two pixels inside the upper right corner of the image, far from the geometry at the
        // lower left. The assertion guards against a change of layout that would turn this into a
        // hit.
        const QPoint far(View()->ImageRect().X2() - 2, View()->ImageRect().Y1() + 2);
        ASSERT_FALSE(Geo(0)->BoundingRect().contains(far));
        Press(far);
        Release(far);
        EXPECT_EQ(View()->SelectedIndex(), -1);
        EXPECT_EQ(m_iWrites, writes);
        // Although no selection signal is sent, the panel must still follow: without a selection
        // there is nothing for its sliders to edit.
        EXPECT_FALSE(m_pPainter->TopControls()->Slider(0)->IsInputEnabled());
    });
    EXPECT_EQ(selectionSignals, 0);
}

TEST_F(GeometryPainterTest, ClosingKeepsWhatWasWrittenAndWritesNothingUnfinished) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    const std::vector<float> before = GeoAll(*m_pPicker);
    // Selection, hover and intermediate slider values stay in the dialog: closing with the
    // window's close button leaves the picker as it was.
    const bool closed = RunOpen(
        [&] {
            Enter();
            Hover(Geo(0)->CentrePixel());
            View()->SelectGeometry(0);
            // Brings the panel in line with the selection made in code, so slider 0 shows A's
            // exponent of 0.6.
            m_pPainter->OnSelectionChanged();
            GUI::CSlider* exponent = m_pPainter->TopControls()->Slider(0);
            EXPECT_FLOAT_EQ(exponent->GetValueRel(), 0.6f);
            exponent->SetValueRel(0.9f, true);
            // An intermediate slider value reaches the geometry in the dialog but not the picker.
            // Only the finished handler used in the second run writes.
            m_pPainter->TopControls()->OnSliderControlUpdated();
            EXPECT_FLOAT_EQ(Geo(0)->m_Values.exponent.GetValue(), 0.9f);
        },
        false);
    EXPECT_TRUE(closed);
    EXPECT_EQ(GeoAll(*m_pPicker), before);
    EXPECT_EQ(m_iWrites, 0);
    // The end of a slider change writes; a later close keeps it. Show reloads from the picker.
    RunOpen(
        [&] {
            // The 0.9 of the first run was never written, so loading from the picker brings back
            // 0.6.
            EXPECT_FLOAT_EQ(Geo(0)->m_Values.exponent.GetValue(), 0.6f);
            View()->SelectGeometry(0);
            // The panel is not brought up to the selection here, so sliders 0 and 2 need not show
            // A's values. The finished handler takes over all three sliders, not just the changed
            // one, which is why the expected exponent and strength are read from the sliders
            // below.
            m_pPainter->TopControls()->Slider(1)->SetValueRel(0.2f, true);
            m_pPainter->TopControls()->OnSliderControlFinished();
        },
        false);
    // Counted over both runs: none from the first, one from the finished slider change, and none
    // from closing.
    EXPECT_EQ(m_iWrites, 1);
    std::vector<float> expected = kGeoRegionA;
    expected[3] = 0.2f;  // hardness from the second slider
    expected[4] = m_pPainter->TopControls()->Slider(0)->GetValueRel();
    expected[5] = m_pPainter->TopControls()->Slider(2)->GetValueRel();
    EXPECT_EQ(GeoRegion(*m_pPicker, 0), expected);
}

TEST_F(GeometryPainterTest, ButtonsEditAndWriteBackWithTheirEnabledStates) {
    using B = CGePaBottomControls;
    CGePaBottomControls* panel = m_pPainter->BottomControls();
    RunOpen([&] {
        Enter();
        // Asks the button at every call, so the same helper shows the states before and after each
        // click.
        const auto enabled = [&](int b) { return panel->Button(b)->isEnabled(); };
        EXPECT_FALSE(enabled(B::eRESET));
        EXPECT_TRUE(enabled(B::eADD_POS));
        EXPECT_FALSE(enabled(B::eDELETE));
        EXPECT_FALSE(enabled(B::eSELECT_NEXT));
        // The first click fills slot 0 and the second slot 1, which is then selected. Each click
        // writes the picker once.
        panel->Button(B::eADD_POS)->click();
        panel->Button(B::eADD_NEG)->click();
        EXPECT_EQ(m_iWrites, 2);
        EXPECT_EQ(GeoRegion(*m_pPicker, 0), std::vector<float>({1, 0.25f, 0.25f, 0.5f, 0.5f, 1, 0.5f, 0.5f}));
        EXPECT_EQ(GeoRegion(*m_pPicker, 1)[0], 2.0f);
        EXPECT_TRUE(enabled(B::eRESET));
        EXPECT_TRUE(enabled(B::eDELETE));
        EXPECT_TRUE(enabled(B::eDUPLICATE));
        EXPECT_TRUE(enabled(B::eSELECT_NEXT));
        // Turns the kinds 1, 2 into 2, 1. The single inversion that follows changes slot 1 back to
        // 2, so both are negative from there on.
        panel->Button(B::eINVERT_ALL)->click();
        EXPECT_EQ(GeoRegion(*m_pPicker, 0)[0], 2.0f);
        EXPECT_EQ(GeoRegion(*m_pPicker, 1)[0], 1.0f);
        panel->Button(B::eINVERT)->click();  // the selected one: slot 1
        EXPECT_EQ(GeoRegion(*m_pPicker, 1)[0], 2.0f);
        panel->Button(B::eSELECT_PREVIOUS)->click();
        EXPECT_EQ(View()->SelectedIndex(), 0);
        const int writes = m_iWrites;
        panel->Button(B::eSELECT_NEXT)->click();  // a selection change writes nothing
        EXPECT_EQ(m_iWrites, writes);
        // The step forward has selected slot 1 again, so that one is deleted. With a single
        // geometry left there is nothing to step to, and the button is disabled.
        panel->Button(B::eDELETE)->click();
        EXPECT_EQ(GeoRegion(*m_pPicker, 1)[0], 0.0f);
        EXPECT_FALSE(enabled(B::eSELECT_NEXT));
        // One geometry is left, so 31 clicks fill the list to exactly 32. The buttons that would
        // need a free slot must then be disabled.
        for (int i = 0; i < 31; ++i) panel->Button(B::eADD_POS)->click();
        EXPECT_EQ(View()->CountUsed(), 32);
        EXPECT_FALSE(enabled(B::eADD_POS));
        EXPECT_FALSE(enabled(B::eADD_NEG));
        EXPECT_FALSE(enabled(B::eDUPLICATE));
        EXPECT_EQ(GeoRegion(*m_pPicker, 31)[0], 1.0f);
        // Reset (the question suppressed): the picker's defaults, every slot empty.
        panel->Button(B::eRESET)->click();
        EXPECT_EQ(View()->CountUsed(), 0);
        EXPECT_EQ(GeoRegion(*m_pPicker, 0)[0], 0.0f);
        EXPECT_FALSE(enabled(B::eRESET));
    });
}

TEST_F(GeometryPainterTest, MovingByKeysStepsInViewPixelsAndStopsAtTheEdge) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    RunOpen([&] {
        const Helper::CBoundedRect& r = View()->ImageRect();
        // This raises the write count although no value changes, so a write signal does not prove
        // that a region has moved.
        m_pPainter->OnMoveGeometry(11);  // nothing selected: the picker is written all the same
        EXPECT_EQ(m_iWrites, 1);
        EXPECT_EQ(GeoRegion(*m_pPicker, 0), kGeoRegionA);
        View()->SelectGeometry(0);
        // Ids 0 to 3 move left, right, up and down by one view pixel, id 4 moves left by 5, and
        // ids 9 to 11 move by 10. An id outside the range, such as 12 or -1, gives no step.
        const struct {
            int id;
            QPoint step;
        } cases[] = {{0, {-1, 0}}, {1, {1, 0}}, {2, {0, -1}}, {3, {0, 1}}, {4, {-5, 0}},
                     {9, {10, 0}}, {10, {0, -10}}, {11, {0, 10}}, {12, {0, 0}}, {-1, {0, 0}}};
        for (const auto& c : cases) {
            // Taken before the move from the current pixel position, as the cases build on each
            // other. The written centre is this whole pixel as a fraction of the image span.
            const QPoint target = Geo(0)->CentrePixel() + c.step;
            m_pPainter->OnMoveGeometry(c.id);
            EXPECT_FLOAT_EQ(GeoRegion(*m_pPicker, 0)[6], float(target.x() - r.X1()) / float(ImgW())) << c.id;
            EXPECT_FLOAT_EQ(GeoRegion(*m_pPicker, 0)[7], float(target.y() - r.Y1()) / float(ImgH())) << c.id;
        }
        // 100 steps of 10 ask for 1000 pixels down. From the middle that reaches the lower edge as
        // long as the shown image is less than 2000 pixels high, and the centre has to stop at
        // 1.0.
        for (int i = 0; i < 100; ++i) m_pPainter->OnMoveGeometry(11);
        EXPECT_EQ(GeoRegion(*m_pPicker, 0)[7], 1.0f);
        // While the mouse moves the geometry the keys do not move it.
        Geo(0)->m_eState = CGeometry::eMOVING;
        const std::vector<float> held = GeoRegion(*m_pPicker, 0);
        m_pPainter->OnMoveGeometry(8);
        EXPECT_EQ(GeoRegion(*m_pPicker, 0), held);
        // Puts back an ordinary state, as no mouse release follows that would end the move before
        // the window closes.
        Geo(0)->m_eState = CGeometry::eSELECTED;
    });
}

TEST_F(GeometryPainterTest, DisplayModesChooseTheRegionsHandedToTheEngine) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    GeoSetRegion(*m_pPicker, 1, kGeoRegionB);
    GeoSetRegion(*m_pPicker, 2, kGeoRegionB);
    using B = CGePaBottomControls;
    CGePaBottomControls* panel = m_pPainter->BottomControls();
    RunOpen([&] {
        Enter();
        View()->SelectGeometry(1);
        // Read through the same pointer after every rendering, so the table must stay at one
        // address while the window is open. Slot i starts at float 8 * i, slot 2 for example at
        // 16.
        const float* table = View()->RegionTable();
        const auto row = [&](int i) { return std::vector<float>(table + 8 * i, table + 8 * i + 8); };
        const std::vector<float> zero(8, 0.0f);
        // The click renders at once, so the table can be checked directly. Slots that are not to
        // be shown are passed on as zeros and keep their row; the table is not closed up.
        panel->Button(B::eSHOW_SELECTED)->click();
        EXPECT_EQ(panel->DisplayMode(), 1);
        ASSERT_TRUE(View()->RenderedWithTable());
        EXPECT_EQ(row(0), zero);
        EXPECT_EQ(row(1), kGeoRegionB);
        EXPECT_EQ(row(2), zero);
        panel->Button(B::eSHOW_ALL)->click();
        EXPECT_EQ(panel->DisplayMode(), 2);
        EXPECT_EQ(row(0), kGeoRegionA);
        EXPECT_EQ(row(2), kGeoRegionB);
        // A copy of the rendering with regions, to show that the mode without them changes the
        // picture itself and not just the flag.
        const QImage withRegions = View()->Pixmap().toImage();
        panel->Button(B::eSHOW_NONE)->click();
        EXPECT_EQ(panel->DisplayMode(), 0);
        EXPECT_FALSE(View()->RenderedWithTable());
        EXPECT_NE(View()->Pixmap().toImage(), withRegions);
        // The mouse leaving the dialog: plain image, no geometries drawn.
        panel->Button(B::eSHOW_ALL)->click();
        QCursor::setPos(-5000, -5000);
        // A platform may ignore or restrict moving the cursor. The leave event is therefore
        // checked only if the cursor really ended up outside the window.
        if (!m_pPainter->geometry().contains(QCursor::pos())) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(m_pPainter.get(), &leave);
            EXPECT_FALSE(m_pPainter->IsMouseInside());
            EXPECT_FALSE(View()->RenderedWithTable());
        }
        // The display mode has not changed in between, so entering again brings the regions back
        // without another click.
        Enter();
        EXPECT_TRUE(View()->RenderedWithTable());
    });
}

TEST_F(GeometryPainterTest, StrengthMenuMarksTheNearestEntryAndSetsTheStrength) {
    CGePaBottomControls* panel = m_pPainter->BottomControls();
    std::vector<std::vector<bool>> shown;
    int answer = 0;
    // Stands in for the popup menu, which would wait for the user. It records the check marks it
    // is given and returns the index of the chosen entry, or -1 for none.
    CGePaBottomControls::MenuRunner() = [&](const bool checked[3]) {
        shown.push_back({checked[0], checked[1], checked[2]});
        return answer;
    };
    int updates = 0;
    QObject::connect(panel, &CGePaBottomControls::SigUpdate, [&] { ++updates; });
    panel->OnContextmenu(1, QPoint(10, 10));  // other ids: no menu
    EXPECT_TRUE(shown.empty());
    // The answer is still 0, the first entry, which sets 0.7. The next menu must then show that
    // entry as checked, and the dismissed one leaves 0.7 in place.
    panel->OnContextmenu(0, QPoint(10, 10));
    EXPECT_EQ(panel->DisplayStrength(), 0.7f);
    answer = -1;  // dismissed
    panel->OnContextmenu(0, QPoint(10, 10));
    EXPECT_EQ(panel->DisplayStrength(), 0.7f);
    answer = 2;
    panel->OnContextmenu(0, QPoint(10, 10));
    EXPECT_EQ(panel->DisplayStrength(), 0.3f);
    // The call with id 1 opened no menu, so three calls are recorded. Only the two that chose an
    // entry asked for an update; the dismissed one did not.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::vector<bool>({false, true, false}));  // default 0.5: "normal"
    EXPECT_EQ(shown[1], std::vector<bool>({true, false, false}));
    EXPECT_EQ(updates, 2);
}

TEST_F(GeometryPainterTest, ShortcutsAreCreatedBlockedAndFollowTheMouse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shortcuts.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[GeometryPainter]\nmoveLeft=Qt::Key_Left\nmoveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\n"
               "deleteSelected=Ctrl+D\nselectNext=N\n");
    // Closed before the table is built, so that the content is on disk when the table reads the
    // path.
    file.close();
    CShortcutTable table(path);
    m_pPainter->SetUpShortcuts(&table);
    int created = 0;
    for (int i = 0; i < 12; ++i) {
        QShortcut* s = m_pPainter->MoveShortcut(i);
        if (!s) continue;
        ++created;
        EXPECT_TRUE(s->signalsBlocked());
        EXPECT_FALSE(s->autoRepeat());
    }
    // Each configured direction gives one shortcut for each of the three step sizes: 3 directions
    // * 3 steps = 9. The ids of a missing direction stay null, so callers have to check the
    // pointer as the loop above does.
    EXPECT_EQ(created, 9);  // moveDown is not configured
    EXPECT_EQ(m_pPainter->MoveShortcut(3), nullptr);
    const QList<QShortcut*> panel = m_pPainter->BottomControls()->findChildren<QShortcut*>();
    // One for deleteSelected and one for selectNext, the two panel actions named in the file.
    EXPECT_EQ(panel.size(), 2);
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    RunOpen([&] {
        Enter();
        // Entering lifts the block. While signals are blocked, emitting activated as done below
        // would reach no one.
        EXPECT_FALSE(m_pPainter->MoveShortcut(9)->signalsBlocked());
        for (QShortcut* s : panel) EXPECT_FALSE(s->signalsBlocked());
        View()->SelectGeometry(0);
        const QPoint c = Geo(0)->CentrePixel();
        emit m_pPainter->MoveShortcut(9)->activated();  // right by 10
        EXPECT_EQ(Geo(0)->CentrePixel(), c + QPoint(10, 0));
    });
}

TEST_F(GeometryPainterTest, NoImageOrAPictureOfAnotherSizeRendersNothingAndDoesNotCrash) {
    GeoSetRegion(*m_pPicker, 0, kGeoRegionA);
    m_bHaveImage = false;
    RunOpen([&] {
        Enter();
        EXPECT_FALSE(View()->HasPixmap());
        Press(QPoint(100, 100));  // no pixmap: the view does nothing
        Release(QPoint(100, 100));
        // Paints synchronously, so a problem in painting without a pixmap shows up here and not
        // after the window is closed.
        View()->repaint();
        m_pPainter->OnMoveGeometry(0);
        m_pPainter->OnTimer();
        EXPECT_EQ(View()->Phase(), 0.0f);
    });
    m_bHaveImage = true;
    RunOpen([&] {
        EXPECT_TRUE(View()->HasPixmap());
        const QImage shown = View()->Pixmap().toImage();
        // The painter recorded 400 x 300 when it opened. A picture that no longer matches is not
        // rendered, and the old pixmap must stay unchanged.
        m_Image = GeoImage(200, 300);  // another size: the last display stays
        m_pPainter->OnUpdate();
        EXPECT_EQ(View()->Pixmap().toImage(), shown);
        // Going forward the phase wraps, so 2500 comes back as 500. Going backward it does not:
        // 500 - 800 = -300 is held at 0.
        View()->AdvancePhase(2500.0f);
        EXPECT_FLOAT_EQ(View()->Phase(), 500.0f);
        View()->AdvancePhase(-800.0f);
        EXPECT_EQ(View()->Phase(), 0.0f);
    });
    // The picker goes away while the painter keeps its pointer.
    m_pPicker.reset();
    // Both handlers work on the picker and must notice that it has been deleted. There is nothing
    // to compare; the check is that they return normally.
    m_pPainter->OnUpdateGeometry();
    m_pPainter->OnReset();
}

TEST_F(GeometryPainterTest, Screenshot) {
    GeoSetRegion(*m_pPicker, 0, {1, 0.3f, 0.25f, 0.5f, 0.5f, 1, 0.35f, 0.45f});
    GeoSetRegion(*m_pPicker, 1, {2, 0.12f, 0.2f, 0.8f, 0.9f, 1, 0.7f, 0.6f});
    GeoSetRegion(*m_pPicker, 2, {1, 0.1f, 0.1f, 0.2f, 0.1f, 0.7f, 0.8f, 0.2f});
    RunOpen([&] {
        Enter();
        View()->SelectGeometry(0);
        m_pPainter->BottomControls()->Button(CGePaBottomControls::eSHOW_ALL)->click();
        const QImage shot = m_pPainter->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString dir = qEnvironmentVariable("LUMORA_TEST_OUTPUT");
        // The picture is saved only when an output directory is named. Otherwise the test still
        // checks that the open window can be grabbed.
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(dir).filePath("geometry_painter.png")));
        }
    });
}

// The way in from the post-processing dock: the dock's host hands it the painter, the painter
// edits the operator's regions and the record of the current row follows.
TEST_F(GeometryPainterTest, TheDockOpensThePainterAndTheRegionsReachItsRecord) {
    QWidget window;
    // The fixture's painter is replaced by one that belongs to this window. The fixture's helpers
    // go through m_pPainter and cannot be used from here on.
    m_pPainter.reset();
    auto* painter = new CGeometryPainter(m_Host, &window);
    painter->setObjectName(QStringLiteral("geometry_painter_window"));
    // The dock reaches the painter only through this host, which hands it out as the general
    // geometry editor interface.
    struct PainterHost final : CNullPostProcessingDockHost {
        IPPGeometryEditor* painter = nullptr;
        IPPGeometryEditor* GeometryEditor() override { return painter; }
    } host;
    host.painter = painter;
    // Silences the log just while the dock is constructed; the sink is shared, so it is reset
    // straight afterwards.
    HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
    auto* dock = new HDRPostProcessingDockWidget(QStringLiteral("Expertenmodus"), &host, nullptr, &window);
    HDRPostProcessingDockWidget::logSink() = nullptr;
    CPostProcessing pp;
    int updates = 0;
    dock->requestUpdate = [&] { ++updates; };
    dock->reportUsage = [](const char*) {};
    dock->viewHooks.previewMode = [] { return true; };
    dock->setPostProcessing(&pp);
    PPOperatorCatalogue& c = dock->catalogue();
    const int sharpen = c.catalogueIndexOf(PPOperatorId("MP_calcPixelSharpen"));
    ASSERT_GE(sharpen, 0);
    ASSERT_NE(dock->addNewOperator(c.item(sharpen)), nullptr);
    ASSERT_EQ(pp.m_vOperators.size(), 1u);
    QString caption;
    // Queued before the click, because the click does not return until the painter is closed. The
    // actions run from the painter's own event loop.
    QTimer::singleShot(0, painter, [&] {
        caption = painter->CaptionLabel()->text();
        painter->BottomControls()->Button(CGePaBottomControls::eADD_NEG)->click();
        painter->OnFinish();
    });
    c.controls(sharpen).apGeometryEditButton[0]->click();
    // The caption was read while the window was open and must equal the text of the operator's row
    // in the dock.
    EXPECT_EQ(caption, dock->stackList()->item(0)->text());
    // The operator's last parameter holds the regions, and its first eight floats are slot 0. The
    // new negative geometry has to arrive there with its default values.
    const float* regions = pp.m_vOperators[0].params.back().pfValues;
    EXPECT_EQ(std::vector<float>(regions, regions + 8), std::vector<float>({2, 0.25f, 0.25f, 0.5f, 0.5f, 1, 0.5f, 0.5f}));
    EXPECT_GE(updates, 1);
    // A window closed by the program: Show says false; the regions written stay.
    QTimer::singleShot(0, painter, [&] {
        // Turns the kind in slot 0 from 2 to 1. The write happens before the window is closed by
        // the program, so the record must keep the 1.
        painter->BottomControls()->Button(CGePaBottomControls::eINVERT_ALL)->click();
        painter->CloseControlled();
    });
    c.controls(sharpen).apGeometryEditButton[0]->click();
    EXPECT_EQ(pp.m_vOperators[0].params.back().pfValues[0], 1.0f);
    // The dock holds pointers to host and pp, which are destroyed before window. Left to the
    // window, the dock would be deleted after both were gone. Deleting a child removes it from its
    // parent, so the window does not delete it a second time.
    delete dock;
    delete painter;
}
