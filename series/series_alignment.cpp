// Alignment of the series' exposures to the master: brightness normalisation, the five searches
// (rotation, shift, zoom, detail, micro detail) as worker jobs in passes while they still
// improve the match, automatic crop to the area every aligned exposure covers, and the rebuild
// of the previews.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <iostream>
#include <vector>

#include "alignment_thread.h"
#include "app/progress.h"
#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "series_engine.h"
#include "series_options.h"

namespace {


// Restores the engine's debug output when the run ends on any path.
class CDebugOutputScope {
public:
    // The current setting is read in the initializer list, before the body switches output on, so
    // the destructor puts back the caller's value and not 1.
    CDebugOutputScope() : m_iSaved(MP_UI_GetDebugOutput()) { MP_UI_SetDebugOutput(1); }
    ~CDebugOutputScope() { MP_UI_SetDebugOutput(m_iSaved); }

private:
    int m_iSaved;
};

// One row of the step table. The text is stored untranslated and goes through SeriesText only when
// the step is announced; timingName is used just for the timing line.
struct SAlignStep {
    int jobType;
    const char* text;
    const char* timingName;
    // Refinement steps wait for firstRefinementPass, do not narrow the crop area, and stop once a
    // pass of theirs improves no exposure.
    bool refinement;  // detail and micro detail
};

// The row number is the index s that stepOn, acc and finished share, so rows can only be reordered
// together with the stepOn initializer and the indices in the pass summary printf.
const SAlignStep kSteps[5] = {
    {eJOB_ALIGN_ROTATE, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Rotate-Bildausrichtung"), "AlignRotate", false},
    {eJOB_ALIGN_SCROLL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Verschiebungs-Bildausrichtung"), "AlignScroll",
     false},
    {eJOB_ALIGN_ZOOM, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Zoom-Bildausrichtung"), "AlignZoom", false},
    {eJOB_ALIGN_DETAIL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Detail-Bildausrichtung"), "AlignDetail", true},
    {eJOB_ALIGN_MIKRO, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Mikrodetail-Bildausrichtung"), "AlignMikro",
     true},
};

// Message and kind of a search result; null text for results without a message.
const char* ResultText(int result, int* kind) {
    // The kind goes to SendProgressMessage with the text: 0 for success, 1 for a search that ended
    // without a change, 2 for an error. For a result not listed, kind is left untouched, so the
    // caller sets it first.
    switch (result) {
        case 0: *kind = 0; return QT_TRANSLATE_NOOP("CExposureSeries", "wurde erfolgreich ausgerichtet");
        case -1: *kind = 2; return QT_TRANSLATE_NOOP("CExposureSeries", "nicht genug freier Speicher verfügbar");
        case -2: *kind = 2; return QT_TRANSLATE_NOOP("CExposureSeries", "enthält einen Leerzeiger");
        case -3: *kind = 1; return QT_TRANSLATE_NOOP("CExposureSeries", "enthält zu wenig Information");
        case -4: *kind = 1; return QT_TRANSLATE_NOOP("CExposureSeries", "benötigt keine Ausrichtung");
        case -5: *kind = 1; return QT_TRANSLATE_NOOP("CExposureSeries", "erreichte keine Verbesserung");
        default: return nullptr;
    }
}

// A copy of a width x height RGB48 image; false when there is no room for it.
bool CopyImage(const u16* image, int width, int height, std::vector<u16>* copy) {
    // Widening before the multiplication keeps large images from overflowing int.
    const size_t samples = size_t(width) * size_t(height) * 3;
    try {
        copy->assign(image, image + samples);
    } catch (const std::bad_alloc&) {
        // An empty vector is the mark of a missing copy; CropCopy relies on it.
        copy->clear();
        return false;
    }
    return true;
}

// Crops a working copy of `width` pixels a row to (x0, y0)..(x1, y1) in place, as the crop of the
// exposures does (an empty copy stays empty).
void CropCopy(std::vector<u16>* copy, int width, int x0, int y0, int x1, int y1) {
    // Exposures that are not searched never get a copy, yet the crop loop passes over all entries.
    if (copy->empty()) return;
    // x1 and y1 are exclusive: a crop from x 10 to 5990 keeps 5980 pixels, which is 17940 samples
    // a row.
    const size_t row = size_t(x1 - x0) * 3;
    // Rows must be moved from top to bottom. The destination never lies behind the source, so a
    // row is read before a later one overwrites it. Source and destination of one row can overlap
    // when little is cut off, hence memmove. With width 6000 and a crop starting at (10, 20), the
    // first row moves from sample 360030 to 0.
    for (int y = y0; y < y1; ++y)
        std::memmove(copy->data() + size_t(y - y0) * row, copy->data() + (size_t(y) * width + x0) * 3,
                     row * sizeof(u16));
    // Shrinking comes last, since the rows still to be moved lie beyond the new end.
    copy->resize(row * size_t(y1 - y0));
}

}  // namespace

// Aligns the exposures to the flagged master in passes over the enabled steps. Each step runs one
// job per candidate on working copies, gathers the gain in equality and the commonly covered area,
// and a pass may end with a crop of the whole series. Only after the last pass are changed copies
// written back, and then all previews are rebuilt. A non-null single restricts the search to that
// exposure; firstRefinementPass counts from 1.
void CExposureSeries::CalcAlignment(int firstRefinementPass, bool shift, bool rotate, bool zoom, bool detail,
                                    bool microDetail, float searchRadius, float accuracy, bool autoCrop,
                                    int interpolation, bool genetic, CExposure* single) {
    BeginProgressStep(6, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
    {
        SEngineLock lock;
        MP_UI_SetAlignQuality(SeriesLoadOptions().m_iAlignmentQuality);
    }
    // Lives until the function returns, so the early returns below restore the setting too.
    CDebugOutputScope debugOutput;
    {
        SEngineLock lock;
        MP_UI_CalcZoomTable(interpolation);
    }
    // These are the size of the working copies. They must keep the old size while a crop is under
    // way and are reloaded from the members afterwards.
    int width = m_iWidth, height = m_iHeight;
    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "Alignment -> Radius: " << searchRadius << " Quality: " << accuracy << std::endl;
    float progress = 0.0f;
    SendProgressMessage(6, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Bildausrichtung")), 0, progress);

    CExposure* master = FlaggedMaster();
    const bool stepOn[5] = {rotate, shift, zoom, detail, microDetail};
    const int modes = int(rotate) + int(shift) + int(zoom) + int(detail) + int(microDetail);
    // Progress of one step summed over all passes. With rotation and shift on, each gets 0.85 / 2
    // = 0.425, and the remaining 0.1 of the 0.95 is for cropping. No enabled step would mean a
    // division by zero, so that case is separate.
    const float share = modes == 0 ? 0.95f : (shift ? 0.85f : 0.95f) / float(modes);
    {
        SEngineLock lock;
        MP_UI_ReleaseScratchBuffer();
    }
    CreateLuminanceRGBFromMaster();
    if (!master || !master->m_pImage) return;

    PostProgressMessage(6, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Masterbild wird temporär umbelichtet")), 0);
    // The darker the master, the higher the value its copy is re-exposed to: a mean of 0.3 gives
    // 0.7.
    const float masterKeep = 1.0f - SeriesMeanLuminance(width, height, master->m_pImage);
    // The searches work on copies: the reference is a re-exposed copy of the master, and every
    // searched exposure is aligned in a copy of its own (re-exposed there when it is very dark or
    // bright) that replaces its pixels only when the run has finished. An abort or a failure
    // leaves every exposure's pixels as they were, and the master is never changed at all.
    std::vector<u16> masterWork;
    if (!CopyImage(master->m_pImage, width, height, &masterWork)) {
        IExposure::ReportOutOfMemory();
        return;
    }
    // Source and destination are the same copy. The byte buffers are allocated only after this, so
    // returning here leaves nothing to free.
    if (SeriesReExpose(width, height, masterWork.data(), masterWork.data(), 0.5f, masterKeep) != MP_SUCCESS) return;

    u8* masterBitmap = AllocBytes(width, height);
    u8* work = AllocBytes(width, height);
    // One of the two may have been allocated; delete[] on the null one does nothing.
    if (!masterBitmap || !work) {
        delete[] masterBitmap;
        delete[] work;
        IExposure::ReportOutOfMemory();
        return;
    }

    const int n = Count();
    // This and the other vectors of size n are indexed by the position in m_vecExposures, not by
    // job number.
    std::vector<bool> eligible(n, false);
    int eligibleCount = 0, searchable = 0;
    for (int i = 0; i < n; ++i) {
        const CExposure* e = m_vecExposures[i];
        if (e->m_bMaster || e->m_bSynthetic) continue;
        // Counted before the filter for single, so the number of scratch blocks depends on all
        // candidates even when one exposure is searched.
        ++searchable;
        if (single && e != single) continue;
        eligible[i] = true;
        ++eligibleCount;
    }
    std::cout << eligibleCount << " Pictures found for alignment" << std::endl;

    // The working copies; temporary exposure values make very dark or bright exposures searchable.
    std::vector<std::vector<u16>> target(n);
    // A negative entry means not re-exposed. Real values are squares and thus never negative,
    // which is what the write-back tests.
    std::vector<float> temporary(n, -1.0f);
    std::vector<bool> changed(n, false);
    // With no step enabled or no candidate, the copies stay empty and nothing is marked as
    // changed, so the later loops have nothing to write back.
    const bool normalised = modes > 0 && eligibleCount > 0;
    if (normalised) {
        const double start = MP_TimerNow();
        for (int i = 0; i < n; ++i) {
            if (!eligible[i]) continue;
            CExposure* e = m_vecExposures[i];
            if (!CopyImage(e->m_pImage, width, height, &target[i])) {
                delete[] masterBitmap;
                delete[] work;
                IExposure::ReportOutOfMemory();
                return;
            }
            const float mean = SeriesMeanLuminance(width, height, e->m_pImage);
            if (mean > 0.02f && mean < 0.98f) continue;
            // Very dark exposures get a value near 1 and very bright ones a value near 0: a mean
            // of 0.01 gives 0.99 squared = 0.9801, a mean of 0.99 gives 0.0001.
            const float value = MP_Pow(1.0f - mean, 2.0f);
            std::cout << "Umbelichtung von " << mean << " auf " << value << std::endl;
            PostProgressMessage(6, e->GetFileName() + " " + SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "wird temporär umbelichtet")), 0);
            // Reads the exposure and writes only the copy, going from 0.5 to the temporary value.
            // The write-back later passes the same two values in reverse.
            if (SeriesReExpose(width, height, e->m_pImage, target[i].data(), 0.5f, value) == MP_SUCCESS)
                temporary[i] = value;
            else
                eligible[i] = false;  // reported; this exposure is not searched
        }
        printf("%11.4f ms Umbelichtung\r\n", MP_TimerElapsedMs(start));
    }
    bool aborted = false;

    // Pass set-up.
    MP_UI_SetAlignFlag(genetic ? 1 : 0);
    const bool several = MP_UI_GetAlignFlag() != 0;
    const int maxPasses = several ? MP_align_max_passes : 1;
    // With several passes the second one runs regardless of the gain of the first; the improvement
    // test first decides about pass 3.
    const int minPasses = several ? 2 : 1;
    // An excluded exposure stays out for the rest of the run, while improved is cleared at the
    // start of each pass.
    std::vector<bool> excluded(n, false), improved(n, false);
    float acc[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // R, S, Z, D, M in step order
    bool finished[5] = {false, false, false, false, false};
    float overall = 0.0f;
    const double alignStart = MP_TimerNow();
    std::cout << "Using up to " << MP_CountAffordableBuffers(width, height, 8) << " threads at 32BIT" << std::endl;
    // At most 64 blocks are allocated; with more jobs than that, the block numbers wrap around.
    const int scratchCount = std::min(64, searchable);
    std::vector<u8*> scratch(size_t(std::max(0, scratchCount)), nullptr);
    for (u8*& block : scratch) block = AllocBytes(width, height * 8);

    // The loop has no condition of its own. It ends through the breaks at its top: abort, pass
    // limit, or too little gain in the previous pass.
    for (int pass = 1;; ++pass) {
        const int done = pass - 1;
        if (MP_UI_GetAbort()) {
            aborted = true;
            break;
        }
        if (done >= minPasses) {
            if (done >= maxPasses) break;
            // acc still holds the average gains of the pass just finished, and their sum decides
            // whether another one is worthwhile.
            if (!(acc[0] + acc[1] + acc[2] + acc[3] + acc[4] > MP_align_pass_min_improvement)) break;
        }
        {
            SEngineLock lock;
            float lo, median, hi;
            // Recomputed in every pass because a crop at the end of the previous one changes the
            // reference's size. The buffers keep their first size, which suffices as the image
            // only gets smaller.
            MP_CalcMTBByMode(-1, masterWork.data(), masterBitmap, width, height, &lo, &median, &hi);
            MP_SmoothMTB(-1, 2, width, height, masterBitmap, work);
        }
        std::fill(improved.begin(), improved.end(), false);
        // Starts as the whole image and is narrowed by each job of the first three steps to the
        // area they all cover.
        int x0 = 0, y0 = 0, x1 = width, y1 = height;

        for (int s = 0; s < 5; ++s) {
            // Reset before the skip tests, so a step that does not run adds nothing to the sum
            // that decides about the next pass.
            acc[s] = 0.0f;
            const SAlignStep& step = kSteps[s];
            if (!stepOn[s]) continue;
            if (step.refinement && (finished[s] || pass < firstRefinementPass)) continue;
            const double stepStart = MP_TimerNow();
            CAlignmentThreadPool pool;
            // Every job of a wave needs its own task group (1..63).
            pool.m_iMaxRunning = pool.m_iMaxRunning > 0 ? std::min(pool.m_iMaxRunning, 63) : 63;
            PostProgressMessage(6, SeriesText(step.text), 0);
            for (int i = 0; i < n; ++i) {
                if (!eligible[i] || excluded[i]) continue;
                // The job number differs from the exposure index once an exposure is skipped: with
                // the master at index 1, exposure 2 becomes job 1. m_iIndex carries the exposure
                // index back to the evaluation.
                const int k = pool.Count();
                CAlignmentThread* job = pool.AddJob(step.jobType);
                job->m_pExposure = m_vecExposures[i];
                job->m_pReference = masterWork.data();
                job->m_pTarget = target[i].data();
                job->m_iWidth = width;
                job->m_iHeight = height;
                job->m_pReferenceBitmap = masterBitmap;
                job->m_iIndex = i;
                job->m_iInterpolation = interpolation;
                job->m_iPass = pass;
                job->m_pData = scratch.empty() ? nullptr : scratch[size_t(k) % scratch.size()];
                // Slots run from 1 to 63, so any 63 consecutive jobs have different ones: job 0
                // gets 1, job 62 gets 63, job 63 gets 1 again.
                job->m_iWorkerSlot = 1 + k % 63;
                job->m_fAccuracy = accuracy;
                job->m_fSearchRadius = searchRadius;
                job->m_fLimit = 0.9f;
                job->m_iGrid = 64;
            }
            pool.RunAll();
            // Assumed finished until one of the results below reports an improvement and clears it
            // again.
            if (step.refinement) finished[s] = true;
            for (int k = 0; k < pool.Count(); ++k) {
                const CAlignmentThread* job = pool.Job(k);
                if (!step.refinement) {
                    // Intersects the valid areas: jobs valid from x 12 to 5990 and from 5 to 5980
                    // leave 12 to 5980.
                    x0 = std::max(x0, job->m_iValidX0);
                    y0 = std::max(y0, job->m_iValidY0);
                    x1 = std::min(x1, job->m_iValidX1);
                    y1 = std::min(y1, job->m_iValidY1);
                }
                int kind = 0;
                if (const char* text = ResultText(job->m_iResult, &kind))
                    SendProgressMessage(6, job->m_pExposure->GetFileName() + " " + SeriesText(text), kind, progress);
                if (job->m_iResult == MP_ABORTED) aborted = true;
                if (job->m_iResult == 0) {
                    changed[size_t(job->m_iIndex)] = true;
                    acc[s] += job->m_fEqualityAfter - job->m_fEqualityBefore;
                    improved[size_t(job->m_iIndex)] = true;
                    if (step.refinement) finished[s] = false;
                } else if (job->m_iResult == -3 || (job->m_iResult == -4 && step.refinement)) {
                    excluded[size_t(job->m_iIndex)] = true;
                }
                std::cout << k << " to Master - from " << job->m_fEqualityBefore << " to " << job->m_fEqualityAfter
                          << " - Error:" << job->m_iResult << std::endl;
            }
            // Averaged over all candidates, so exposures without a gain pull the value down.
            if (eligibleCount > 0) acc[s] /= float(eligibleCount);
            printf("%11.4f ms %s Gesamt\r\n", MP_TimerElapsedMs(stepStart), step.timingName);
            progress += share / float(maxPasses);
            SetStepProgress(6, progress);
        }
        // With this setting, an exposure that no step of this pass improved is dropped from the
        // following passes.
        if (MP_align_skip_on_no_change == 1)
            for (int i = 0; i < n; ++i)
                if (eligible[i] && !improved[i]) excluded[i] = true;

        if (autoCrop && (x0 > 0 || y0 > 0 || x1 < width || y1 < height)) {
            const double cropStart = MP_TimerNow();
            PostProgressMessage(
                6, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Unnötige Bereiche werden entfernt")), 0);
            std::cout << "Cropping Images" << std::endl;
            std::cout << "Old size: " << width << "/" << height << " - " << m_iPreviewWidth << "/" << m_iPreviewHeight
                      << std::endl;
            std::cout << "Planned Size: " << x0 << "," << y0 << " - " << x1 << "," << y1 << std::endl;
            int rounds = 0;
            // Widens an area below 500 pixels by one pixel per side and round: x 100 to 560
            // becomes 80 to 580 after 20 rounds. At an image border only the other side still
            // grows. An image smaller than 500 can never meet the condition, so the round limit
            // ends the loop.
            for (; rounds < 1000; ++rounds) {
                if (x1 - x0 >= 500 && y1 - y0 >= 500) break;
                if (x1 - x0 < 500) {
                    --x0;
                    ++x1;
                }
                if (y1 - y0 < 500) {
                    --y0;
                    ++y1;
                }
                x0 = std::max(x0, 0);
                y0 = std::max(y0, 0);
                x1 = std::min(x1, width);
                y1 = std::min(y1, height);
            }
            std::cout << "Count: " << rounds << " Cropped Size: " << x0 << "," << y0 << " - " << x1 << "," << y1
                      << std::endl;
            // The copies are cropped only after Resize has succeeded, so they keep the same size
            // as the exposures. CropCopy needs the old row width, which is why width and height
            // are updated after it.
            if (x1 > x0 && y1 > y0 && Resize(x0, y0, x1, y1, false) == 0) {
                CropCopy(&masterWork, width, x0, y0, x1, y1);
                for (std::vector<u16>& copy : target) CropCopy(&copy, width, x0, y0, x1, y1);
                width = m_iWidth;
                height = m_iHeight;
                std::cout << "New size: " << width << "/" << height << " - " << m_iPreviewWidth << "/"
                          << m_iPreviewHeight << std::endl;
                master = FlaggedMaster();
            }
            progress += 0.1f / float(maxPasses);
            SetStepProgress(6, progress);
            printf("%11.4f ms Alignment Rescale\r\n", MP_TimerElapsedMs(cropStart));
        }
        printf("Alignment Pass %d - avg.Improvement S:%8.6f R:%8.6f Z:%8.6f D:%8.6f M:%8.6f\r\n", pass,
               double(acc[1]), double(acc[0]), double(acc[2]), double(acc[3]), double(acc[4]));
        overall += acc[0] + acc[1] + acc[2] + acc[3] + acc[4];
    }

    printf("Overall Improvement: %7.5f\r\n", double(overall));
    for (u8* block : scratch) delete[] block;
    // Catches an abort requested after the last test at the top of the loop.
    aborted = aborted || MP_UI_GetAbort() != 0;
    if (!aborted) {
        // The aligned copies replace the exposures' pixels; those re-exposed for the search are
        // brought back from their temporary value. Exposures no search changed keep their pixels.
        const double start = MP_TimerNow();
        for (int i = 0; i < n; ++i) {
            // Copies were cropped along with the series, so their size matches the exposure's
            // pixels here.
            if (!eligible[i] || !changed[i]) continue;
            CExposure* e = m_vecExposures[i];
            if (temporary[i] >= 0.0f)
                (void)SeriesReExpose(width, height, target[i].data(), e->m_pImage, temporary[i], 0.5f);  // reported
            else
                std::memcpy(e->m_pImage, target[i].data(), target[i].size() * sizeof(u16));
        }
        printf("%11.4f ms Zurückbelichtung\r\n", MP_TimerElapsedMs(start));
    }
    printf("%11.4f ms Alignment Full\r\n", MP_TimerElapsedMs(alignStart));
    // Destroying the inner vectors releases the copies' memory before the previews are built.
    target.clear();
    masterWork.clear();
    master = FlaggedMaster();

    PostProgressMessage(6, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Erstelle Preview Belichtungsreihe")), 0);
    std::cout << "Using up to " << MP_CountAffordableBuffers(width, height, 0) << " threads at 32BIT" << std::endl;
    const double previewStart = MP_TimerNow();
    {
        CAlignmentThreadPool pool;
        // Runs after an abort as well, and includes the master and exposures that were not
        // searched, because a crop changes the size of all of them.
        for (CExposure* e : m_vecExposures) {
            // Synthetic exposures are not aligned but rendered anew from the master at their own
            // exposure value. This must come before RunAll so that their previews show the new
            // pixels.
            if (e->m_bSynthetic && e != master)
                (void)SeriesReExpose(width, height, master->m_pImage, e->m_pImage, 0.5f, e->m_fExposureValue);
            pool.AddJob(eJOB_PREVIEW)->m_pExposure = e;
        }
        pool.RunAll();
    }
    printf("%11.4f ms build Preview exposure\r\n", MP_TimerElapsedMs(previewStart));
    delete[] masterBitmap;
    delete[] work;
    // Fills up the share left over when the passes ended early or a crop was not needed.
    SetStepProgress(6, 1.0f);
}
