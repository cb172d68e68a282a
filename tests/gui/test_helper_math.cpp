/*
 * Pins down the edge cases of the Helper functions for rounding, ranges, interpolation, angles,
 * sizes, points and colours, then of the bounded value classes and the file functions. The maths
 * tests share no state: they compare direct calls with literal results. The file tests each work
 * in a QTemporaryDir of their own, so they can create and remove files without affecting one
 * another. The copy test builds its tree with WriteText and inspects the outcome with ReadText.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "helper_files.h"
#include "helper_math.h"

using namespace Helper;

TEST(HelperMath, Rounding) {
    EXPECT_EQ(RoundToInt(2.5f), 3);
    // Halves round away from zero, so -2.5 gives -3, where floor(x + 0.5) would give -2.
    EXPECT_EQ(RoundToInt(-2.5f), -3);
    EXPECT_EQ(RoundToInt(2.49f), 2);
    // 1.25 is exact in binary: times 10 it is 12.5, which rounds to 13 and gives 1.3.
    EXPECT_FLOAT_EQ(RoundToDecimals(1.25f, 1), 1.3f);
    EXPECT_FLOAT_EQ(RoundToDecimals(-1.25f, 1), -1.3f);
    EXPECT_FLOAT_EQ(RoundToDecimals(1.23456f, 9), 1.23456f);
    EXPECT_FLOAT_EQ(RoundToDecimals(2.5f, 0), 3.0f);
    EXPECT_FLOAT_EQ(LogBase(2.0f, 8.0f), 3.0f);
    // ln(8) / ln(1) would divide by zero, so base 1 is expected to give a plain 0 instead of
    // infinity.
    EXPECT_EQ(LogBase(1.0f, 8.0f), 0.0f);
    EXPECT_EQ(LogBase(2.0f, 0.5f), 0.0f);
}

TEST(HelperMath, RangesAndIndices) {
    EXPECT_FALSE(IsIndexInRange(0, 0));
    EXPECT_TRUE(IsIndexInRange(2, 3));
    EXPECT_FALSE(IsIndexInRange(3, 3));
    EXPECT_FALSE(IsIndexInRange(-1, 3));
    EXPECT_TRUE(IsInRange(5, 5, 5));
    // The bounds are not swapped here: with a lower bound of 6 and an upper one of 4, no value
    // fits.
    EXPECT_FALSE(IsInRange(5, 6, 4));
    // Floats near 1 are about 1.19e-7 apart, so the sums land 8 and 17 steps above 1. That puts
    // the tolerance between roughly 9.5e-7 and 2.03e-6.
    EXPECT_TRUE(FloatEqual(1.0f, 1.0f + 1e-6f));
    EXPECT_FALSE(FloatEqual(1.0f, 1.0f + 2e-6f));
}

TEST(HelperMath, Interpolation) {
    EXPECT_EQ(InterpolateInt(0, 10, 0.25f), 3);  // 2.5 rounds away from zero
    EXPECT_EQ(InterpolateInt(10, 0, 2.0f), 0);   // clamped between the ends, either order
    EXPECT_EQ(InterpolateInt(0, 10, -1.0f), 0);
    EXPECT_EQ(InterpolateUShort(65535, 0, 0.5f), 32768);
    // The blend climbs from the first value to the second at t = 0.5 and falls back by t = 1, so
    // 0.25 and 0.75 both give 50. Values of t outside 0 to 1 give the first value.
    const struct {
        float t;
        int expected;
    } triangle[] = {{-1.0f, 0}, {0.0f, 0}, {0.25f, 50}, {0.5f, 100}, {0.75f, 50}, {1.0f, 0}, {3.0f, 0}};
    for (const auto& c : triangle) EXPECT_EQ(TriangleBlend(0, 100, c.t), c.expected) << c.t;
}

TEST(HelperMath, Wrapping) {
    // At most one turn is added or taken off: 400 - 360 = 40, but 720 - 360 stays at 360. Callers
    // with larger angles can't count on a result below 360.
    const struct {
        float in, out;
    } angles[] = {{400, 40}, {-30, 330}, {360, 0}, {720, 360}, {-360, 0}, {90, 90}};
    for (const auto& c : angles) EXPECT_FLOAT_EQ(WrapAngle360(c.in), c.out) << c.in;
    // Both ends belong to the range, so 0 to 9 spans ten values: 12 - 10 = 2, and -25 + 30 = 5.
    EXPECT_EQ(WrapIntoRange(12, 0, 9), 2);
    EXPECT_EQ(WrapIntoRange(-1, 0, 9), 9);
    EXPECT_EQ(WrapIntoRange(-25, 0, 9), 5);
    EXPECT_EQ(WrapIntoRange(5, 0, 9), 5);
    EXPECT_FLOAT_EQ(WrappedRatio(3.0f, 2.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(WrappedRatio(3.0f, 2.0f, 0.25f), 0.75f);
    EXPECT_EQ(WrappedRatio(0.0f, 2.0f, 0.25f), 0.0f);
}

TEST(HelperMath, MemorySizeText) {
    // This is exactly 1000 MB, or 0.977 GB. It already counts as gigabytes, and one decimal turns
    // it into 1.0, shown without the ".0".
    EXPECT_EQ(FormatMemorySize(1048576000ull), "1 GB");
    EXPECT_EQ(FormatMemorySize(12897485ull), "12.3 MB");
    EXPECT_EQ(FormatMemorySize(0), "0 MB");
    EXPECT_EQ(FormatMemorySize(3ull * 1024 * 1048576), "3 GB");
}

TEST(HelperMath, PointsAndRectangles) {
    // Without rounding the fraction is cut towards zero, so -2.6 becomes -2 and not -3.
    EXPECT_EQ(ToPoint(QPointF(2.6, -2.6), false), QPoint(2, -2));
    EXPECT_EQ(ToPoint(QPointF(2.5, -2.5), true), QPoint(3, -3));
    // The two corners may come in any order; here each axis has its smaller bound in a different
    // point.
    EXPECT_EQ(ClampPoint(QPoint(15, -4), QPoint(10, 0), QPoint(0, 10)), QPoint(10, 0));
    EXPECT_EQ(ClampPointF(QPointF(0.5, 2), QPointF(1, 1), QPointF(0, 0)), QPointF(0.5, 1));
    QRect r(-5, 2, 30, 30);
    ClampRectToRect(r, QRect(0, 0, 20, 10));
    // QRect's right edge is left + width - 1, so a width of 20 from 0 ends at 19. The corner form
    // of the constructor shows the expected edges directly.
    EXPECT_EQ(r, QRect(QPoint(0, 2), QPoint(19, 9)));
    EXPECT_TRUE(IsPointInSize(QPoint(9, 4), QSize(10, 5)));
    EXPECT_FALSE(IsPointInSize(QPoint(10, 4), QSize(10, 5)));
    // Just the rectangle's size counts: its origin of (100, 100) would otherwise put (9.5, 0)
    // outside.
    EXPECT_TRUE(IsPointInSizeF(QRectF(100, 100, 10, 5), QPointF(9.5, 0)));
    EXPECT_FALSE(IsPointInSizeF(QRectF(0, 0, 10, 0), QPointF(1, 0)));
    EXPECT_FLOAT_EQ(Distance(QPointF(0, 0), QPointF(3, 4)), 5.0f);
    EXPECT_TRUE(PointFEqual(QPointF(1, 1), QPointF(1 + 1e-7, 1)));
}

TEST(HelperMath, AnglesWithTheYAxisUp) {
    EXPECT_FLOAT_EQ(AngleBetweenPoints(QPointF(0, 0), QPointF(10, 0)), 0.0f);
    // Qt's y grows downwards, so a point at y = -10 lies above the origin and gives 90 degrees.
    EXPECT_FLOAT_EQ(AngleBetweenPoints(QPointF(0, 0), QPointF(0, -10)), 90.0f);
    EXPECT_FLOAT_EQ(AngleBetweenPoints(QPointF(0, 0), QPointF(-10, 0)), 180.0f);
    EXPECT_FLOAT_EQ(AngleBetweenPoints(QPointF(0, 0), QPointF(0, 10)), 270.0f);
    EXPECT_EQ(AngleBetweenPoints(QPointF(1, 1), QPointF(1, 1)), 0.0f);
}

TEST(HelperMath, AspectRatios) {
    // Mode 0 fits the result inside the given size, mode 1 keeps the width and mode 2 keeps the
    // height. A zero side leaves the size unchanged.
    EXPECT_EQ(AdjustSizeFToAspectRatio(QSizeF(400, 300), QSizeF(1, 1), 0), QSizeF(300, 300));
    EXPECT_EQ(AdjustSizeFToAspectRatio(QSizeF(400, 300), QSizeF(1, 1), 1), QSizeF(400, 400));
    EXPECT_EQ(AdjustSizeFToAspectRatio(QSizeF(400, 300), QSizeF(1, 1), 2), QSizeF(300, 300));
    EXPECT_EQ(AdjustSizeFToAspectRatio(QSizeF(300, 400), QSizeF(1, 1), 0), QSizeF(300, 300));
    EXPECT_EQ(AdjustSizeFToAspectRatio(QSizeF(0, 400), QSizeF(1, 1), 0), QSizeF(0, 400));
    EXPECT_EQ(AdjustSizeToAspectRatio(QSize(400, 300), QSize(16, 9), 0), QSize(400, 225));
    EXPECT_EQ(AdjustSizeToAspectRatio(QSize(101, 300), QSize(3, 2), 1), QSize(101, 67));
}

TEST(HelperMath, Colours) {
    EXPECT_EQ(InterpolateColor(QColor(0, 0, 0, 0), QColor(100, 200, 50, 255), 0.5f), QColor(50, 100, 25, 128));
    EXPECT_EQ(BlendColorsTriangle(QColor(0, 0, 0), QColor(100, 100, 100), 0.5f), QColor(100, 100, 100));
    EXPECT_EQ(BlendColorsTriangle(QColor(0, 0, 0), QColor(100, 100, 100), 1.0f), QColor(0, 0, 0));
    // The distance is the sum of the channel differences, 10 + 10 + 0 = 20; a Euclidean one would
    // be about 14.
    EXPECT_EQ(ColorDistance(QColor(10, 20, 30), QColor(20, 10, 30)), 20);
    // The largest channel is raised to 255 and the others follow by the same factor: 64 * 255 /
    // 128 = 127.5, rounded to 128. Alpha is left out of the scaling, and black, with no channel to
    // scale by, stays black.
    const QColor normalised = NormalizeColor(QColor(64, 128, 32, 77));
    EXPECT_EQ(normalised.green(), 255);
    EXPECT_EQ(normalised.red(), 128);
    EXPECT_EQ(normalised.alpha(), 77);
    EXPECT_EQ(NormalizeColor(QColor(0, 0, 0)), QColor(0, 0, 0));
    const QColor hsv = QColor::fromHsv(10, 20, 30);
    EXPECT_EQ(NormalizeColor(hsv), hsv);
}

TEST(HelperMath, BoundedValues) {
    CBoundedFloat value(2.0f);
    EXPECT_EQ(value.GetValue(), 1.0f);
    value.SetRange(1.0f, 0.0f);  // bounds in either order
    value.SetValue(-3.0f);
    EXPECT_EQ(value.GetValue(), 0.0f);
    value.SetValue(0.4f);
    EXPECT_FLOAT_EQ(value.GetValue(), 0.4f);

    CBoundedPointF point(1.5f, 0.25f);
    EXPECT_EQ(point.GetValue(), QPointF(1.0, 0.25));
    point.Reset();
    EXPECT_EQ(point.GetValue(), QPointF(0, 0));

    CBoundedRectF rect;
    rect.SetValue(0.75f, -1.0f, 0.5f, 2.0f);  // x + width may pass 1
    EXPECT_EQ(rect.GetValue(), QRectF(0.75, 0.0, 0.5, 1.0));
}

TEST(HelperFiles, ExistsAndRemove) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(RemoveFile(path));
    EXPECT_FALSE(RemoveFile(""));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
}

namespace {
// ASSERT_TRUE needs a function returning void. On failure it leaves this helper but not the
// calling test. The folder is made first because QFile::open does not create missing directories.
void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
// A file that can't be opened reads as empty, so a missing copy shows up as a mismatch with the
// expected text.
QByteArray ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

TEST(HelperFiles, CopyRecursively) {
    QTemporaryDir dir;
    const QString source = dir.filePath("src");
    WriteText(source + "/a.txt", "new a");
    WriteText(source + "/.hidden", "hidden");
    WriteText(source + "/sub/b.txt", "b");
    QDir().mkpath(source + "/empty");
    const QString target = dir.filePath("deep/parent/Modules");
    // The target already holds a.txt with other content, which makes the effect of the overwrite
    // argument visible.
    WriteText(dir.filePath("deep/parent/Modules/a.txt"), "old a");

    EXPECT_FALSE(CopyRecursively(dir.filePath("missing"), target, true, true));
    EXPECT_FALSE(CopyRecursively("", target, true, true));
    EXPECT_TRUE(CopyRecursively(source, target, false, true));
    EXPECT_EQ(ReadText(target + "/a.txt"), "old a");  // kept without overwrite
    EXPECT_EQ(ReadText(target + "/.hidden"), "hidden");
    EXPECT_EQ(ReadText(target + "/sub/b.txt"), "b");
    // An empty folder has no file to bring it along, so it must be created for its own sake.
    EXPECT_TRUE(QDir(target + "/empty").exists());

    EXPECT_TRUE(CopyRecursively(source, target, true, true));
    EXPECT_EQ(ReadText(target + "/a.txt"), "new a");

    // Without createPath a missing parent folder makes the copy fail.
    EXPECT_FALSE(CopyRecursively(source, dir.filePath("nowhere/at/all"), true, false));
}
