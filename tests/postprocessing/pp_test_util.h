// Helpers of the post-processing tests: a real-looking 16-bit picture, a recorder on the
// per-kernel entry and stack builders.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstring>
#include <string>
#include <vector>

#include "mp_engine.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"

namespace pptest {

// Gradients with a little texture and a bright and a dark patch: every sample value range.
inline std::vector<u16> Picture(int w, int h) {
    std::vector<u16> v((size_t)w * h * 3);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = (int)(state >> 24) - 128;
            const size_t i = ((size_t)y * w + x) * 3;
            int r = 65535 * x / (w - 1), g = 65535 * y / (h - 1), b = 32768 + noise * 40;
            if (x < w / 8 && y < h / 8) r = g = b = 65535;
            if (x > w - w / 8 && y > h - h / 8) r = g = b = 0;
            v[i] = (u16)std::clamp(r + noise * 8, 0, 65535);
            v[i + 1] = (u16)std::clamp(g + noise * 8, 0, 65535);
            v[i + 2] = (u16)std::clamp(b, 0, 65535);
        }
    return v;
}

struct Call {
    std::string kernel;
    int progressId;
    float offset, scale;
    bool upload, readBack, inPlace;
    float row[MP_MAX_PARAMETER][14];  // the first 14 values of each row
    float lummin, lummax;
};

// Records every engine step of a run; `effect` changes the image (default: adds 1000 to every
// sample, clamped), `result` is what the step answers.
struct Recorder {
    std::vector<Call> calls;
    int effect = 1000;
    int result = MP_SUCCESS;
    std::string abortAt;  // raise the abort flag when this kernel runs

    void install() {
        PPGetHooks().runKernel = [this](const char* kernel, int w, int h, const u16* src, u16* dst, Params* p, int id,
                                        float off, float scale, bool up, bool down) {
            Call c{};
            c.kernel = kernel;
            c.progressId = id, c.offset = off, c.scale = scale, c.upload = up, c.readBack = down;
            c.inPlace = src == dst;
            for (int r = 0; r < MP_MAX_PARAMETER; ++r) std::memcpy(c.row[r], p->p[r], sizeof(c.row[r]));
            c.lummin = p->lummin, c.lummax = p->lummax;
            calls.push_back(c);
            if (!abortAt.empty() && abortAt == kernel) {
                MP_UI_SetAbort(1);
                return (int)MP_ABORTED;
            }
            for (size_t i = 0; i < (size_t)w * h * 3; ++i) dst[i] = (u16)std::clamp((int)src[i] + effect, 0, 65535);
            return result;
        };
    }
    std::vector<std::string> kernels() const {
        std::vector<std::string> k;
        for (const Call& c : calls) k.push_back(c.kernel);
        return k;
    }
};

inline PPOperator Op(const char* kernel, std::vector<float> sliders = {0.5f}, bool blend = true) {
    PPOperator op;
    op.Kernel = kernel;
    op.name = kernel;
    for (float s : sliders) op.addParameter(eSLIDER)->pfValues[0] = s;
    if (blend) {
        PPParameter* b = op.addParameter(eCOMBO);
        b->pfValues[1] = 100.0f;
    }
    op.addParameter(eGEO);
    return op;
}

// The engine started with a few threads and every setting the run reads at its neutral value.
inline void ResetRun() {
    MP_Init("", 4, 1920, 1080);
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
    MP_UI_SetAbort(0);
    MP_UI_SetTonemappingMultiple(0);
    MP_UI_SetTM3dIterations(0);
    MP_UI_SetSupersampling(0);
    MP_UI_SetDebugOutput(0);
    PPResetHooks();
    PPPublishPanelSnapshot(PPPanelSnapshot());
}

}  // namespace pptest
