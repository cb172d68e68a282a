// The texture library (see texture_library.h): one texture file into one engine slot, the 64 user
// texture slots, the system texture list behind the progress window, the user texture files and
// the texture database.
#include "texture_library.h"

#include "core/mp_imagefile.h"
#include <FreeImage.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "addon_information.h"
#include "app/progress.h"
#include "app/startup.h"
#include "core/mp_buffers.h"
#include "core/mp_freeimage.h"
#include "core/mp_texture_convert.h"
#include "mp_engine.h"
#include "series/bitmap_conversion.h"
#include "system_texture_list.h"

namespace {

// Files already named in the log as missing or damaged: each is named once per run.
QSet<QString>& ReportedFiles() {
    static QSet<QString> reported;
    return reported;
}

// Called from the background load's threads too.
void ReportOnce(const QString& path, const char* what) {
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (ReportedFiles().contains(path)) return;
    ReportedFiles().insert(path);
    qWarning().noquote() << "Texture" << path << what;
}

bool IsUserTextureFile(const QString& fileName) { return fileName.startsWith(QLatin1String("lum_sp_")); }

// Step 7 of a load: the share of tagged slots that hold a block, on progress step 1.
void ReportTextureProgress() {
    int tagged = 0, loaded = 0;
    for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot) {
        if (MP_GetTextureTag(slot) != 0) ++tagged;
        // A slot a background load still fills counts as not loaded yet (no wait for it here).
        if (!MP_IsTexturePending(slot) && MP_GetTexturePixels(slot)) ++loaded;
    }
    SetStepProgress(1, float(loaded) / float(std::max(1, tagged)));
    QCoreApplication::processEvents();
}

// Reads at most `bytes` bytes of a raw texture file into the block; the count read, -1 when
// the file cannot be opened.
qint64 ReadRawTexture(const QString& path, void* block, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    qint64 total = 0;
    char* out = static_cast<char*>(block);
    while (total < bytes) {
        const qint64 got = file.read(out + total, bytes - total);
        if (got <= 0) break;
        total += got;
    }
    return total;
}

// Raw texture files hold little-endian 16-bit samples.
void SamplesFromLittleEndian(void* block, qint64 bytes) {
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    quint16* samples = static_cast<quint16*>(block);
    for (qint64 i = 0; i < bytes / 2; ++i) samples[i] = qFromLittleEndian(samples[i]);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace

void FillNeutralTexture(void* block, size_t from, size_t bytes, int bytesPerPixel, const QString& fileName,
                        int displayKind) {
    if (!block || from >= bytes || bytesPerPixel < 1) return;
    const SystemTextures::SNeutral n = SystemTextures::NeutralSample(fileName.toStdString(), displayKind);
    unsigned char pixel[6];
    int pixelBytes = bytesPerPixel;
    if (bytesPerPixel == 6) {
        const quint16 samples[3] = {n.r, n.g, n.b};
        std::memcpy(pixel, samples, sizeof(samples));
    } else if (bytesPerPixel == 3) {
        pixel[0] = (unsigned char)(n.r >> 8);
        pixel[1] = (unsigned char)(n.g >> 8);
        pixel[2] = (unsigned char)(n.b >> 8);
    } else {
        pixel[0] = (unsigned char)(n.g >> 8);
        pixelBytes = 1;
    }
    unsigned char* out = static_cast<unsigned char*>(block);
    // Finish the pixel that a short file left half written, then lay one whole pixel and double
    // the filled run until the block is full.
    size_t at = from;
    for (; at < bytes && at % size_t(pixelBytes) != 0; ++at) out[at] = pixel[at % size_t(pixelBytes)];
    const size_t first = at;
    for (size_t k = 0; at < bytes && k < size_t(pixelBytes); ++at, ++k) out[at] = pixel[k];
    while (at < bytes) {
        const size_t run = std::min(at - first, bytes - at);
        std::memcpy(out + at, out + first, run);
        at += run;
    }
}

void TagTextureSliderSlots() {
    for (const SystemTextures::SRow& row : SystemTextures::kRows) {
        if (row.tagsOwnSlots) continue;
        const bool theme = std::strncmp(row.pattern, "2d_theme", 8) == 0;
        const int count = theme ? 3 : row.count;
        for (int i = 0; i < count; ++i) MP_SetTextureTag(row.firstSlot + i, 1);
    }
}

// ---- One texture file into one block -------------------------------------------------------

namespace {

// The three texture folders, fixed when a load starts (each ends in "/").
struct STextureFolders {
    QString addon, user, program;
};

STextureFolders FoldersOf(const QString& settingsFolder) {
    return {settingsFolder + "Addons/" + "textures/", settingsFolder + "textures/", QDir::currentPath() + "/textures/"};
}

// One slot of a load.
struct STextureJob {
    QString fileName;
    int slot = 0, width = 0, height = 0, bytesPerPixel = 6, displayKind = 0;
    bool reduceTo8Bit = false;
};

// What a job made: the block the slot takes (null when it could not be allocated) and whether
// the whole block came from a file.
struct STextureBlock {
    void* pixels = nullptr;
    int bytesPerPixel = 0;
    bool fromFile = false;
};

int LoadImageRGB48(const QString& file, int width, int height, quint16* destination, int* widthOut, int* heightOut,
                   bool onThisThread);

// Reads the job's file (or its stand-in, or neutral content) into a new block. Touches no engine
// slot and takes no engine guard, so that it may run while a filter waits for the slot.
STextureBlock ReadTextureBlock(const STextureFolders& folders, const STextureJob& job) {
    const int width = job.width, height = job.height, bytesPerPixel = job.bytesPerPixel;
    const QString& fileName = job.fileName;
    STextureBlock result;
    if (width < 1 || height < 1 || bytesPerPixel < 1) return result;
    const size_t blockBytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    void* block = std::malloc(blockBytes);
    if (!block) return result;
    result.pixels = block;
    result.bytesPerPixel = bytesPerPixel;

    QString base = fileName;
    base.remove(QLatin1String(".dat"));
    QString folder = folders.program;
    for (const QString* candidate : {&folders.addon, &folders.user}) {
        if (QFileInfo::exists(*candidate + fileName) || QFileInfo::exists(*candidate + base + ".jpg") ||
            QFileInfo::exists(*candidate + base + ".tif")) {
            folder = *candidate;
            break;
        }
    }

    // What reached the block: nothing, or its first `filled` bytes.
    size_t filled = 0;
    QString chosen;
    for (const QString& candidate : {folder + base + ".tif", folder + base + ".jpg"}) {
        if (QFileInfo::exists(candidate)) {
            chosen = candidate;
            break;
        }
    }
    if (!chosen.isEmpty()) {
        if (bytesPerPixel == 6) {
            if (LoadImageRGB48(chosen, width, height, static_cast<quint16*>(block), nullptr, nullptr, true) == 0)
                filled = blockBytes;
            else
                ReportOnce(chosen, "cannot be decoded; the slot holds neutral content");
        } else {
            ReportOnce(chosen, "is an image for a slot that is not 16-bit RGB; the slot holds neutral content");
        }
    } else if (QFileInfo::exists(folder + fileName)) {
        chosen = folder + fileName;
        const qint64 got = ReadRawTexture(chosen, block, qint64(blockBytes));
        if (got < 0) {
            ReportOnce(chosen, "cannot be opened; the slot holds neutral content");
        } else {
            filled = size_t(got);
            if (bytesPerPixel == 6) SamplesFromLittleEndian(block, got);
            if (filled < blockBytes) ReportOnce(chosen, "is shorter than the slot; the rest holds neutral content");
        }
    } else if (!IsUserTextureFile(fileName)) {
        // A user slot without a file is the normal case; a missing file of the list is not.
        ReportOnce(fileName, "not found; the slot holds neutral content");
    }
    result.fromFile = filled == blockBytes;
    if (!job.reduceTo8Bit || bytesPerPixel != 6) {
        FillNeutralTexture(block, filled, blockBytes, bytesPerPixel, fileName, job.displayKind);
        return result;
    }
    const size_t reducedBytes = size_t(width) * size_t(height) * 3;
    void* reduced = std::malloc(reducedBytes);
    if (filled == 0 && reduced) {
        // Nothing reached the block: its 8-bit reduction is the neutral content in 8 bits, laid
        // straight into the reduced block.
        FillNeutralTexture(reduced, 0, reducedBytes, 3, fileName, job.displayKind);
    } else {
        FillNeutralTexture(block, filled, blockBytes, bytesPerPixel, fileName, job.displayKind);
        if (reduced && MP_ReduceTextureToRGB24(width, height, width, static_cast<const u16*>(block),
                                               static_cast<u8*>(reduced)) != MP_SUCCESS) {
            std::free(reduced);
            reduced = nullptr;
        }
    }
    if (reduced) {
        std::free(block);
        result.pixels = reduced;
        result.bytesPerPixel = 3;
    }
    return result;
}

}  // namespace

// The state of one background load: shared by its jobs, the last one to finish writes the log.
struct CTextureLibrary::SLoad {
    std::atomic<int> remaining{0};
    int entries = 0;
    double start = 0.0;
};

CTextureLibrary::CTextureLibrary(SHost host) : m_Host(std::move(host)) {}

CTextureLibrary::~CTextureLibrary() { waitForSystemTextures(); }

void CTextureLibrary::loadTextureFile(const QString& fileName, int slot, int width, int height, int bytesPerPixel,
                                      int displayKind, bool reduceTo8Bit) {
    if (MP_GetTextureTag(slot) == 0) return;
    MP_FreeTexture(slot);  // waits for a background load's block of this slot
    const STextureJob job{fileName, slot, width, height, bytesPerPixel, displayKind, reduceTo8Bit};
    const STextureBlock block = ReadTextureBlock(FoldersOf(m_Host.settingsFolder), job);
    if (block.pixels) ++(block.fromFile ? m_iLoadedFromFiles : m_iLoadedNeutral);
    MP_PublishTexture(slot, width, height, block.pixels, block.bytesPerPixel, displayKind);
    ReportTextureProgress();
}

// ---- User texture slots ----------------------------------------------------------------------

void CTextureLibrary::loadUserTexture(int slot) {
    using namespace SystemTextures;
    if (slot < kFirstUserSlot || slot >= kFirstUserSlot + kUserSlotCount) return;
    MP_SetTextureTag(slot, 1);
    loadTextureFile(QString::asprintf("lum_sp_%03d.dat", slot - kFirstUserSlot), slot, kUserTextureSize,
                    kUserTextureSize, 6, 1, true);
}

void CTextureLibrary::reloadUserTextures() {
    using namespace SystemTextures;
    for (int slot = kFirstUserSlot; slot < kFirstUserSlot + kUserSlotCount; ++slot) MP_FreeTexture(slot);
    for (int slot = kFirstUserSlot; slot < kFirstUserSlot + kUserSlotCount; ++slot) loadUserTexture(slot);
}

// ---- The system texture list -----------------------------------------------------------------

void CTextureLibrary::startSystemTextureLoad() {
    using namespace SystemTextures;
    // One load at a time: a second start follows the first.
    waitForSystemTextures();
    m_iLoadedFromFiles = 0;
    m_iLoadedNeutral = 0;
    auto load = std::make_shared<SLoad>();
    load->start = MP_TimerNow();

    bool flags[eAddonLi + 1] = {};
    flags[eAlways] = true;
    for (int i = 0; m_Host.addons && i < m_Host.addonCount; ++i) {
        const SAddonInformation& addon = m_Host.addons[i];
        if (!addon.accepted) continue;
        flags[eAddon2d] = flags[eAddon2d] || addon.textures_2d;
        flags[eAddonCd0] = flags[eAddonCd0] || addon.textures_cd0;
        flags[eAddonCd2] = flags[eAddonCd2] || addon.textures_cd2;
        flags[eAddonNat] = flags[eAddonNat] || addon.textures_nat;
        flags[eAddonLi] = flags[eAddonLi] || addon.textures_li;
    }

    // The jobs by slot: where two rows share slots, the later row's file ends in them.
    std::vector<STextureJob> jobs;
    std::vector<int> jobOfSlot(MP_MAX_TEXTURESLOTS, -1);
    auto add = [&](STextureJob job) {
        if (MP_GetTextureTag(job.slot) == 0) return;
        if (jobOfSlot[size_t(job.slot)] >= 0) {
            jobs[size_t(jobOfSlot[size_t(job.slot)])] = std::move(job);
            return;
        }
        jobOfSlot[size_t(job.slot)] = int(jobs.size());
        jobs.push_back(std::move(job));
    };
    for (const SRow& row : kRows) {
        if (!flags[row.flag]) continue;
        if (row.tagsOwnSlots)
            for (int i = 0; i < row.count; ++i) MP_SetTextureTag(row.firstSlot + i, 1);
        for (int i = 0; i < row.count; ++i, ++load->entries)
            add({QString::fromStdString(FileName(row, i)), row.firstSlot + i, row.width, row.height, 6,
                 row.displayKind, row.reduceTo8Bit});
    }
    for (int slot = kFirstUserSlot; slot < kFirstUserSlot + kUserSlotCount; ++slot) {
        MP_SetTextureTag(slot, 1);
        add({QString::asprintf("lum_sp_%03d.dat", slot - kFirstUserSlot), slot, kUserTextureSize, kUserTextureSize,
             6, 1, true});
    }
    m_bSystemLoaded = true;

    // Every slot is pending before the first job runs, so that no reader sees an old block.
    for (const STextureJob& job : jobs) MP_MarkTexturePending(job.slot);
    if (!m_pPool) {
        m_pPool = std::make_unique<QThreadPool>();
        m_pPool->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        m_pPool->setObjectName(QStringLiteral("textures"));
        // Below the interface and the picture being opened: the set only has to be there first.
        m_pPool->setThreadPriority(QThread::LowPriority);
    }
    const STextureFolders folders = FoldersOf(m_Host.settingsFolder);
    load->remaining = int(jobs.size());
    for (STextureJob& job : jobs) {
        m_pPool->start([this, folders, load, job = std::move(job)] {
            // The program's end is asked for: the slot is published empty, so nothing waits for it.
            const STextureBlock block = TerminationRequested() ? STextureBlock{} : ReadTextureBlock(folders, job);
            if (block.pixels) ++(block.fromFile ? m_iLoadedFromFiles : m_iLoadedNeutral);
            MP_PublishTexture(job.slot, job.width, job.height, block.pixels, block.bytesPerPixel, job.displayKind);
            if (--load->remaining == 0) logSystemLoad(load->entries, load->start);
        });
    }
    if (jobs.empty()) logSystemLoad(load->entries, load->start);
}

void CTextureLibrary::logSystemLoad(int entries, double start) const {
    using namespace SystemTextures;
    const double elapsed = MP_TimerElapsedMs(start);
    const double megabytes = MP_GetTextureMemorySize() / 1048576.0;
    if (MP_UI_GetDebugOutput()) {
        std::cout << int(elapsed) << " ms - LoadAllTextures - Texture Memory: " << megabytes << " MB" << std::endl;
    }
    int held = 0;
    for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot)
        if (MP_GetTexturePixels(slot)) ++held;
    qInfo().noquote() << QString("Textures loaded: %1 list entries and %2 user slots, %3 from files, %4 neutral, "
                                 "%5 slots held, %6 MB, %7 ms")
                             .arg(entries)
                             .arg(kUserSlotCount)
                             .arg(m_iLoadedFromFiles.load())
                             .arg(m_iLoadedNeutral.load())
                             .arg(held)
                             .arg(megabytes, 0, 'f', 1)
                             .arg(int(elapsed));
}

void CTextureLibrary::waitForSystemTextures() {
    if (m_pPool) m_pPool->waitForDone();
}

void CTextureLibrary::loadSystemTextures() {
    QCoreApplication::processEvents();
    HDRProgressThread progress(1, m_Host.progressDelay ? m_Host.progressDelay() : 0);
    BeginProgressStep(1, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Systemtexturen werden geladen..."));
    SetStepProgress(1, 0.0f);
    startSystemTextureLoad();
    while (m_pPool && !m_pPool->waitForDone(50)) {
        // The share of the slots the load has filled so far.
        const int pending = MP_PendingTextureCount();
        int tagged = 0;
        for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot)
            if (MP_GetTextureTag(slot) != 0) ++tagged;
        SetStepProgress(1, float(std::max(0, tagged - pending)) / float(std::max(1, tagged)));
        QCoreApplication::processEvents();
    }
    SetStepProgress(1, 1.0f);
}

void CTextureLibrary::ensureSystemTexturesLoaded() {
    if (!m_bSystemLoaded) startSystemTextureLoad();
}

// ---- Images as RGB48 -------------------------------------------------------------------------

namespace {
constexpr int kCannotLoad = -1;  // the file cannot be read, decoded, converted or rescaled
}

int CTextureLibrary::loadImageToRGB48(const QString& file, int width, int height, quint16* destination, int* widthOut,
                                      int* heightOut) {
    return LoadImageRGB48(file, width, height, destination, widthOut, heightOut, false);
}

namespace {

// onThisThread: converted on the calling thread without the engine guard (the background load).
int LoadImageRGB48(const QString& file, int width, int height, quint16* destination, int* widthOut, int* heightOut,
                   bool onThisThread) {
    if (file.isEmpty()) return MP_NOPATH;
    if (!destination) return MP_ZEROPOINTER;
    if (width < 1 || height < 1) return MP_NORESOLUTION;
    const FREE_IMAGE_FORMAT format = ImageFile::FileType(file);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return kCannotLoad;
    // The program's own files are decoded here; anything else goes through the decoder process,
    // so that a damaged file cannot take the program down.
    const bool ownFile = QFileInfo(file).absoluteFilePath().startsWith(QCoreApplication::applicationDirPath() + "/");
    const ImageFile::LoadResult loaded = ownFile ? ImageFile::LoadInProcess(file, format) : ImageFile::Load(file, format);
    if (!loaded.error.isEmpty()) std::cout << loaded.error.toStdString() << std::endl;
    FIBITMAP* bitmap = loaded.bitmap;
    if (!bitmap || !FreeImage_HasPixels(bitmap)) {
        if (bitmap) FreeImage_Unload(bitmap);
        return kCannotLoad;
    }
    if (widthOut) *widthOut = int(FreeImage_GetWidth(bitmap));
    if (heightOut) *heightOut = int(FreeImage_GetHeight(bitmap));

    const bool converted = ConvertBitmapToSizedRGB48(bitmap, width, height, destination, onThisThread);
    FreeImage_Unload(bitmap);
    return converted ? MP_SUCCESS : kCannotLoad;
}

}  // namespace

// ---- User texture files and the texture database -------------------------------------------

namespace {

constexpr int kFirstUserTexture = 800;
constexpr int kUserTextureCount = 64;
constexpr qint64 kTextureBlockBytes = 3145728;

bool IsUserTextureSlot(int slot) { return slot >= kFirstUserTexture && slot < kFirstUserTexture + kUserTextureCount; }

// The engine's pixels of a slot when they form one database block; null otherwise.
const char* TextureBlock(int slot) {
    const void* pixels = MP_GetTexturePixels(slot);
    if (!pixels) return nullptr;
    const qint64 bytes =
        qint64(MP_GetTextureWidth(slot)) * MP_GetTextureHeight(slot) * MP_GetTextureBytesPerPixel(slot);
    return bytes == kTextureBlockBytes ? static_cast<const char*>(pixels) : nullptr;
}

}  // namespace

QString CTextureLibrary::userTextureFile(int slot) const {
    return m_Host.settingsFolder + "textures/" + QString::asprintf("lum_sp_%03d.dat", slot - kFirstUserTexture);
}

bool CTextureLibrary::userTextureExists(int slot) const {
    return IsUserTextureSlot(slot) && QFile::exists(userTextureFile(slot));
}

int CTextureLibrary::removeUserTexture(int slot) const {
    if (!IsUserTextureSlot(slot)) return -10;
    QFile::remove(userTextureFile(slot));
    return 0;
}

void CTextureLibrary::removeAllUserTextures() const {
    for (int slot = kFirstUserTexture; slot < kFirstUserTexture + kUserTextureCount; ++slot) removeUserTexture(slot);
}

int CTextureLibrary::writeTextureDatabase(const QString& path) const {
    if (path.isEmpty()) return -8;
    HDRProgressThread progress(1, 0);
    BeginProgressStep(29, false);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Texturdatenbank speichern"));
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        char header[4 + kUserTextureCount];
        const qint32 count = kUserTextureCount;
        for (int i = 0; i < 4; ++i) header[i] = char((count >> (8 * i)) & 0xFF);
        const char* blocks[kUserTextureCount];
        for (int i = 0; i < kUserTextureCount; ++i) {
            const int slot = kFirstUserTexture + i;
            blocks[i] = userTextureExists(slot) ? TextureBlock(slot) : nullptr;
            header[4 + i] = blocks[i] ? 1 : 0;
        }
        ok = file.write(header, sizeof header) == qint64(sizeof header);
        for (int i = 0; i < kUserTextureCount && ok; ++i) {
            if (blocks[i]) ok = file.write(blocks[i], kTextureBlockBytes) == kTextureBlockBytes;
            SendProgressMessage(29, QString(), 0, float(i + 1) / float(kUserTextureCount));
        }
        ok = ok && file.commit();
        if (!ok) file.cancelWriting();
    }
    SendProgressMessage(29, QString(), 0, 1.0f);
    FinishProgress();
    return ok ? 0 : kDatabaseError;
}
