// The writer's formats by file ending: the ending decides format and depth in any case, the
// longer endings are not taken for their shorter prefixes, and other names have none.
#include <gtest/gtest.h>

#include "app/result_formats.h"

TEST(ResultFormats, EndingChoosesFormatAndDepth) {
    const struct {
        const char* name;
        EResultFormat id;
        int depth;
        FREE_IMAGE_FORMAT fif;
    } cases[] = {
        {"a.tif", EResultFormat::Tif8, 8, FIF_TIFF},      {"a.TIFF", EResultFormat::Tiff16, 16, FIF_TIFF},
        {"a.Tif32", EResultFormat::Tif32, 32, FIF_TIFF},  {"a.pn8", EResultFormat::Png8, 8, FIF_PNG},
        {"a.png", EResultFormat::Png16, 16, FIF_PNG},     {"dir.x/a.JPG", EResultFormat::Jpg8, 8, FIF_JPEG},
        {"a.jp2", EResultFormat::Jp2, 16, FIF_JP2},       {"a.ppm", EResultFormat::Ppm, 16, FIF_PPMRAW},
        {"a.hdr", EResultFormat::Hdr, 32, FIF_HDR},       {"a.exr", EResultFormat::Exr, 32, FIF_EXR},
        {"a.pfm", EResultFormat::Pfm, 32, FIF_PFM},
    };
    for (const auto& c : cases) {
        const SResultFormat format = ResultFormatOf(QString::fromUtf8(c.name));
        EXPECT_EQ(format.id, c.id) << c.name;
        EXPECT_EQ(format.depth, c.depth) << c.name;
        EXPECT_EQ(format.fif, c.fif) << c.name;
        EXPECT_NE(format.message, nullptr) << c.name;
    }
    for (const char* name : {"", "a", "a.jpeg", "a.tif.bak", "a.tif3", "tif", "a.webp"}) {
        const SResultFormat format = ResultFormatOf(QString::fromUtf8(name));
        EXPECT_EQ(format.id, EResultFormat::None) << name;
        EXPECT_EQ(format.depth, 0) << name;
        EXPECT_EQ(format.message, nullptr) << name;
    }
}
