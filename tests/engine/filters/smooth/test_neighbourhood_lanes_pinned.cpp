// Bit-for-bit pins of the luminance-guided neighbourhood filters (banding, colour de-noise,
// colour clouds, hue smoothing, variance de-noise, chromatic aberration, per-channel smoothing,
// veiling glare) on every vector level, on 1 thread and on 8, in place and into a second buffer.
// The widths (1, 5, 17, 47, 61, 97, 127, 601) give groups of eight pixels (alone and side by side) in the middle, near either edge and
// none at all; the cases take the fast path, the mixing path (opacity below 100, a centre region),
// steps of 1 and above, and panorama, under a flat and a rising masking curve. The hashes were
// taken from the four-pixel and per-pixel sums; a wider path must give the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../filter_test_util.h"
#include "../pin_runner.h"
#include "filters/smooth/mp_smooth.h"

void MP_DeNoiseBandingTableWorker(TaskFuncParams job);
void MP_DeNoiseColorTableWorker(TaskFuncParams job);
void MP_ColorCloudsTableWorker(TaskFuncParams job);
void MP_ColorSmoothTableWorker(TaskFuncParams job);
void MP_ChannelSmoothTableWorker(TaskFuncParams job);
void MP_VeilingGlareTableWorker(TaskFuncParams job);
void MP_NeighbourhoodRangeWeightLanes(float bias, float* out);

namespace {

struct LanesKernel {
    const char* name;
    FilterDriver driver;
    void (*setup)(Params*);
    int comboSlot, regionSlot;
    float span;  // kernel rows: (int)(p[0][0] * span * scale * multiplier)
};

// A masking curve rising from 0.3 to 1 with the luminance (the mix of the filtered and the source
// pixel then differs from pixel to pixel).
void rampCurve(Params* p, int slot) {
    for (int k = 0; k < 6; ++k) {
        p->p[slot][2 * k] = 0.2f * (float)k;
        p->p[slot][2 * k + 1] = 0.3f + 0.14f * (float)k;
    }
}

const LanesKernel kLanesKernels[] = {
    {"Banding", MP_calcPixelDeNoiseBanding, [](Params* p) { p->p[1][0] = 0.5f, FlatCurve(p, 2, 1.0f); }, 3, 4, 500.0f},
    {"Colour", MP_calcPixelDeNoiseColor, [](Params* p) { p->p[1][0] = 0.8f, FlatCurve(p, 2, 1.0f); }, 3, 4,
     50.0f / 3.0f},
    {"Clouds", MP_calcPixelColorClouds, [](Params* p) { p->p[1][0] = 0.5f, FlatCurve(p, 2, 0.9f); }, 3, 4, 500.0f},
    {"ColourSmooth", MP_calcPixelColorSmooth,
     [](Params* p) { p->p[1][0] = 0.5f, p->p[2][2] = 1.0f, p->p[2][3] = 0.6f, p->p[2][4] = 0.3f; }, 3, 4, 500.0f},
    {"SkySmooth", MP_calcPixelSkySmooth,
     [](Params* p) { p->p[1][0] = 0.5f, p->p[2][2] = 0.3f, p->p[2][3] = 0.6f, p->p[2][4] = 1.0f; }, 3, 4, 500.0f},
    {"Variance", MP_calcPixelDeNoiseVariance, [](Params* p) { p->p[1][0] = 0.25f, FlatCurve(p, 2, 1.0f); }, 3, 4,
     50.0f},
    {"Aberration", MP_calcPixelChromaticAberration, [](Params* p) { p->p[1][0] = 0.5f; }, 2, 3, 30.0f},
    {"ChannelSmooth", MP_calcPixelChannelSmooth,
     [](Params* p) { p->p[1][0] = 0.7f, p->p[2][0] = 0.5f, p->p[3][0] = 0.2f; }, 4, 5, 500.0f},
    {"VeilingGlare", MP_calcPixelVeilingGlare, [](Params* p) { p->p[1][0] = 0.5f, FlatCurve(p, 2, 1.0f); }, 3, 4,
     500.0f},
    {"Banding ramp", MP_calcPixelDeNoiseBanding, [](Params* p) { p->p[1][0] = 0.3f, rampCurve(p, 2); }, 3, 4, 500.0f},
    {"Colour ramp", MP_calcPixelDeNoiseColor, [](Params* p) { p->p[1][0] = 0.6f, rampCurve(p, 2); }, 3, 4,
     50.0f / 3.0f},
    {"Clouds ramp", MP_calcPixelColorClouds, [](Params* p) { p->p[1][0] = 0.7f, rampCurve(p, 2); }, 3, 4, 500.0f},
    {"Variance ramp", MP_calcPixelDeNoiseVariance, [](Params* p) { p->p[1][0] = 0.6f, rampCurve(p, 2); }, 3, 4, 50.0f},
    {"VeilingGlare ramp", MP_calcPixelVeilingGlare, [](Params* p) { p->p[1][0] = 0.8f, rampCurve(p, 2); }, 3, 4,
     500.0f},
};
constexpr size_t kLanesKernelCount = sizeof kLanesKernels / sizeof kLanesKernels[0];

// Radius slider and preview scale (radius and step of each kernel), opacity, centre region,
// panorama.
struct LanesCase {
    const char* name;
    int w, h;
    float radius, scale, opacity;
    bool region, pano;
};
const LanesCase kLanesCases[] = {
    {"w1", 1, 23, 0.5f, 0.1f, 100.0f, false, false},
    {"w5", 5, 19, 0.5f, 0.3f, 100.0f, false, false},
    {"w17", 17, 21, 0.4f, 0.3f, 100.0f, false, false},
    {"w17 opacity", 17, 21, 0.4f, 0.3f, 60.0f, false, false},
    {"w61", 61, 29, 0.5f, 0.1f, 100.0f, false, false},
    {"w61 large", 61, 29, 1.0f, 0.3f, 100.0f, false, false},
    {"w61 region", 61, 29, 0.6f, 0.3f, 100.0f, true, false},
    {"w61 panorama", 61, 17, 0.6f, 0.3f, 100.0f, false, true},
    {"w601", 601, 11, 0.3f, 1.0f, 100.0f, false, false},
    {"w601 opacity", 601, 9, 0.8f, 0.3f, 70.0f, false, false},
    {"w47", 47, 13, 0.3f, 0.3f, 100.0f, false, false},
    {"w97 large", 97, 21, 1.0f, 0.5f, 100.0f, false, false},
    {"w127 opacity", 127, 9, 0.5f, 0.3f, 80.0f, false, false},
};
constexpr size_t kLanesCaseCount = sizeof kLanesCases / sizeof kLanesCases[0];

const uint64_t kLanesPinHashes[][2] = {
    {0xa39696f408537509ull, 0xa39696f408537509ull},  // Banding w1
    {0xde6212d078f8ad1cull, 0xde6212d078f8ad1cull},  // Banding w5
    {0xd147aa134e884010ull, 0xd147aa134e884010ull},  // Banding w17
    {0x050af7bcb3ce09cdull, 0x050af7bcb3ce09cdull},  // Banding w17 opacity
    {0x53ed4e3d004b0e99ull, 0x53ed4e3d004b0e99ull},  // Banding w61
    {0x25043e8891dfa801ull, 0x25043e8891dfa801ull},  // Banding w61 large
    {0xf9642c19517f94f4ull, 0xf9642c19517f94f4ull},  // Banding w61 region
    {0x744325a7d75791b0ull, 0x744325a7d75791b0ull},  // Banding w61 panorama
    {0x8d2fd970d97a2fecull, 0x8d2fd970d97a2fecull},  // Banding w601
    {0xf433bddd2c9070b4ull, 0xf433bddd2c9070b4ull},  // Banding w601 opacity
    {0xb3e7b80dd1c9ae30ull, 0xb3e7b80dd1c9ae30ull},  // Banding w47
    {0x5bfe6b6d4bcefba5ull, 0x5bfe6b6d4bcefba5ull},  // Banding w97 large
    {0xf6ab3a5f46bbd43cull, 0xf6ab3a5f46bbd43cull},  // Banding w127 opacity
    {0x47736421c22ff567ull, 0x47736421c22ff567ull},  // Colour w1
    {0x44fa419fe200bd4dull, 0x44fa419fe200bd4dull},  // Colour w5
    {0xa9b392b1f786e332ull, 0xa9b392b1f786e332ull},  // Colour w17
    {0x5673b1d2e6560090ull, 0x5673b1d2e6560090ull},  // Colour w17 opacity
    {0xa42209612e6133e8ull, 0xa42209612e6133e8ull},  // Colour w61
    {0x3a34cfb61d7a6dfeull, 0x3a34cfb61d7a6dfeull},  // Colour w61 large
    {0xd6a55d3d93ac2bb5ull, 0xd6a55d3d93ac2bb5ull},  // Colour w61 region
    {0xb2d64cdd38cf2479ull, 0xb2d64cdd38cf2479ull},  // Colour w61 panorama
    {0xeeeefc8c2611ac78ull, 0xeeeefc8c2611ac78ull},  // Colour w601
    {0x01bd815291886520ull, 0x01bd815291886520ull},  // Colour w601 opacity
    {0x85191071da8c8e56ull, 0x85191071da8c8e56ull},  // Colour w47
    {0xf09fff55f412fa2cull, 0xf09fff55f412fa2cull},  // Colour w97 large
    {0x8bfa75d226d974a5ull, 0x8bfa75d226d974a5ull},  // Colour w127 opacity
    {0xa39696f408537509ull, 0xa39696f408537509ull},  // Clouds w1
    {0x4a263f276bf17643ull, 0x4a263f276bf17643ull},  // Clouds w5
    {0x87d25e1856916facull, 0x87d25e1856916facull},  // Clouds w17
    {0xf82949a132a0449eull, 0xf82949a132a0449eull},  // Clouds w17 opacity
    {0xb6e6764289d5f426ull, 0xb6e6764289d5f426ull},  // Clouds w61
    {0x2223b72627fcddbfull, 0x2223b72627fcddbfull},  // Clouds w61 large
    {0xc1465317c7b97444ull, 0xc1465317c7b97444ull},  // Clouds w61 region
    {0x4467f65d5b2a3848ull, 0x4467f65d5b2a3848ull},  // Clouds w61 panorama
    {0x30a5497cf6434f18ull, 0x30a5497cf6434f18ull},  // Clouds w601
    {0x07abda244c48a83full, 0x07abda244c48a83full},  // Clouds w601 opacity
    {0xaea71aef920a0eccull, 0xaea71aef920a0eccull},  // Clouds w47
    {0x018d05c01d889905ull, 0x018d05c01d889905ull},  // Clouds w97 large
    {0xf68295357727787dull, 0xf68295357727787dull},  // Clouds w127 opacity
    {0x85bfb89a9d880016ull, 0x85bfb89a9d880016ull},  // ColourSmooth w1
    {0x31ff959c1d4bf7ecull, 0x31ff959c1d4bf7ecull},  // ColourSmooth w5
    {0xff772ac518ed19d1ull, 0xff772ac518ed19d1ull},  // ColourSmooth w17
    {0xea2843204c4846dbull, 0xea2843204c4846dbull},  // ColourSmooth w17 opacity
    {0x41462b1ffc453e90ull, 0x41462b1ffc453e90ull},  // ColourSmooth w61
    {0xbe8de8cd86b53907ull, 0xbe8de8cd86b53907ull},  // ColourSmooth w61 large
    {0x84b3ea595ac3c04bull, 0x84b3ea595ac3c04bull},  // ColourSmooth w61 region
    {0x8e5b8b6e0165ac7aull, 0x8e5b8b6e0165ac7aull},  // ColourSmooth w61 panorama
    {0xfdc622debce8bbcaull, 0xfdc622debce8bbcaull},  // ColourSmooth w601
    {0xc4dd6ce861489efcull, 0xc4dd6ce861489efcull},  // ColourSmooth w601 opacity
    {0x13dc37d0ff7015b3ull, 0x13dc37d0ff7015b3ull},  // ColourSmooth w47
    {0x7308a8cea0145411ull, 0x7308a8cea0145411ull},  // ColourSmooth w97 large
    {0xc7f49e9b8625b7d3ull, 0xc7f49e9b8625b7d3ull},  // ColourSmooth w127 opacity
    {0x85bfb89a9d880016ull, 0x85bfb89a9d880016ull},  // SkySmooth w1
    {0xb264e01881ad4c07ull, 0xb264e01881ad4c07ull},  // SkySmooth w5
    {0x39474a57f4df7974ull, 0x39474a57f4df7974ull},  // SkySmooth w17
    {0xa2961ba5bc4c735aull, 0xa2961ba5bc4c735aull},  // SkySmooth w17 opacity
    {0x67d1329b8b74b496ull, 0x67d1329b8b74b496ull},  // SkySmooth w61
    {0x47f6356d27ac13a7ull, 0x47f6356d27ac13a7ull},  // SkySmooth w61 large
    {0x9a81719abee0028full, 0x9a81719abee0028full},  // SkySmooth w61 region
    {0x9a6ed080bb8708ebull, 0x9a6ed080bb8708ebull},  // SkySmooth w61 panorama
    {0xb0fd2d827c2b5d53ull, 0xb0fd2d827c2b5d53ull},  // SkySmooth w601
    {0xaec39d26e51b27f4ull, 0xaec39d26e51b27f4ull},  // SkySmooth w601 opacity
    {0x86d4ced2f3643077ull, 0x86d4ced2f3643077ull},  // SkySmooth w47
    {0x88718f454d0dad59ull, 0x88718f454d0dad59ull},  // SkySmooth w97 large
    {0xfe44415477d5c3f9ull, 0xfe44415477d5c3f9ull},  // SkySmooth w127 opacity
    {0x974d219c811b692cull, 0x974d219c811b692cull},  // Variance w1
    {0xf88d4204c473a296ull, 0xf88d4204c473a296ull},  // Variance w5
    {0x3ea4d8e072d0dd84ull, 0x3ea4d8e072d0dd84ull},  // Variance w17
    {0x0472c40986752db2ull, 0x0472c40986752db2ull},  // Variance w17 opacity
    {0xe756a5369f10fb61ull, 0xe756a5369f10fb61ull},  // Variance w61
    {0xbac31914f0a9481aull, 0xbac31914f0a9481aull},  // Variance w61 large
    {0xcc99be9e6210fb7bull, 0xcc99be9e6210fb7bull},  // Variance w61 region
    {0x056e9a4b297cbc32ull, 0x056e9a4b297cbc32ull},  // Variance w61 panorama
    {0xc5c685e53938bf01ull, 0xc5c685e53938bf01ull},  // Variance w601
    {0xb5d4e816a730c1cbull, 0xb5d4e816a730c1cbull},  // Variance w601 opacity
    {0x4ba9cbc774f521dbull, 0x4ba9cbc774f521dbull},  // Variance w47
    {0xe985979a50d79c31ull, 0xe985979a50d79c31ull},  // Variance w97 large
    {0x8f58b46141b9559aull, 0x8f58b46141b9559aull},  // Variance w127 opacity
    {0x3f796411444a284full, 0x3f796411444a284full},  // Aberration w1
    {0xb25ebc8d7446c83bull, 0xb25ebc8d7446c83bull},  // Aberration w5
    {0xdd4c1d879fca7889ull, 0xdd4c1d879fca7889ull},  // Aberration w17
    {0xe840d77e266fa442ull, 0xe840d77e266fa442ull},  // Aberration w17 opacity
    {0x9cbe265dba7ae167ull, 0x9cbe265dba7ae167ull},  // Aberration w61
    {0xecaa95cc9b3ab1e4ull, 0xecaa95cc9b3ab1e4ull},  // Aberration w61 large
    {0x51b195ad55bb7d25ull, 0x51b195ad55bb7d25ull},  // Aberration w61 region
    {0x192ed168f91a61ddull, 0x192ed168f91a61ddull},  // Aberration w61 panorama
    {0xe62716883e2c8524ull, 0xe62716883e2c8524ull},  // Aberration w601
    {0x991c8f441871198eull, 0x991c8f441871198eull},  // Aberration w601 opacity
    {0xdcafd61355b52f81ull, 0xdcafd61355b52f81ull},  // Aberration w47
    {0x5c8cbfc5970bf25dull, 0x5c8cbfc5970bf25dull},  // Aberration w97 large
    {0x0505fe15c25d85dcull, 0x0505fe15c25d85dcull},  // Aberration w127 opacity
    {0xc05f004879494f7full, 0xc05f004879494f7full},  // ChannelSmooth w1
    {0x4ad24e94c0ccbca5ull, 0x4ad24e94c0ccbca5ull},  // ChannelSmooth w5
    {0x21d01cce2c77e5bfull, 0x21d01cce2c77e5bfull},  // ChannelSmooth w17
    {0x74232c860f8ce4d6ull, 0x74232c860f8ce4d6ull},  // ChannelSmooth w17 opacity
    {0x21791770492e7310ull, 0x21791770492e7310ull},  // ChannelSmooth w61
    {0xfd3f0bbeb9c747ceull, 0xfd3f0bbeb9c747ceull},  // ChannelSmooth w61 large
    {0x0026a4a8c77bd971ull, 0x0026a4a8c77bd971ull},  // ChannelSmooth w61 region
    {0x6fcbea74f450a70aull, 0x6fcbea74f450a70aull},  // ChannelSmooth w61 panorama
    {0x255c3672bd7da9ceull, 0x255c3672bd7da9ceull},  // ChannelSmooth w601
    {0xc90666ba1a11d3b2ull, 0xc90666ba1a11d3b2ull},  // ChannelSmooth w601 opacity
    {0x816f4146604a74f9ull, 0x816f4146604a74f9ull},  // ChannelSmooth w47
    {0x32e1a0a7445bf731ull, 0x32e1a0a7445bf731ull},  // ChannelSmooth w97 large
    {0xcebe9f6eaa7637a8ull, 0xcebe9f6eaa7637a8ull},  // ChannelSmooth w127 opacity
    {0xa39696f408537509ull, 0xa39696f408537509ull},  // VeilingGlare w1
    {0x7379ff095a76a814ull, 0x7379ff095a76a814ull},  // VeilingGlare w5
    {0xdf2be398a7a5463bull, 0xdf2be398a7a5463bull},  // VeilingGlare w17
    {0xdf3562de7ea16032ull, 0xdf3562de7ea16032ull},  // VeilingGlare w17 opacity
    {0xc7bb1f1aa699abaaull, 0xc7bb1f1aa699abaaull},  // VeilingGlare w61
    {0x9a3fa8cd7dc4ecd0ull, 0x9a3fa8cd7dc4ecd0ull},  // VeilingGlare w61 large
    {0x8542eef992cfd9f8ull, 0x8542eef992cfd9f8ull},  // VeilingGlare w61 region
    {0x70e3ab1ed064171eull, 0x70e3ab1ed064171eull},  // VeilingGlare w61 panorama
    {0xcd46b7c8c5bfbbb8ull, 0xcd46b7c8c5bfbbb8ull},  // VeilingGlare w601
    {0x1846a4e9009cad2full, 0x1846a4e9009cad2full},  // VeilingGlare w601 opacity
    {0x421cda78e44e8adeull, 0x421cda78e44e8adeull},  // VeilingGlare w47
    {0x61f7047b3a4272a2ull, 0x61f7047b3a4272a2ull},  // VeilingGlare w97 large
    {0xe4a1dae34dee8361ull, 0xe4a1dae34dee8361ull},  // VeilingGlare w127 opacity
    {0xa39696f408537509ull, 0xa39696f408537509ull},  // Banding ramp w1
    {0xc78ff243ae2950c0ull, 0xc78ff243ae2950c0ull},  // Banding ramp w5
    {0xd147aa134e884010ull, 0xd147aa134e884010ull},  // Banding ramp w17
    {0xe6e7a4c61d097b67ull, 0xe6e7a4c61d097b67ull},  // Banding ramp w17 opacity
    {0x15f35d89b0799a49ull, 0x15f35d89b0799a49ull},  // Banding ramp w61
    {0x31cddac03432dc12ull, 0x31cddac03432dc12ull},  // Banding ramp w61 large
    {0x4d660242d03984cfull, 0x4d660242d03984cfull},  // Banding ramp w61 region
    {0x62a55b13130af73eull, 0x62a55b13130af73eull},  // Banding ramp w61 panorama
    {0x7d87cd72bde93e39ull, 0x7d87cd72bde93e39ull},  // Banding ramp w601
    {0x806a6555e139c1e3ull, 0x806a6555e139c1e3ull},  // Banding ramp w601 opacity
    {0x71ab570b4ab067cbull, 0x71ab570b4ab067cbull},  // Banding ramp w47
    {0xb58d559f47ed5941ull, 0xb58d559f47ed5941ull},  // Banding ramp w97 large
    {0x7f21629e78bbed63ull, 0x7f21629e78bbed63ull},  // Banding ramp w127 opacity
    {0x0fbf3db9868a25aeull, 0x0fbf3db9868a25aeull},  // Colour ramp w1
    {0xc06de2d5de650828ull, 0xc06de2d5de650828ull},  // Colour ramp w5
    {0x4077d0c276861593ull, 0x4077d0c276861593ull},  // Colour ramp w17
    {0x82ae665003b1488cull, 0x82ae665003b1488cull},  // Colour ramp w17 opacity
    {0x9ded2e1ce610183full, 0x9ded2e1ce610183full},  // Colour ramp w61
    {0x7c36b22a1dcfe7dfull, 0x7c36b22a1dcfe7dfull},  // Colour ramp w61 large
    {0xf68b80f7eda8a37eull, 0xf68b80f7eda8a37eull},  // Colour ramp w61 region
    {0xc9c775a82a57a9d1ull, 0xc9c775a82a57a9d1ull},  // Colour ramp w61 panorama
    {0x14b55eaa0c60660aull, 0x14b55eaa0c60660aull},  // Colour ramp w601
    {0xaa42838804264ad3ull, 0xaa42838804264ad3ull},  // Colour ramp w601 opacity
    {0x9112c191d869c3bfull, 0x9112c191d869c3bfull},  // Colour ramp w47
    {0x6e8d4a06947340a6ull, 0x6e8d4a06947340a6ull},  // Colour ramp w97 large
    {0x9889fb409a10e85eull, 0x9889fb409a10e85eull},  // Colour ramp w127 opacity
    {0xa39696f408537509ull, 0xa39696f408537509ull},  // Clouds ramp w1
    {0x06ccc8797bfbce7cull, 0x06ccc8797bfbce7cull},  // Clouds ramp w5
    {0x1a76380a861a6a54ull, 0x1a76380a861a6a54ull},  // Clouds ramp w17
    {0xb65e21e632fe0be8ull, 0xb65e21e632fe0be8ull},  // Clouds ramp w17 opacity
    {0x108e419089b5e436ull, 0x108e419089b5e436ull},  // Clouds ramp w61
    {0x0eea2b1570b4490aull, 0x0eea2b1570b4490aull},  // Clouds ramp w61 large
    {0x87406946794a42a8ull, 0x87406946794a42a8ull},  // Clouds ramp w61 region
    {0x1b6066cdbcc73a00ull, 0x1b6066cdbcc73a00ull},  // Clouds ramp w61 panorama
    {0x1ab5f01ba7fc4c2eull, 0x1ab5f01ba7fc4c2eull},  // Clouds ramp w601
    {0x02a8472de8d6ee7full, 0x02a8472de8d6ee7full},  // Clouds ramp w601 opacity
    {0xb69cdc3b96ed63d9ull, 0xb69cdc3b96ed63d9ull},  // Clouds ramp w47
    {0x246e71e18b2c0b9cull, 0x246e71e18b2c0b9cull},  // Clouds ramp w97 large
    {0xd9c3f4a6e7b3baf1ull, 0xd9c3f4a6e7b3baf1ull},  // Clouds ramp w127 opacity
    {0x3e8d9cb344e57430ull, 0x3e8d9cb344e57430ull},  // Variance ramp w1
    {0xfcd2cfbefe29a5e9ull, 0xfcd2cfbefe29a5e9ull},  // Variance ramp w5
    {0x95b81c7763e5be1dull, 0x95b81c7763e5be1dull},  // Variance ramp w17
    {0xec168bcd35aa07a7ull, 0xec168bcd35aa07a7ull},  // Variance ramp w17 opacity
    {0x35ccc6fd77eb8a79ull, 0x35ccc6fd77eb8a79ull},  // Variance ramp w61
    {0x25d864690567f077ull, 0x25d864690567f077ull},  // Variance ramp w61 large
    {0x2d7300bb9f586229ull, 0x2d7300bb9f586229ull},  // Variance ramp w61 region
    {0x88d816118e69ff71ull, 0x88d816118e69ff71ull},  // Variance ramp w61 panorama
    {0x36ee466989a7e827ull, 0x36ee466989a7e827ull},  // Variance ramp w601
    {0x70ff43396cb7048cull, 0x70ff43396cb7048cull},  // Variance ramp w601 opacity
    {0x1c3652ac50b561ecull, 0x1c3652ac50b561ecull},  // Variance ramp w47
    {0x160d8615b4df86c2ull, 0x160d8615b4df86c2ull},  // Variance ramp w97 large
    {0xd9cd97e445c4c49eull, 0xd9cd97e445c4c49eull},  // Variance ramp w127 opacity
    {0x24dd4f039011be41ull, 0x24dd4f039011be41ull},  // VeilingGlare ramp w1
    {0xfb25a149abd913c5ull, 0xfb25a149abd913c5ull},  // VeilingGlare ramp w5
    {0x2d0e2db7f0705b17ull, 0x2d0e2db7f0705b17ull},  // VeilingGlare ramp w17
    {0xca2a5653383dfbf0ull, 0xca2a5653383dfbf0ull},  // VeilingGlare ramp w17 opacity
    {0xf533ac2632608409ull, 0xf533ac2632608409ull},  // VeilingGlare ramp w61
    {0x2b33a80dada06d6full, 0x2b33a80dada06d6full},  // VeilingGlare ramp w61 large
    {0xb9c2c49e84824791ull, 0xb9c2c49e84824791ull},  // VeilingGlare ramp w61 region
    {0x3c99118291256540ull, 0x3c99118291256540ull},  // VeilingGlare ramp w61 panorama
    {0x92b56862e1832e91ull, 0x92b56862e1832e91ull},  // VeilingGlare ramp w601
    {0xd9a6b8c7a4e02394ull, 0xd9a6b8c7a4e02394ull},  // VeilingGlare ramp w601 opacity
    {0x5f498a6862ebafaeull, 0x5f498a6862ebafaeull},  // VeilingGlare ramp w47
    {0x38980281f0aea15dull, 0x38980281f0aea15dull},  // VeilingGlare ramp w97 large
    {0xb1b6f82910ef8dd9ull, 0xb1b6f82910ef8dd9ull},  // VeilingGlare ramp w127 opacity
};

// Noise over a checker of dark and light blocks and a bright edge: luminance differences near
// zero and far apart, colours apart from grey.
std::vector<u16> lanesPinPicture(int w, int h) {
    std::vector<u16> v = NoiseImage<u16>((size_t)w * h * 3, 31);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16* q = &v[((size_t)y * w + x) * 3];
            if ((x / 6 + y / 5) % 2)
                for (int k = 0; k < 3; ++k) q[k] = (u16)(q[k] / 6);
            if (x > w / 2 + y / 3) q[1] = (u16)std::min(65535, q[1] / 2 + 40000);
        }
    return v;
}

Params lanesParams(const LanesKernel& k, const LanesCase& pc) {
    Params p = FilterParams();
    p.previewscalingfactor = pc.scale;
    p.p[0][0] = pc.radius;
    k.setup(&p);
    p.p[k.comboSlot][0] = 0.0f;
    p.p[k.comboSlot][1] = pc.opacity;
    if (pc.region) CentreRegion(&p, k.regionSlot);
    MP_CalcCircularKernelRows(std::max(1, (int)(p.p[0][0] * k.span * p.previewscalingfactor * p.unit_kernel_multiplier)),
                              &p);
    return p;
}

class NeighbourhoodLanesPinned : public PinFixture {};

}  // namespace

TEST_F(NeighbourhoodLanesPinned, OutputsEqualTheRecordedOnesOnEveryPath) {
    PinHashTable hashes(kLanesPinHashes, kLanesKernelCount * kLanesCaseCount);
    size_t row = 0;
    for (const LanesKernel& k : kLanesKernels)
        for (const LanesCase& pc : kLanesCases) {
            const std::string name = std::string(k.name) + " " + pc.name;
            const std::vector<u16> src = lanesPinPicture(pc.w, pc.h);
            const Params p = lanesParams(k, pc);
            MP_UI_SetPanoramaMode(pc.pano ? 1 : 0);
            std::vector<u16> first, firstInPlace;
            ASSERT_TRUE(PinRunEveryPath(name.c_str(), k.driver, pc.w, pc.h, src, p, nullptr, &first, &firstInPlace));
            hashes.Check(row++, name.c_str(), first, firstInPlace);
        }
}

// The eight-lane sums compute the range weight 1 / (|d| / 65535 + offset) instead of reading it:
// for every difference it equals the entry each filter's table worker writes (both signs of the
// difference in the tables indexed from 65536).
TEST(NeighbourhoodRangeWeights, LanesEqualEveryTableEntry) {
    if (MP_SimdLevelInUse() < MP_SimdLevel::AVX2) GTEST_SKIP() << "no AVX2 on this processor";
    struct Table {
        const char* name;
        void (*worker)(TaskFuncParams);
        float offset;
        bool shape;  // MP_ShapeTable[d], else MP_DifferenceTable[65536 +- d]
    };
    const Table tables[] = {
        {"banding", MP_DeNoiseBandingTableWorker, 0.010000001f, true},
        {"clouds", MP_ColorCloudsTableWorker, 0.01f, true},
        {"colour", MP_DeNoiseColorTableWorker, 0.001f, false},
        {"hue", MP_ColorSmoothTableWorker, 0.05f, false},
        {"variance", MP_ImageSmoothTableWorker, 0.05f, false},
        {"aberration and channels", MP_ChannelSmoothTableWorker, 0.05f, false},
        {"veiling glare", MP_VeilingGlareTableWorker, 0.010000001f, false},
    };
    Params p = FilterParams();
    FlatCurve(&p, 2, 1.0f);
    MP_FilterJobContext c{};
    c.f[0] = 0.5f;
    c.f[2] = 0.5f;
    std::vector<float> lanes(65536);
    for (const Table& t : tables) {
        TaskFuncParams job{};
        job.ystart = 0;
        job.yend = 65536;
        job.params = &p;
        job.context = &c;
        t.worker(job);
        MP_NeighbourhoodRangeWeightLanes(t.offset, lanes.data());
        size_t wrong = 0;
        for (int d = 0; d < 65536; ++d) {
            if (t.shape) {
                wrong += lanes[d] != MP_ShapeTable[d];
            } else {
                wrong += lanes[d] != MP_DifferenceTable[65536 + d];
                wrong += lanes[d] != MP_DifferenceTable[65536 - d];
            }
        }
        EXPECT_EQ(wrong, 0u) << t.name;
    }
}
