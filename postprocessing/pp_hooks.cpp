#include "postprocessing/pp_hooks.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

#include "mp_engine.h"

namespace {

QMutex g_snapshotMutex;
PPPanelSnapshot g_snapshot;

struct MaskBlendJob {
    int width;
    const u16* reference;
    u16* image;
    const u16* mask;
};

// image = reference + (image - reference) * mask / 65535, per sample.
void maskBlendWorker(TaskFuncParams job) {
    const auto* c = static_cast<const MaskBlendJob*>(job.context);
    for (u32 y = job.ystart; y < job.yend; ++y) {
        const size_t row = (size_t)y * (size_t)c->width;
        for (int x = 0; x < c->width; ++x) {
            const float m = (float)c->mask[row + x] * (1.0f / 65535.0f);
            for (int ch = 0; ch < 3; ++ch) {
                const size_t i = (row + x) * 3 + ch;
                const float ref = (float)c->reference[i];
                float v = ref + ((float)c->image[i] - ref) * m + 0.5f;
                v = v < 0.0f ? 0.0f : (v > 65535.0f ? 65535.0f : v);
                c->image[i] = (u16)v;
            }
        }
    }
}

void defaultBlendByMask(int width, int height, const u16* reference, u16* image, const u16* mask) {
    if (!reference || !image || !mask || width < 1 || height < 1) return;
    MaskBlendJob context{width, reference, image, mask};
    TaskFuncParams templ{};
    templ.xend = (u32)width;
    templ.context = &context;
    (void)MP_RunBands(maskBlendWorker, templ, height, MP_PassesOf64Rows(height), 0, false);
}

// The per-kernel entry; a kernel whose table entry has no driver yet runs nothing (not even on
// a device) and answers MP_UNKNOWNKERNEL.
int defaultRunKernel(const char* kernel, int width, int height, const u16* src, u16* dst, Params* params,
                     int progressId, float offset, float scale, bool upload, bool readBack) {
    const MP_KernelEntry* table = MP_GetKernelTable();
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i)
        if (MP_KernelNameSelects(kernel, table[i].name) && !table[i].driver) return MP_UNKNOWNKERNEL;
    return OpenCLManager::instance()->executeKernel(kernel, (unsigned)width, (unsigned)height, src, dst, 6, 6, params,
                                                    progressId, offset, scale, upload ? 1 : 0, readBack ? 1 : 0);
}

PPHooks makeDefaults() {
    PPHooks hooks;
    hooks.runKernel = defaultRunKernel;
    hooks.blendByMask = defaultBlendByMask;
    hooks.log = [](const QString& line) { std::printf("%s\n", line.toLocal8Bit().constData()); };
    return hooks;
}

PPHooks& hooksStorage() {
    static PPHooks hooks = makeDefaults();
    return hooks;
}

}  // namespace

void PPPublishPanelSnapshot(const PPPanelSnapshot& snapshot) {
    QMutexLocker lock(&g_snapshotMutex);
    g_snapshot = snapshot;
}

PPPanelSnapshot PPCurrentPanelSnapshot() {
    QMutexLocker lock(&g_snapshotMutex);
    return g_snapshot;
}

PPHooks& PPGetHooks() { return hooksStorage(); }

void PPResetHooks() { hooksStorage() = makeDefaults(); }
