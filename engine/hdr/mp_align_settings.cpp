/*
 * Holds the tuning values of the alignment steps as plain globals, together with the two setters
 * that change them. The scroll search reads its radius, sampling rate, stall limits and acceptance
 * thresholds directly from here. The quality setter rewrites every global defined here, partly
 * from a preset table and partly with constants, while the bitmap size is stored elsewhere and is
 * set on its own. No lock guards these writes, so change the quality before an alignment starts,
 * not while one is running.
 */
#include <cstdio>

#include "hdr/mp_align.h"
#include "core/mp_settings.h"

// The start values from here on equal quality level 1, so code that runs before any setter call
// behaves as at that level. Keep both in step when changing a default.
int MP_align_skip_on_no_change = 1;
int MP_align_use_self_congruence = 0;
int MP_align_pass_reduce = 0;
// AlignScroll rejects a shift whose match share afterwards is below this, however large the gain.
float MP_def_pic_min_equality = 0.5f;
// The gain a shift must exceed: going from 0.9000 to 0.9005 is rejected, to 0.9020 accepted.
float MP_align_minimum_improvement = 0.001f;
// Used twice by AlignScroll: an image that already matches this well is left alone, and the search
// stops once a sampled candidate reaches it.
float MP_def_pic_percentil_for_equal = 0.99f;
int MP_align_zoom_predict_direction = 0;
// Share of the mean of width and height, further scaled by the caller's radius factor.
float MP_align_scroll_radius = 0.1f;
// Divides each side to get the sampling step, so a higher value means more samples per candidate
// and a slower search.
int MP_align_scroll_abtastrate = 37;
float MP_align_zoom_percent = 0.1f;
int MP_align_zoom_steps = 20;
int MP_align_zoom_centersteps = 3;
int MP_align_zoom_abtastrate = 100;
float MP_align_zoom_centerspan = 1.0f;
float MP_align_rotate_maxangle = 5.0f;
int MP_align_rotate_anglesteps = 10;
int MP_align_rotate_centersteps = 2;
int MP_align_rotate_abtastrate = 100;
float MP_align_rotate_centerspan = 1.0f;
int MP_align_rotate_singleskip = 1;
int MP_align_max_passes = 5;
float MP_align_pass_min_improvement = 0.002f;
int MP_align_scroll_stallsteps = 30;
// Halved before use, this is still 1073741823, far more than the offsets in a row, so the
// horizontal search does not stop on stalls.
int MP_align_scroll_stallsteps_x = 2147483647;
int MP_align_detail_stallsteps = 30;
int MP_align_rotate_centered_abtastrate = 100;
int MP_align_zoom_centered_abtastrate = 100;

// Stores only 2, 4 or 6; anything else, such as 0 or 3, becomes 4.
void MP_UI_SetAlignMTBSize(int size) {
    const int stored = (size == 2 || size == 6) ? size : 4;
    MP_SetAlignMTBSizeValue(stored);
    if (MP_UI_GetDebugOutput()) MP_DebugPrintf("MP_UI_SetAlignMTBSize: %d\r\n", stored);
}

namespace {

// The table below fills these fields by position, so a new or moved field needs the same change in
// each row.
struct QualityLevel {
    int maxPasses;
    int scrollStallsteps;
    int detailStallsteps;
    int zoomSteps;
    int zoomCentersteps;
    int zoomAbtastrate;
    float scrollRadius;
    float zoomPercent;
    float rotateMaxangle;
    int rotateAnglesteps;
    int rotateCentersteps;
    int rotateAbtastrate;
};

// Indexed by level. No value falls from one level to the next, and the last level jumps: zoom
// steps go from 40 to 360 and angle steps from 14 to 325.
constexpr QualityLevel kLevels[5] = {
    {4, 20, 20, 10, 2, 80, 0.06f, 0.08f, 4.0f, 8, 1, 80},
    {5, 30, 30, 20, 3, 100, 0.1f, 0.1f, 5.0f, 10, 2, 100},
    {6, 40, 60, 30, 4, 100, 0.16f, 0.12f, 6.0f, 12, 3, 100},
    {7, 50, 90, 40, 5, 100, 0.24f, 0.15f, 7.0f, 14, 4, 100},
    {7, 70, 120, 360, 7, 200, 0.3f, 0.2f, 8.0f, 325, 7, 200},
};

const char* const kDashes = "----------------------------------------- ";

}  // namespace

void MP_UI_SetAlignQuality(int level) {
    // Out-of-range levels fall back to 1, which also keeps the table index valid.
    if (level < 0 || level > 4) level = 1;
    const QualityLevel& q = kLevels[level];

    // These values are the same at each level. They are written anyway so that a value changed
    // elsewhere does not survive a change of quality.
    MP_align_skip_on_no_change = 1;
    MP_align_rotate_singleskip = 1;
    MP_align_use_self_congruence = 0;
    MP_def_pic_min_equality = 0.5f;
    MP_align_minimum_improvement = 0.001f;
    MP_align_pass_reduce = 0;
    MP_align_zoom_predict_direction = 0;
    MP_def_pic_percentil_for_equal = 0.99f;
    MP_align_rotate_centerspan = 1.0f;
    MP_align_zoom_centerspan = 1.0f;
    MP_align_max_passes = q.maxPasses;
    MP_align_scroll_stallsteps = q.scrollStallsteps;
    MP_align_pass_min_improvement = 0.002f;
    MP_align_detail_stallsteps = q.detailStallsteps;
    MP_align_zoom_steps = q.zoomSteps;
    MP_align_zoom_centersteps = q.zoomCentersteps;
    MP_align_zoom_abtastrate = q.zoomAbtastrate;
    // One table column feeds both the plain and the centered rate; the rotate rate below works the
    // same way.
    MP_align_zoom_centered_abtastrate = q.zoomAbtastrate;
    // On a 4000 x 3000 image with factor 1, level 0 searches about 210 pixels each way and level 4
    // about 1050.
    MP_align_scroll_radius = q.scrollRadius;
    MP_align_zoom_percent = q.zoomPercent;
    MP_align_rotate_maxangle = q.rotateMaxangle;
    MP_align_rotate_anglesteps = q.rotateAnglesteps;
    MP_align_rotate_centersteps = q.rotateCentersteps;
    MP_align_rotate_abtastrate = q.rotateAbtastrate;
    MP_align_rotate_centered_abtastrate = q.rotateAbtastrate;
    MP_align_scroll_stallsteps_x = 2147483647;
    MP_align_scroll_abtastrate = 37;

    // All settings are in place by now; what follows only prints them.
    if (!MP_UI_GetDebugOutput()) return;
    MP_DebugPrintf("%s\r\n", kDashes);
    MP_DebugPrintf("Align Quality: %d\r\n", level);
    MP_DebugPrintf("%s\r\n", kDashes);
    // Read through its getter because this function does not set it.
    MP_DebugPrintf("MP_align_mtb_size              : %d\r\n", MP_UI_GetAlignMTBSize());
    MP_DebugPrintf("MP_align_skip_on_no_change     : %d\r\n", MP_align_skip_on_no_change);
    MP_DebugPrintf("MP_align_use_self_congruence   : %d\r\n", MP_align_use_self_congruence);
    MP_DebugPrintf("MP_align_pass_reduce           : %d\r\n", MP_align_pass_reduce);
    MP_DebugPrintf("\r\n");
    MP_DebugPrintf("MP_def_pic_min_equality        : %f\r\n", (double)MP_def_pic_min_equality);
    MP_DebugPrintf("MP_align_minimum_improvement   : %f\r\n", (double)MP_align_minimum_improvement);
    MP_DebugPrintf("MP_def_pic_percentil_for_equal : %f\r\n", (double)MP_def_pic_percentil_for_equal);
    MP_DebugPrintf("\r\n");
    MP_DebugPrintf("MP_align_zoom_predict_direction: %d\r\n", MP_align_zoom_predict_direction);
    MP_DebugPrintf("\r\n");
    MP_DebugPrintf("MP_align_scroll_radius         : %f\r\n", (double)MP_align_scroll_radius);
    MP_DebugPrintf("MP_align_scroll_abtastrate     : %d\r\n", MP_align_scroll_abtastrate);
    MP_DebugPrintf("\r\n");
    MP_DebugPrintf("MP_align_zoom_percent          : %f\r\n", (double)MP_align_zoom_percent);
    MP_DebugPrintf("MP_align_zoom_steps            : %d\r\n", MP_align_zoom_steps);
    MP_DebugPrintf("MP_align_zoom_centersteps      : %d\r\n", MP_align_zoom_centersteps);
    MP_DebugPrintf("MP_align_zoom_abtastrate       : %d\r\n", MP_align_zoom_abtastrate);
    MP_DebugPrintf("MP_align_zoom_centerspan       : %f\r\n", (double)MP_align_zoom_centerspan);
    MP_DebugPrintf("\r\n");
    MP_DebugPrintf("MP_align_rotate_maxangle       : %f\r\n", (double)MP_align_rotate_maxangle);
    MP_DebugPrintf("MP_align_rotate_anglesteps     : %d\r\n", MP_align_rotate_anglesteps);
    MP_DebugPrintf("MP_align_rotate_centersteps    : %d\r\n", MP_align_rotate_centersteps);
    MP_DebugPrintf("MP_align_rotate_abtastrate     : %d\r\n", MP_align_rotate_abtastrate);
    MP_DebugPrintf("MP_align_rotate_centerspan     : %f\r\n", (double)MP_align_rotate_centerspan);
    MP_DebugPrintf("MP_align_rotate_singleskip     : %d\r\n", MP_align_rotate_singleskip);
    MP_DebugPrintf("%s\r\n", kDashes);
}
