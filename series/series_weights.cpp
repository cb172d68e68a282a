// Global HDR weights of the exposures by one of eight methods.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_settings.h"
#include "series_engine.h"

namespace {

float Clamp01(float v) { return MP_ClampF(v, 0.0f, 1.0f); }

// An exposure without a preview counts as black, so the methods that rank by luminance treat it as
// the darkest possible one.
float MeanPreviewLuminance(const CExposure* e) {
    if (!e->m_pPreviewImage) return 0.0f;
    return MP_MT_CalcFullAverageLuminance(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight), e->m_pPreviewImage);
}

// Mean luminances of all exposures with their range (hi above lo by at least 0.001).
std::vector<float> LuminancesWithRange(const QVector<CExposure*>& exposures, float* lo, float* hi) {
    std::vector<float> L;
    *lo = 1.0f;
    *hi = 0.0f;
    for (const CExposure* e : exposures) {
        L.push_back(MeanPreviewLuminance(e));
        *lo = std::min(*lo, L.back());
        *hi = std::max(*hi, L.back());
    }
    // Equal luminances, or an empty list, would leave no range to divide by. Four exposures at 0.4
    // give 0.4 to 0.401; a real spread, however small, is kept.
    if (*lo >= *hi) *hi = *lo + 0.001f;
    return L;
}

}  // namespace

// Runs one method with the alignment bitmap size set to 4 and puts the user's value back
// afterwards, all under the engine lock because that setting is global. An index outside 1 to 8
// leaves the weights as they were.
void CExposureSeries::CalcGlobalHDRWeights(int index) {
    const double start = MP_TimerNow();
    SEngineLock lock;
    const int mtbSize = MP_UI_GetAlignMTBSize();
    if (mtbSize != 4) MP_UI_SetAlignMTBSize(4);
    switch (index) {
    case 1: CalcGlobalWeightsEqual(); break;
    case 2: CalcGlobalWeightsLuminance(); break;
    case 3: CalcGlobalWeightsCongruence(); break;
    case 4: CalcGlobalWeightsLuminanceCongruence(); break;
    case 5: CalcGlobalWeightsMasterDistance(); break;
    case 6: CalcGlobalWeightsPreferDark(); break;
    case 7: CalcGlobalWeightsPreferMidtones(); break;
    case 8: CalcGlobalWeightsPreferBright(); break;
    default: break;
    }
    if (mtbSize != 4) MP_UI_SetAlignMTBSize(mtbSize);
    if (MP_UI_GetDebugOutput())
        printf("%11.4f ms - CalcGlobalHDRWeights, Index %d \r\n", MP_TimerElapsedMs(start), index);
}

void CExposureSeries::CalcGlobalWeightsEqual() {
    for (CExposure* e : m_vecExposures) e->m_fGlobalWeight = 0.5f;
}

void CExposureSeries::CalcGlobalWeightsLuminance() {
    // Peaks at luminance 0.4 and falls steeply around it: 0.4 gives 1, 0.65 gives 1 - sqrt(0.25) =
    // 0.5, and a missing preview gives about 0.37.
    for (CExposure* e : m_vecExposures) e->m_fGlobalWeight = Clamp01(1.0f - std::sqrt(std::fabs(0.4f - MeanPreviewLuminance(e))));
}

void CExposureSeries::CalcGlobalWeightsCongruence() { CalcGlobalWeightsByCongruence(false); }
void CExposureSeries::CalcGlobalWeightsLuminanceCongruence() { CalcGlobalWeightsByCongruence(true); }

void CExposureSeries::CalcGlobalWeightsByCongruence(bool withLuminance) {
    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "Global HDR Weights" << std::endl;
    if (m_vecExposures.isEmpty()) return;
    const int pw = m_iPreviewWidth, ph = m_iPreviewHeight;
    // Each buffer is requested only if the one before it succeeded, so testing work covers all
    // three. On failure the weights stay unchanged, and delete[] accepts the null pointers.
    u8* masterBitmap = AllocBytes(pw, ph);
    u8* bitmap = masterBitmap ? AllocBytes(pw, ph) : nullptr;
    u8* work = bitmap ? AllocBytes(pw, ph) : nullptr;
    bool haveMaster = false;
    if (work) {
        float lo, median, hi;
        // If several exposures are marked as master, the last one with a preview supplies the
        // bitmap.
        for (CExposure* e : m_vecExposures) {
            if (!e->m_bMaster || !e->m_pPreviewImage) continue;
            MP_CalcMTBByMode(-1, e->m_pPreviewImage, masterBitmap, pw, ph, &lo, &median, &hi);
            MP_SmoothMTB(-1, 2, pw, ph, masterBitmap, work);
            haveMaster = true;
        }
        // Without a master there is nothing to compare with: the weights stay as they are.
        if (haveMaster) {
            for (CExposure* e : m_vecExposures) {
                // The master needs no comparison with itself; synthetic exposures and those
                // without a preview cannot be compared and get the full weight as well.
                if (e->m_bMaster || e->m_bSynthetic || !e->m_pPreviewImage) {
                    e->m_fGlobalWeight = 1.0f;
                    continue;
                }
                MP_CalcMTBByMode(-1, e->m_pPreviewImage, bitmap, pw, ph, &lo, &median, &hi);
                // Smoothed exactly like the master's bitmap, so that the comparison sees
                // differences in content and not in treatment.
                MP_SmoothMTB(-1, 2, pw, ph, bitmap, work);
                const float c = MP_CompareMTBRows(masterBitmap, bitmap, pw, ph);
                // Squaring widens the gap between good and poor matches: 0.9 becomes 0.81, 0.5
                // becomes 0.25.
                float weight = c * c;
                if (withLuminance) {
                    const float L = MeanPreviewLuminance(e);
                    // The factor is 0.5 at mid-grey and rises to 1 at black and white; a luminance
                    // of 0.25 gives about 0.92.
                    weight *= 0.5f + 0.5f * powf(2.0f * std::fabs(0.5f - L), 0.25f);
                }
                e->m_fGlobalWeight = weight;
            }
        }
    }
    delete[] masterBitmap;
    delete[] bitmap;
    delete[] work;
}

void CExposureSeries::CalcGlobalWeightsMasterDistance() {
    const int n = Count();
    // The middle exposure stands in when none is marked; with several masters the last one counts.
    int m = n / 2;
    for (int i = 0; i < n; ++i)
        if (m_vecExposures[i]->m_bMaster) m = i;
    // The distance is at most n - 1, so the weight stays above 0. With five exposures and m = 2,
    // the first gets 1 - 0.4^0.75, about 0.5.
    for (int i = 0; i < n; ++i)
        m_vecExposures[i]->m_fGlobalWeight = 1.0f - powf(float(std::abs(m - i)) / float(n), 0.75f);
}

void CExposureSeries::CalcGlobalWeightsPreferDark() {
    float lo, hi;
    const std::vector<float> L = LuminancesWithRange(m_vecExposures, &lo, &hi);
    // The added 0.1 keeps the brightest exposure above 0: a range of 0.2 to 0.6 gives it 1 - 0.4 /
    // 0.5 = 0.2, while the darkest gets 1.
    for (int i = 0; i < Count(); ++i)
        m_vecExposures[i]->m_fGlobalWeight = Clamp01(1.0f - (L[i] - lo) / (hi + 0.1f - lo));
}

void CExposureSeries::CalcGlobalWeightsPreferMidtones() {
    float lo, hi;
    const std::vector<float> L = LuminancesWithRange(m_vecExposures, &lo, &hi);
    // Luminance 0.5 gives 1, 0.25 about 0.71, and 0 or 1 gives 0. The inner max keeps values
    // outside that range from reaching sqrt as a negative number.
    for (int i = 0; i < Count(); ++i)
        m_vecExposures[i]->m_fGlobalWeight = Clamp01(std::sqrt(std::max(0.0f, 1.0f - 2.0f * std::fabs(0.5f - L[i]))));
}

void CExposureSeries::CalcGlobalWeightsPreferBright() {
    float lo, hi;
    const std::vector<float> L = LuminancesWithRange(m_vecExposures, &lo, &hi);
    // The offset 0.001 leaves the darkest exposure about 0.18 instead of 0; the brightest gets 1.
    // The division relies on LuminancesWithRange keeping hi above lo.
    for (int i = 0; i < Count(); ++i)
        m_vecExposures[i]->m_fGlobalWeight = Clamp01(powf(0.001f + 0.999f * (L[i] - lo) / (hi - lo), 0.25f));
}
