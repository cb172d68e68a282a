// Kernel speed comparison and the per-user kernel.ini with the force-CPU verdicts.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/mp_helpers.h"
#include "framework/mp_kernel_props.h"
#include "framework/mp_opencl.h"
#include "framework/mp_opencl_private.h"
#include "core/mp_settings.h"

namespace {

// Starting from a stored 0, nineteen loads succeed and the twentieth is refused. The refusal does
// not write the file, so later loads are refused as well until new verdicts are saved.
constexpr int kRemeasureAfterStarts = 20;
constexpr int kTestSize = 700;
// Must not exceed kTestSize, because the de-noise test uses the same buffers, which are allocated
// for kTestSize squared pixels.
constexpr int kDeNoiseTestSize = 500;

// Reads an unsigned decimal value; false when the key is present but holds something else.
bool readFlag(const QSettings& ini, const char* key, u32* value) {
    *value = 0;
    // A missing key is no error and reads as 0, so a file that lacks some of the keys still loads.
    if (!ini.contains(QLatin1String(key))) return true;
    bool ok = false;
    // Going through text makes the check strict: "-1", "1.5" and an empty value are refused rather
    // than converted to some number.
    const uint v = ini.value(QLatin1String(key)).toString().trimmed().toUInt(&ok);
    if (!ok) return false;
    *value = v;
    return true;
}

// The straight curve through (0, 0), (0.2, 0.2), ..., (1, 1).
const float kStraightCurve[12] = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1};

// Sets only these slots, so the caller first restores the whole record; otherwise values from the
// previous kernel's test would remain in the others.
void setBaseSliders(Params* p) {
    p->p[0][0] = 0.4f;
    for (int i = 0; i < 12; ++i) p->p[1][i] = kStraightCurve[i];
    p->p[2][0] = 0.0f;
    p->p[2][1] = 100.0f;
    for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p->p[3][i] = 0.0f;
    p->p[4][0] = 0.0f;
    p->p[4][1] = 100.0f;
}

}  // namespace

void OpenCLManager::setSettingsFolder(const QString& folder) { m_settingsFolder = folder; }
QString OpenCLManager::settingsFolder() const { return m_settingsFolder; }
// With no folder set this gives "/kernel.ini", so setSettingsFolder has to come before loading or
// saving.
QString OpenCLManager::kernelSettingsPath() const { return m_settingsFolder + "/" + "kernel.ini"; }

// Returns true when the stored verdicts are in force, and false when the kernels need measuring:
// the file is absent, damaged or due for renewal. Values are read into a local array and copied
// only after every check, so a refused file leaves the earlier verdicts as they were.
bool OpenCLManager::loadKernelSettings() {
    const QString path = kernelSettingsPath();
    if (!QFileInfo(path).isFile()) return false;
    QSettings ini(path, QSettings::IniFormat);
    u32 counter = 0;
    u32 flags[MP_FORCECPU_COUNT] = {};
    bool known = false;
    // At least one known key is required because readFlag accepts missing keys; without this test
    // an unrelated or empty file would pass as a set of zero verdicts.
    for (int i = 0; i < MP_FORCECPU_COUNT; ++i) known = known || ini.contains(QLatin1String(MP_ForceCpuKeys[i]));
    bool valid = known && ini.status() == QSettings::NoError &&
                 readFlag(ini, MP_ForceCpuKeys[MP_FORCECPU_LOADED], &counter);
    for (int i = MP_FORCECPU_REEXPOSEPICTURE; valid && i <= MP_FORCECPU_HDLUMSHARPEN; ++i)
        valid = readFlag(ini, MP_ForceCpuKeys[i], &flags[i]);
    if (!valid) {
        // A damaged file (no key of ours, or a value that is not a number) is measured again
        // and rewritten.
        printf("kernel.ini is not readable and is ignored: %s\n", qPrintable(path));
        fflush(stdout);
        g_forceCpuFlags[MP_FORCECPU_LOADED] = 0;
        return false;
    }
    // The limit is tested before adding, so a huge stored number such as 4294967295 cannot wrap
    // round to 0 and start the count again.
    counter = counter >= (u32)kRemeasureAfterStarts ? (u32)kRemeasureAfterStarts : counter + 1;
    if (counter >= (u32)kRemeasureAfterStarts) {
        g_forceCpuFlags[MP_FORCECPU_LOADED] = 0;
        return false;
    }
    g_forceCpuFlags[MP_FORCECPU_LOADED] = counter;
    // The new count goes to the file at once, so this load is counted even if nothing else is
    // saved before the program ends.
    ini.setValue(QLatin1String(MP_ForceCpuKeys[MP_FORCECPU_LOADED]), counter);
    ini.sync();
    // Only 0 and 1 are verdicts; any other number counts as "run on the CPU".
    for (int i = MP_FORCECPU_REEXPOSEPICTURE; i <= MP_FORCECPU_HDLUMSHARPEN; ++i)
        g_forceCpuFlags[i] = flags[i] != 0 ? 1 : 0;
    return true;
}

void OpenCLManager::saveKernelSettings() {
    QDir().mkpath(m_settingsFolder);
    QSettings ini(kernelSettingsPath(), QSettings::IniFormat);
    // Drops whatever the file held before, so a damaged value or a foreign key does not survive
    // the rewrite.
    ini.clear();
    for (int i = 0; i < MP_FORCECPU_COUNT; ++i)
        ini.setValue(QLatin1String(MP_ForceCpuKeys[i]), (uint)g_forceCpuFlags[i]);
    ini.sync();
}

int OpenCLManager::cpuWins(double cpuMs, double deviceMs, double copyTimeMs) {
    // The CPU has to win by about 2 percent with the copy time charged to it. With 90 ms on the
    // CPU, 5 ms of copying and 100 ms on the device the ratio is 0.95 and the CPU wins; with 10 ms
    // of copying it is 1.0 and the device keeps the kernel.
    return (cpuMs + copyTimeMs) / deviceMs < (double)0.98f ? 1 : 0;
}

// Times the kernel first with the CPU forced, then with the force lifted, and returns 1 when it
// should stay on the CPU. The picture in dst is overwritten by both runs. On return the force mode
// is MP_CALCMODE_NONE, whatever it was before, while the debug setting is put back.
int OpenCLManager::isKernelFasterOnCpu(const char* kernelName, unsigned width, unsigned height, const u16* src,
                                       u16* dst, int srcBytesPerPixel, int dstBytesPerPixel, Params* params,
                                       unsigned char uploadSource, unsigned char downloadResult,
                                       double copyTimeMs) {
    const int debugOutput = MP_UI_GetDebugOutput();
    MP_UI_SetDebugOutput(0);
    // Both runs work on the same record: the first one's derived fields are set again by the second.
    const Params saved = *params;

    // The CPU run only measures time: it must not take the device's slots for itself.
    const bool slotsValid = m_slotsValid;
    m_slotsValid = false;
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    MP_TimerStart();
    const int cpuRun = executeKernel(kernelName, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params,
                                     -1, 0.0f, 0.0f, uploadSource, downloadResult);
    const double cpu = MP_TimerStopMs();
    m_slotsValid = slotsValid;

    *params = saved;
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    MP_TimerStart();
    const int deviceRun = executeKernel(kernelName, width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel,
                                        params, -1, 0.0f, 0.0f, uploadSource, downloadResult);
    const double device = MP_TimerStopMs();

    // A run that failed measured nothing: the kernel then stays on the CPU.
    const int result = (cpuRun != MP_SUCCESS || deviceRun != MP_SUCCESS) ? 1 : cpuWins(cpu, device, copyTimeMs);
    if (result)
        MP_DebugPrintf("%s --> CPU: %f vs GPU: %f\n", kernelName, cpu, device);
    else
        MP_DebugPrintf("%s --> GPU: %f vs CPU: %f\n", kernelName, device, cpu);
    fflush(stdout);
    MP_UI_SetDebugOutput(debugOutput);
    return result;
}

// Measures what copying a picture to and from the device costs, then times each listed kernel and
// stores its verdict in g_forceCpuFlags. Nothing is written to kernel.ini here; that is left to
// saveKernelSettings. When a buffer cannot be allocated, the flags keep their values.
void OpenCLManager::compareKernelSpeeds() {
    const double start = MP_TimerNow();
    MP_DebugPrintf("%s\n", MP_CL_SEPARATOR);
    MP_DebugPrintf("Checking kernel specific execution speeds\n");
    const size_t samples = (size_t)kTestSize * kTestSize * 3;
    std::unique_ptr<u16[]> image(new (std::nothrow) u16[samples]);
    std::unique_ptr<u16[]> result(new (std::nothrow) u16[samples]);
    std::unique_ptr<Params> params(new (std::nothrow) Params);
    if (image && result && params) {
        for (size_t i = 0; i < samples; ++i) image[i] = (u16)(rand() % 32767);
        Params* p = params.get();
        MP_ClearParams(p);
        MP_UI_GetLuminanceWeights(&p->lumr, &p->lumg, &p->lumb);
        p->lummin = 0.1f;
        p->lummax = 0.9f;
        p->previewscalingfactor = 1.0f;
        p->kernel_exponent = MP_UI_GetKernelExponent();
        p->loopstep = MP_UI_GetLoopStep();
        // The snapshot lets reset() undo what a run or a kernel's own slider values changed, so
        // the tests start from the same record.
        const Params base = *p;
        auto reset = [&]() {
            *p = base;
            setBaseSliders(p);
        };

        MP_DebugPrintf("Calulating GPU buffer copy time ...\n");
        const char* probe = "MP_calcPixelColorIntensity";
        // This first run is not timed, which keeps the one-off costs of a first call out of the
        // copy time.
        reset();
        (void)executeKernel(probe, kTestSize, kTestSize, image.get(), result.get(), 6, 6, p, -1, 0, 0, 1, 1);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        reset();
        double t = MP_TimerNow();
        (void)executeKernel(probe, kTestSize, kTestSize, image.get(), result.get(), 6, 6, p, -1, 0, 0, 1, 1);
        const double withCopy = MP_TimerElapsedMs(t);
        // This run uploads the source but leaves the result on the device, so that the next, timed
        // run can do without either transfer. If the full run takes 12 ms and the bare one 9 ms,
        // the copy time is 3 ms.
        reset();
        (void)executeKernel(probe, kTestSize, kTestSize, image.get(), result.get(), 6, 6, p, -1, 0, 0, 1, 0);
        reset();
        t = MP_TimerNow();
        (void)executeKernel(probe, kTestSize, kTestSize, image.get(), result.get(), 6, 6, p, -1, 0, 0, 0, 0);
        const double withoutCopy = MP_TimerElapsedMs(t);
        const double copyTime = withCopy - withoutCopy;
        MP_DebugPrintf("Time with Buffercopy: %f\n", withCopy);
        MP_DebugPrintf("Time without Buffercopy: %f\n", withoutCopy);
        MP_DebugPrintf("Time Buffercopy: %f\n", copyTime);

        struct Verdict {
            const char* kernel;
            int flag;
        };
        const Verdict verdicts[] = {
            {"MP_calcPixelReExposePicture", MP_FORCECPU_REEXPOSEPICTURE},
            {"MP_calcPixelSyntheticExposePicture", MP_FORCECPU_SYNTHETICEXPOSEPICTURE},
            {"MP_calcPixelColorIntensity", MP_FORCECPU_COLORINTENSITY},
            {"MP_calcPixelDeNoiseMedian", MP_FORCECPU_DENOISEMEDIAN},
            {"MP_calcPixelSharpen", MP_FORCECPU_SHARPEN},
            {"MP_calcPixelColorSpaceConversion", MP_FORCECPU_COLORSPACECONVERSION},
            {"MP_calcPixelDeNoiseLumHD", MP_FORCECPU_DENOISELUMHD},
        };
        for (const Verdict& v : verdicts) {
            reset();
            int size = kTestSize;
            switch (v.flag) {
            case MP_FORCECPU_REEXPOSEPICTURE: p->p[0][0] = 0.5f; p->p[1][0] = 0.5f; break;
            case MP_FORCECPU_SYNTHETICEXPOSEPICTURE: p->p[0][0] = 0.4f; p->p[1][0] = 0.5f; break;
            case MP_FORCECPU_DENOISEMEDIAN:
            case MP_FORCECPU_SHARPEN: p->p[0][0] = 0.5f; break;
            case MP_FORCECPU_COLORSPACECONVERSION:
                for (int i = 0; i < 9; ++i) p->p[0][i] = 0.5f;
                break;
            case MP_FORCECPU_DENOISELUMHD:
                size = kDeNoiseTestSize;
                p->p[0][0] = 0.5f;
                // This kernel's slots are laid out differently from the base: quality stands in
                // slot 1 and the curve moves to slot 2. Quality 0.445 selects a pack border of 16
                // in MP_GetHDFilterBorder.
                p->p[1][0] = 0.445f;
                for (int i = 0; i < 12; ++i) p->p[2][i] = kStraightCurve[i];
                p->p[3][0] = 0.0f;
                p->p[3][1] = 100.0f;
                for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p->p[4][i] = 0.0f;
                break;
            default: break;
            }
            // Both runs are asked for no upload and no download, so the transfer cost enters the
            // comparison only through copyTime.
            g_forceCpuFlags[v.flag] = (u32)isKernelFasterOnCpu(v.kernel, size, size, image.get(), result.get(), 6, 6,
                                                               p, 0, 0, copyTime);
        }
        // The sharpening kernel is not timed itself; it takes over the verdict of the luminance
        // de-noise, so this line has to follow the loop.
        g_forceCpuFlags[MP_FORCECPU_HDLUMSHARPEN] = g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD];
    }
    MP_DebugPrintf("compareKernelSpeeds: %f ms\n", MP_TimerElapsedMs(start));
    fflush(stdout);
}
