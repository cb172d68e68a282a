// kernel.ini: the force-CPU verdicts, the start counter, damaged files, and the speed verdict rule.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "mp_engine.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Gives each test its own temporary folder and manager. g_forceCpuFlags is global to the process,
// so it is zeroed before and after each test to keep verdicts from leaking into the next one.
class KernelSettings : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Init("", 4, 1920, 1080);
        ASSERT_TRUE(dir.isValid());
        // This subfolder does not exist yet, so a test starts without a kernel.ini until
        // writeFile() or the manager's own saving creates one.
        manager.setSettingsFolder(dir.path() + "/Lumora 4 Pro");
        manager.setLibraryName("LumoraNoSuchOpenCLLibrary");
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    void TearDown() override {
        for (u32& f : g_forceCpuFlags) f = 0;
    }
    // The file is closed, and so flushed, when f goes out of scope, before the caller loads it. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void writeFile(const QByteArray& text) {
        QDir().mkpath(manager.settingsFolder());
        QFile f(manager.kernelSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QTemporaryDir dir;
    OpenCLManager manager;
};

TEST_F(KernelSettings, DefaultFolderIsPerUser) {
    OpenCLManager m;
    EXPECT_TRUE(m.kernelSettingsPath().endsWith("/Lumora 4 Pro/kernel.ini")) << qPrintable(m.kernelSettingsPath());
}

TEST_F(KernelSettings, MeasuredAndWrittenWhenMissing) {
    EXPECT_FALSE(manager.loadKernelSettings());
    MP_UI_SetDebugOutput(1);  // the measurement reports as diagnostic lines
    CaptureStdout();
    manager.compareKernelSpeeds();  // no device: every verdict compares two CPU runs
    const std::string out = GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    EXPECT_NE(out.find("Checking kernel specific execution speeds"), std::string::npos);
    EXPECT_NE(out.find("compareKernelSpeeds: "), std::string::npos);
    // Set by hand after the measurement, because measured verdicts depend on timing; this one has
    // a known value to look for in the file.
    g_forceCpuFlags[MP_FORCECPU_SHARPEN] = 1;
    manager.saveKernelSettings();
    QSettings ini(manager.kernelSettingsPath(), QSettings::IniFormat);
    // The equal count rules out extra keys, and the loop below rules out missing ones.
    EXPECT_EQ(ini.allKeys().size(), MP_FORCECPU_COUNT);
    for (int i = 0; i < MP_FORCECPU_COUNT; ++i) EXPECT_TRUE(ini.contains(MP_ForceCpuKeys[i])) << MP_ForceCpuKeys[i];
    EXPECT_EQ(ini.value("forceCPU_MP_loaded").toUInt(), 0u);
    EXPECT_EQ(ini.value("forceCPU_MP_calcPixelSharpen").toUInt(), 1u);
}

TEST_F(KernelSettings, RoundTripAndStartCounter) {
    g_forceCpuFlags[MP_FORCECPU_LOADED] = 5;
    g_forceCpuFlags[MP_FORCECPU_COLORSPACECONVERSION] = 1;
    g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD] = 1;
    g_forceCpuFlags[MP_FORCECPU_HDRLINEAR] = 1;  // never read back
    manager.saveKernelSettings();
    // Cleared so that the values checked after loading can come only from the file.
    for (u32& f : g_forceCpuFlags) f = 0;

    EXPECT_TRUE(manager.loadKernelSettings());
    // Loading counts the start: 5 in the file becomes 6, and the file itself holds 6 without
    // another save.
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_LOADED], 6u);
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_COLORSPACECONVERSION], 1u);
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD], 1u);
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_HDRLINEAR], 0u);
    EXPECT_EQ(MP_IsCpuOnlyKernel("MP_calcPixelColorSpaceConversion"), 1);
    EXPECT_EQ(QSettings(manager.kernelSettingsPath(), QSettings::IniFormat).value("forceCPU_MP_loaded").toUInt(), 6u);

    // The 20th start after a measurement measures again; the file keeps its counter until saved.
    writeFile("[General]\nforceCPU_MP_loaded=19\nforceCPU_MP_calcPixelSharpen=1\n");
    g_forceCpuFlags[MP_FORCECPU_SHARPEN] = 0;
    // 19 + 1 reaches 20, so loading returns false, sets the counter to 0 and does not take over
    // the file's verdict of 1 for sharpening.
    EXPECT_FALSE(manager.loadKernelSettings());
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_LOADED], 0u);
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_SHARPEN], 0u);
    // Because 19 stays in the file, a program that ends before saving is told to measure again at
    // its next start.
    EXPECT_EQ(QSettings(manager.kernelSettingsPath(), QSettings::IniFormat).value("forceCPU_MP_loaded").toUInt(), 19u);
    manager.saveKernelSettings();
    EXPECT_EQ(QSettings(manager.kernelSettingsPath(), QSettings::IniFormat).value("forceCPU_MP_loaded").toUInt(), 0u);
}

TEST_F(KernelSettings, MissingKeysCountAsZero) {
    writeFile("[General]\nforceCPU_MP_loaded=3\nforceCPU_MP_calcPixelSharpen=1\n");
    // This key is not in the file, so the 1 must be overwritten with 0 rather than survive the
    // load.
    g_forceCpuFlags[MP_FORCECPU_COLORSPACECONVERSION] = 1;
    EXPECT_TRUE(manager.loadKernelSettings());
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_SHARPEN], 1u);
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_COLORSPACECONVERSION], 0u);
}

TEST_F(KernelSettings, DamagedFilesAreIgnored) {
    // One bad value rejects the whole file: in the second text the counter 2 is valid and only the
    // verdict -4 is not. The third needs its explicit length because it begins with a zero byte,
    // which would otherwise end the string.
    const QByteArray damaged[] = {
        QByteArray("[General]\nforceCPU_MP_loaded=many\n"),
        QByteArray("[General]\nforceCPU_MP_loaded=2\nforceCPU_MP_calcPixelDeNoiseLumHD=-4\n"),
        QByteArray("\x00\x01\x02\xff\xfe[[[=\n\x00", 10),
    };
    for (const QByteArray& text : damaged) {
        writeFile(text);
        g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD] = 0;
        CaptureStdout();
        const bool loaded = manager.loadKernelSettings();
        const std::string out = GetCapturedStdout();
        EXPECT_FALSE(loaded) << text.toHex().constData();
        EXPECT_NE(out.find("kernel.ini"), std::string::npos) << out;
        EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD], 0u);
    }
    // A verdict other than 0 or 1 counts as "CPU".
    writeFile("[General]\nforceCPU_MP_loaded=2\nforceCPU_MP_calcPixelDeNoiseLumHD=7\n");
    EXPECT_TRUE(manager.loadKernelSettings());
    EXPECT_EQ(g_forceCpuFlags[MP_FORCECPU_DENOISELUMHD], 1u);
    // Saving replaces a damaged file with a valid one.
    writeFile("[General]\nforceCPU_MP_loaded=x\n");
    g_forceCpuFlags[MP_FORCECPU_LOADED] = 0;
    manager.saveKernelSettings();
    // Compared as text, since toUInt() would also give 0 for the damaged value "x".
    EXPECT_EQ(QSettings(manager.kernelSettingsPath(), QSettings::IniFormat).value("forceCPU_MP_loaded").toString(),
              QString("0"));
    EXPECT_TRUE(manager.loadKernelSettings());
}

TEST_F(KernelSettings, VerdictRule) {
    EXPECT_EQ(OpenCLManager::cpuWins(9.0, 11.0, 1.0), 1);   // (9 + 1) / 11 = 0.909
    EXPECT_EQ(OpenCLManager::cpuWins(10.0, 11.0, 1.0), 0);  // exactly 1.0
    EXPECT_EQ(OpenCLManager::cpuWins(9.78, 10.0, 0.0), 1);  // 0.978 < 0.98f
    // The limit is a float, slightly above the double 0.98, so this quotient still wins. With a
    // double limit the result would be 0.
    EXPECT_EQ(OpenCLManager::cpuWins(9.8, 10.0, 0.0), 1);   // 0.98 < 0.98f (0.9800000190734863)
    EXPECT_EQ(OpenCLManager::cpuWins(9.81, 10.0, 0.0), 0);
}

}  // namespace
