//////////////////////////////////////////////////////////////////////////////////////////////////
// Lumora OpenCL kernels.
//
// Every kernel carries the kernel name of a filter ("MP_calcPixel" + name) and computes on the
// device what the CPU driver of the same name computes. Signature of every kernel:
//   (const uint sizex, const uint sizey, __global const ushort* source, __global ushort* dest,
//    STRUCTTYPE const struct Params* params)
// The work-item (x, y) computes pixel (x, y) of the buffer; sizey is the height of the buffer
// (a stripe with its margins when the image is striped); image-wide positions use y_offset,
// width and height of Params. A kernel writes only its own pixel and reads its neighbours only
// from the source buffer, so runs may be cut into packs and stripes.
//
// The host prepends its definitions (feature switches and CL_DISABLE_Pixel<Name>) to this text.
//////////////////////////////////////////////////////////////////////////////////////////////////

// Algorithm families that are not compiled into the program.
//#define CL_COMPILE_ALG_HDR
//#define CL_COMPILE_ALG_FOCUS
//#define CL_COMPILE_ALG_TONEMAPPING

// Variants of the layer blend and of the local-region weight.
//#define TEST_LAYERMETHOD_V0
//#define TEST_LAYERMETHOD_V1
//#define TEST_LAYERMETHOD_V2
//#define TEST_LAYERMETHOD_V3
//#define TEST_LAYERMETHOD_V4
#define TEST_LAYERMETHOD_V5
//#define TEST_GEOMETRYMETHOD_V0
//#define TEST_GEOMETRYMETHOD_V1
#define TEST_GEOMETRYMETHOD_V2

#define DN_K1 1
#define DN_K2 2
#define DN_K3 2

#define STRUCTTYPE __global
#define KERNEL_EXPONENT (params->kernel_exponent)
#define USE_SPLINE_FROM_COEFFICIENT
#define SPLINECALL v = MP_cubicSplineFromCoefficients(lum0, params)

#define MYLOG native_log
#define MYLOG2 native_log2
#define MYPOW native_powr
#define MYEXP native_exp
#define MYSQRT native_sqrt
#define MYNORMALIZE fast_normalize

#define HDR_WEIGHT_POWER 3.0f
#define MP_WB_EXPONENT 2.0f

#define MP_MAX_PARAMETER 11
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f

#define MP_MAX_HDR_KERNELSIZE 50
#define MP_MAX_TM_KERNELSIZE 500
#define MP_MAX_EH_KERNELSIZE 500
#define MP_MAX_BL_KERNELSIZE 500
#define MP_MAX_WH_KERNELSIZE 500
#define MP_MAX_LT_KERNELSIZE 50
#define MP_MAX_PA_KERNELSIZE 50
#define MP_MAX_DN_KERNELSIZE 50
#define MP_MAX_CA_KERNELSIZE 30
#define MP_MAX_KERNEL_HEIGHT 500
#define MP_KERNELSTRIPE_HEIGHT 500
#define MP_MAX_RB_KERNELSIZE 200
#define MP_MAX_WARP_KERNELSIZE 500

#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_TM_MAKRO_MUL 1.3f
#define MP_TM_MIKRO_MUL 5.0f
#define MP_TM_DAMPBRIGHTNESS 0.7f

#define MP_PI 3.14159265358979f
#define MP_EPSILON 0.001f

// 1 / 65535 in single precision: a sample s becomes the float s * MP_U16_TO_F.
#define MP_U16_TO_F 1.5259022e-5f

//////////////////////////////////////////////////////////////////////////////////////////////////
// The operator parameter record, byte for byte as the host keeps it (13772 bytes here; the host
// writes its 13776 bytes, and no kernel reads the depth-map fields).
//////////////////////////////////////////////////////////////////////////////////////////////////
struct Params {
    int loopstep;                                              //     0
    float lumr;                                                //     4
    float lumg;                                                //     8
    float lumb;                                                //    12
    float lummin;                                              //    16
    float lummax;                                              //    20
    float previewscalingfactor;                                //    24
    float kernel_exponent;                                     //    28
    float anim_count;                                          //    32
    float videoposinseconds;                                   //    36
    float videodurationinseconds;                              //    40
    float gpu_loopstep_mulitplier;                             //    44
    float cpu_loopstep_mulitplier;                             //    48
    float unit_kernel_multiplier;                              //    52
    float tmedgeprotectexp;                                    //    56
    float tmedgeprotectmul;                                    //    60
    int panoramamode;                                          //    64
    int geometry_needed;                                       //    68
    int geometry_addidx[MP_MAX_GEOMETRYSETS];                  //    72
    int geometry_addam;                                        //   200
    int geometry_subidx[MP_MAX_GEOMETRYSETS];                  //   204
    int geometry_subam;                                        //   332
    int width;                                                 //   336
    int height;                                                //   340
    int y_offset;                                              //   344
    float a[7];                                                //   348
    float b[7];                                                //   376
    float c[7];                                                //   404
    float d[7];                                                //   432
    float xp[7];                                               //   460
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];           //   488
    short lx[2 * MP_MAX_KERNEL_HEIGHT + 1];                    // 11752
    short lx_max;                                              // 13754
    int depthmapwidth;                                         // 13756
    int depthmapheight;                                        // 13760
    char depthmap[8];                                          // 13764
};

//////////////////////////////////////////////////////////////////////////////////////////////////
// Support functions
//////////////////////////////////////////////////////////////////////////////////////////////////

// Step between sampled neighbours: loopstep + kernelsize / (int) divisor.
int MP_calcLoopstep(int loopstep, int kernelsize, float divisor)
{
    int d = (int)divisor;
    if (d < 1) d = 1;
    return loopstep + kernelsize / d;
}

float3 MP_RGBtoHSV(float3 c)
{
    float r = c.x, g = c.y, b = c.z, K = 0.0f, t;
    if (g < b) { t = g; g = b; b = t; K = -1.0f; }
    if (r < g) { t = r; r = g; g = t; K = -0.33333334f - K; }
    float chroma = r - (g < b ? g : b);
    return (float3)(fabs(K + (g - b) / (6.0f * chroma + 1e-20f)), chroma / (r + 1e-20f), r);
}

float3 MP_HSVtoRGB(float3 hsv)
{
    float h = hsv.x, s = hsv.y, v = hsv.z;
    if (s == 0.0f) return (float3)(v, v, v);
    int i = (int)floor(6.0f * h);
    float f = 6.0f * h - (float)i;
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (((i % 6) + 6) % 6) {
    case 0: return (float3)(v, t, p);
    case 1: return (float3)(q, v, p);
    case 2: return (float3)(p, v, t);
    case 3: return (float3)(p, q, v);
    case 4: return (float3)(t, p, v);
    default: return (float3)(v, p, q);
    }
}

float3 MP_RGBtoHSL(float3 c)
{
    float r = c.x, g = c.y, b = c.z;
    float mn = fmin(r, fmin(g, b)), mx = fmax(r, fmax(g, b));
    float L = (mx + mn) / 2.0f, H = 0.0f, S = 0.0f;
    if (mx != mn) {
        float d = mx - mn;
        S = L > 0.5f ? d / (2.0f - mx - mn) : d / (mx + mn);
        if (r == mx) H = (g - b) / d + (g < b ? 6.0f : 0.0f);
        else if (g != mx) H = (r - g) / d + 4.0f;
        else H = (b - r) / d + 2.0f;
        H = H / 6.0f;
    }
    return (float3)(H, S, L);
}

float MP_hue2rgb(float p, float q, float t)
{
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < 0.16666667f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 0.6666667f) return p + (q - p) * (0.6666667f - t) * 6.0f;
    return p;
}

float3 MP_HSLtoRGB(float3 hsl)
{
    float h = hsl.x, s = hsl.y, l = hsl.z;
    if (s == 0.0f) return (float3)(l, l, l);
    float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    float p = 2.0f * l - q;
    return (float3)(MP_hue2rgb(p, q, h + 0.33333334f), MP_hue2rgb(p, q, h), MP_hue2rgb(p, q, h - 0.33333334f));
}

// Hue windows of the warm, cool and organic-green blend types: 0 at the centre of the range,
// rising to 1 at its edges and outside.
float MP_hueWindowWarm(float h)
{
    if (h >= 0.9444444f) return 1.0f - (h + 0.055555556f - 1.0f) / 0.055555556f;
    if (h < 0.22222222f) return h / 0.22222222f;
    return 1.0f;
}

float MP_hueWindowCool(float h)
{
    if (h >= 0.3888889f && h < 0.7222222f)
        return h < 0.6388889f ? 1.0f - (h - 0.3888889f) * 4.0f : (h - 0.6388889f) / 0.083333336f;
    return 1.0f;
}

float MP_hueWindowGreen(float h)
{
    if (h >= 0.1388889f && h < 0.41666666f)
        return h < 0.25f ? 1.0f - (h - 0.1388889f) / 0.11111111f : (h - 0.25f) / 0.16666667f;
    return 1.0f;
}

float3 MP_mix3(float3 a, float3 b, float t)
{
    return a * (1.0f - t) + b * t;
}

float MP_logistic(float d)
{
    return 1.0f / (1.0f + exp(-fabs(d)));
}

// Blend types of the layer effect: a is the colour before the filter, b the filter's result.
// Type numbers outside the enabled groups return b unchanged.
float3 MP_blendByType(float3 a, float3 b, int type)
{
    float qa = (a.x + a.y + a.z) * 0.333f;
    float qb = (b.x + b.y + b.z) * 0.333f;
    float3 one = (float3)(1.0f, 1.0f, 1.0f);
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    switch (type) {
    case 1: return fmax(a, b);
    case 2: return fmin(a, b);
    case 3: return a * b;
    case 4: return (a + b) * 0.5f;
    case 5: return sqrt((a + b) * a * b * 0.5f);
    case 6: return 2.0f * (b - a) + a;
    case 7: return fabs(b - a);
    case 8: return one - fabs(one - b - a);
    case 9: return one - (one - a) * (one - b);
    case 10: return a + b - 2.0f * a * b;
    case 11: return select(b * b / (a + 0.001f), a * a / (b + 0.001f), b > a);
    case 12: {
        float3 c = fmax(b, (float3)(0.0f, 0.0f, 0.0f));
        return select(c + (sqrt(c) - c) * (2.0f * a - 1.0f), c + (c - c * c) * (2.0f * a - 1.0f),
                      a <= 0.5f);
    }
    case 13: return select(one - 2.0f * (one - a) * (one - b), 2.0f * a * b, a <= 0.5f);
    default: break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT
    switch (type) {
    case 14: return b / (one - a + 0.001f);
    case 15: return one - (one - b) / (a + 0.001f);
    case 16: return a + b;
    case 17: return a + b - one;
    case 18: return 2.0f * a + b - one;
    case 19:
    case 21: {
        float3 v = select(b / (2.0f * (one - a) + 0.001f), one - (one - b) / (2.0f * a + 0.001f),
                          a <= 0.5f);
        if (type == 19) return v;
        return select(one, (float3)(0.0f, 0.0f, 0.0f), v < 0.5f);
    }
    case 20: {
        float3 t = 2.0f * a - one;
        return select(select(b, 2.0f * a, b > 2.0f * a), t, t > b);
    }
    case 22: return b * b / (one - a + 0.001f);
    case 23: return a * a / (fmax((float3)(0.0f, 0.0f, 0.0f), one - b) + 0.001f);
    case 24: return fmin(a, b) - fmax(a, b) + one;
    default: break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT2
    switch (type) {
    case 25: return b / (a + 0.001f);
    case 26: return sqrt(b * b * b + a * a * a);
    case 27: return sqrt((b * b + a * a) * 0.5f);
    case 28: return b - (qb - a) * 0.5f;
    case 29: return b + (qb - a) * 0.5f;
    case 30: {
        float m = (b.x + b.y + b.z) * 0.33333f;
        return m < 0.5f ? 2.0f * a * b : one - 2.0f * (one - a) * (one - b);
    }
    case 31: return (one - b) * b + a;
    case 32: return MP_mix3(a, b, 1.0f - qa);
    case 33: return MP_mix3(a, b, 1.0f - 2.0f * fabs(0.5f - qa));
    case 34: return MP_mix3(a, b, qa);
    case 35:
    case 36: {
        float ra = (fabs(qa - a.x) + fabs(qa - a.y) + fabs(qa - a.z)) * 0.333f;
        if (type == 35) {
            float g = 1.0f - ra;
            g = g * g;
            return MP_mix3(a, b, g * g);
        }
        return MP_mix3(a, b, sqrt(sqrt(ra)));
    }
    default: break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT3
    switch (type) {
    case 37: return (float3)(b.x, a.y, a.z);
    case 38: return (float3)(a.x, b.y, a.z);
    case 39: return (float3)(a.x, a.y, b.z);
    case 40: return (float3)(a.x, b.y, b.z);
    case 41: return (float3)(b.x, a.y, b.z);
    case 42: return (float3)(b.x, b.y, a.z);
    case 43: return MP_mix3(a, b, (1.0f - qa) * (1.0f - qa));
    case 44: return MP_mix3(a, b, qa * qa);
    case 45: return fmin(a + b, one);
    case 46: return fmin(a + b * (1.0f - qa), one);
    case 47: return fmin(b + fabs(b - a), one);
    default: break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSV
    if (type >= 50 && type <= 58) {
        float3 ha = MP_RGBtoHSV(a), hb = MP_RGBtoHSV(b);
        switch (type) {
        case 50: return MP_HSVtoRGB((float3)(hb.x, ha.y, ha.z));
        case 51: return MP_HSVtoRGB((float3)(ha.x, hb.y, ha.z));
        case 52: return MP_HSVtoRGB((float3)(hb.x, hb.y, ha.z));
        case 53: return MP_HSVtoRGB((float3)(ha.x, ha.y, hb.z));
        case 54: return MP_HSVtoRGB((float3)(ha.x, sqrt(ha.y * hb.y), sqrt(ha.z * hb.z)));
        case 55: return MP_HSVtoRGB((float3)(ha.x, ha.y, fmin(ha.z, hb.z)));
        case 56: return MP_HSVtoRGB((float3)(ha.x, ha.y, fmax(ha.z, hb.z)));
        case 57: return MP_HSVtoRGB((float3)(ha.x, fmin(ha.y, hb.y), ha.z));
        default: return MP_HSVtoRGB((float3)(ha.x, fmax(ha.y, hb.y), ha.z));
        }
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSL
    if (type >= 60 && type <= 68) {
        float3 ha = MP_RGBtoHSL(a), hb = MP_RGBtoHSL(b);
        switch (type) {
        case 60: return MP_HSLtoRGB((float3)(hb.x, ha.y, ha.z));
        case 61: return MP_HSLtoRGB((float3)(ha.x, hb.y, ha.z));
        case 62: return MP_HSLtoRGB((float3)(hb.x, hb.y, ha.z));
        case 63: return MP_HSLtoRGB((float3)(ha.x, ha.y, hb.z));
        case 64: return MP_HSLtoRGB((float3)(ha.x, sqrt(ha.y * hb.y), sqrt(ha.z * hb.z)));
        case 65: return MP_HSLtoRGB((float3)(ha.x, ha.y, fmin(ha.z, hb.z)));
        case 66: return MP_HSLtoRGB((float3)(ha.x, ha.y, fmax(ha.z, hb.z)));
        case 67: return MP_HSLtoRGB((float3)(ha.x, fmin(ha.y, hb.y), ha.z));
        default: return MP_HSLtoRGB((float3)(ha.x, fmax(ha.y, hb.y), ha.z));
        }
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT4
    if (type >= 69 && type <= 83) {
        float3 ha = MP_RGBtoHSV(a), hb = MP_RGBtoHSV(b);
        float3 d = b - a;
        float3 limited = a + (float3)(MP_logistic(d.x), MP_logistic(d.y), MP_logistic(d.z)) * d;
        switch (type) {
        case 69: {
            float dv = hb.z - ha.z;
            return MP_HSVtoRGB((float3)(hb.x, hb.y, ha.z + dv / (1.0f + exp(-fabs(dv) * 0.5f))));
        }
        case 70: {
            float ds = hb.y - ha.y;
            return MP_HSVtoRGB((float3)(hb.x, ha.y + MP_logistic(ds) * ds, hb.z));
        }
        case 71: return MP_mix3(a, b, sqrt((1.0f - 2.0f * fabs(0.5f - ha.z)) * ha.y));
        case 72: return limited;
        case 73: return (float3)(limited.x, b.y, b.z);
        case 74: return (float3)(b.x, limited.y, b.z);
        case 75: return (float3)(b.x, b.y, limited.z);
        case 76: return MP_mix3(a, b, 1.0f - sqrt(ha.y) * sqrt(1.0f - MP_hueWindowWarm(ha.x)));
        case 77: return MP_mix3(a, b, sqrt(ha.y) * sqrt(1.0f - MP_hueWindowWarm(ha.x)));
        case 78: return MP_mix3(a, b, 1.0f - sqrt(ha.y) * sqrt(1.0f - MP_hueWindowCool(ha.x)));
        case 79: return MP_mix3(a, b, sqrt(ha.y) * sqrt(1.0f - MP_hueWindowCool(ha.x)));
        case 80: return MP_mix3(a, b, 1.0f - sqrt(ha.y) * sqrt(1.0f - MP_hueWindowGreen(ha.x)));
        case 81: return MP_mix3(a, b, sqrt(ha.y) * sqrt(1.0f - MP_hueWindowGreen(ha.x)));
        case 82: return MP_mix3(a, b, sqrt(1.0f - qa));
        default: return MP_mix3(a, b, sqrt(qa));
        }
    }
#endif
    return b;
}

#ifdef TEST_LAYERMETHOD_V5
// Layer effect at the end of a kernel: the blend type (p[k][0]) and the opacity (p[k][1] x 0.01)
// of the kernel's layer parameter, then the clamp to 0..1.
float3 MP_calcLayerMethodOpacity(float3 before, float3 after, int type, float opacity)
{
    if (type > 0) after = MP_blendByType(before, after, type);
    if (opacity < 1.0f) after = before * (1.0f - opacity) + after * opacity;
    // A value that is not >= 0 (negative or NaN) becomes 0.
    after = select((float3)(0.0f, 0.0f, 0.0f), after, after >= 0.0f);
    return fmin(after, (float3)(1.0f, 1.0f, 1.0f));
}
#endif

#ifdef TEST_GEOMETRYMETHOD_V2
// Distance term of one axis of a local region: d^s when d < 1, else 2 (outside).
float MP_geometryTerm(float d, float s)
{
    return d < 1.0f ? pow(d, s) : 2.0f;
}

// Weight 0..1 of the operator's local regions (parameter idx) at buffer pixel (x, y); the image
// position is (x / width, (y + y_offset) / height). Regions are evaluated from their raw values.
float MP_calcGeometryMethodOpacity(int x, int y, uint sizex, uint sizey, int idx, STRUCTTYPE const struct Params* params)
{
    float W = (float)params->width, H = (float)params->height;
    float px = (float)x, py = (float)(y + params->y_offset);
    float add = -1.0f, sub = -1.0f;
    int hasAdd = 0;
    int n = min(params->geometry_needed, MP_MAX_GEOMETRYSETS);
    for (int j = 0; j < n; ++j) {
        STRUCTTYPE const float* g = &params->p[idx][8 * j];
        float kind = g[0];
        if (kind == 0.0f) continue;
        if (kind == 1.0f) hasAdd = 1;
        else if (kind != 2.0f) continue;
        float rx = 1.0f / ((g[1] * 0.999f + 0.001f) * W);
        float ry = 1.0f / ((g[2] * 0.999f + 0.001f) * H);
        float h = (1.0f - g[3]) * 1.999f + 0.001f;
        float e = g[4] * 0.999f + 0.001f;
        float s = e < 0.5f ? 2.0f * e + 1.0f : ((e - 0.5f) * 8.0f) * ((e - 0.5f) * 8.0f) + 2.0f;
        float cx = g[6] * W, cy = g[7] * H;
        float dx = fabs(px - cx);
        if (params->panoramamode) dx = fmin(fmin(fabs(px - W - cx), dx), fabs(px + W - cx));
        float tx = MP_geometryTerm(dx * rx, s);
        float ty = MP_geometryTerm(fabs(py - cy) * ry, s);
        if (tx >= 1.0f || tx + ty >= 1.0f) continue;
        float f = pow(1.0f - pow(tx + ty, 1.0f / (MP_GEOMETRY_SHARPNESS_EXP * s + (1.0f - MP_GEOMETRY_SHARPNESS_EXP))), h) * g[5];
        if (kind == 1.0f) add = fmax(add, f);
        else sub = fmax(sub, f);
    }
    if (add < 0.0f) add = hasAdd ? 0.0f : 1.0f;
    if (sub >= 0.0f) add = add - sub;
    if (add < MP_GEOMETRY_LOW_CLIPPING) return 0.0f;
    return fmin(add, 1.0f);
}
#endif

float3 MP_calcGeometryMethod(float3 before, float3 after, float weight)
{
    return before * (1.0f - weight) + after * weight;
}

// Region step at the end of a kernel: mixes the result into the source by the region weight.
float3 MP_calcGeometryMethodBlend(int x, int y, uint sizex, uint sizey, int idx, float3 before, float3 after,
                                  STRUCTTYPE const struct Params* params)
{
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed == 0 || idx < 0) return after;
    return MP_calcGeometryMethod(before, after, MP_calcGeometryMethodOpacity(x, y, sizex, sizey, idx, params));
#else
    return after;
#endif
}

// Pixel reads, as floats 0..1.
float3 MP_tex2D16intNoClip(__global const ushort* src, uint sizex, int x, int y)
{
    int i = (y * (int)sizex + x) * 3;
    return (float3)(src[i], src[i + 1], src[i + 2]) * MP_U16_TO_F;
}

float3 MP_tex2D16intClip(__global const ushort* src, uint sizex, uint sizey, int x, int y)
{
    x = clamp(x, 0, (int)sizex - 1);
    y = clamp(y, 0, (int)sizey - 1);
    return MP_tex2D16intNoClip(src, sizex, x, y);
}

// Horizontal wrap-around (panorama), vertical clamp.
float3 MP_tex2D16intSeemless(__global const ushort* src, uint sizex, uint sizey, int x, int y)
{
    int w = (int)sizex;
    x = x % w;
    if (x < 0) x += w;
    y = clamp(y, 0, (int)sizey - 1);
    return MP_tex2D16intNoClip(src, sizex, x, y);
}

float3 MP_tex2D16intdiffNoClip(__global const ushort* src, uint sizex, int x0, int y0, int x1, int y1)
{
    return MP_tex2D16intNoClip(src, sizex, x1, y1) - MP_tex2D16intNoClip(src, sizex, x0, y0);
}

float3 MP_tex2D16intBilinear(__global const ushort* src, uint sizex, uint sizey, float x, float y)
{
    float fx = floor(x), fy = floor(y);
    int x0 = (int)fx, y0 = (int)fy;
    float tx = x - fx, ty = y - fy;
    float3 a = MP_tex2D16intClip(src, sizex, sizey, x0, y0);
    float3 b = MP_tex2D16intClip(src, sizex, sizey, x0 + 1, y0);
    float3 c = MP_tex2D16intClip(src, sizex, sizey, x0, y0 + 1);
    float3 d = MP_tex2D16intClip(src, sizex, sizey, x0 + 1, y0 + 1);
    return (a * (1.0f - tx) + b * tx) * (1.0f - ty) + (c * (1.0f - tx) + d * tx) * ty;
}

float3 MP_tex2D16intForBilinearSeemless(__global const ushort* src, uint sizex, uint sizey, int x, int y)
{
    return MP_tex2D16intSeemless(src, sizex, sizey, x, y);
}

float3 MP_tex2D16intBilinearSeemless(__global const ushort* src, uint sizex, uint sizey, float x, float y)
{
    float fx = floor(x), fy = floor(y);
    int x0 = (int)fx, y0 = (int)fy;
    float tx = x - fx, ty = y - fy;
    float3 a = MP_tex2D16intForBilinearSeemless(src, sizex, sizey, x0, y0);
    float3 b = MP_tex2D16intForBilinearSeemless(src, sizex, sizey, x0 + 1, y0);
    float3 c = MP_tex2D16intForBilinearSeemless(src, sizex, sizey, x0, y0 + 1);
    float3 d = MP_tex2D16intForBilinearSeemless(src, sizex, sizey, x0 + 1, y0 + 1);
    return (a * (1.0f - tx) + b * tx) * (1.0f - ty) + (c * (1.0f - tx) + d * tx) * ty;
}

// The operators' curve: a natural cubic spline through six points whose first and last knots are
// fixed at -0.01 and 1.01. Clamped to 0..1 when clamped is not 0.
float MP_cubicSpline(float x, float x1, float x2, float x3, float x4, float x5, float x6,
                     float y1, float y2, float y3, float y4, float y5, float y6, int clamped)
{
    if (y1 == y2 && y2 == y3 && y3 == y4 && y4 == y5 && y5 == y6) return y1;
    float xp[7], a[7], b[7], c[7], d[7], T[7], A[7], L[7], U[7], Z[7];
    xp[1] = -0.01f; xp[2] = x2; xp[3] = x3; xp[4] = x4; xp[5] = x5; xp[6] = 1.01f;
    a[1] = y1; a[2] = y2; a[3] = y3; a[4] = y4; a[5] = y5; a[6] = y6;
    for (int i = 1; i <= 5; ++i) T[i] = xp[i + 1] - xp[i];
    for (int i = 2; i <= 5; ++i)
        A[i] = 3.0f * (a[i + 1] * T[i - 1] - a[i] * (xp[i + 1] - xp[i - 1]) + a[i - 1] * T[i]) / (T[i] * T[i - 1]);
    L[1] = 1.0f; U[1] = 0.0f; Z[1] = 0.0f;
    for (int i = 2; i <= 5; ++i) {
        L[i] = 2.0f * (xp[i + 1] - xp[i - 1]) - T[i - 1] * U[i - 1];
        if (L[i] == 0.0f) L[i] = 0.001f;
        U[i] = T[i] / L[i];
        Z[i] = (A[i] - T[i - 1] * Z[i - 1]) / L[i];
    }
    c[6] = 0.0f;
    for (int j = 5; j >= 1; --j) {
        c[j] = Z[j] - U[j] * c[j + 1];
        if (T[j] == 0.0f) T[j] = 0.001f;
        b[j] = (a[j + 1] - a[j]) / T[j] - T[j] * (c[j + 1] + 2.0f * c[j]) / 3.0f;
        d[j] = (c[j + 1] - c[j]) / (3.0f * T[j]);
    }
    b[6] = 0.0f; d[6] = 0.0f;
    int idx = 1;
    for (int i = 2; i <= 6; ++i)
        if (x >= xp[i]) idx = i;
    float t = x - xp[idx];
    float y = ((d[idx] * t + c[idx]) * t + b[idx]) * t + a[idx];
    if (clamped) y = clamp(y, 0.0f, 1.0f);
    return y;
}

// The curve from the coefficients the host stored in Params (unclamped).
float MP_cubicSplineFromCoefficients(float x, STRUCTTYPE const struct Params* params)
{
    int idx = 1;
    for (int i = 2; i <= 6; ++i)
        if (x >= params->xp[i]) idx = i;
    float t = x - params->xp[idx];
    return ((params->d[idx] * t + params->c[idx]) * t + params->b[idx]) * t + params->a[idx];
}

// Writes a colour 0..1 into the pixel at index i.
void MP_storePixel(__global ushort* dest, int i, float3 c)
{
    c = select((float3)(0.0f, 0.0f, 0.0f), c, c >= 0.0f);
    c = fmin(c, (float3)(1.0f, 1.0f, 1.0f)) * 65535.0f;
    dest[i] = (ushort)c.x;
    dest[i + 1] = (ushort)c.y;
    dest[i + 2] = (ushort)c.z;
}

//////////////////////////////////////////////////////////////////////////////////////////////////
// Kernels
//////////////////////////////////////////////////////////////////////////////////////////////////

#ifndef CL_DISABLE_PixelColorSpaceConversion
// RGB through the 3x3 matrix of slider 3 (to XYZ), then through the matrix of slider 4.
__kernel void MP_calcPixelColorSpaceConversion(const uint sizex, const uint sizey, __global const ushort* source,
                                               __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    float3 c = (float3)(source[i], source[i + 1], source[i + 2]) * MP_U16_TO_F;
    STRUCTTYPE const float* m1 = params->p[3];
    STRUCTTYPE const float* m2 = params->p[4];
    float X = m1[0] * c.x + m1[1] * c.y + m1[2] * c.z;
    float Y = m1[3] * c.x + m1[4] * c.y + m1[5] * c.z;
    float Z = m1[6] * c.x + m1[7] * c.y + m1[8] * c.z;
    float3 r = (float3)(m2[0] * X + m2[1] * Y + m2[2] * Z,
                        m2[3] * X + m2[4] * Y + m2[5] * Z,
                        m2[6] * X + m2[7] * Y + m2[8] * Z);
    MP_storePixel(dest, i, r);
}
#endif

#ifndef CL_DISABLE_Pixelbwpoint
// Black and white point stretch: each channel from lummin..lummax onto 0..1, clipped. An empty
// or inverted range leaves the pixel unchanged, as the CPU driver does.
__kernel void MP_calcPixelbwpoint(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    float span = params->lummax - params->lummin;
    if (!(span > 0.0f)) {
        dest[i] = source[i];
        dest[i + 1] = source[i + 1];
        dest[i + 2] = source[i + 2];
        return;
    }
    float k = 1.0f / span;
    float3 c = ((float3)(source[i], source[i + 1], source[i + 2]) * MP_U16_TO_F - params->lummin) * k;
    MP_storePixel(dest, i, c);
}
#endif

#if !defined(CL_DISABLE_PixelDeNoiseLumHD) || !defined(CL_DISABLE_PixelHDLumSharpen)
// Luminance of the buffer pixel at index i with the record's weights.
float MP_nlmLuminance(__global const ushort* src, int i, STRUCTTYPE const struct Params* params)
{
    return params->lumr * ((float)src[i] * MP_U16_TO_F) + params->lumg * ((float)src[i + 1] * MP_U16_TO_F) +
           params->lumb * ((float)src[i + 2] * MP_U16_TO_F);
}

// Non-local luminance mean of buffer pixel (x, y): the candidates of the search diamond of radius
// L, weighted by exp(-d^2 / h^2) of the normalised luminance distance d of the diamond patches of
// radius K (patch weights exp(-(dx^2 + dy^2))). Rows rowLo..rowHi of the buffer lie inside the
// image; patch and search windows are clipped to them and to the columns as on the CPU.
// Returns the weighted colour sum and the weight sum.
float4 MP_nlmLumMean(int x, int y, int W, int rowLo, int rowHi, int K, int L, float h,
                     __global const ushort* src, STRUCTTYPE const struct Params* params)
{
    int kx0 = max(0, x - K) - x, kx1 = min(W - 1, x + K) - x;
    int ky0 = max(rowLo, y - K) - y, ky1 = min(rowHi, y + K) - y;
    float sd = 0.0f;
    for (int dy = ky0; dy <= ky1; ++dy) {
        int kl = K - abs(dy);
        for (int dx = max(kx0, -kl); dx <= min(kx1, kl); ++dx) sd += exp(-(float)(dx * dx + dy * dy));
    }
    float inv = 1.0f / (h * h);
    float4 acc = (float4)(0.0f, 0.0f, 0.0f, 0.0f);
    int y0 = max(rowLo, y + ky0 - L) - ky0, y1 = min(rowHi, y + ky1 + L) - ky1;
    for (int Y = y0; Y <= y1; ++Y) {
        int ll = L - abs(Y - y);
        if (ll < 0) continue;
        int x0 = max(0, x - ll + kx0) - kx0, x1 = min(W - 1, x + ll + kx1) - kx1;
        for (int X = x0; X <= x1; ++X) {
            float s = 0.0f;
            for (int dy = ky0; dy <= ky1; ++dy) {
                int kl = K - abs(dy);
                for (int dx = max(kx0, -kl); dx <= min(kx1, kl); ++dx) {
                    float e = MP_nlmLuminance(src, ((Y + dy) * W + X + dx) * 3, params) -
                              MP_nlmLuminance(src, ((y + dy) * W + x + dx) * 3, params);
                    s += exp(-(float)(dx * dx + dy * dy)) * (e * e);
                }
            }
            float d = s / sd;
            float w = exp(-(d * d) * inv);
            int j = (Y * W + X) * 3;
            acc += (float4)((float)src[j] * MP_U16_TO_F, (float)src[j + 1] * MP_U16_TO_F, (float)src[j + 2] * MP_U16_TO_F, 1.0f) * w;
        }
    }
    return acc;
}

// The HD level of the quality slider: K = [1, 1, 2, ...][q], L = q + 1, q = trunc(p1 x 9 + 0.1)
// with p1 clamped to 0..1.
int2 MP_nlmLevelHD(STRUCTTYPE const struct Params* params)
{
    int q = clamp((int)(clamp(params->p[1][0], 0.0f, 1.0f) * 9.0f + 0.1f), 0, 9);
    return (int2)(q <= 1 ? 1 : 2, q + 1);
}

float MP_nlmRangeSigma(float factor, STRUCTTYPE const struct Params* params)
{
    float psf = params->previewscalingfactor, p0 = params->p[0][0];
    return (1.0f - sqrt(1.0f - psf)) * (p0 * p0 * psf) * factor + 0.000001f;
}

// Final step of the luminance filters: masking curve over the source luminance, layer effect of
// slot 3, regions of slot 4.
void MP_nlmStore(int x, int y, int i, uint sizex, uint sizey, float3 c, float3 f, float lum0, __global ushort* dest,
                 STRUCTTYPE const struct Params* params)
{
    float v = clamp(MP_cubicSplineFromCoefficients(lum0, params), 0.0f, 1.0f);
    float3 r = f * v + c * (1.0f - v);
    r = MP_calcLayerMethodOpacity(c, clamp(r, 0.0f, 1.0f), (int)params->p[3][0], params->p[3][1] * 0.01f);
    r = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 4, c, r, params);
    MP_storePixel(dest, i, r);
}
#endif

#ifndef CL_DISABLE_PixelDeNoiseLumHD
// Luminance de-noise, HD level: the non-local luminance mean, range sigma with 0.09.
__kernel void MP_calcPixelDeNoiseLumHD(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    int rowLo = max(0, -params->y_offset), rowHi = min((int)sizey - 1, params->height - 1 - params->y_offset);
    int2 level = MP_nlmLevelHD(params);
    float4 m = MP_nlmLumMean(x, y, (int)sizex, rowLo, rowHi, level.x, level.y, MP_nlmRangeSigma(0.09f, params), source,
                             params);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    MP_nlmStore(x, y, i, sizex, sizey, c, m.xyz / m.w, MP_nlmLuminance(source, i, params), dest, params);
}
#endif

#ifndef CL_DISABLE_PixelHDLumSharpen
// Luminance sharpen, HD level: twice the pixel minus its non-local luminance mean, range sigma
// with 0.2.
__kernel void MP_calcPixelHDLumSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    int rowLo = max(0, -params->y_offset), rowHi = min((int)sizey - 1, params->height - 1 - params->y_offset);
    int2 level = MP_nlmLevelHD(params);
    float4 m = MP_nlmLumMean(x, y, (int)sizex, rowLo, rowHi, level.x, level.y, MP_nlmRangeSigma(0.2f, params), source,
                             params);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    MP_nlmStore(x, y, i, sizex, sizey, c, 2.0f * c - m.xyz / m.w, MP_nlmLuminance(source, i, params), dest, params);
}
#endif

#ifndef CL_DISABLE_PixelPencilPaint
// Pencil drawing: the mean of |lum0 - lum1|^(e1 + MP_EPSILON) over the circular window of the
// record's row half-widths, radius max(trunc(psf x 25 x unit multiplier), 2); the line darkness
// ((mean - 0.4) / 0.6)^e2 where that is positive; the drawing mixed into the picture by the
// masking curve at the centre luminance, then the layer effect of slot 3 and the regions of
// slot 4. Columns wrap in panorama mode, rows are clipped to the image.
__kernel void MP_calcPixelPencilPaint(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int W = (int)sizex;
    int i = (y * W + x) * 3;
    int rowLo = max(0, -params->y_offset), rowHi = min((int)sizey - 1, params->height - 1 - params->y_offset);
    float e1 = 1.0f - (0.74f + 0.16f * params->p[0][0]);
    float e2 = (1.0f - params->p[1][0]) * 0.5f + 0.4f;
    int r = min(max((int)(params->previewscalingfactor * 25.0f * params->unit_kernel_multiplier), 2), MP_MAX_KERNEL_HEIGHT);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    float lum0 = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    float s = 0.0f;
    int n = 0;
    for (int dy = max(-r, rowLo - y); dy <= min(r, rowHi - y); ++dy) {
        int hw = params->lx[MP_MAX_KERNEL_HEIGHT + dy];
        int a = params->panoramamode ? -hw : max(-hw, -x), b = params->panoramamode ? hw : min(hw, W - 1 - x);
        for (int dx = a; dx <= b; ++dx) {
            int xx = x + dx;
            if (params->panoramamode) {
                xx %= W;
                if (xx < 0) xx += W;
            }
            float3 q = MP_tex2D16intNoClip(source, sizex, xx, y + dy);
            float lum1 = params->lumr * q.x + params->lumg * q.y + params->lumb * q.z;
            s += pow(fabs(lum0 - lum1), e1 + MP_EPSILON);
            ++n;
        }
    }
    float a = (s / (float)n - 0.4f) / 0.6f;
    float line = a < 0.0f ? 0.0f : pow(a, e2);
    float v = clamp(MP_cubicSplineFromCoefficients(lum0, params), 0.0f, 1.0f);
    float3 f = c * (1.0f - v) + (1.0f - line) * v;
    f = MP_calcLayerMethodOpacity(c, f, (int)params->p[3][0], params->p[3][1] * 0.01f);
    f = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 4, c, f, params);
    MP_storePixel(dest, i, f);
}
#endif

#ifndef CL_DISABLE_PixelSyntheticExposePicture
// Synthetic exposure: a luminance-dependent gain (computed per pixel, no table) plus a constant,
// clamped to 0..1 on both sides. p[0][0] = 0.5 is unchanged, above brightens, below darkens.
__kernel void MP_calcPixelSyntheticExposePicture(const uint sizex, const uint sizey, __global const ushort* source,
                                                 __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    float v = params->p[0][0];
    int brighten = v > 0.5f;
    float d = brighten ? (v - 0.5f) * 2.0f : (0.5f - v) * 2.0f;
    float e = brighten ? 1.0f / (d * 2.0f + 1.0f) : d * 2.0f + 1.0f;
    float3 c = (float3)(source[i], source[i + 1], source[i + 2]) * MP_U16_TO_F;
    float L = ((c.y * params->lumg + c.x * params->lumr) + c.z * params->lumb) + MP_EPSILON;
    float f = pow(fmin(L, 1.0f), e - 1.0f);
    float3 r = brighten ? f * c + 0.5f * d : f * c - 0.125f * d;
    MP_storePixel(dest, i, r);
}
#endif

#ifndef CL_DISABLE_PixelReExposePicture
// Re-exposure: every channel through the power (1 / oldbase^1.3) x newbase^1.3, computed per
// sample, with oldbase = (1 - p[0][0]) + 0.5 and newbase = (1 - p[1][0]) + 0.5.
__kernel void MP_calcPixelReExposePicture(const uint sizex, const uint sizey, __global const ushort* source,
                                          __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int i = (y * (int)sizex + x) * 3;
    float oldbase = (1.0f - params->p[0][0]) + 0.5f;
    float newbase = (1.0f - params->p[1][0]) + 0.5f;
    float e = pow(newbase, 1.3f) * (1.0f / pow(oldbase, 1.3f));
    float3 c = (float3)(source[i], source[i + 1], source[i + 2]) * MP_U16_TO_F;
    MP_storePixel(dest, i, pow(c, (float3)(e, e, e)));
}
#endif

#if !defined(CL_DISABLE_PixelChromaticAberration) || !defined(CL_DISABLE_PixelColorClouds) || \
    !defined(CL_DISABLE_PixelDeNoiseBanding)
// Float luminance of a 0..1 colour with the record's weights.
float MP_lumOf(float3 c, STRUCTTYPE const struct Params* params)
{
    return params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
}

// Column x + dx wrapped into 0..W-1 (any offset).
int MP_wrapColumn(int x, int W)
{
    x %= W;
    return x < 0 ? x + W : x;
}
#endif

#ifndef CL_DISABLE_PixelChromaticAberration
// Colour fringes: the mean colour difference to the neighbours of similar luminance, weighted by
// exp(-(kx^2 + ky^2) / R^2) / (|L0 - L1| + 0.05); above 0.02 the pixel moves towards its own
// luminance by the excess times 20 x "Schärfe". Rows are clamped to the image, columns wrap in
// panorama mode.
__kernel void MP_calcPixelChromaticAberration(const uint sizex, const uint sizey, __global const ushort* source,
                                              __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int W = (int)sizex;
    int i = (y * W + x) * 3;
    int rowLo = max(0, -params->y_offset), rowHi = min((int)sizey - 1, params->height - 1 - params->y_offset);
    int R = max((int)(params->p[0][0] * 30.0f * params->previewscalingfactor * params->unit_kernel_multiplier), 1);
    float P = params->p[1][0] * 20.0f;
    float invR2 = 1.0f / (float)(R * R);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    float L0 = MP_lumOf(c, params);
    float sd = 0.0f, sg = 0.0f;
    for (int ky = max(-R, rowLo - y); ky <= min(R, rowHi - y); ++ky) {
        int hw = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        int a = params->panoramamode ? -hw : max(-hw, -x), b = params->panoramamode ? hw : min(hw, W - 1 - x);
        for (int kx = a; kx <= b; ++kx) {
            int xx = params->panoramamode ? MP_wrapColumn(x + kx, W) : x + kx;
            float3 n = MP_tex2D16intNoClip(source, sizex, xx, y + ky);
            float g = exp(-(float)(kx * kx + ky * ky) * invR2) / (fabs(L0 - MP_lumOf(n, params)) + 0.05f);
            float3 d = fabs(c - n);
            sd += (d.x + d.y + d.z) * 0.3333f * g;
            sg += g;
        }
    }
    float a = clamp((sd / sg - 0.02f) * P, 0.0f, 1.0f);
    float3 f = c * (1.0f - a) + L0 * a;
    f = MP_calcLayerMethodOpacity(c, f, (int)params->p[2][0], params->p[2][1] * 0.01f);
    f = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 3, c, f, params);
    MP_storePixel(dest, i, f);
}
#endif

#ifndef CL_DISABLE_PixelColorClouds
// Colour clouds: the bilateral mean colour (spatial exp(-(dx^2 + dy^2) / r^2), range
// 1 / (|difference| + 0.01)) takes over where the mean luminance difference is small; the share
// of the own colour is a^2 with a = clamp(32 x mean difference, 0, 1)^(0.05 + 1.95 s). The
// result keeps the pixel's luminance; masking curve, layer effect of slot 3, regions of slot 4.
__kernel void MP_calcPixelColorClouds(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int W = (int)sizex;
    int i = (y * W + x) * 3;
    int rowLo = max(0, -params->y_offset), rowHi = min((int)sizey - 1, params->height - 1 - params->y_offset);
    int r = clamp((int)(params->p[0][0] * (float)MP_MAX_BL_KERNELSIZE * params->previewscalingfactor *
                        params->unit_kernel_multiplier), 1, MP_MAX_KERNEL_HEIGHT);
    int step = max(1, MP_calcLoopstep(params->loopstep, r, params->gpu_loopstep_mulitplier));
    float invR2 = 1.0f / (float)(r * r);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    float lum0 = MP_lumOf(c, params);
    float3 sc = (float3)(0.0f, 0.0f, 0.0f);
    float sg = 0.0f, sdiff = 0.0f;
    int ky = -r;
    while (y + ky < rowLo) ky += step;
    for (; ky <= min(r, rowHi - y); ky += step) {
        int hw = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        int kx = -hw;
        if (!params->panoramamode)
            while (x + kx < 0) kx += step;
        int b = params->panoramamode ? hw : min(hw, W - 1 - x);
        for (; kx <= b; kx += step) {
            int xx = params->panoramamode ? MP_wrapColumn(x + kx, W) : x + kx;
            float3 n = MP_tex2D16intNoClip(source, sizex, xx, y + ky);
            float d = fabs(lum0 - MP_lumOf(n, params));
            float g = exp(-(float)(kx * kx + ky * ky) * invR2) / (d + 0.01f);
            sg += g;
            sdiff += g * d;
            sc += n * g;
        }
    }
    float3 f = c;
    if (sg > 0.0f) {
        float a = pow(clamp(sdiff / sg * 32.0f, 0.0f, 1.0f), 0.05f + 1.95f * params->p[1][0]);
        float a2 = a * a;
        float3 col = clamp(sc / sg * (1.0f - a2) + c * a2, 0.001f, 1.0f);
        f = col * (lum0 / MP_lumOf(col, params));
    }
    float v = clamp(MP_cubicSplineFromCoefficients(lum0, params), 0.0f, 1.0f);
    f = f * v + c * (1.0f - v);
    f = MP_calcLayerMethodOpacity(c, f, (int)params->p[3][0], params->p[3][1] * 0.01f);
    f = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 4, c, f, params);
    MP_storePixel(dest, i, f);
}
#endif

#ifndef CL_DISABLE_PixelDeNoiseBanding
// Banding: the range-weighted average colour of a large neighbourhood (spatial
// exp(-(kx^2 + ky^2) / r^2), range 1 / (|lum0 - lum1| + 0.01)) replaces the pixel where the
// weighted mean luminance difference is small; structure e = clamp(32 x mean difference, 0, 1)^
// (0.05 + 1.45 x intensity) keeps the source. Masking curve, layer effect of slot 3, regions of
// slot 4.
__kernel void MP_calcPixelDeNoiseBanding(const uint sizex, const uint sizey, __global const ushort* source,
                                         __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int W = (int)sizex;
    int i = (y * W + x) * 3;
    int rowLo = max(0, -params->y_offset), rowHi = min((int)sizey - 1, params->height - 1 - params->y_offset);
    int r0 = clamp((int)(params->p[0][0] * (float)MP_MAX_BL_KERNELSIZE * params->previewscalingfactor *
                         params->unit_kernel_multiplier), 0, MP_MAX_KERNEL_HEIGHT);
    int step = max(1, MP_calcLoopstep(params->loopstep, r0, params->gpu_loopstep_mulitplier));
    int r = max(r0 - r0 % step, 1);
    float invR2 = 1.0f / (float)(r * r);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    float lum0 = MP_lumOf(c, params);
    float3 sc = (float3)(0.0f, 0.0f, 0.0f);
    float sg = 0.0f, sdiff = 0.0f;
    int ky = -r;
    while (y + ky < rowLo) ky += step;
    for (; ky <= min(r, rowHi - y); ky += step) {
        int hw = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        int kx = -hw;
        if (!params->panoramamode)
            while (x + kx < 0) kx += step;
        int b = params->panoramamode ? hw : min(hw, W - 1 - x);
        for (; kx <= b; kx += step) {
            int xx = params->panoramamode ? MP_wrapColumn(x + kx, W) : x + kx;
            float3 n = MP_tex2D16intNoClip(source, sizex, xx, y + ky);
            float d = fabs(lum0 - MP_lumOf(n, params));
            float g = exp(-(float)(kx * kx + ky * ky) * invR2) / (d + 0.01f);
            sg += g;
            sdiff += g * d;
            sc += n * g;
        }
    }
    float3 f = c;
    if (sg > 0.0f) {
        float e = pow(clamp(sdiff / sg * 32.0f, 0.0f, 1.0f), 0.05f + 1.45f * params->p[1][0]);
        f = c * e + sc / sg * (1.0f - e);
    }
    float v = clamp(MP_cubicSplineFromCoefficients(lum0, params), 0.0f, 1.0f);
    f = f * v + c * (1.0f - v);
    f = MP_calcLayerMethodOpacity(c, f, (int)params->p[3][0], params->p[3][1] * 0.01f);
    f = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 4, c, f, params);
    MP_storePixel(dest, i, f);
}
#endif

#ifndef CL_DISABLE_PixelWarp
// Warp rays: the mean of n samples on the way from the pixel towards the centre (each step
// covers the fraction nmax x 0.0003 / n of the way left; n grows with the distance, up to
// nmax = 10 x ray length), mixed with its glow min((m^2 + c^2) x 0.707, 1) by p[1][0] and with
// the source by the masking curve at the source luminance; layer effect of slot 4, regions of
// slot 5. The whole image is on the device (samples reach the centre).
__kernel void MP_calcPixelWarp(const uint sizex, const uint sizey, __global const ushort* source,
                               __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int W = (int)sizex, H = (int)sizey;
    int i = (y * W + x) * 3;
    float Lr = clamp(params->p[0][0], 0.0f, 1.0f) * 500.0f + 1.0f;
    float G = params->p[1][0];
    float cx = (float)W * params->p[2][0], cy = (float)H * params->p[2][1];
    if (cx >= (float)W) cx = (float)(W - 1);
    if (cy >= (float)H) cy = (float)(H - 1);
    cx = cx >= 0.0f ? cx : 0.0f;
    cy = cy >= 0.0f ? cy : 0.0f;
    int nmax = max((int)(Lr * 10.0f), 1);
    float D = sqrt((float)W * (float)W + (float)H * (float)H);
    float dx = cx - (float)x, dy = cy - (float)y;
    float d = sqrt(dx * dx + dy * dy);
    int n = max((int)(d * (float)nmax / D), 1);
    float a = (float)nmax * 0.0003f / (float)n;
    uint s0 = source[i], s1 = source[i + 1], s2 = source[i + 2];
    float px = (float)x, py = (float)y;
    for (int k = 1; k < n; ++k) {
        px += (cx - px) * a;
        py += (cy - py) * a;
        int j = (clamp((int)py, 0, H - 1) * W + clamp((int)px, 0, W - 1)) * 3;
        s0 += source[j];
        s1 += source[j + 1];
        s2 += source[j + 2];
    }
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    float3 m = (float3)((float)s0, (float)s1, (float)s2) / (float)n / 65535.0f;
    float3 g = fmin((m * m + c * c) * 0.707f, (float3)(1.0f, 1.0f, 1.0f));
    float3 ray = G * g + (1.0f - G) * m;
    float lum0 = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    float v = clamp(MP_cubicSplineFromCoefficients(lum0, params), 0.0f, 1.0f);
    float3 f = v * ray + (1.0f - v) * c;
    f = MP_calcLayerMethodOpacity(c, f, (int)params->p[4][0], params->p[4][1] * 0.01f);
    f = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 5, c, f, params);
    MP_storePixel(dest, i, f);
}
#endif

#ifndef CL_DISABLE_PixelRadialBlur
// Radial blur: the mean of the source along an arc of the circle about the image centre through
// the pixel, n = trunc(p[0][0] x 200 x previewscalingfactor) samples 0.002 x angle /
// previewscalingfactor radians apart, sine and cosine evaluated directly (the CPU driver takes
// them from a table); samples outside the image are left out, the source pixel when none is
// inside. Layer effect of slot 2, regions of slot 3. Reads the whole image: never striped.
__kernel void MP_calcPixelRadialBlur(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE const struct Params* params)
{
    int x = get_global_id(0), y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey) return;
    int W = (int)sizex, H = (int)sizey;
    int i = (y * W + x) * 3;
    float psf = params->previewscalingfactor;
    int n = (int)clamp(params->p[0][0] * 200.0f * psf, 0.0f, 100000.0f);
    float angle = ((1.0f - params->p[1][0]) - 0.5f) * 2.0f * 3.1415927f;
    float cx = (float)W * 0.5f, cy = (float)H * 0.5f;
    float X = (float)x - cx, Y = (float)y - cy;
    float r = sqrt(X * X + Y * Y);
    float a = atan2(Y, X);
    float3 c = MP_tex2D16intNoClip(source, sizex, x, y);
    uint3 s = (uint3)(0, 0, 0);
    int count = 0;
    for (int k = 0; k < n; ++k) {
        float t = a + ((float)k / psf) * 0.002f * angle - 0.5f * MP_PI;
        float fc = -sin(t) * r + cx, fr = cos(t) * r + cy;
        if (!(fc > -1.0f && fc < (float)W && fr > -1.0f && fr < (float)H)) continue;
        int j = ((int)fr * W + (int)fc) * 3;
        s += (uint3)(source[j], source[j + 1], source[j + 2]);
        ++count;
    }
    float3 f = c;
    if (count > 0) f = convert_float3(s) * (MP_U16_TO_F / (float)count);
    f = MP_calcLayerMethodOpacity(c, f, (int)params->p[2][0], params->p[2][1] * 0.01f);
    f = MP_calcGeometryMethodBlend(x, y, sizex, sizey, 3, c, f, params);
    MP_storePixel(dest, i, f);
}
#endif
