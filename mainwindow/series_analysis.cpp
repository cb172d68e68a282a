/*
 * Measures the exposures of a series, marks those that stand out in brightness or sharpness, and
 * reports or deactivates them. MostDetailedRect yields a window in the form RegionSharpness can
 * measure, and WeightSignificance gives a mean on the same 16-bit scale as SignificanceThreshold.
 * Classify turns luminance and sharpness into classes stored in the checks. Report and ApplyChoice
 * read those classes, so Classify has to run before them.
 */
#include "mainwindow/series_analysis.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/mp_buffers.h"

namespace SeriesAnalysis {

// Compares 64 overlapping windows by their mean detail: an eighth of the image each way, widened
// by a sixteenth on each side. At 1600 x 800 the second window in x spans 100 to 500, the second
// in y 50 to 250; right and bottom edges are exclusive. Missing data or an empty size returns the
// rectangle of the given size.
SRect MostDetailedRect(const u16* detail, int width, int height) {
    SRect best{0, 0, width, height};
    if (!detail || width <= 0 || height <= 0) return best;
    double bestMean = -1.0;
    for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx) {
            const int x0 = std::max(0, cx * width / 8 - width / 16);
            const int x1 = std::min(width, (cx + 1) * width / 8 + width / 16);
            const int y0 = std::max(0, cy * height / 8 - height / 16);
            const int y1 = std::min(height, (cy + 1) * height / 8 + height / 16);
            // In an image under 8 pixels wide or high, some cells round to no pixels and would
            // divide by zero below.
            if (x1 <= x0 || y1 <= y0) continue;
            double sum = 0.0;
            for (int y = y0; y < y1; ++y) {
                const u16* row = detail + (size_t)y * width;
                u64 rowSum = 0;
                for (int x = x0; x < x1; ++x) rowSum += row[x];
                sum += (double)rowSum;
            }
            // A mean rather than a sum, because windows at the border are cut off and hold fewer
            // pixels.
            const double mean = sum / 65535.0 / ((double)(x1 - x0) * (y1 - y0));
            // On a tie the first window in row order stays. As bestMean starts below zero, an
            // all-black map yields the top left window.
            if (mean > bestMean) {
                bestMean = mean;
                best = SRect{x0, y0, x1, y1};
            }
        }
    return best;
}

// Averages the local contrast of the sampled pixels, weighted by the detail map. Contrast is the
// summed difference to the eight neighbours divided by the pixel's own value, so scaling the
// brightness does not change it. With a channel sum of 30000 and all neighbours at 30300, d is
// 2400 and g about 0.0033.
double RegionSharpness(const u16* image, const u16* detail, int width, int height, int x0, int x1, int y0, int y1) {
    if (!image || !detail || width <= 0 || height <= 0) return 0.0;
    // The check reserves the engine's scratch block as its working room; without it there is no
    // measurement.
    if (!MP_GetScratchBuffer((u64)width * height * 4)) return 0.0;
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(width, x1);
    y1 = std::min(height, y1);
    if (y0 >= y1 || x0 >= x1) return 0.0;
    const long long pixels = (long long)width * height;
    // Larger images are sampled more coarsely: at 12 million pixels k is 4, so one pixel in 16 is
    // measured. The neighbours are still the directly adjacent pixels.
    const int k = pixels < 1000000 ? 1 : pixels < 5000000 ? 2 : pixels < 10000000 ? 3 : pixels < 20000000 ? 4 : 5;
    auto sumAt = [&](int x, int y) {
        const u16* p = image + ((size_t)y * width + x) * 3;
        return (int)p[0] + p[1] + p[2];
    };
    double numerator = 0.0, denominator = 0.0;
    for (int y = y0; y < y1; y += k)
        for (int x = x0; x < x1; x += k) {
            const int c = sumAt(x, y);
            int d = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    // Beyond the image border the nearest edge pixel stands in, which keeps the
                    // reads inside the buffer.
                    const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
                    d += std::abs(sumAt(nx, ny) - c);
                }
            const double m = std::max(0.00001, c / 65535.0);
            // Skipped pixels enter neither sum, so they do not pull the average down.
            if (!(m > 0.05 && m < 0.95)) continue;
            const double g = d / 65535.0 * 0.33333 * 0.125 / m;
            const double q = detail[(size_t)y * width + x] / 65535.0;
            numerator += g * q;
            denominator += q;
        }
    // The floor of 1 avoids a division by zero and damps results with little detail: a total
    // weight of 0.5 at contrast 0.2 gives 0.1, not 0.2.
    return numerator / std::max(1.0, denominator);
}

double WeightSignificance(const u16* map, int width, int height) {
    if (!map || width <= 0 || height <= 0) return 0.0;
    u64 sum = 0;
    const size_t n = (size_t)width * height;
    for (size_t i = 0; i < n; ++i) sum += map[i];
    return (double)sum / (double)n;
}

// One percent of the 16-bit range, divided by the root of the exposure count: 655.35 for one
// exposure, about 327.7 for four. A count of 0 is treated like 1.
double SignificanceThreshold(int activeExposures) {
    return 655.35 / std::max(1.0, std::sqrt((double)activeExposures));
}

void Classify(QVector<SExposureCheck>& checks, double tolerance, double shadow, double light, int* luminanceProblems,
              int* sharpnessProblems, QString* log) {
    int lum = 0, sharp = 0;
    const double t = tolerance;
    // Excludes positions outside the list and exposures without a measured sharpness. At either
    // end of the series the one remaining neighbour decides alone.
    auto usable = [&](int i) { return i >= 0 && i < checks.size() && checks[i].m_dSharpness > 0.001; };
    for (int i = 0; i < checks.size(); ++i) {
        SExposureCheck& c = checks[i];
        // Reset before the test for active exposures, so an inactive one keeps no class from an
        // earlier run.
        c.m_iLuminanceClass = 0;
        c.m_iSharpnessClass = 0;
        if (!c.m_bActive) continue;
        QString line = QString::asprintf("%03d: ", c.m_iIndex + 1) + c.m_sFileName;
        const double L = c.m_dLuminance;
        // The stronger class is tested first, since its values also meet the weaker condition.
        // With shadow 0.1 and light 0.8, the classes are -2 below 0.05, -1 below 0.1, 1 above 0.8
        // and 2 above 0.9.
        if (L < shadow * 0.5) {
            c.m_iLuminanceClass = -2;
            line += " - sehr dunkel";
        } else if (L < shadow) {
            c.m_iLuminanceClass = -1;
            line += " - dunkel";
        } else if (L > (light + 1.0) * 0.5) {
            c.m_iLuminanceClass = 2;
            line += " - sehr hell";
        } else if (L > light) {
            c.m_iLuminanceClass = 1;
            line += " - hell";
        }
        if (c.m_iLuminanceClass) ++lum;
        const double S = c.m_dSharpness;
        const bool hasP = usable(i - 1), hasN = usable(i + 1);
        if (S > 0.001 && (hasP || hasN)) {
            const double P = hasP ? checks[i - 1].m_dSharpness : 0.0;
            const double N = hasN ? checks[i + 1].m_dSharpness : 0.0;
            // Each usable neighbour must be clearly sharper, so a steady rise or fall along the
            // series is not marked. With t = 0.2 and S = 1, class 2 needs P above 1.2 and N above
            // 1.15, class 1 above 1.1 and 1.05. P = 1.3 with N = 1.12 therefore gives class 1.
            if ((!hasP || P > (1.0 + t) * S) && (!hasN || N > (1.0 + 0.75 * t) * S)) {
                c.m_iSharpnessClass = 2;
                line += " - unscharf";
            } else if ((!hasP || P > (1.0 + 0.5 * t) * S) && (!hasN || N > (1.0 + 0.25 * t) * S)) {
                c.m_iSharpnessClass = 1;
                line += " - leicht unscharf";
            }
        }
        if (c.m_iSharpnessClass) ++sharp;
        // Each active exposure gets a log line, even when nothing was found.
        if (log) *log += line + " \r\n";
    }
    if (luminanceProblems) *luminanceProblems = lum;
    if (sharpnessProblems) *sharpnessProblems = sharp;
}

QString Report(const QVector<SExposureCheck>& checks, int luminanceProblems, int sharpnessProblems,
               const std::function<QString(const char*)>& text) {
    // QT_TRANSLATE_NOOP only marks the literal for translation and leaves it unchanged; the text
    // callback does the lookup. A changed literal no longer matches its translation entry.
    QString html = text(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Einleitung")) + "<br/>" + "<hr>";
    int active = 0;
    for (const SExposureCheck& c : checks) active += c.m_bActive;
    // Tested before the problem counts, so with a single active exposure its classes are not
    // listed.
    if (active == 1)
        return html + "<br/>" + text(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Nur 1 Bild aktiv")) + "<br/>" + "<hr>";
    if (luminanceProblems + sharpnessProblems == 0)
        return html + "<br/>" +
               text(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Es wurden keine Auffälligkeiten in den aktiven Bildern der "
                  "Belichtungsreihe gefunden.")) +
               "<br/>" + "<hr>";
    // Counted afresh, because an exposure with both problems is in both totals but takes one entry
    // in the list.
    int m = 0;
    for (const SExposureCheck& c : checks) m += (c.m_iLuminanceClass || c.m_iSharpnessClass);
    // Indexed by class + 2, from -2 at index 0 to 2 at index 4. The empty middle entry belongs to
    // class 0, which is not looked up.
    static const char* const lumTexts[] = {QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Lum -2"), QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Lum -1"), "",
                                           QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Lum 1"), QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Lum 2")};
    static const char* const sharpTexts[] = {"", QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Sharp 1"),
                                             QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: Sharp 2")};
    int c = 0;
    bool ellipsis = false;
    for (const SExposureCheck& e : checks) {
        if (!e.m_iLuminanceClass && !e.m_iSharpnessClass) continue;
        // Lists the first and last five entries. With m = 14, entries 0 to 4 and 9 to 13 appear,
        // and 5 to 8 shrink to one ellipsis; up to ten entries are shown in full.
        if (c < 5 || c >= m - 5) {
            html += "<br/>";
            html += "<b>" + text(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: BildNr")) + QString::asprintf(": %d - ", e.m_iIndex + 1) +
                    e.m_sFileName + "</b>";
            html += "<br/>";
            html += "-> ";
            if (e.m_iLuminanceClass) html += text(lumTexts[e.m_iLuminanceClass + 2]);
            if (e.m_iLuminanceClass && e.m_iSharpnessClass) html += ", ";
            if (e.m_iSharpnessClass) html += text(sharpTexts[e.m_iSharpnessClass]);
            html += "<br/>";
        } else if (!ellipsis) {
            html += "<br/>.<br/>.<br/>";
            ellipsis = true;
        }
        ++c;
    }
    return html + "<hr>" + "<br/>" + text(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihenanalyse: mind. 1 Bild aktiv")) + "<br/>";
}

// Choice 1 deactivates exposures with a luminance class, 2 those with a sharpness class, 3 those
// with either; other values change nothing. Returns how many exposures ended up deactivated.
int ApplyChoice(const QVector<SExposureCheck>& checks, int choice, int masterIndex, QVector<bool>& active) {
    if (choice < 1 || choice > 3) return 0;
    int changed = 0, nearest = -1, nearestDistance = 0;
    for (const SExposureCheck& c : checks) {
        // Exposures already inactive are passed over, so they are neither counted nor switched on
        // again below.
        if (c.m_iIndex < 0 || c.m_iIndex >= active.size() || !active[c.m_iIndex]) continue;
        const bool lum = c.m_iLuminanceClass != 0, sharp = c.m_iSharpnessClass != 0;
        const bool hit = choice == 1 ? lum : choice == 2 ? sharp : (lum || sharp);
        if (!hit) continue;
        active[c.m_iIndex] = false;
        ++changed;
        const int distance = std::abs(c.m_iIndex - masterIndex);
        // Remembers the deactivated exposure closest to the master; at equal distance the earlier
        // one in the list stays.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = c.m_iIndex;
            nearestDistance = distance;
        }
    }
    bool anyActive = false;
    for (const SExposureCheck& c : checks)
        if (c.m_iIndex >= 0 && c.m_iIndex < active.size() && active[c.m_iIndex]) anyActive = true;
    // Keeps the series from losing its last checked exposure. With master 2 and only 0, 1 and 4
    // active and hit, 1 is switched on again and the result is 2 instead of 3.
    if (!anyActive && nearest >= 0) {
        active[nearest] = true;
        --changed;
    }
    return changed;
}

}  // namespace SeriesAnalysis
