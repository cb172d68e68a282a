// Polarising filter, pastel colours and white correction: chains of other filters over one
// intermediate image, run on a private copy of the caller's record and mixed into the
// destination at the end. A failed sub-filter fails the composite; the destination is then
// untouched.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_image.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "filters/composites/mp_composite_mix.h"
#include "filters/enhance/mp_enhance.h"
#include "framework/mp_frame.h"
#include "framework/mp_dispatch.h"
#include "framework/mp_drivers.h"

namespace {

void clearSlot(Params* p, int slot) { std::memset(p->p[slot], 0, sizeof(p->p[slot])); }

// Copies six x,y pairs, x rising from 0 to 1, to the front of a slot; the slot must hold at least
// 12 floats.
void setCurve(Params* p, int slot, const float pts[12]) { std::memcpy(p->p[slot], pts, 12 * sizeof(float)); }

// Maps a 0..1 fraction of this filter's work into the progress window set by the caller, so a
// nested run reports only its own share.
inline void reportAt(float fraction) {
    ReportProgress(MP_KernelProgressId, MP_KernelProgressOffset + fraction * MP_KernelProgressScale);
}

}  // namespace

// Only the first stage reads src; the later ones work in place on R, so their order is part of the
// look. Each stage expects its own slot layout, which is why the slots of P are rewritten before
// every call while params stays as the caller passed it.
int MP_calcPixelPolfilter(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float D = params->p[0][0], L = params->p[1][0], F = params->p[2][0];
    MP_FrameScope scope;
    // Besides the output image this asks for room for R, three 16-bit samples or 6 bytes a pixel.
    // The cast to size_t comes first because the product can exceed an int on large images.
    u16* out = scope.output(width, height, (size_t)width * height * 6);
    if (!out) return MP_OUTOFMEMORY;
    u16* R = static_cast<u16*>(scope.extra());
    Params P = *params;
    const float mask[12] = {0.0f, 0.0f, 0.2f, 0.8f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f};

    P.p[0][0] = 1.0f;
    P.p[1][0] = 0.25f + 0.75f * D;
    setCurve(&P, 2, mask);
    // Neutral mixing for the sub-filter: mode 0 at opacity 100 and, with the next slot cleared, no
    // regions. The caller's blend settings must act once, in the final mix, and not at every
    // stage.
    P.p[3][0] = 0.0f, P.p[3][1] = 100.0f;
    clearSlot(&P, 4);
    if ((rc = MP_calcPixelLocalContrast(width, height, src, R, sb, db, &P)) != MP_SUCCESS) return rc;
    P.p[0][0] = 1.0f;
    P.p[1][0] = 0.5f - 0.15f * D;
    setCurve(&P, 2, mask);
    P.p[3][0] = 0.0f, P.p[3][1] = 100.0f;
    clearSlot(&P, 4);
    if ((rc = MP_calcPixelSoftContrast(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    P.p[0][0] = 1.0f, P.p[1][0] = 0.0f, P.p[2][0] = L, P.p[3][0] = 0.5f;
    P.p[4][0] = 0.0f, P.p[4][1] = 100.0f;
    clearSlot(&P, 5);
    if ((rc = MP_calcPixelLightShadow(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    P.p[0][0] = F, P.p[1][0] = 0.5f;
    P.p[2][0] = 0.0f, P.p[2][1] = 100.0f;
    clearSlot(&P, 3);
    if ((rc = MP_calcPixelColorLightShadow(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    // L scales the inner points and leaves the white end fixed: at L = 1, q is 0.6 and input 0.8
    // maps to 0.48, while L = 0 gives the identity curve.
    const float q = 1.0f - 0.4f * L;
    const float tone[12] = {0.0f, 0.0f, 0.2f, 0.2f * q, 0.4f, 0.4f * q, 0.6f, 0.6f * q, 0.8f, 0.8f * q, 1.0f, 1.0f};
    setCurve(&P, 0, tone);
    P.p[1][0] = 0.0f, P.p[1][1] = 100.0f;
    clearSlot(&P, 2);
    if ((rc = MP_calcPixelGradationLagrange(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;

    P.p[0][0] = 0.0f, P.p[0][1] = 100.0f;
    clearSlot(&P, 1);
    // P still carries the luminance extremes copied from the caller's record, so they are measured
    // again on R as the earlier stages left it.
    MP_MT_CalcLuminanceMinMax((float)width, (float)height, R, &P.lummin, &P.lummax);
    if ((rc = MP_calcPixelautomaticbwpoint(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    // Takes params and not P, whose slots 3 and 4 were overwritten for the sub-filters; the
    // caller's blend mode, opacity and regions are still intact there.
    rc = MP_CompositeFinish(width, height, src, R, out, params, 3, 4);
    return MP_FrameFinish(rc, out, dst, width, height);
}

// Two passes of its own write the first result from src into R, then soft contrast reworks R in
// place and the finish mixes it with src.
int MP_calcPixelPastell(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float k = params->p[0][0], T = params->p[1][0], G = params->p[2][0];
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * height * 6);
    if (!out) {
        reportAt(1.0f);
        return MP_OUTOFMEMORY;
    }
    u16* R = static_cast<u16*>(scope.extra());
    Params P = *params;
    MP_FilterJobContext c{};
    c.width = (u32)width;
    c.height = (u32)height;
    c.params = params;
    c.source = src;
    c.destination = R;
    c.f[0] = k;
    // Must be set before the passes start, since it carries the images, their size and k to the
    // workers.
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(MP_PastellValueTableWorker, params, MP_FrameTableJobs())) != MP_SUCCESS) return rc;
    if ((rc = MP_FrameRowPasses(MP_PastellHSVWorker, params, height)) != MP_SUCCESS) return rc;
    reportAt(0.4f);
    // The square gives fine control at the low end: G = 0, 0.5 and 1 yield 0.05, 0.2875 and 1.
    P.p[0][0] = 0.95f * G * G + 0.05f;
    // With k = 0 this stays at 0.5 whatever T is; with k = 1 it falls from 0.475 at T = 0 to 0.125
    // at T = 1.
    P.p[1][0] = 0.5f - (1.4f * T + 0.1f) * (0.25f * k);
    const float flat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    setCurve(&P, 2, flat);
    P.p[3][0] = 0.0f, P.p[3][1] = 100.0f;
    clearSlot(&P, 4);
    if ((rc = MP_calcPixelSoftContrast(width, height, R, R, sb, db, &P)) != MP_SUCCESS) return rc;
    reportAt(0.9f);
    rc = MP_CompositeFinish(width, height, src, R, out, params, 3, 4);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) reportAt(1.0f);
    return rc;
}

namespace {

// Six curve points of the white (highlight) or black (shadow) curve of amount t for the median
// offset M.
void correctionCurve(bool white, float M, float t, float* q) {
    // The inner points slide along the diagonal with the median: the third white one sits at 0.65
    // for M = 0 and at 0.74 for M = 1.
    const float x[4] = {white ? 0.2f + 0.05f * M : 0.2f - 0.04f * M, white ? 0.5f + 0.12f * M : 0.35f - 0.09f * M,
                        white ? 0.65f + 0.09f * M : 0.5f - 0.12f * M, white ? 0.8f + 0.04f * M : 0.8f - 0.05f * M};
    // Lifts grow towards the bright end for white and towards the dark end for black. At t = 1 and
    // M = 0 the last white point is (0.8, 0.95); t = 0 gives the identity and a negative t lowers
    // the curve.
    const float lift[4] = {white ? 0.02f : 0.15f, white ? 0.05f : 0.1f, white ? 0.1f : 0.05f, white ? 0.15f : 0.02f};
    q[0] = 0.0f, q[1] = 0.0f;
    for (int i = 0; i < 4; ++i) q[2 + 2 * i] = x[i], q[3 + 2 * i] = x[i] + lift[i] * t;
    q[10] = 1.0f, q[11] = 1.0f;
}

inline bool isSet(float v) { return std::fabs(v) > 0.001f; }

}  // namespace

// Runs up to four curve passes, white before black and per-channel before overall, each on the
// result of the one before. All share the median offset M measured once on the source, so an
// earlier pass doesn't shift the curves of a later one.
int MP_calcPixelBWcorrection(int width, int height, u16* src, u16* dst, int sb, int db, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float* s = nullptr;
    float a[8];
    for (int i = 0; i < 8; ++i) {
        s = params->p[i];
        // A setting of 0.5 means no change. Slots 0 and 4 rise with the setting and the other six
        // fall: 0.75 gives 0.55 in the former and -0.55 in the latter.
        a[i] = (i == 0 || i == 4 ? (2.0f * s[0] - 1.0f) : (2.0f * (1.0f - s[0]) - 1.0f)) * 1.1f;
    }
    const float w = a[0], cw = a[1], mw = a[2], yw = a[3], kb = a[4], cb = a[5], mb = a[6], yb = a[7];
    MP_FrameScope scope;
    u16* out = scope.output(width, height, (size_t)width * height * 6);
    if (!out) return MP_OUTOFMEMORY;
    u16* R = static_cast<u16*>(scope.extra());

    // Median luminance from every third row and column.
    static thread_local int hist[16384];
    // The table outlives the call on its thread, so old counts must be wiped.
    std::memset(hist, 0, sizeof(hist));
    // With weights summing to about 1, the largest sum is near 65535 x 16383, which still fits an
    // int; the shift by 16 then brings it into the 16384 bins.
    const int wr = (int)(params->lumr * 16383.0f), wg = (int)(params->lumg * 16383.0f), wb = (int)(params->lumb * 16383.0f);
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3) {
            const u16* p = src + ((size_t)y * width + x) * 3;
            ++hist[((p[0] * wr + p[1] * wg + p[2] * wb) >> 16) & 16383];
        }
    // Rounds up as the loops do: a height of 10 visits rows 0, 3, 6 and 9, and (10 + 2) / 3 is 4.
    const int n = ((height + 2) / 3) * ((width + 2) / 3);
    int median = 8192, sum = 0;
    for (int i = 0; i < 16384; ++i) {
        sum += hist[i];
        if (sum >= n / 2) {
            median = i;
            break;
        }
    }
    // Maps the median bin to -1..1: bin 8192 gives 0 and bin 4096 gives -0.5.
    const float M = ((float)median * (1.0f / 16384.0f) - 0.5f) * 2.0f;

    Params P = *params;
    bool applied = false;
    // Per-channel curves fill slots 0 to 2, so the blend slot is 3; the single curve leaves it at
    // 1. The first pass to run reads src and later ones read R, which saves an initial copy.
    auto run = [&](bool perChannel) {
        P.p[perChannel ? 3 : 1][0] = 0.0f;
        P.p[perChannel ? 3 : 1][1] = 100.0f;
        const MP_FilterDriver d = perChannel ? MP_calcPixelColorGradation : MP_calcPixelGradationLagrange;
        const int r = d(width, height, applied ? R : src, R, sb, db, &P);
        applied = true;
        return r;
    };
    auto clearAll = [&]() {
        // Removes the previous pass's curves and the caller's regions; the fields of P outside the
        // slots are kept.
        for (int i = 0; i < MP_MAX_PARAMETER; ++i) clearSlot(&P, i);
    };
    if (isSet(cw) || isSet(mw) || isSet(yw)) {
        clearAll();
        // Each channel curve averages two of the three amounts, so one amount alone moves two
        // curves by half: yw = 0.8 gives 0.4 in slots 0 and 1 and an identity curve in slot 2.
        correctionCurve(true, M, (yw + mw) / 2.0f, P.p[0]);
        correctionCurve(true, M, (yw + cw) / 2.0f, P.p[1]);
        correctionCurve(true, M, (mw + cw) / 2.0f, P.p[2]);
        if ((rc = run(true)) != MP_SUCCESS) return rc;
    }
    reportAt(0.3f);
    if (isSet(w)) {
        clearAll();
        correctionCurve(true, M, w, P.p[0]);
        if ((rc = run(false)) != MP_SUCCESS) return rc;
    }
    reportAt(0.5f);
    if (isSet(cb) || isSet(mb) || isSet(yb)) {
        clearAll();
        correctionCurve(false, M, (yb + mb) / 2.0f, P.p[0]);
        correctionCurve(false, M, (yb + cb) / 2.0f, P.p[1]);
        correctionCurve(false, M, (mb + cb) / 2.0f, P.p[2]);
        if ((rc = run(true)) != MP_SUCCESS) return rc;
    }
    reportAt(0.8f);
    if (isSet(kb)) {
        clearAll();
        correctionCurve(false, M, kb, P.p[0]);
        if ((rc = run(false)) != MP_SUCCESS) return rc;
    }
    reportAt(0.9f);
    // If no pass ran, R was never written, so src itself serves as the result.
    rc = MP_CompositeFinish(width, height, src, applied ? R : src, out, params, 8, 9);
    rc = MP_FrameFinish(rc, out, dst, width, height);
    if (rc == MP_SUCCESS) reportAt(1.0f);
    return rc;
}
