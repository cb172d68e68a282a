// Chalk drawing: the picture smoothed by the min-max de-noise, its edge strength stamped as soft
// discs that grow with the edge, roughened by a paper texture; this chalk plane mixes bleached,
// full-brightness colours of the smoothed picture over paper made of the input tinted toward a
// chosen colour. The result is blended over the input by blend mode, opacity and regions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_progress.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "filters/painting/mp_painting.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_drivers.h"

namespace {

// The chalk pass state besides MP_JobContext: the images and planes of the driver.
struct ChalkState {
    // Read by the bleach and edge passes only. Once both are done the compose pass may overwrite
    // this memory, and it does.
    const u16* smoothed;  // A
    u16* bleached;        // B
    u16* edges;           // C
    u16* chalk;           // D
    const u8* texture;
    int texW, texH;
    float bleach, exponent, radius, scale, mix;
    float tint[3];
};
// Shared by all chalk workers. The driver fills it before the first pass; the workers change the
// planes it points to, not its fields.
ChalkState g_Chalk;

// Pulls each colour toward white by the bleach amount, then scales it until its largest channel is
// full, so hue survives but brightness does not.
void MP_ChalkBleachWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    // Bleach as a 14-bit fraction, 16384 being 1. The blend below peaks at 65535 * 16384, which
    // still fits a signed 32-bit int.
    const int K = (int)(g_Chalk.bleach * 16384.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = g_Chalk.smoothed + (size_t)y * w * 3;
        u16* out = g_Chalk.bleached + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, out += 3) {
            float v[3];
            // The added 1 keeps the vector from having zero length, which the division by its norm
            // needs. An unbleached black pixel becomes (1, 1, 1) and therefore comes out white.
            for (int k = 0; k < 3; ++k) v[k] = (float)((((int)in[k] * (16384 - K) + K * 65535) >> 14) + 1) * MP_SAMPLE_SCALE;
            const float inv = 1.0f / sqrtf(v[1] * v[1] + v[0] * v[0] + v[2] * v[2]);
            float n[3];
            for (int k = 0; k < 3; ++k) n[k] = v[k] * inv;
            const float M = std::max(n[0], std::max(n[1], n[2]));
            for (int k = 0; k < 3; ++k) out[k] = (u16)std::min(n[k] * (65535.0f / M), 65535.0f);
        }
    }
}

void MP_ChalkCurveTableWorker(TaskFuncParams job) {
    const float g = g_Chalk.exponent;
    // Here the job range counts table entries, not rows. Powers below 0.2 are cut to 0 and the
    // rest is stretched back to 0..65535, so weak edges leave no chalk: with g = 0.25 the cut lies
    // near entry 105.
    for (u32 i = job.ystart; i < job.yend; ++i)
        MP_ValueTable[i] = std::max(powf((float)i * MP_SAMPLE_SCALE, g) - 0.2f, 0.0f) / 0.8f * 65535.0f;
}

void MP_ChalkEdgeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const u16* A = g_Chalk.smoothed;
    auto sum = [&](int x, int y) {
        const u16* p = A + ((size_t)y * W + x) * 3;
        return (int)p[0] + p[1] + p[2];
    };
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < W; ++x) {
            const int s = sum(x, y);
            int d = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    // Neighbours outside the image repeat the border pixel and so add no false
                    // edge there.
                    d += std::abs(s - sum(std::clamp(x + dx, 0, W - 1), std::clamp(y + dy, 0, H - 1)));
                }
            // The shift averages over eight neighbours, the division over three channels. If all
            // neighbours are 300 higher in each channel, d = 8 * 900 = 7200, then 900, then index
            // 300.
            const int index = std::min((d >> 3) / 3, 65535);
            g_Chalk.edges[(size_t)y * W + x] = (u16)MP_ValueTable[index];
        }
}

// Discs reach beyond the band's rows: the maximum is taken atomically, so neighbouring bands
// meeting in one pixel give the same result for any thread count and timing.
inline void chalkMax(u16* p, u16 v) {
    u16 cur = __atomic_load_n(p, __ATOMIC_RELAXED);
    // A failed exchange reloads cur, so the loop ends as soon as the stored value is at least v.
    // Relaxed order is enough because only this one value matters, not its order against other
    // memory.
    while (v > cur && !__atomic_compare_exchange_n(p, &cur, v, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
}

// Stamps a disc for each edge pixel, with both radius and peak taken from its strength. With R =
// 20, v = 32768 gives r = 10, and 5 pixels from the centre the disc holds 0.75 * v = 24576.
void MP_ChalkSplatWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    const float R = g_Chalk.radius;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y)
        for (int x = 0; x < W; ++x) {
            const int v = g_Chalk.edges[(size_t)y * W + x];
            const int r = (int)((float)v * MP_SAMPLE_SCALE * R);
            // A radius below 1 stamps nothing, not even the centre; with R = 7 this drops
            // strengths under 9363.
            if (r <= 0) continue;
            const float inv = 1.0f / (float)(r * r);
            for (int dy = std::max(-r, -y); dy <= std::min(r, H - 1 - y); ++dy) {
                u16* row = g_Chalk.chalk + (size_t)(y + dy) * W;
                for (int dx = std::max(-r, -x); dx <= std::min(r, W - 1 - x); ++dx) {
                    const int d2 = dx * dx + dy * dy;
                    if (d2 >= r * r) continue;
                    chalkMax(row + x + dx, (u16)((1.0f - (float)d2 * inv) * (float)v));
                }
            }
        }
}

void MP_ChalkTextureWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width, H = (int)c.height;
    // Both axes are divided by the longer side, so that side spans F repeats of the texture. At
    // width 1000, texture width 512 and F = 2, tu starts at -512 and grows by 1.024 texels a
    // pixel.
    const float m = (float)std::max(W, H), F = g_Chalk.scale;
    const float tw = (float)g_Chalk.texW, th = (float)g_Chalk.texH;
    for (int y = (int)job.ystart; y < (int)job.yend; ++y) {
        const float tv = ((float)y / m - 0.5f) * th * F;
        float tu = (0.0f / m - 0.5f) * tw * F;
        const float step = (1.0f / m) * tw * F;
        u16* D = g_Chalk.chalk + (size_t)y * W;
        for (int x = 0; x < W; ++x, tu += step) {
            const int smp = MP_SampleBilinearGreenTextureWrap(tu, tv, g_Chalk.texW, g_Chalk.texH, g_Chalk.texture);
            // Scales the plane in place. The sample is cut to 14 bits first so that the product
            // fits an int; a sample of 65535 becomes 16383 and leaves a full D at 65531.
            D[x] = (u16)(((smp >> 2) * (int)D[x]) >> 14);
        }
    }
}

void MP_ChalkComposeWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const size_t w = c.width;
    const float k = g_Chalk.mix;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * w * 3;
        const u16* B = g_Chalk.bleached + (size_t)y * w * 3;
        const u16* D = g_Chalk.chalk + (size_t)y * w;
        u16* out = c.destination + (size_t)y * w * 3;
        for (size_t x = 0; x < w; ++x, in += 3, B += 3, out += 3) {
            // t is the chalk cover: 0 shows the tinted paper, 1 the bleached colour. The paper is
            // the input at k = 1 and the plain tint at k = 0.
            const float t = (float)D[x] * MP_SAMPLE_SCALE;
            for (int j = 0; j < 3; ++j)
                out[j] = (u16)std::min(((float)in[j] * k + (1.0f - k) * g_Chalk.tint[j] * 65535.0f) * (1.0f - t) +
                                           (float)B[j] * t,
                                       65535.0f);
        }
    }
}

}  // namespace

int MP_calcPixelChalkPaint(int width, int height, u16* src, u16* dst, int srcBytes, int dstBytes, Params* params) {
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const int type = std::clamp((int)(params->p[0][0] * 3.0f + 0.05f), 0, 3);
    const int slot = 510 + type;
    const u8* tex = static_cast<const u8*>(MP_GetTexturePixels(slot));
    const int tw = MP_GetTextureWidth(slot), th = MP_GetTextureHeight(slot);
    if (!tex || tw < 1 || th < 1 || MP_GetTextureBytesPerPixel(slot) != 3) return MP_OUTOFMEMORY;

    const size_t n = (size_t)width * (size_t)height;
    MP_FrameScope scope;
    // The output block holds A (the smoothed picture, later the composed chalk picture); B, C and
    // D follow it.
    u16* A = scope.output(width, height, n * 3 * 2 + n * 2 * 2);
    std::unique_ptr<Params> copy(new (std::nothrow) Params);
    if (!A || !copy) return MP_OUTOFMEMORY;
    // B takes three samples a pixel, C and D one each: the 10 bytes a pixel requested above.
    u16* B = static_cast<u16*>(scope.extra());
    u16* C = B + n * 3;
    u16* D = C + n;

    // Smoothing with the min-max de-noise on a copy of the record.
    std::memcpy(copy.get(), params, sizeof(Params));
    // The de-noise reads the same slots with its own meaning, so they are overwritten in the copy;
    // params keeps the chalk settings for the lines below.
    copy->p[0][0] = 1.0f;
    static const float kFlat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(copy->p[1], kFlat, sizeof(kFlat));
    copy->p[2][0] = 0.0f;
    copy->p[2][1] = 100.0f;
    std::memset(copy->p[3], 0, sizeof(copy->p[3]));
    rc = MP_calcPixelDeNoiseMinMax(width, height, src, A, srcBytes, dstBytes, copy.get());
    if (rc != MP_SUCCESS) return rc;

    g_Chalk = ChalkState{};
    g_Chalk.smoothed = A;
    g_Chalk.bleached = B;
    g_Chalk.edges = C;
    g_Chalk.chalk = D;
    g_Chalk.texture = tex;
    g_Chalk.texW = tw;
    g_Chalk.texH = th;
    g_Chalk.bleach = params->p[3][0];
    // Runs from 0.9 at slider 0 down to 0.25 at slider 1. A smaller exponent lifts weak edges over
    // the 0.2 cut and so draws more chalk.
    g_Chalk.exponent = (1.0f - powf(params->p[1][0], 0.5f)) * 0.65f + 0.25f;
    // Two percent of the longer side but at least 7, then down to half as the slider rises: 4000
    // pixels give 80 to 40. The same slider raises the texture repeats in the next line.
    g_Chalk.radius = std::max(7.0f, (float)std::max(width, height) * 0.02f) * ((1.0f - params->p[2][0]) * 0.5f + 0.5f);
    g_Chalk.scale = (params->p[2][0] * 20.0f + 2.0f) * (type == 1 || type == 2 ? 0.4f : 1.0f);
    g_Chalk.mix = params->p[4][0];
    g_Chalk.tint[0] = params->p[5][2];
    g_Chalk.tint[1] = params->p[5][3];
    g_Chalk.tint[2] = params->p[5][4];

    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    c.source = src;
    c.destination = A;
    MP_JobContext = c;
    rc = MP_FrameRowPasses(MP_ChalkBleachWorker, params, height, 0);
    // The edge pass looks its strengths up in this table, so the table has to be complete first.
    if (rc == MP_SUCCESS) rc = MP_FrameTablePass(MP_ChalkCurveTableWorker, params, MP_FrameAllThreadJobs());
    if (rc == MP_SUCCESS) rc = MP_FrameRowPasses(MP_ChalkEdgeWorker, params, height, 0);
    if (rc == MP_SUCCESS) {
        // The splat keeps the maximum of old and new values, so leftovers in D would show up as
        // chalk.
        std::memset(D, 0, n * 2);
        rc = MP_FrameRowPasses(MP_ChalkSplatWorker, params, height, 1);
    }
    if (rc == MP_SUCCESS) rc = MP_FrameRowPasses(MP_ChalkTextureWorker, params, height, 0);
    if (rc == MP_SUCCESS) {
        const int mx = n ? *std::max_element(D, D + n) : 0;
        float m = (float)mx * MP_SAMPLE_SCALE;
        // Without any edge the plane is all zero; this floor keeps the inverse finite and the
        // result is bare paper.
        if (m <= 0.0f) m = 0.001f;
        const float inv = 1.0f / m;
        // Stretches the plane so that its strongest chalk covers fully. A maximum of 26214 gives m
        // = 0.4 and inv = 2.5, so 10000 becomes 25000.
        for (size_t i = 0; i < n; ++i) D[i] = (u16)std::min((float)D[i] * inv, 65535.0f);
        // Writes into A through c.destination, so from here on A is the chalk picture and the
        // smoothed one is gone.
        rc = MP_FrameRowPasses(MP_ChalkComposeWorker, params, height, 0);
    }
    if (rc == MP_SUCCESS) {
        rc = MP_PrepareGeometrySets(width, height, 7, params);
        // Only lack of memory and an abort stop the filter here; other results of the preparation
        // count as success.
        if (rc != MP_OUTOFMEMORY && rc != MP_ABORTED) rc = MP_SUCCESS;
    }
    if (rc == MP_SUCCESS && MP_FrameNeedsFullMix(params, c.blendMode, c.opacity)) {
        // The chalk picture over the input, written over the chalk picture pixel by pixel.
        c.prepared = A;
        c.destination = A;
        MP_JobContext = c;
        rc = MP_FrameRowPasses(MP_LayerBlendWorker, params, height, 0);
    }
    // Reached with a failed rc as well. Until this call dst has only been checked, since the
    // passes work in the frame's own block.
    rc = MP_FrameFinish(rc, A, dst, width, height);
    if (rc == MP_SUCCESS) MP_FrameReportDone();
    return rc;
}
