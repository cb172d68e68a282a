// Photo styles at their defaults beside their chains' steps run one after another without the
// style frame (the first step from the source into a temporary image, the others in place) and
// the copy of the same buffer: a style costs its steps plus one copy.
#include <cstring>

#include "../filter_bench.h"
#include "filters/styles/mp_styles.h"
#include "framework/mp_kernel_props.h"

namespace {
using namespace filterbench;

// Times whole photo styles against the bare steps of their chains. A table row holds a driver, its
// selection slot and its default values, and styleParams turns the row into a parameter block that
// both kinds of run start from. The whole-style run hands that block to the driver, while the
// steps run fetches the chain and, for each step, resets the slots it uses, lets it derive its
// settings from the style's block and calls its driver. Rows are addressed by index from the
// registrations, so the two must stay in step.
struct StyleDefaults {
    const char* name;
    MP_FilterDriver driver;
    int combo;
    float v[6];
    float colour[3];  // slot 3 entries 2..4 where the style has a colour, or the centre in 0..1
};
// The position of a row is the number used in the registrations below; a row put in the middle
// shifts the ones after it. Values left out of v are zero.
const StyleDefaults kStyles[] = {
    {"MP_calcPixelStyleHolga", MP_calcPixelStyleHolga, 4, {0.75f, 0.5f, 0.25f}, {}},
    {"MP_calcPixelStyleLomo", MP_calcPixelStyleLomo, 4, {0.5f, 0.5f, 0.15f}, {}},
    {"MP_calcPixelStyleOrton", MP_calcPixelStyleOrton, 3, {0.5f, 0.5f, 0.1f}, {}},
    {"MP_calcPixelStyleButtercream", MP_calcPixelStyleButtercream, 4, {0.5f, 0.5f, 0.1f}, {0.63f, 0.4f, 0.4f}},
    {"MP_calcPixelStyleLithPrint", MP_calcPixelStyleLithPrint, 4, {0.75f, 0.5f, 0.4f}, {0.98f, 0.82f, 0.63f}},
    {"MP_calcPixelStyleInfrared", MP_calcPixelStyleInfrared, 3, {0.6f, 0.5f, 0.0f}, {}},
    {"MP_calcPixelStyleCross", MP_calcPixelStyleCross, 6, {0.5f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f}, {}},
    {"MP_calcPixelStyleIndianSummer", MP_calcPixelStyleIndianSummer, 5, {0.6f, 0.55f, 0.65f, 0.0f, 0.0f}, {}},
    {"MP_calcPixelStyleHighKey", MP_calcPixelStyleHighKey, 5, {0.5f, 0.25f, 0.15f, 0.5f, 0.0f}, {}},
    {"MP_calcPixelStyleLowKey", MP_calcPixelStyleLowKey, 4, {0.5f, 0.25f, 0.4f, 0.5f}, {}},
    {"MP_calcPixelStyleDragan", MP_calcPixelStyleDragan, 4, {0.5f, 0.5f, 0.5f, 0.5f}, {}},
};

Params styleParams(const StyleDefaults& s) {
    Params p = base();
    // Writes entry 0 of all six slots, trailing zeros included, so the centre, colour and
    // selection must be written afterwards. For Orton the selection is slot 3, which first gets
    // v[3] = 0 and then its final pair.
    for (int k = 0; k < 6; ++k) p.p[k][0] = s.v[k];
    if (s.driver == MP_calcPixelStyleHolga || s.driver == MP_calcPixelStyleLomo) p.p[3][0] = p.p[3][1] = 0.5f;
    // The first component decides whether there is a colour, so a colour that starts with 0 would
    // be skipped.
    if (s.colour[0] > 0.0f)
        for (int k = 0; k < 3; ++k) p.p[3][2 + k] = s.colour[k];
    p.p[s.combo][0] = 0.0f;
    p.p[s.combo][1] = 100.0f;
    // The scaled radius is cut to a whole number, and the lower bound of 1 covers results below
    // one, such as 0.6 becoming 0.
    MP_CalcCircularKernelRows(std::max(1, (int)((float)MP_GetKernelRadius(s.name, &p) * p.unit_kernel_multiplier)), &p);
    return p;
}

void BM_Style(benchmark::State& state, int index) { run(state, kStyles[index].driver, styleParams(kStyles[index])); }

// The chain's steps by themselves.
void BM_StyleSteps(benchmark::State& state, int index) {
    const StyleDefaults& s = kStyles[index];
    int count = 0, combo = 0;
    const MP_StyleStep* steps = MP_StyleChainOf(s.driver, &count, &combo);
    const Params style = styleParams(s);
    const int z = (int)state.range(0);
    start(threadsOf(state));
    auto& src = image(z);
    auto& tmp = output(z);
    for (auto _ : state) {
        // Steps overwrite slots and kernel rows, so each iteration starts from a new copy; style
        // itself stays unchanged as the input of every setup.
        Params q = style;
        for (int i = 0; i < count; ++i) {
            const MP_StyleStep& st = steps[i];
            // These defaults come before setup, so anything setup writes to the same slots wins. A
            // step with no radius keeps the kernel rows already in q.
            std::memset(q.p[st.regions], 0, sizeof q.p[st.regions]);
            q.p[st.combo][0] = 0.0f;
            q.p[st.combo][1] = 100.0f;
            if (st.radius > 0.0f)
                MP_CalcCircularKernelRows((int)(q.previewscalingfactor * st.radius * q.unit_kernel_multiplier), &q);
            st.setup(&q, &style, nullptr);
            // Only the first step reads the source. The later ones work on tmp in place, and
            // starting from src again keeps iterations from building on each other.
            st.driver(kSizes[z].w, kSizes[z].h, i == 0 ? src.data() : tmp.data(), tmp.data(), 6, 6, &q);
        }
        benchmark::ClobberMemory();
    }
}

// IndianSummer, row 7, is registered for the whole style only and has no steps figure.
FILTER_BENCH_COPY_BASELINE()
#define STYLE_BENCH(Name, i)                                                                     \
    BENCHMARK_CAPTURE(BM_Style, Name, i)->FILTER_BENCH_ARGS;                                     \
    BENCHMARK_CAPTURE(BM_StyleSteps, Name, i)->FILTER_BENCH_ARGS;
STYLE_BENCH(Holga, 0)
STYLE_BENCH(Lomo, 1)
STYLE_BENCH(Orton, 2)
STYLE_BENCH(Buttercream, 3)
STYLE_BENCH(LithPrint, 4)
STYLE_BENCH(Infrared, 5)
STYLE_BENCH(Cross, 6)
BENCHMARK_CAPTURE(BM_Style, IndianSummer, 7)->FILTER_BENCH_ARGS;
STYLE_BENCH(HighKey, 8)
STYLE_BENCH(LowKey, 9)
STYLE_BENCH(Dragan, 10)

}  // namespace

BENCHMARK_MAIN();
