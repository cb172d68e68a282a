// The series core: construction, loading a list of files, the master choice, the exposure list
// operations, the snapshot of the merge inputs and the memory reserve.
#include "exposure_series.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/app_state.h"
#include "app/image_loader.h"
#include "alignment_thread.h"
#include "app/progress.h"
#include "bitmap_conversion.h"
#include "series_engine.h"
#include "core/mp_settings.h"
#include "series_options.h"

// Builds and maintains the list of exposures that the HDR merge works on. LoadSeries lets an image
// loader read the files, hands the bitmaps one by one to AddExposure, then picks the master, sorts
// by luminance, prepares the series and starts the merge. The master is the real exposure whose
// luminance best fits a computed target, and synthetic exposures are derived from it, so a change
// of master rebuilds them. Edits to the list go through the same master choice before the merge
// runs again. A snapshot of exposures, flags and operator parameters tells whether the merge
// inputs have changed since it was stored.
IExposure* g_pCurrentSource = nullptr;

namespace {

// Size of the block that is allocated ahead of memory-hungry steps. While it is held, those steps
// can only succeed if this much memory was available on top of their own needs.
constexpr size_t kMemoryReserveBytes = 168000000;
// Both sides must reach this value, so 499 x 4000 is refused. AddExposure tests it on the first
// exposure only, because later ones must match that size anyway.
constexpr int kMinimumImageSide = 500;

QString OutOfMemoryText() {
    return QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung.");
}
bool Debug() { return MP_UI_GetDebugOutput() != 0; }

// Stable ascending order by average luminance (neighbour exchanges, n passes).
void SortExposuresByLuminance(QVector<CExposure*>& list) {
    // The strict comparison below leaves equal luminances in their existing order. For example
    // 0.5, 0.2, 0.3 becomes 0.2, 0.3, 0.5 in the first pass, and the remaining passes change
    // nothing.
    const int n = int(list.size());
    for (int pass = 0; pass < n; ++pass)
        for (int j = 0; j + 1 < n; ++j)
            if (list[j]->m_fAvgLuminance > list[j + 1]->m_fAvgLuminance) std::swap(list[j], list[j + 1]);
}

}  // namespace

// The constructor relies on this to give the plain arrays defined values, as they have no
// initialisers of their own. The exposure pointers are only dropped, since the snapshot does not
// own them.
void SHDRInputState::Reset() {
    m_iCount = 0;
    for (int i = 0; i < SERIES_MAX_IMAGES; ++i) {
        m_pExposures[i] = nullptr;
        m_fAvgLuminance[i] = 0.0f;
        m_fGlobalWeight[i] = 0.0f;
        m_bActive[i] = false;
        m_bMaster[i] = false;
        m_bSynthetic[i] = false;
        m_fExposureValue[i] = 0.0f;
    }
    m_strOperatorName.clear();
    std::memset(m_fParameters, 0, sizeof(m_fParameters));
}

CExposureSeries::CExposureSeries() {
    // The parameter table has no initialiser in the class, and the snapshot comparison reads all
    // of it even if SetOperator was never called.
    std::memset(m_fOperatorParameters, 0, sizeof(m_fOperatorParameters));
    // The series constructed last becomes the current source, replacing an earlier one.
    g_pCurrentSource = this;
}

// The series owns its exposures and deletes them here. The reserve is freed whatever its count
// says, so no holder may use it beyond the life of the series.
CExposureSeries::~CExposureSeries() {
    qDeleteAll(m_vecExposures);
    m_vecExposures.clear();
    m_pMasterExposure = nullptr;
    std::free(m_pMemoryReserve);
    m_pMemoryReserve = nullptr;
    // The buffer kept for the saves of this series' images goes with it.
    ReleaseKeptCodingBuffer();
    // Another series constructed later may have taken over the pointer, in which case it must stay
    // as it is.
    if (g_pCurrentSource == this) g_pCurrentSource = nullptr;
}

// ------------------------------------------------------------------------------------------------
// Memory reserve

bool CExposureSeries::AcquireMemoryReserve() {
    // Nested holders share one block: only a call that finds none allocates, and the count decides
    // when it goes.
    if (!m_pMemoryReserve) m_pMemoryReserve = std::malloc(kMemoryReserveBytes);
    // The count rises even when the allocation failed, so a caller that gets false must still call
    // ReleaseMemoryReserve. Otherwise the count never returns to zero and a later block stays
    // allocated.
    ++m_iMemoryReserveCount;
    return m_pMemoryReserve != nullptr;
}

void CExposureSeries::ReleaseMemoryReserve() {
    // The guard keeps the unsigned count from wrapping around on a surplus release.
    if (m_iMemoryReserveCount > 0) --m_iMemoryReserveCount;
    if (m_iMemoryReserveCount == 0) {
        std::free(m_pMemoryReserve);
        m_pMemoryReserve = nullptr;
    }
}

// ------------------------------------------------------------------------------------------------
// Loading

bool CExposureSeries::AddExposure(SExp& entry) {
    // The limit is tested before the entry is touched, so a full series leaves the entry's bitmap
    // where it is.
    if (IsFull()) {
        PostProgressMessage(
            0,
            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Die maximale Anzahl ladbarer Bilddateien ist erreicht.")),
            1);
        return true;
    }
    // The series takes the entry's bitmap over: it becomes the exposure's or is released here.
    FIBITMAP* bitmap = entry.m_pBitmap;
    // Clearing the entry's pointer leaves a single owner, so a later clean-up of the list cannot
    // unload the same bitmap twice.
    entry.m_pBitmap = nullptr;
    auto release = [&] {
        if (bitmap) FreeImage_Unload(bitmap);
        bitmap = nullptr;
    };

    // Pixel types the RGB48 conversion refuses make no exposure (it would keep unset pixels).
    if (bitmap && !IsConvertiblePixelType(bitmap)) {
        ReportLeftOut(entry, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Das Pixelformat der Bilddatei wird nicht unterstützt.")));
        release();
        return IsFull();
    }
    CExposure* exposure = new CExposure();
    // The bitmap tells the two failures apart: with one present the cause is reported as lack of
    // memory, without one as an unreadable file.
    if (!exposure->Load(entry.m_strFile, bitmap)) {
        if (bitmap) PostProgressMessage(2, OutOfMemoryText(), 2);
        m_LoadProblems.append(FileNameFromPath(entry.m_strFile) + ": " +
                              (bitmap ? OutOfMemoryText()
                                      : QCoreApplication::translate("IExposure", "Datei konnte nicht geladen werden.")));
        release();
        delete exposure;
        return IsFull();
    }
    // The first exposure sets the size of the series and only has to be large enough. Later ones
    // must equal that size exactly, because nothing is scaled at this point.
    if (m_vecExposures.isEmpty()) {
        if (exposure->m_iWidth < kMinimumImageSide || exposure->m_iHeight < kMinimumImageSide) {
            ReportLeftOut(entry, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Die geladene Bilddatei hat eine zu geringe Auflösung.")));
            release();
            delete exposure;
            return IsFull();
        }
    } else {
        if (Debug())
            std::cout << "  Size Match (Series - New Image): " << m_iWidth << "," << m_iHeight << " - "
                      << exposure->m_iWidth << "," << exposure->m_iHeight << std::endl;
        if (exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight) {
            ReportLeftOut(entry, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Die geladene Bilddatei hat nicht die passene Auflösung.")));
            release();
            delete exposure;
            return IsFull();
        }
    }
    const bool prepared = exposure->Prepare(bitmap, entry.m_fPreviewLuminance);  // takes the bitmap
    // Prepare owns the bitmap from here on, even when it fails, so the failure branch below
    // deletes only the exposure and must not unload the bitmap.
    bitmap = nullptr;
    if (!prepared) {
        PostProgressMessage(2, OutOfMemoryText(), 2);
        m_LoadProblems.append(FileNameFromPath(entry.m_strFile) + ": " + OutOfMemoryText());
        delete exposure;
        return IsFull();
    }
    // The size is adopted only after everything has succeeded. A first file that fails therefore
    // leaves no size behind that the next one would be measured against.
    if (m_vecExposures.isEmpty()) {
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iPreviewWidth = exposure->m_iPreviewWidth;
        m_iPreviewHeight = exposure->m_iPreviewHeight;
    }
    m_vecExposures.append(exposure);
    return IsFull();
}

void CExposureSeries::ReportLeftOut(const SExp& entry, const QString& reason) {
    const QString text = FileNameFromPath(entry.m_strFile) + ": " + reason;
    PostProgressMessage(1, text, 2);
    m_LoadProblems.append(text);
}

void CExposureSeries::LoadSeries(VecSExp& list) {
    m_LoadProblems.clear();
    BeginProgressStep(1, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
    bool reserveHeld = true;
    // The reserve is held while files are read and converted, so that loading stops short of using
    // up the memory the later steps need.
    if (!AcquireMemoryReserve()) {
        PostProgressMessage(2, OutOfMemoryText(), 2);
        ReleaseMemoryReserve();
        return;
    }
    const int countBefore = Count();

    CImageLoader loader;
    // Maps list positions to loader positions, which drift apart because entries without a file
    // name are skipped. Names "a", "", "b" give 0, -1, 1.
    QVector<int> loaderIndex(list.size(), -1);
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].m_strFile.isEmpty()) continue;
        // The index is read before AddFile adds its thread, so it is the position the new file
        // will get.
        loaderIndex[i] = int(loader.m_Threads.size());
        loader.AddFile(list[i].m_strFile, true);
    }
    const bool pendingBefore = loader.HasPendingThreads();
    loader.LoadAll();
    // True when threads were waiting before LoadAll and some still are afterwards, which means
    // that part of the files was never read.
    const bool notAllRan = pendingBefore && loader.HasPendingThreads();
    // A file the loader could not read is left out with the loader's reason (posted already).
    QVector<bool> unread(list.size(), false);
    for (int i = 0; i < list.size(); ++i) {
        const int k = loaderIndex[i];
        if (k < 0 || k >= loader.m_Bitmaps.size()) continue;
        list[i].m_pBitmap = loader.m_Bitmaps[k];
        list[i].m_fPreviewLuminance = loader.m_PreviewLuminances[k];
        if (!list[i].m_pBitmap && !loader.m_Errors.value(k).isEmpty()) {
            unread[i] = true;
            m_LoadProblems.append(loader.m_Errors.value(k));
        }
    }

    BeginProgressStep(2, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildvorbereitung"));
    const int n = int(list.size());
    int fixedWidth = -1, fixedHeight = -1;
    int fullAt = -1;
    for (int i = 0; i < n; ++i) {
        SExp& entry = list[i];
        if (entry.m_strFile.isEmpty() || unread[i]) continue;
        SendProgressMessage(2,
                            FileNameFromPath(entry.m_strFile) + ": " +
                                SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Bild wird vorbereitet")),
                            0, float(i + 1) / float(n));
        // An entry without a bitmap counts as 0 x 0. The checks and the lower bound of 1 below
        // then keep the divisions away from zero.
        const int W = entry.m_pBitmap ? int(FreeImage_GetWidth(entry.m_pBitmap)) : 0;
        const int H = entry.m_pBitmap ? int(FreeImage_GetHeight(entry.m_pBitmap)) : 0;
        const bool fixed = fixedWidth > 0 && fixedHeight > 0;
        // Ratio of the target area to this image's area. With a target of 6000 x 4000, an image of
        // 5184 x 3456 gives about 1.34 and the same aspect of 1.5, so it is passed on with the
        // target size. One of 3000 x 2000 gives 4.0 and gets no target.
        const float quotient =
            fixed && W > 0 && H > 0 ? float(fixedWidth) * float(fixedHeight) / (float(W) * float(H)) : 1.0f;
        const float fixedAspect = fixed ? float(fixedWidth) / float(std::max(1, fixedHeight)) : 1.0f;
        const float actualAspect = fixed ? float(W) / float(std::max(1, H)) : 1.0f;
        if (Debug()) {
            std::cout << "Size Fixed: " << fixedWidth << "," << fixedHeight << " - Actual: " << W << "," << H << std::endl;
            std::cout << "  Quotient: " << quotient << " -> Scale: " << -1 << " -> Aspect fixed: " << fixedAspect
                      << " - Actual: " << actualAspect << std::endl;
        }
        if (fixed && quotient >= 0.5f && quotient <= 2.0f && std::fabs(fixedAspect - actualAspect) < 0.25f)
            entry.m_pBitmap = ScaleLoadedBitmap(entry.m_pBitmap, -1.0f, fixedWidth, fixedHeight);
        else
            entry.m_pBitmap = ScaleLoadedBitmap(entry.m_pBitmap, -1.0f, -1, -1);
        // The first bitmap sets the target size for the files after it. It is measured after
        // scaling, and it counts even if AddExposure then refuses the file.
        if (!fixed && entry.m_pBitmap) {
            fixedWidth = int(FreeImage_GetWidth(entry.m_pBitmap));
            fixedHeight = int(FreeImage_GetHeight(entry.m_pBitmap));
        }
        // The result means "series full", not "loaded". A file that was refused returns false
        // while there is room, and the loop goes on with the next one.
        if (AddExposure(entry)) {
            fullAt = i;
            break;
        }
    }

    if (fullAt >= 0) {
        PostProgressMessage(
            2,
            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Die maximale Anzahl ladbarer Bilddateien ist erreicht.")),
            1);
        // These entries never reach AddExposure, which would have taken over their bitmaps, so
        // they are unloaded here.
        for (int i = fullAt + 1; i < n; ++i) {
            if (list[i].m_pBitmap) FreeImage_Unload(list[i].m_pBitmap);
            list[i].m_pBitmap = nullptr;
        }
        if (fullAt + 1 < n || notAllRan)
            PostProgressMessage(
                2, SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Es konnten nicht alle Bilder geladen werden.")), 2);
    }

    UpdateMaster();
    // Preparation and merge run only if this call added something. When all files were refused, an
    // already loaded series keeps its result.
    if (Count() > countBefore) {
        SortByLuminance();
        // Given back before preparation and merge so that they can use this memory. The flag
        // prevents a second release at the end, which would take away another holder's count.
        ReleaseMemoryReserve();
        reserveHeld = false;
        PrepareSeries(nullptr, true);
        SeriesHost()->countLargestImageLoaded(qint64(m_iWidth) * qint64(m_iHeight));
        CalcHDRImage(false, true);
    }
    if (reserveHeld) ReleaseMemoryReserve();
}

// ------------------------------------------------------------------------------------------------
// Exposure list

void CExposureSeries::SortByLuminance() { SortExposuresByLuminance(m_vecExposures); }

// Equal or out-of-range indices do nothing. The snapshot compares by position, so swapping also
// makes the merge inputs count as changed.
void CExposureSeries::SwapExposures(int i, int j) {
    if (i == j || i < 0 || j < 0 || i >= Count() || j >= Count()) return;
    std::swap(m_vecExposures[i], m_vecExposures[j]);
}

int CExposureSeries::CountActiveExposures() const {
    int count = 0;
    for (const CExposure* e : m_vecExposures)
        if (e->m_bActive) ++count;
    return count;
}

CExposure* CExposureSeries::FlaggedMaster() const {
    CExposure* master = nullptr;
    for (CExposure* e : m_vecExposures)
        if (e->m_bMaster) master = e;
    return master;
}

void CExposureSeries::UpdateMaster() {
    // Works on a separate list, so sorting the candidates leaves the order of the series alone.
    // Synthetic exposures cannot become master here, since they are derived from it.
    QVector<CExposure*> candidates;
    for (CExposure* e : m_vecExposures) {
        if (e->m_bSynthetic) continue;
        e->m_bMaster = false;
        candidates.append(e);
    }
    if (candidates.isEmpty()) return;
    SortExposuresByLuminance(candidates);
    const int n = int(candidates.size());
    int chosen = n / 2;
    if (Debug()) std::cout << "UpdateMaster()" << std::endl;

    // The start values are deliberately crossed: if no luminance lies within 0.07 to 0.9, maximum
    // stays below minimum and the base falls back to 0.25.
    float minimum = 1.0f, maximum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float lum = candidates[i]->m_fAvgLuminance;
        const bool usable = lum >= 0.07f && lum <= 0.9f;
        if (usable) {
            minimum = std::min(minimum, lum);
            maximum = std::max(maximum, lum);
        }
        if (Debug()) std::cout << (usable ? "->Exposure: " : "  Exposure: ") << i << " - Lum: " << lum << std::endl;
    }
    // The target lies nearer the dark end. Luminances 0.1, 0.4 and 0.8 give 0.07 + 0.24 = 0.31,
    // with distances 0.21, 0.09 and 0.49, so the middle one becomes master.
    const float base = maximum >= minimum ? 0.7f * minimum + 0.3f * maximum : 0.25f;
    if (Debug()) std::cout << "MinLum: " << minimum << " - MaxLum: " << maximum << " -> BaseLum: " << base << std::endl;
    float best = 1.0f;
    // Exposures outside the usable range compete here too; they were only kept from shifting the
    // base. On equal distance the darker one wins, as it comes first. The middle index stays
    // chosen only if no distance is below 1.
    for (int i = 0; i < n; ++i) {
        const float distance = std::fabs(candidates[i]->m_fAvgLuminance - base);
        if (distance < best) {
            best = distance;
            chosen = i;
        }
    }
    if (Debug())
        std::cout << "Masterindex: " << chosen << " (" << n << ")" << " - Lum: " << candidates[chosen]->m_fAvgLuminance
                  << std::endl;

    // The old master is looked up by address before it is used, because it may no longer be in the
    // list. Its flag is cleared separately since the loop above skips synthetic exposures.
    CExposure* previous = m_vecExposures.contains(m_pMasterExposure) ? m_pMasterExposure : nullptr;
    if (previous) previous->m_bMaster = false;
    m_pMasterExposure = candidates[chosen];
    m_pMasterExposure->m_bMaster = true;
    if (m_pMasterExposure != previous) UpdateSyntheticExposures();
}

void CExposureSeries::RemoveExposure(CExposure* exposure, bool bDelete, bool bUpdateMaster) {
    // Without permission to choose a new master, removing the current one is refused, and the
    // exposure is not deleted either.
    if (!bUpdateMaster && exposure == m_pMasterExposure) return;
    const int index = int(m_vecExposures.indexOf(exposure));
    if (index < 0) return;
    // Cleared before the deletion so that no pointer to a deleted exposure remains, even if the
    // list is now empty or holds no real exposure and UpdateMaster makes no choice.
    if (exposure == m_pMasterExposure) m_pMasterExposure = nullptr;
    m_vecExposures.remove(index);
    if (bDelete) delete exposure;
    if (!m_vecExposures.isEmpty() && bUpdateMaster) UpdateMaster();
}

// bAllowMaster decides whether the master itself may go. The merge is called even when the removal
// was refused, and is skipped only for an empty list.
void CExposureSeries::RemoveExposureAndRecalc(CExposure* exposure, bool bDelete, bool bAllowMaster) {
    RemoveExposure(exposure, bDelete, bAllowMaster);
    if (!m_vecExposures.isEmpty()) {
        UpdateMaster();
        CalcHDRImage(false, true);
    }
}

// Without a source, a new exposure is created from the master. With one, that exposure is switched
// between synthetic and real. The result tells whether the series is full, not whether the
// creation worked.
bool CExposureSeries::AddSyntheticExposure(CExposure* source, float exposureValue, bool bAppend, bool bRecalc) {
    if (!source) {
        if (IsFull()) return true;
        // Holding the reserve during the creation makes it fail early rather than use up the
        // memory the following merge needs; it is released before that merge.
        if (!AcquireMemoryReserve()) {
            PostProgressMessage(2, OutOfMemoryText(), 2);
            ReleaseMemoryReserve();
            return false;
        }
        CExposure* exposure = new CExposure();
        const bool created = m_pMasterExposure && exposure->CreateSynthetic(m_pMasterExposure, exposureValue);
        ReleaseMemoryReserve();
        if (!created) {
            delete exposure;
            return IsFull();
        }
        if (bAppend)
            m_vecExposures.append(exposure);
        else
            m_vecExposures.prepend(exposure);
    } else {
        // The master cannot be turned into an exposure derived from itself.
        if (source == m_pMasterExposure || !m_vecExposures.contains(source)) return IsFull();
        bool created;
        if (source->m_bSynthetic) {
            created = source->CreateSynthetic(nullptr, -1.0f);
            if (created) {
                // An exposure that is no longer synthetic is a candidate for master again, so the
                // choice is repeated before the list is sorted.
                UpdateMaster();
                SortByLuminance();
            }
        } else {
            created = m_pMasterExposure && source->CreateSynthetic(m_pMasterExposure, -1.0f);
        }
        if (!created) {
            // A source that could not be converted is removed and deleted, so the caller's pointer
            // may be invalid after this call.
            RemoveExposureAndRecalc(source, true, false);
            return IsFull();
        }
    }
    if (AppStateSingleton()->m_bRealTimeMode && bRecalc) CalcHDRImage(false, true);
    return IsFull();
}

void CExposureSeries::UpdateSyntheticExposures() {
    if (!m_pMasterExposure) return;
    // Derives them anew from the current master, with their own exposure values kept. The master
    // is left out because it would be source and target at once.
    for (CExposure* e : m_vecExposures)
        if (e->m_bSynthetic && e != m_pMasterExposure) e->CreateSynthetic(m_pMasterExposure, e->m_fExposureValue);
}

void CExposureSeries::AddBatchExposure(CExposure* exposure) {
    if (!exposure) return;
    if (m_vecExposures.isEmpty()) {
        m_iWidth = exposure->m_iWidth;
        m_iHeight = exposure->m_iHeight;
        m_iPreviewWidth = exposure->m_iPreviewWidth;
        m_iPreviewHeight = exposure->m_iPreviewHeight;
    }
    // Uses the batch limit of three instead of IsFull, which already reports a full series at one
    // exposure.
    if (Count() < SERIES_MAX_BATCH_IMAGES) {
        m_vecExposures.append(exposure);
        SortByLuminance();
    }
}

// ------------------------------------------------------------------------------------------------
// Accessors

namespace {
// Expects n to be at least 1, which the accessors ensure by returning early on an empty series.
// With n = 3, index 5 becomes 2 and -2 becomes 0, so a wrong index yields a neighbouring exposure,
// not null.
int ClampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }
}  // namespace

u16* CExposureSeries::GetExposureBuffer(int i) const {
    if (m_vecExposures.isEmpty()) return nullptr;
    return m_vecExposures[ClampIndex(i, Count())]->WorkingImage();
}

u16* CExposureSeries::GetExposureMap(int i) const {
    if (m_vecExposures.isEmpty()) return nullptr;
    return m_vecExposures[ClampIndex(i, Count())]->WorkingWeightMap();
}

i16* CExposureSeries::GetExposureMWMap(int i) const {
    if (m_vecExposures.isEmpty()) return nullptr;
    return m_vecExposures[ClampIndex(i, Count())]->WorkingMWMap();
}

QString CExposureSeries::GetExposureFileName(int i) const {
    if (m_vecExposures.isEmpty()) return QString();
    return m_vecExposures[ClampIndex(i, Count())]->GetFileName();
}

void CExposureSeries::ClearMWMaps() {
    for (CExposure* e : m_vecExposures) {
        // Full-size and preview maps are tested separately, since either may not be allocated.
        if (e->m_pMWMap) std::memset(e->m_pMWMap, 0, size_t(e->m_iWidth) * size_t(e->m_iHeight) * sizeof(i16));
        if (e->m_pPreviewMWMap)
            std::memset(e->m_pPreviewMWMap, 0, size_t(e->m_iPreviewWidth) * size_t(e->m_iPreviewHeight) * sizeof(i16));
    }
}

void CExposureSeries::SetOperator(const QString& name, const float parameters[11][256]) {
    m_strOperatorName = name;
    // The size is taken from the member because the array parameter is really a pointer. The
    // caller must supply the whole table of 11 x 256 floats.
    std::memcpy(m_fOperatorParameters, parameters, sizeof(m_fOperatorParameters));
}

// ------------------------------------------------------------------------------------------------
// Snapshot of the merge inputs

void CExposureSeries::StoreHDRInputState() {
    SHDRInputState& s = m_sLastHDRInput;
    s.Reset();
    // The true count is stored even if it exceeds the arrays, while the loop stops at their end. A
    // batch series of three stores 3 and the data of the first exposure only.
    s.m_iCount = Count();
    for (int i = 0; i < Count() && i < SERIES_MAX_IMAGES; ++i) {
        const CExposure* e = m_vecExposures[i];
        s.m_pExposures[i] = m_vecExposures[i];
        s.m_fAvgLuminance[i] = e->m_fAvgLuminance;
        s.m_fGlobalWeight[i] = e->m_fGlobalWeight;
        s.m_bActive[i] = e->m_bActive;
        s.m_bMaster[i] = e->m_bMaster;
        s.m_bSynthetic[i] = e->m_bSynthetic;
        s.m_fExposureValue[i] = e->m_fExposureValue;
    }
    s.m_strOperatorName = m_strOperatorName;
    std::memcpy(s.m_fParameters, m_fOperatorParameters, sizeof(s.m_fParameters));
}

bool CExposureSeries::SnapshotEquals() const {
    const SHDRInputState& s = m_sLastHDRInput;
    // A series with more exposures than the snapshot holds always counts as changed.
    if (s.m_iCount != Count() || Count() > SERIES_MAX_IMAGES) return false;
    for (int i = 0; i < Count(); ++i) {
        const CExposure* e = m_vecExposures[i];
        // The pointers serve as identity and are not followed in the snapshot. Floats are compared
        // as "not equal to", so a NaN on either side counts as a change.
        if (s.m_pExposures[i] != e || !(s.m_fAvgLuminance[i] == e->m_fAvgLuminance) ||
            !(s.m_fGlobalWeight[i] == e->m_fGlobalWeight) || !(s.m_fExposureValue[i] == e->m_fExposureValue) ||
            s.m_bActive[i] != e->m_bActive || s.m_bMaster[i] != e->m_bMaster || s.m_bSynthetic[i] != e->m_bSynthetic)
            return false;
    }
    if (s.m_strOperatorName != m_strOperatorName) return false;
    for (int k = 0; k < 11; ++k)
        for (int j = 0; j < 256; ++j)
            if (!(s.m_fParameters[k][j] == m_fOperatorParameters[k][j])) return false;
    return true;
}

bool CExposureSeries::HasHDRInputChanged(bool bReset) {
    // Compared before the reset. After a reset, a series with exposures is reported as changed
    // until StoreHDRInputState runs again.
    const bool changed = !SnapshotEquals();
    if (bReset) m_sLastHDRInput.Reset();
    return changed;
}
