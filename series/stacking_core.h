// The arithmetic of image stacking that needs no window: the cleaning and order of the frame
// list, the memory plan of the stacking run, the sharpness statistics and their report, the
// division of the stacking sum and the names of the saving stage.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/mp_types.h"

namespace Stacking {

// At most this many frames take part in a check or a run.
constexpr int kMaxFrames = 30000;

// Frame kinds as the options file stores them; 5 is treated like light frames.
enum EFrameKind { eBIAS = 1, eDARK = 2, eFLAT = 3, eLIGHT = 4, eLIGHT_STORED = 5 };
inline bool IsLightFrameKind(int kind) { return kind == eLIGHT || kind == eLIGHT_STORED; }
// A usable stored frame kind (1..5); others ask again.
inline bool IsValidFrameKind(int kind) { return kind >= eBIAS && kind <= eLIGHT_STORED; }

// Backslashes become "/" and, from the end, names ending in ".txt", ".log" or ".dat" (case as
// written) are dropped while more than one name is left; names past the 30,000th stay as they are.
QStringList CleanFrameList(QStringList names);
// Ascending by character codes (upper case before lower case).
void SortFrameList(QStringList& names);

// The memory plan: the block size and the lines printed for it. All sizes in 64 bits.
struct SMemoryPlan {
    int threads = 1;      // block size after the plan
    int affordable = 0;   // frames whose two images fit into the available memory
    QString text;         // the printed lines
};
SMemoryPlan PlanMemory(int threads, int frames, int width, int height, float availableMB, float totalMB,
                       double diskTotalGB, double diskFreeGB);

// The sharpness check's statistics over the measured frames (a frame that did not load has
// sharpness 0, is kept out of the normalisation, the statistics and the counts, and is below
// every limit).
struct SSharpnessStats {
    std::vector<float> normalised;  // per frame of the check
    std::vector<bool> measured;
    int measuredCount = 0;
    float minimum = 0.0f, maximum = 0.0f, average = 0.0f, sigma = 0.0f;
    float limitSigma = 0.0f, limit90 = 0.0f, limit50 = 0.0f, limit10 = 0.0f;
    int countSigma = 0, count90 = 0, count50 = 0, count10 = 0;
};
// sharpness[i] / (brightness[i] + 0.00001), divided by the largest measured quotient (at least
// 1e-11), then the statistics and limits.
SSharpnessStats EvaluateSharpness(const std::vector<float>& sharpness, const std::vector<float>& brightness,
                                  const std::vector<bool>& measured);
// The limit searched from the average so that about `below` of the measured frames lie below.
float PercentileLimit(const SSharpnessStats& stats, float below);
// Whether frame i counts as at or above the limit.
bool AtOrAbove(const SSharpnessStats& stats, int i, float limit);
// The limit of a stored sharpness mode (1 90 %, 2 50 %, 3 10 %, 4 Sigma, above 4 the average).
float LimitOfMode(const SSharpnessStats& stats, int mode);
// The report lines (without line ends) of the check for the frames' names.
QStringList SharpnessReport(const SSharpnessStats& stats, const QStringList& names);
// Writes lines each ending in "\r\n" through a temporary file renamed over `path`; false when
// it could not be written (an older file then stays as it was).
bool WriteLinesCrLf(const QString& path, const QStringList& lines);
// Removes from `names` (from the end) the frames of the check below the limit, never the last name.
void RemoveBelowLimit(QStringList& names, const SSharpnessStats& stats, float limit);

// The stacked image: rgb[k] = sum[k] / count (remainder dropped), f[k] = sum[k] / 65535 / count.
// False, and nothing written, for a count below 1. f may be the sum's own memory: the float
// result then takes the sum's place.
bool DivideStack(const u32* sum, u64 samples, int count, u16* rgb, float* f);
// Bytes of width x height x bytesPerPixel, in 64 bits; 0 for a size below 1.
u64 ImageBytes(int width, int height, int bytesPerPixel);

// The save dialog's proposed name: the reference name without its ending, "_plus_<count - 1>",
// folder dropped, "_" and the master word of the kind (none for kind 5). `fallback` stands for
// an empty name, `masterWord` for the kind's translated word.
QString ProposedName(const QString& referenceName, int stackedCount, const QString& fallback,
                     const QString& masterWord);
// The preselected filter of a format index 0..9 (empty beyond), and the index a chosen name
// stores (-1 for none), by its ending in any case.
QString FormatFilter(unsigned index);
int FormatIndexOfName(const QString& name);
// The name the writer gives the file: a final ".tif32" in any case becomes ".tif".
QString WrittenName(const QString& name);

}  // namespace Stacking
