// Starry sky (sky pixels above a horizon become a dark sky with seeded, twinkling stars) and
// moon (a shaded, tinted disc from texture slot 1 with a glow, added to the picture). Both paint
// their layer on the driver's thread or in bands into the frame's extra block, then run the
// final pass into the output block, which is copied to the destination after a full run.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_bands.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_sampler.h"
#include "core/mp_settings.h"
#include "framework/mp_frame.h"
#include "framework/mp_drivers.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Starry sky.
constexpr int kStarsMax = 10000;

// Shared between the driver and the sky workers. MP_calcPixelStars fills it after the stars are
// painted and before the row passes start; the workers only read it, so bands need no locking.
struct StarsSetup {
    float sky[3];  // sky colour
    float h;       // horizon row (float)
    // Points into the frame's extra block and is valid only while the driver's scope lives.
    const u16* stars;
};
StarsSetup g_stars;

// Fills the table with (i / 65535)^g, which starsSky looks up as its colour-match weight. The
// exponent comes from MP_JobContext, so the driver must store f[0] before this pass. With g = 47 a
// match of 0.9 counts for only about 0.007.
void starsPowTableWorker(TaskFuncParams job) {
    const float g = MP_JobContext.f[0];
    for (u32 i = job.ystart; i < job.yend; ++i) MP_ValueTable[i] = powf((float)i * (1.0f / 65535.0f), g);
}

// The sky result q of pixel s (0..1) in row y above the horizon.
inline void starsSky(const Params* p, const float k[3], float h, int y, const float s[3], const u16* star,
                     float q[3]) {
    // The offset keeps the length of a black pixel above zero; black then has the direction of
    // neutral grey. starsNormalizedSky adds the same offset, so both directions are comparable.
    float n[3] = {s[0] + 0.001f, s[1] + 0.001f, s[2] + 0.001f};
    const float len = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const float il = 1.0f / len;
    n[0] *= il;
    n[1] *= il;
    n[2] *= il;
    // Mean difference of the two colour directions: 0 for the same hue at any brightness, which
    // selects table entry 65535 and a weight of 1. The mask below keeps the index within 16 bits.
    const float diff = (fabsf(k[0] - n[0]) + fabsf(k[1] - n[1]) + fabsf(k[2] - n[2])) * 0.33333f;
    const u32 idx = (u32)(i64)((1.0f - diff) * 65535.0f) & 0xFFFFu;
    const float L = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
    // Three factors make the layer's share: height above the horizon, colour match and darkness of
    // the pixel. With h = 400, y = 100, a perfect match and L = 0.5 this is 0.75 * 1 * 0.75 =
    // 0.5625. Callers must pass y < h, which also rules out h = 0.
    const float a = (h - (float)y) / h * MP_ValueTable[idx] * (1.0f - L * L);
    // The star image is zero between the stars, so a large share darkens the sky there instead of
    // leaving it as it was.
    for (int c = 0; c < 3; ++c) q[c] = (1.0f - a) * s[c] + a * (star[c] * MP_SAMPLE_SCALE);
}

void starsNormalizedSky(float k[3]) {
    float v[3] = {g_stars.sky[0] + 0.001f, g_stars.sky[1] + 0.001f, g_stars.sky[2] + 0.001f};
    const MP_Vec3 n = MP_NormalizeVec3(v);
    k[0] = n.v[0];
    k[1] = n.v[1];
    k[2] = n.v[2];
}

// Plain path without region, blend mode or opacity. The sky direction is the same for the whole
// picture and is worked out once per band.
void starsWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    float k[3];
    starsNormalizedSky(k);
    const float h = g_stars.h;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        // Rows from the horizon down are copied. With h <= 0 this takes every row, so starsSky
        // never divides by zero.
        if ((float)y >= h) {
            if (out != in) std::memcpy(out, in, (size_t)W * 6);
            continue;
        }
        const u16* star = g_stars.stars + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3, star += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float q[3];
            starsSky(c.params, k, h, (int)y, s, star, q);
            for (int i = 0; i < 3; ++i) out[i] = (u16)(q[i] * 65535.0f);
        }
    }
}

// Path for regions, blend modes and partial opacity. It uses the same starsSky as the plain path,
// but passes its result on as a layer.
void starsBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    float k[3];
    starsNormalizedSky(k);
    const float h = g_stars.h;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        const u16* star = g_stars.stars + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, out += 3, star += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float r[3] = {s[0], s[1], s[2]};
            const float w = MP_FrameRegionWeight(x, (int)y, c);
            if (w > 0.0f) {
                float l[3] = {s[0], s[1], s[2]};
                // Below the horizon the layer is the source itself. The blend mode still runs
                // there, so a mode that changes a colour blended with itself also acts on the
                // ground.
                if ((float)y < h) starsSky(c.params, k, h, (int)y, s, star, l);
                MP_BlendPixelWithOpacity(r, s, l, c.blendMode, c.opacity);
                if (w < 1.0f) MP_MixRGB(s, r, w);
            }
            for (int i = 0; i < 3; ++i) out[i] = (u16)(r[i] * 65535.0f);
        }
    }
}

// Paints the stars (driver's thread; the generator is global).
void starsPaint(u16* img, int W, int H, int count, float S, float t, const float* phase, const float* speed) {
    // The fixed seed puts the stars in the same places for each frame; only t changes between
    // frames. Each star must take the same number of draws, or all stars after it would move.
    MP_SetRandomSeed(0x12345678u);
    for (int i = 0; i < count; ++i) {
        const float u1 = (float)MP_Random() / 32767.0f, u2 = (float)MP_Random() / 32767.0f;
        const float u3 = (float)MP_Random() / 32767.0f, u4 = (float)MP_Random() / 32767.0f;
        // The result is dropped, but the draw is part of the sequence: removing it shifts the
        // sizes, tints and places that follow.
        MP_Random();
        const int rs = MP_Random() & 0x3FFF, rc = MP_Random() & 0x3FFF;
        // Radius in pixels. The sine moves the factor between 0.5 and 1, so a star shrinks to half
        // its size at most. With rs = 8192, S = 1 and a sine of 0 it is 0.5 * 0.75 * 40 + 0.001 =
        // 15.001. The small addend keeps the later division by rad defined.
        const float rad =
            (float)rs / 16384.0f * S * ((sinf(t * speed[i] * 2.2f + phase[i]) + 1.0f) * 0.25f + 0.5f) * 40.0f + 0.001f;
        // The tint runs from bluish at 0 through white at 1 to reddish at 2; the upper half is
        // folded back and swaps the red and blue bases. For rc = 2048, cc is about 0.25: red gets
        // 0.4 * 131070, about 52430, while blue would get 0.625 * 131070 and is capped at 65535.
        float cc = (float)rc / 16383.0f * 2.0f, pR = 0.2f, pB = 0.5f;
        if (!(cc < 1.0f)) {
            cc = 2.0f - cc;
            pR = 0.5f;
            pB = 0.2f;
        }
        const float col[3] = {std::min(((1.0f - cc) * pR + cc) * 131070.0f, 65535.0f),
                              std::min(((1.0f - cc) * 0.3f + cc) * 131070.0f, 65535.0f),
                              std::min(((1.0f - cc) * pB + cc) * 131070.0f, 65535.0f)};
        const int cx = (int)((float)W * u1), cy = (int)((float)H * u2);
        // Always larger than rad. As the sub-pixel shifts u3 and u4 lie in 0..1, the half-open
        // range [-ri, ri) still reaches every cell of the disc.
        const int ri = (int)(rad + 1.0f);
        const float rad2 = rad * rad;
        for (int dy = -ri; dy < ri; ++dy) {
            // Stars crossing an edge go on at the opposite one. This also catches a centre row
            // equal to H, which u2 = 1 gives.
            int Y = cy + dy;
            if (Y < 0) Y += H;
            else if (Y >= H) Y -= H;
            if (Y < 0 || Y >= H) continue;  // a disc larger than the picture wraps once only
            for (int dx = -ri; dx < ri; ++dx) {
                const float fx = (float)dx + u3, fy = (float)dy + u4;
                const float d2 = fx * fx + fy * fy;
                if (!(d2 < rad2)) continue;
                int X = cx + dx;
                if (X < 0) X += W;
                else if (X >= W) X -= W;
                if (X < 0 || X >= W) continue;
                // Brightness falls with the cube of the distance from the rim: halfway out it is
                // 0.5^3 = 0.125.
                const float b = 1.0f - sqrtf(d2) / rad;
                const float v = b * b * b;
                u16* px = img + ((size_t)Y * W + X) * 3;
                // Overlapping stars keep the brighter value per channel instead of adding up, so
                // nothing overflows and the painting order does not matter. It relies on the image
                // being cleared first.
                for (int k = 0; k < 3; ++k) px[k] = std::max(px[k], (u16)(v * col[k]));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Moon. Texture slot 1: 8-bit RGB.
constexpr int kMoonSlot = 1;

// State of the running moon pass. The driver rewrites Q and ri between the disc and the glow, so a
// pass must have returned before they change; workers only read.
struct MoonSetup {
    const u8* tex;
    int tw, th;
    int cx, cy;        // centre cell
    int ri;            // half size of the walked square
    float Q;           // radius of the running pass (R or R2)
    // Light direction, not of unit length; moonShade divides its length out.
    double Lx, Ly, Lz;
    float col[3];
    float phase, G, k;
    bool panorama;
    u16* moon;
};
MoonSetup g_moon;

// Sphere shading of offset (dx, dy) for radius Q; false where the pixel is not touched.
inline bool moonShade(const MoonSetup& m, int dx, int dy, float* rr, float* f) {
    *rr = sqrtf((float)(dx * dx + dy * dy)) / m.Q;
    // Offsets on or outside the rim are skipped, which also keeps the root below real.
    if (!(*rr < 1.0f)) return false;
    // Depth is 1 at the centre and 0 at the rim. It is taken from rr rather than its square, so
    // (ux, uy, z) is not a unit vector in between and the cosine has to be divided by its length.
    const float z = sqrtf(1.0f - *rr);
    const float ux = (float)dx / m.Q, uy = (float)dy / m.Q;
    const float Lx = (float)m.Lx, Ly = (float)m.Ly, Lz = (float)m.Lz;
    const float dot = ux * Lx + uy * Ly + z * Lz;
    // Lit points are those with a negative product. At phase 0 the light is (0, 0, 2) and nothing
    // is drawn; at phase 0.5 the centre gives a cosine of -1 and f = 1. A negative product also
    // means that neither vector is zero, so the division is defined.
    if (!(dot < 0.0f)) return false;
    const float cosv = dot / sqrtf((ux * ux + uy * uy + z * z) * (Lx * Lx + Ly * Ly + Lz * Lz));
    *f = -cosv * z * 0.99f + 0.01f;
    return true;
}

// Column of offset dx, or -1 when it is not drawn.
inline int moonColumn(const MoonSetup& m, int dx, int W) {
    int X = m.cx + dx;
    // Only panoramas wrap, and only once: with W = 1000 and cx = 990, dx = 20 lands in column 10.
    // Otherwise that offset is dropped.
    if (m.panorama) {
        if (X < 0) X += W;
        else if (X >= W) X -= W;
    }
    return (X < 0 || X >= W) ? -1 : X;
}

// The disc overwrites the layer and the glow adds to it, so the disc pass must come first. Rows
// are not wrapped, so each job row owns its own picture row and bands never write the same line.
template <bool Glow>
void moonLayerWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const MoonSetup& m = g_moon;
    const int W = (int)c.width, H = (int)c.height, ri = m.ri;
    // Glow strength by phase: 1.5 at 0.5, 0.75 at 0.25, and 0 at 0 or 1.
    const float P = (1.0f - fabsf(m.phase - 0.5f) * 2.0f) * 1.5f;
    for (u32 row = job.ystart; row < job.yend; ++row) {
        const int dy = (int)row - ri;
        const int Y = m.cy + dy;
        if (Y < 0 || Y >= H) continue;
        // Maps [-ri, ri) to [0, th): the middle row samples the middle of the texture, whatever
        // its size.
        const float ty = ((float)dy / (float)ri * 0.5f + 0.5f) * (float)m.th;
        u16* line = m.moon + (size_t)Y * W * 3;
        for (int dx = -ri; dx < ri; ++dx) {
            const int X = moonColumn(m, dx, W);
            if (X < 0) continue;
            float rr, f;
            if (!moonShade(m, dx, dy, &rr, &f)) continue;
            u16* px = line + (size_t)X * 3;
            if (!Glow) {
                const float tx = ((float)dx / (float)ri * 0.5f + 0.5f) * (float)m.tw;
                float t[3];
                MP_SampleBilinearRGB8(t, tx, ty, m.tw, m.th, m.tex);
                for (int k = 0; k < 3; ++k)
                    px[k] = (u16)std::min((float)(u32)(t[k] * m.col[k] * 65535.0f * f), 65535.0f);
            } else {
                // Fades to nothing at the glow's rim.
                const float gw = P * (1.0f - rr) * f;
                for (int k = 0; k < 3; ++k) {
                    // Added in 32 bits and capped afterwards; a 16-bit sum would wrap to dark
                    // values where the glow meets a bright disc.
                    const u32 add = (u32)(gw * m.col[k] * 65535.0f * m.G * 0.25f);
                    px[k] = (u16)std::min<u32>((u32)px[k] + add, 65535u);
                }
            }
        }
    }
}

void moonAddWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    // Strength in 14-bit fixed point: k = 0.5 becomes 8192.
    const int K = (int)(g_moon.k * 16384.0f);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* mo = g_moon.moon + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int i = 0; i < W * 3; ++i) {
            // Works out to in + mo * k. With in = 20000, mo = 10000 and K = 8192 it gives 25000.
            // For K up to 16384 the largest sum is 131070 * 16384 = 2147450880, which just fits a
            // signed 32-bit integer; more fraction bits would overflow.
            const int v = (((int)mo[i] + (int)in[i]) * K + (int)in[i] * (16384 - K)) >> 14;
            out[i] = (u16)std::min(v, 65535);
        }
    }
}

void moonBlendWorker(TaskFuncParams job) {
    const MP_FilterJobContext& c = *static_cast<const MP_FilterJobContext*>(job.context);
    const int W = (int)c.width;
    const float k = g_moon.k;
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const u16* in = c.source + (size_t)y * W * 3;
        const u16* mo = g_moon.moon + (size_t)y * W * 3;
        u16* out = c.destination + (size_t)y * W * 3;
        for (int x = 0; x < W; ++x, in += 3, mo += 3, out += 3) {
            const float s[3] = {in[0] * MP_SAMPLE_SCALE, in[1] * MP_SAMPLE_SCALE, in[2] * MP_SAMPLE_SCALE};
            float r[3] = {s[0], s[1], s[2]};
            const float w = MP_FrameRegionWeight(x, (int)y, c);
            if (w > 0.0f) {
                float l[3];
                // The same sum as in moonAddWorker, capped at 1 before the blend mode sees it.
                for (int i = 0; i < 3; ++i) l[i] = std::min((1.0f - k) * s[i] + (mo[i] * MP_SAMPLE_SCALE + s[i]) * k, 1.0f);
                MP_BlendPixelWithOpacity(r, s, l, c.blendMode, c.opacity);
                MP_MixRGB(s, r, w);
            }
            for (int i = 0; i < 3; ++i) out[i] = (u16)(r[i] * 65535.0f);
        }
    }
}

// The moon's relative rows [-ri, ri) split like the picture's rows of the row passes.
int moonLayerPass(MP_TaskFunc worker, Params* params, int ri) {
    return MP_FrameRowPasses(worker, params, 2 * ri, 0);
}

}  // namespace

// Order matters here: the table pass needs f[0], the painting needs the phases, speeds and a
// cleared image, and the row passes need g_stars and the context with both picture pointers.
int MP_calcPixelStars(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    const float density = params->p[0][0];
    const float S = params->p[1][0] * params->previewscalingfactor;
    const float g = 1.0f + 46.0f * params->p[2][0];
    const float t = MP_GetVideoPosInSeconds();
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 6, 5);
    // Output block, then the star image and the twinkle table.
    MP_FrameScope scope;
    // Rounded up to 16 bytes so that the float tables behind the image start aligned: a 5 x 3
    // picture needs 90 bytes and takes 96.
    const size_t image = ((size_t)width * (size_t)height * 6 + 15) & ~(size_t)15;
    u16* out = scope.output(width, height, image + (size_t)kStarsMax * 2 * sizeof(float));
    if (!out) return MP_OUTOFMEMORY;
    u16* stars = static_cast<u16*>(scope.extra());
    float* phase = reinterpret_cast<float*>(reinterpret_cast<char*>(stars) + image);
    float* speed = phase + kStarsMax;
    rc = MP_PrepareGeometrySets(width, height, 6, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    c.f[0] = g;
    MP_JobContext = c;
    if ((rc = MP_FrameTablePass(starsPowTableWorker, params, MP_FrameAllThreadJobs())) != MP_SUCCESS) return rc;

    // The count grows with the square of the density: 0.5 gives 2500 stars, 1 gives 10000. The
    // loop rounds up and stops at the size of the two tables.
    const float limit = density * density * 10000.0f;
    int count = 0;
    while ((float)count < limit && count < kStarsMax) ++count;
    constexpr float pi = 3.1415927f;
    // A seed of its own, with two draws per star: phases stay the same from frame to frame, and a
    // higher density keeps those of the earlier stars.
    MP_SetRandomSeed(0x56781234u);
    for (int i = 0; i < count; ++i) {
        phase[i] = (float)MP_Random() / 32767.0f * pi * 2.0f;
        speed[i] = (float)MP_Random() / 32767.0f;
    }
    const float h = params->p[3][1] * (float)height;
    // Only the rows above the horizon are read later; the whole image is cleared so that no
    // star ever takes its maximum with stale memory.
    std::memset(stars, 0, (size_t)width * height * 6);
    starsPaint(stars, width, height, count, S, t, phase, speed);

    g_stars.sky[0] = params->p[4][2];
    g_stars.sky[1] = params->p[4][3];
    g_stars.sky[2] = params->p[4][4];
    g_stars.h = h;
    g_stars.stars = stars;
    c.source = src;
    c.destination = out;
    // Stored again because the copy made for the table pass had no source or destination yet.
    MP_JobContext = c;
    const bool blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(blend ? starsBlendWorker : starsWorker, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}

int MP_calcPixelMoon(int width, int height, u16* src, u16* dst, int, int, Params* params) {
    MP_EngineGuard guard;
    int rc = MP_FrameCheck(width, height, src, dst, params);
    if (rc != MP_SUCCESS) return rc;
    MoonSetup& m = g_moon;
    m.tex = static_cast<const u8*>(MP_GetTexturePixels(kMoonSlot));
    m.tw = MP_GetTextureWidth(kMoonSlot);
    m.th = MP_GetTextureHeight(kMoonSlot);
    // A slot of another format or size counts as empty.
    if (!m.tex || m.tw < 1 || m.th < 1 || MP_GetTextureBytesPerPixel(kMoonSlot) != 3) return MP_OUTOFMEMORY;
    MP_FilterJobContext c = MP_FrameContext(width, height, params, 7, 6);
    MP_FrameScope scope;
    const size_t image = ((size_t)width * (size_t)height * 6 + 15) & ~(size_t)15;
    u16* out = scope.output(width, height, image);
    if (!out) return MP_OUTOFMEMORY;
    m.moon = static_cast<u16*>(scope.extra());
    rc = MP_PrepareGeometrySets(width, height, 7, params);
    if (rc == MP_OUTOFMEMORY || rc == MP_ABORTED) return rc;
    std::memset(m.moon, 0, (size_t)width * height * 6);

    const float size = params->p[0][0], psf = params->previewscalingfactor;
    const float minSide = MP_MinF((float)width, (float)height);
    // The preview factor cancels out, as the disc follows the picture's shorter side. At 1920 x
    // 1080 and size 0.5 the radius is 1080 * 0.5 * 0.5 + 1 = 271. The added 1 keeps the radius
    // above zero at size 0, since moonShade divides by it.
    const float R = psf > 0.0f ? minSide * (size * psf) / psf * 0.5f + 1.0f : minSide * size * 0.5f + 1.0f;
    m.phase = params->p[1][0];
    m.k = params->p[2][0];
    const float glow = params->p[4][0];
    const double a = (double)m.phase * 2.0 * M_PI;
    m.Lx = 2.0 * std::sin(a);
    m.Ly = -0.4 * std::sin(a);
    m.Lz = 2.0 * std::cos(a);
    // Tint from white at 0 through (255, 240, 96) at 1 to (255, 96, 32) at 2; both branches agree
    // at 1. A parameter of 0.25 gives cc = 0.5 and a blue of 175.5 / 255, about 0.69.
    const float cc = params->p[3][0] * 2.0f;
    if (cc < 1.0f) {
        m.col[0] = (cc * 255.0f + (1.0f - cc) * 255.0f) / 255.0f;
        m.col[1] = (cc * 240.0f + (1.0f - cc) * 255.0f) / 255.0f;
        m.col[2] = (cc * 96.0f + (1.0f - cc) * 255.0f) / 255.0f;
    } else {
        const float d = cc - 1.0f;
        m.col[0] = ((1.0f - d) * 255.0f + d * 255.0f) / 255.0f;
        m.col[1] = ((1.0f - d) * 240.0f + d * 96.0f) / 255.0f;
        m.col[2] = ((1.0f - d) * 96.0f + d * 32.0f) / 255.0f;
    }
    m.cx = MP_SafeTrunc((float)width * params->p[5][0]);
    m.cy = MP_SafeTrunc((float)height * params->p[5][1]);
    m.panorama = MP_UI_GetPanoramaMode() != 0;
    m.G = 3.0f * glow;
    // The layer passes take only the picture size from the context, so it can be stored before
    // source and destination are set.
    MP_JobContext = c;
    // Disc, then the glow on top of it.
    m.Q = R;
    m.ri = MP_SafeTrunc(R + 1.0f);
    if ((rc = moonLayerPass(moonLayerWorker<false>, params, m.ri)) != MP_SUCCESS) return rc;
    // The glow reaches further as it gets stronger: at 0.5 its radius is four times the disc's. At
    // 0 the pass still runs, but G = 0 makes it add nothing.
    const float R2 = R * (6.0f * glow + 1.0f);
    m.Q = R2;
    m.ri = MP_SafeTrunc(R2 + 1.0f);
    if ((rc = moonLayerPass(moonLayerWorker<true>, params, m.ri)) != MP_SUCCESS) return rc;

    c.source = src;
    c.destination = out;
    MP_JobContext = c;
    const bool blend = MP_FrameNeedsFullMix(params, c.blendMode, c.opacity);
    rc = MP_FrameRowPasses(blend ? moonBlendWorker : moonAddWorker, params, height, 8);
    return MP_FrameFinish(rc, out, dst, width, height);
}
