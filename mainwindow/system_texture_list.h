// The fixed list of the program's texture files: every file the texture library knows by name,
// the engine slot it goes into, its size, its display kind, whether the slot holds it in 8 bits
// and which add-on declaration it needs. Plain data, shared by the main window's texture loader
// and by the build's texture generator (resources/tools/make_textures.cpp).
#pragma once

#include <cstdio>
#include <string>

namespace SystemTextures {

// The add-on texture declaration a row needs; eAlways rows are loaded on every run.
enum EAddonFlag { eAlways, eAddon2d, eAddonCd0, eAddonCd2, eAddonNat, eAddonLi };

// One row: `count` files whose names are `pattern` formatted with firstNumber, firstNumber + 1 ...
// (a pattern without a number names one file), in the slots firstSlot, firstSlot + 1 ...
struct SRow {
    const char* pattern;
    int firstNumber;
    int count;
    int firstSlot;
    int width;
    int height;
    int displayKind;
    bool reduceTo8Bit;
    EAddonFlag flag;
    bool tagsOwnSlots;  // the list tags the row's slots itself (no texture slider selects them)
};

// In loading order; two pairs of rows share slots (the paper and the lens-error slots): where
// both rows are loaded the later one ends in the slot.
inline constexpr SRow kRows[] = {
    {"2d_structure.dat", 0, 1, 2, 993, 993, 0, false, eAddon2d, true},
    {"2d_cubes.dat", 0, 1, 3, 512, 512, 0, false, eAddon2d, true},
    {"2d_Fabric%02d.dat", 1, 7, 4, 512, 512, 0, true, eAddon2d, false},
    {"2d_crack%02d.dat", 1, 7, 11, 512, 512, 0, true, eAddon2d, false},
    {"2d_paper%02d.dat", 1, 7, 18, 512, 512, 0, true, eAddon2d, false},
    {"2d_metal%02d.dat", 1, 7, 25, 512, 512, 0, true, eAddon2d, false},
    {"2d_puzzle1.dat", 0, 1, 33, 1024, 768, 0, true, eAddon2d, false},
    {"2d_puzzle2.dat", 0, 1, 34, 768, 1024, 0, true, eAddon2d, false},
    {"2d_puzzle3.dat", 0, 1, 35, 512, 512, 0, true, eAddon2d, false},
    {"2d_puzzle4.dat", 0, 1, 36, 1024, 1024, 0, true, eAddon2d, false},
    {"2d_puzzle5.dat", 0, 1, 37, 1024, 768, 0, true, eAddon2d, false},
    {"2d_puzzle6.dat", 0, 1, 38, 768, 1024, 0, true, eAddon2d, false},
    {"2d_puzzle7.dat", 0, 1, 39, 512, 512, 0, true, eAddon2d, false},
    {"2d_bubble%d.dat", 1, 6, 40, 128, 128, 0, false, eAddon2d, true},
    {"2d_linen%02d.dat", 1, 7, 46, 512, 512, 0, true, eAddon2d, false},
    {"2d_wave%02d.dat", 1, 4, 400, 1024, 1024, 0, true, eAddon2d, false},
    {"2d_pbrush%02d.dat", 1, 32, 440, 64, 64, 0, false, eAddon2d, false},
    {"2d_chalk%02d.dat", 1, 4, 510, 512, 512, 1, true, eAddon2d, false},
    {"2d_theme%02d.dat", 1, 4, 540, 384, 384, 1, false, eAddon2d, false},
    {"2d_Aquarell%02d.dat", 1, 16, 770, 128, 128, 0, false, eAddon2d, false},
    {"2d_harmonic%02d.dat", 1, 30, 950, 50, 50, 1, false, eAddon2d, false},
    {"cd0_flag%02d.dat", 1, 32, 360, 1024, 768, 1, true, eAddonCd0, false},
    {"cd0_motiv_%02d.dat", 1, 10, 420, 1024, 768, 1, true, eAddonCd0, false},
    {"cd2_hwmotiv%02d.dat", 1, 18, 480, 1024, 1024, 1, true, eAddonCd2, false},
    {"lum_paper%02d.dat", 1, 7, 18, 512, 512, 0, true, eAlways, false},
    {"lum_lierr%02d.dat", 1, 10, 680, 1024, 1024, 1, true, eAlways, false},
    {"lum_stone%02d.dat", 1, 28, 200, 512, 512, 0, true, eAlways, false},
    {"lum_Staub%02d.dat", 1, 7, 61, 512, 512, 0, false, eAlways, false},
    {"lum_Bokeh%02d.dat", 1, 32, 68, 64, 64, 0, false, eAlways, false},
    {"lum_light%02d.dat", 1, 30, 110, 512, 512, 1, false, eAlways, false},
    {"lum_tone%02d.dat", 1, 32, 140, 128, 128, 1, false, eAlways, false},
    {"lum_vignette%02d.dat", 1, 21, 240, 320, 320, 1, true, eAlways, false},
    {"lum_double%02d.dat", 1, 12, 280, 768, 768, 2, true, eAlways, false},
    {"lum_frame%02d.dat", 1, 30, 300, 1024, 1024, 1, true, eAlways, false},
    {"lum_obscura%02d.dat", 1, 6, 340, 1024, 1024, 3, true, eAlways, false},
    {"nat_snow.dat", 0, 1, 32, 576, 640, 1, false, eAddonNat, true},
    {"nat_moon.dat", 0, 1, 1, 1000, 1000, 0, true, eAddonNat, true},
    {"nat_fog%02d.dat", 1, 8, 520, 512, 512, 1, true, eAddonNat, false},
    {"li_glow%02d.dat", 1, 24, 600, 1000, 1000, 1, true, eAddonLi, false},
    {"li_border%02d.dat", 1, 24, 630, 1000, 1000, 1, true, eAddonLi, false},
    {"li_bokeh%02d.dat", 1, 18, 660, 64, 64, 0, false, eAddonLi, false},
    {"li_lierr%02d.dat", 1, 10, 680, 1024, 1024, 1, true, eAddonLi, false},
    {"li_firework%02d.dat", 1, 18, 720, 512, 512, 1, true, eAddonLi, false},
    {"li_spot%02d.dat", 1, 24, 740, 600, 600, 1, true, eAddonLi, false},
    {"li_window%02d.dat", 1, 10, 790, 1000, 1000, 1, true, eAddonLi, false},
    {"li_laser%02d.dat", 1, 12, 930, 1000, 1000, 1, true, eAddonLi, false},
    {"gr_grain%02d.dat", 1, 18, 900, 64, 64, 0, false, eAlways, true},
    {"st_port%02d.dat", 0, 7, 1000, 512, 512, 0, true, eAlways, true},
    {"st_land%02d.dat", 0, 7, 1007, 512, 512, 0, true, eAlways, true},
    {"st_tech%02d.dat", 0, 7, 1014, 512, 512, 0, true, eAlways, true},
    {"st_animal%02d.dat", 0, 7, 1021, 512, 512, 0, true, eAlways, true},
    {"st_arch%02d.dat", 0, 7, 1028, 512, 512, 0, true, eAlways, true},
    {"st_flower%02d.dat", 0, 7, 1035, 512, 512, 0, true, eAlways, true},
    {"st_mount%02d.dat", 0, 7, 1042, 512, 512, 0, true, eAlways, true},
    {"st_paper%02d.dat", 0, 7, 1049, 512, 512, 0, true, eAlways, true},
};
inline constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

// User texture slots 800..863, one file "lum_sp_%03d.dat" each, 1024 x 1024, held in 8 bits.
inline constexpr int kFirstUserSlot = 800;
inline constexpr int kUserSlotCount = 64;
inline constexpr int kUserTextureSize = 1024;

// The file name of entry i (0..count-1) of a row.
inline std::string FileName(const SRow& row, int i) {
    char name[64];
    std::snprintf(name, sizeof(name), row.pattern, row.firstNumber + i);
    return name;
}

// The file name without every ".dat": the name under which image files stand in for it.
inline std::string BaseName(const std::string& fileName) {
    std::string base = fileName;
    for (size_t at = base.find(".dat"); at != std::string::npos; at = base.find(".dat")) base.erase(at, 4);
    return base;
}

// The family of a file: its name up to the number ("lum_frame", "st_port", "2d_puzzle").
inline std::string Family(const SRow& row) {
    std::string pattern = row.pattern;
    size_t cut = pattern.find('%');
    if (cut == std::string::npos) {
        cut = pattern.find(".dat");
        while (cut > 0 && pattern[cut - 1] >= '0' && pattern[cut - 1] <= '9') --cut;
    }
    while (cut > 0 && pattern[cut - 1] == '_') --cut;
    return pattern.substr(0, cut);
}

// Neutral content of a slot that no file fills, chosen so that the filter reading the slot
// leaves the picture as it is (or as near as its formula allows), as one 16-bit RGB sample.
// By display kind: grey structures (0) sit at mid grey, which is no relief and no slope; light
// and colour overlays (1) are black, which adds no light; double-exposure motifs (2) are mid grey,
// the middle of their contrast; surfaces (3) carry half light in red and no relief in green.
// Families whose filters read them the other way round: frames, vignettes and multiplied motifs
// keep the picture where they are white, dust is absent where it is white, shape stamps (bokeh,
// bubbles, brush strokes) are absent where they are black, toning and user textures are grey.
struct SNeutral {
    unsigned short r, g, b;
};
inline SNeutral NeutralSample(const std::string& fileName, int displayKind) {
    auto starts = [&](const char* prefix) { return fileName.rfind(prefix, 0) == 0; };
    constexpr unsigned short kMid = 0x8000, kWhite = 0xFFFF;
    if (starts("lum_frame") || starts("lum_vignette") || starts("cd0_motiv") || starts("cd2_hwmotiv") ||
        starts("lum_Staub"))
        return {kWhite, kWhite, kWhite};
    if (starts("lum_Bokeh") || starts("li_bokeh") || starts("2d_bubble") || starts("2d_pbrush") ||
        starts("2d_Aquarell"))
        return {0, 0, 0};
    if (starts("lum_tone") || starts("lum_sp_") || starts("2d_chalk")) return {kMid, kMid, kMid};
    switch (displayKind) {
        case 1:
            return {0, 0, 0};
        case 3:
            return {kMid, 0, 0};
        default:
            return {kMid, kMid, kMid};
    }
}

}  // namespace SystemTextures
