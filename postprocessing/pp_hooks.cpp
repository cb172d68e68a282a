/*
 * Holds what a run takes from outside: a panel snapshot guarded by a mutex, and a table of hooks
 * that starts out filled with engine functions. Snapshots go in and out as whole copies, so a
 * reader sees one consistent set of values. The hook table is handed out as a plain reference
 * without the lock, and whoever installs a hook writes straight into it.
 */
#include "postprocessing/pp_hooks.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

#include "mp_engine.h"
#include "services/mp_estimators.h"
#include "services/mp_finish_services.h"

namespace {

QMutex g_snapshotMutex;
PPPanelSnapshot g_snapshot;

// The per-kernel entry; a kernel whose table entry has no driver yet runs nothing (not even on
// a device) and answers MP_UNKNOWNKERNEL.
int defaultRunKernel(const char* kernel, int width, int height, const u16* src, u16* dst, Params* params,
                     int progressId, float offset, float scale, bool upload, bool readBack) {
    const MP_KernelEntry* table = MP_GetKernelTable();
    // The whole table is scanned because selection goes through a matching function rather than
    // plain equality. A name that selects no entry still goes on to the engine call.
    for (int i = 0; i < MP_KERNEL_TABLE_SIZE; ++i)
        if (MP_KernelNameSelects(kernel, table[i].name) && !table[i].driver) return MP_UNKNOWNKERNEL;
    return OpenCLManager::instance()->executeKernel(kernel, (unsigned)width, (unsigned)height, src, dst, 6, 6, params,
                                                    progressId, offset, scale, upload ? 1 : 0, readBack ? 1 : 0);
}

PPHooks makeDefaults() {
    PPHooks hooks;
    hooks.runKernel = defaultRunKernel;
    hooks.blendByMask = MP_MT_BlendImagesByMask;
    // The optimiser measures with the engine's estimators.
    hooks.estimateDeNoise = MP_EstimateDeNoise;
    hooks.estimateGamma = MP_EstimateGamma;
    hooks.estimateContrast = MP_EstimateContrast;
    hooks.estimateColor = MP_EstimateColor;
    hooks.estimateSharpen = MP_EstimateSharpen;
    hooks.luminanceFromImage = [](const u16* image, int width, int height) {
        (void)MP_MT_CreateLuminanceRGBFromMaster(image, width, height, 1);
    };
    hooks.hslBlend = MP_MT_CalcHSLBlend;
    // The panel's peaking colour is blue.
    hooks.focusPeaking = [](u16* image, int width, int height, int threshold) {
        MP_MT_CalcFocusPeaking(width, height, image, 0, 0, 255, threshold);
    };
    hooks.log = [](const QString& line) { std::printf("%s\n", line.toLocal8Bit().constData()); };
    return hooks;
}

PPHooks& hooksStorage() {
    // Built on first use, so code that runs during static initialisation can already install
    // hooks.
    static PPHooks hooks = makeDefaults();
    return hooks;
}

}  // namespace

void PPPublishPanelSnapshot(const PPPanelSnapshot& snapshot) {
    QMutexLocker lock(&g_snapshotMutex);
    g_snapshot = snapshot;
}

PPPanelSnapshot PPCurrentPanelSnapshot() {
    // The returned copy is made before the lock is released.
    QMutexLocker lock(&g_snapshotMutex);
    return g_snapshot;
}

PPHooks& PPGetHooks() { return hooksStorage(); }

// Assigns into the same object, so references obtained earlier stay valid but see the defaults
// from now on.
void PPResetHooks() { hooksStorage() = makeDefaults(); }
