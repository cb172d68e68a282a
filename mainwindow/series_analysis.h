// The arithmetic behind the main window's two series checks: the exposure analysis (too dark,
// too bright, blurred) and the significance test that finds exposures adding nothing to the
// merge. No widgets here: the commands in hdr_main_window_analysis.cpp ask the questions and
// change the series.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "core/mp_types.h"

namespace SeriesAnalysis {

// One analysed (non-synthetic) exposure.
struct SExposureCheck {
    int m_iIndex = 0;            // index in the series
    QString m_sFileName;
    bool m_bActive = true;
    double m_dSharpness = -1.0;  // -1 until measured
    double m_dLuminance = -1.0;  // -1 until measured
    int m_iLuminanceClass = 0;   // -2 very dark, -1 dark, 0 normal, 1 bright, 2 very bright
    int m_iSharpnessClass = 0;   // 0 sharp, 1 slightly blurred, 2 blurred
};

struct SRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The window of an 8 x 8 grid of cells (each widened by half a cell on every side, clamped to the
// image) whose mean detail is largest; the first one wins ties. The whole image without a map.
SRect MostDetailedRect(const u16* detail, int width, int height);

// Sharpness of the image inside [x0, x1) x [y0, y1): the detail-weighted mean of the normalised
// neighbourhood contrast of the mid-tone pixels. 0 without the engine's scratch block, for an
// empty rectangle or missing buffers.
double RegionSharpness(const u16* image, const u16* detail, int width, int height, int x0, int x1, int y0, int y1);

// Mean of all samples of a weight map (0..65535); 0 for a missing map or an empty size.
double WeightSignificance(const u16* map, int width, int height);

// The threshold below which an exposure counts as unused: 655.35 / max(1, sqrt(active)).
double SignificanceThreshold(int activeExposures);

// Classifies the active entries (inactive ones get both classes 0) and counts the problems.
// `log` receives the per-exposure lines.
void Classify(QVector<SExposureCheck>& checks, double tolerance, double shadow, double light, int* luminanceProblems,
              int* sharpnessProblems, QString* log);

// The HTML report; `text` translates one source text.
QString Report(const QVector<SExposureCheck>& checks, int luminanceProblems, int sharpnessProblems,
               const std::function<QString(const char*)>& text);

// Deactivates the problem exposures of `choice` (1 luminance, 2 blurred, 3 both; anything else
// nothing) in `active` (indexed by series index). When afterwards no analysed exposure is active,
// the deactivated one nearest to `masterIndex` is activated again. Returns how many changed.
int ApplyChoice(const QVector<SExposureCheck>& checks, int choice, int masterIndex, QVector<bool>& active);

}  // namespace SeriesAnalysis
