/*
 * Combines a sequence of photographs into one averaged picture and saves it. Run() goes through
 * Setup(), which asks for or reuses the options and the file list, an optional CheckSharpness()
 * that can drop frames, StackFrames() and SaveResult(). StackFrames() works in blocks: load in
 * parallel, convert and match one by one, align in parallel, then add to a 32-bit sum that is
 * divided at the end. The first frame that loads sets the size and the reference for the others.
 * RestoreEngineState() sets back the engine settings changed for the run, and dialogs, paths and
 * the result writer come in through SStackingHost.
 */
#include "image_stacking.h"
#include "app/checked_ini.h"
#include "mainwindow/question_box_style.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/freeimage_files.h"
#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_helpers.h"
#include "core/mp_image.h"
#include "core/mp_imagefile.h"
#include "core/mp_params.h"
#include "core/mp_progress.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "framework/mp_drivers.h"
#include "gui_dialogs.h"
#include "hdr/mp_align.h"
#include "series/alignment_thread.h"
#include "series/bitmap_conversion.h"
#include "series/series_engine.h"
#include "services/mp_estimators.h"
#include "services/mp_stack_match.h"
#include "services/mp_stacking.h"

namespace {

// The source text is the lookup key within the named context, so a reworded literal loses its
// translation.
QString SeriesTr(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }
QString MainTr(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }
QString TitleTr(const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); }

// Button looks of the questions.
enum { eLOOK_PLAIN = 0, eLOOK_GREEN = 1, eLOOK_WIDE120 = 2, eLOOK_WIDE150 = 3 };

// The twelve keys whose presence brings the question about the last settings.
const char* const kOptionKeys[12] = {"darkflatlightmode", "alignMode",       "alignmotivMode", "sharpnesscheckMode",
                                     "sharpnesscheckType", "percentilsharpenMode", "aberrationMode", "erosionMode",
                                     "scalefactor",        "darkframeMode",   "flatframeMode",  "sigmaclip"};

// Scoped progress object of one stage.
class CStackingProgress {
public:
    // m_Thread is constructed before the body runs, so the step, its title and its zero position
    // are set while the progress object already exists; it ends with the scope that holds this
    // object.
    CStackingProgress(int delay, const QString& title) : m_Thread(1, delay) {
        BeginProgressStep(1, false);
        SetProgressTitle(title);
        SetStepProgress(1, 0.0f);
    }

private:
    HDRProgressThread m_Thread;
};

// Installs the loader of the load-image job for the lifetime of the object.
class CLoaderScope {
public:
    explicit CLoaderScope(const std::function<FIBITMAP*(const QString&, float*)>& loader) {
        SetLoadImageJobFunction(loader ? loader : LoadImageJobFunction(LoadStackingFrame));
    }
    // The setting goes back to null and not to the loader before it, so these scopes must not be
    // nested: the end of an inner one would leave the outer one without its loader.
    ~CLoaderScope() { SetLoadImageJobFunction(nullptr); }
};

std::string StreamDouble(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

QString StackingWorkFolder() {
    // A folder of this user's own in the temporary folder: a folder of another user, or a link,
    // under that name is not used.
    const QString folder = QDir::tempPath() + QString("/QuorvaneStacking-%1").arg(uint(::getuid()));
    // mkpath also succeeds for a folder that already exists, so the tests below have to follow it
    // and decide for a new and an old folder alike.
    QDir().mkpath(folder);
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != uint(::getuid())) return QString();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + "/";
}

// The preset -1 stands for no known preview brightness and makes MatchLightFrame() pass over its
// first step. A null result leaves the frame out of the stack.
FIBITMAP* LoadStackingFrame(const QString& file, float* previewLuminance) {
    if (previewLuminance) *previewLuminance = -1.0f;
    const FREE_IMAGE_FORMAT format = ImageFile::FileType(file);
    if (format == FIF_UNKNOWN) return nullptr;
    int flags = 0;
    if (format == FIF_JPEG) flags = JPEG_ACCURATE | JPEG_EXIFROTATE;
    if (format == FIF_RAW) flags = RAW_DEFAULT;
    return ImageFile::Load(file, format, flags).bitmap;
}

// The lambdas copy lastSave, so the host can outlive this call. The file dialogs and writeResult
// are left to the caller: without openFileNames, Setup() ends with an empty frame list, and
// without writeResult nothing is written.
SStackingHost DefaultStackingHost(const QString& settingsFolder) {
    SStackingHost h;
    h.settingsFolder = settingsFolder;
    const QString lastSave = settingsFolder + "lastsaveformat.ini";
    h.getLastSaveValue = [lastSave](const QString& key) {
        if (!QFileInfo::exists(lastSave)) return QString();
        CheckedIni::Screen(lastSave, "CImageStacker::lastSaveValue()");
        return QSettings(lastSave, QSettings::IniFormat).value(key).toString();
    };
    h.setLastSaveValue = [lastSave](const QString& value, const QString& key, bool folderOnly) {
        QString v = value;
        v.replace('\\', '/');
        // /home/u/a.tif is cut to /home/u; a value without a slash stays whole, because left(-1)
        // returns the full string.
        if (folderOnly) v = v.left(v.lastIndexOf('/'));
        QSettings s(lastSave, QSettings::IniFormat);
        s.setValue(key, v);
        s.sync();
    };
    h.singleImagePath = h.seriesPath = h.resultsPath = [] { return QString(); };
    h.picturesLocation = [] { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); };
    h.saveFileFilter = QString("TIF 8-Bit (*.tif)") + ";;Jpeg 8-Bit (*.jpg)" + ";;TIFF 16-Bit (*.tiff)" +
                       ";;PNG 16-Bit (*.png)" + ";;PPM 16-Bit (*.ppm)" + ";;Jpeg 16-Bit (*.jp2)";
    h.alignmentQuality = [] { return 1; };
    h.loadImage = LoadStackingFrame;
    h.applyExifOrientation = FreeImageFiles::ApplyExifOrientation;
    h.memoryStatus = [](float* total, float* available) { MP_UI_GetMemoryStatus(total, available); };
    // RestoreEngineState() calls this while it holds an SEngineLock of its own, so the lock must
    // let the same thread enter twice.
    h.setLuminanceWeights = [](float r, float g, float b) {
        SEngineLock lock;
        MP_UI_SetLuminanceWeights(r, g, b);
    };
    return h;
}

CImageStacker::CImageStacker(SStackingHost host) : m_Host(std::move(host)) {}

CImageStacker::~CImageStacker() {
    RestoreEngineState();
    FreeMatchBuffers();
    Release(m_pResult);
    Release(m_pResultFloat);
}

void CImageStacker::Print(const QString& text) {
    m_sOutput += text;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Zero bytes give null instead of a block, which the sharpness check uses for frames without a
// size. A custom allocator must be installed together with its release function, since Release()
// would otherwise pass its blocks to free().
void* CImageStacker::Allocate(u64 bytes) {
    if (bytes == 0) return nullptr;
    if (m_fnAllocate) return m_fnAllocate(bytes);
    return std::malloc(size_t(bytes));
}

// The caller's pointer is not cleared; members that may be released again have to be set to null
// by the caller.
void CImageStacker::Release(void* buffer) {
    if (!buffer) return;
    if (m_fnRelease)
        m_fnRelease(buffer);
    else
        std::free(buffer);
}

// Returns the position of the clicked button in buttons, or -1 for cancel, so callers translate
// positions and a changed button order changes their meaning. informativeText may be null only
// together with an override; the choice tests isNull(), so an empty but non-null override still
// counts.
int CImageStacker::Ask(const char* mainText, const char* informativeText, int width,
                       const std::vector<std::pair<const char*, int>>& buttons, const QString& informativeOverride) {
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setText(SeriesTr(mainText));
    box.setInformativeText(informativeOverride.isNull() ? SeriesTr(informativeText) : informativeOverride);
    const QString sheet = QString::fromLatin1(kQuestionBoxStyle).arg(width);
    box.setStyleSheet(m_Host.resolveStyle ? m_Host.resolveStyle(sheet) : sheet);
    std::vector<QPushButton*> added;
    for (const auto& [text, look] : buttons) {
        QPushButton* b = box.addButton(SeriesTr(text), QMessageBox::ActionRole);
        if (look == eLOOK_GREEN && m_Host.greenStyle) m_Host.greenStyle(b);
        if (look == eLOOK_WIDE120) b->setStyleSheet("QPushButton { min-width:120px; }");
        if (look == eLOOK_WIDE150) b->setStyleSheet("QPushButton { min-width:150px; }");
        added.push_back(b);
    }
    QPushButton* cancel = box.addButton(SeriesTr(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")),
                                        QMessageBox::RejectRole);
    if (m_Host.redStyle) m_Host.redStyle(cancel);
    box.setEscapeButton(cancel);
    GUI::ExecMessageBox(box);
    for (size_t i = 0; i < added.size(); ++i)
        if (box.clickedButton() == added[i]) return int(i);
    return -1;
}

int CImageStacker::StoredInt(const char* key) const {
    if (!m_pOptions || !m_pOptions->contains(key)) return -1;
    bool ok = false;
    const int v = m_pOptions->value(key).toInt(&ok);
    return ok && v >= 0 ? v : -1;
}

// Each choice is written at once, so it is kept when the user cancels a later question.
void CImageStacker::Store(const char* key, int value) {
    if (!m_pOptions) return;
    // QSettings writes the file through a temporary file that replaces it.
    m_pOptions->setValue(key, value);
    m_pOptions->sync();
}

// An empty path means cancelled, nothing stacked or nothing written. StackFrames() changes engine
// settings, and they stay changed during SaveResult(); RestoreEngineState() therefore runs on both
// outcomes and after saving. The returns before it are taken while the engine still has its own
// settings.
QString CImageStacker::Run() {
    if (!Setup()) return QString();
    if (Stacking::IsLightFrameKind(m_iFrameKind) && m_iSharpnessCheck == 1 && !CheckSharpness()) return QString();
    QString path;
    if (StackFrames()) path = SaveResult();
    RestoreEngineState();
    return path;
}

// ---- Frame kinds, options and the frame list ----------------------------------------------------

bool CImageStacker::Setup() {
    m_sWorkFolder = StackingWorkFolder();
    CheckedIni::Screen(m_Host.settingsFolder + "laststackingoptions.ini", "CImageStacker::Setup()");
    m_pOptions = std::make_unique<QSettings>(m_Host.settingsFolder + "laststackingoptions.ini", QSettings::IniFormat);
    int present = 0;
    for (const char* key : kOptionKeys) present += m_pOptions->contains(key) ? 1 : 0;
    // These values are read before the question, because a choice of new settings clears the file
    // below.
    const int storedKind = StoredInt("darkflatlightmode");
    const int storedCheck = StoredInt("sharpnesscheckMode");
    m_iSharpnessMode = StoredInt("percentilsharpenMode");

    m_bUseLastSettings = false;
    if (present > 0) {
        const int answer = Ask(QT_TRANSLATE_NOOP("CExposureSeries", "Letzte Einstellungen verwenden"),
                               QT_TRANSLATE_NOOP("CExposureSeries",
                                                 "Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut "
                                                 "verwenden?"),
                               220,
                               {{QT_TRANSLATE_NOOP("CExposureSeries", "Letzte Einstellungen"), eLOOK_GREEN},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "Neue Einstellungen"), eLOOK_PLAIN}});
        if (answer < 0) return false;
        m_bUseLastSettings = answer == 0;
    }
    if (!m_bUseLastSettings) {
        m_pOptions->clear();
        m_pOptions->sync();
        m_iSharpnessMode = -1;
    }

    // A stored kind outside 1..5 is asked again: it would select no frames on every run.
    if (m_bUseLastSettings && Stacking::IsValidFrameKind(storedKind)) {
        m_iFrameKind = storedKind;
    } else {
        const int answer = Ask(QT_TRANSLATE_NOOP("CExposureSeries", "Bildsequenz stapeln"),
                               QT_TRANSLATE_NOOP("CExposureSeries", "Welche Art von Bildern wollen Sie stapeln?"), 120,
                               {{QT_TRANSLATE_NOOP("CExposureSeries", "Biasframes"), eLOOK_WIDE120},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "Darkframes"), eLOOK_WIDE120},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "Flatframes"), eLOOK_WIDE120},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "Lightframes"), eLOOK_WIDE150}});
        if (answer < 0) return false;
        // The buttons must follow the numbering of the frame kinds: Darkframes is at position 1
        // and gives kind 2, Lightframes at 3 gives kind 4.
        m_iFrameKind = answer + 1;
    }
    Store("darkflatlightmode", m_iFrameKind);
    // Taken now and used by StackFrames(), so a change of the setting between the dialogs and the
    // run does not affect the alignment.
    m_iAlignmentQuality = m_Host.alignmentQuality ? m_Host.alignmentQuality() : 1;

    const QString single = m_Host.singleImagePath ? m_Host.singleImagePath() : QString();
    const QString series = m_Host.seriesPath ? m_Host.seriesPath() : QString();
    QString folder = m_Host.getLastSaveValue ? m_Host.getLastSaveValue("lastDialogPath") : QString();
    if (!single.isEmpty()) folder = single;
    if (folder.isEmpty() && m_Host.picturesLocation) folder = m_Host.picturesLocation();

    QString caption;
    switch (m_iFrameKind) {
    case Stacking::eBIAS: caption = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "BIASframes auswählen")); break;
    case Stacking::eDARK: caption = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "DARKframes auswählen")); break;
    case Stacking::eFLAT: caption = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "FLATframes auswählen")); break;
    default: caption = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "LIGHTframes auswählen")); break;
    }
    QStringList names;
    if (m_Host.openFileNames) names = m_Host.openFileNames(caption, folder, m_Host.imageFileFilter);
    // The folder is remembered only while no series path is set; the last argument has the first
    // name cut down to its folder.
    if (!names.isEmpty() && series.isEmpty() && m_Host.setLastSaveValue)
        m_Host.setLastSaveValue(names.first(), "lastDialogPath", true);
    m_Frames = Stacking::CleanFrameList(names);
    if (m_Frames.isEmpty()) return false;

    m_iSharpnessCheck = 0;
    if (Stacking::IsLightFrameKind(m_iFrameKind)) {
        if (m_bUseLastSettings && storedCheck >= 0) {
            m_iSharpnessCheck = storedCheck;
        } else {
            const int answer =
                Ask(QT_TRANSLATE_NOOP("CExposureSeries", "Schärfe-Prüfung berechnen?"),
                    QT_TRANSLATE_NOOP("CExposureSeries", "Möchten Sie eine Schärfeprüfung berechnen lassen?"), 180,
                    {{QT_TRANSLATE_NOOP("CExposureSeries", "Schärfe prüfen"), eLOOK_GREEN},
                     {QT_TRANSLATE_NOOP("CExposureSeries", "keine Prüfung"), eLOOK_PLAIN}});
            if (answer < 0) return false;
            m_iSharpnessCheck = answer == 0 ? 1 : 0;
        }
        Store("sharpnesscheckMode", m_iSharpnessCheck);
    }
    return true;
}

// ---- Sharpness check and log --------------------------------------------------------------------

bool CImageStacker::CheckSharpness() {
    const int n = std::min<int>(int(m_Frames.size()), Stacking::kMaxFrames);
    // The block size; the lower bound of 1 also keeps i % T from dividing by zero.
    const int T = std::clamp(MP_UI_GetThreadCount(), 1, 64);
    // The loader may put the preview brightness into brightness first; the measurement overwrites
    // it. measured stays false for a frame that failed to load or convert.
    std::vector<float> sharpness(n, 0.0f), brightness(n, -1.0f);
    std::vector<bool> measured(n, false);
    {
        CLoaderScope loader(m_Host.loadImage);
        const QString title = TitleTr(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Schärfeprüfung der Bildsequenz"));
        CStackingProgress progress(m_Host.progressDelay, title);
        // Each frame adds 0.02 when queued, 0.48 when loaded and 0.5 when measured, all over n:
        // with 10 frames that is 0.1 a frame and 1.0 at the end.
        float done = 0.0f;
        u16* buffer = nullptr;
        u64 bufferBytes = 0;
        for (int i = 0; i < n; ++i) {
            SetProgressTitle(title + QString::asprintf(" - %d/%d", i, n));
            // Only the first index of a block does work: 20 frames with T = 8 give blocks starting
            // at 0, 8 and 16, the last one with 4 frames.
            if (i % T != 0) continue;
            const int end = std::min(i + T, n);
            SeriesReleaseScratch();
            Print("\n");
            std::vector<FIBITMAP*> bitmaps(size_t(end - i), nullptr);
            {
                CAlignmentThreadPool pool;
                for (int j = i; j < end; ++j) {
                    CAlignmentThread* job = pool.AddJob(eJOB_LOAD_IMAGE);
                    job->m_strPath = m_Frames[j];
                    job->m_pLuminance = &brightness[j];
                    done += 0.02f / float(n);
                }
                SetStepProgress(1, done);
                pool.RunAll();
                for (int j = i; j < end; ++j) {
                    bitmaps[size_t(j - i)] = pool.Job(j - i)->m_pBitmap;
                    done += 0.48f / float(n);
                }
                SetStepProgress(1, done);
            }
            for (int j = i; j < end; ++j) {
                FIBITMAP*& bitmap = bitmaps[size_t(j - i)];
                // The rotation can return another bitmap. The reference stores it back into the
                // list, so the unload below frees the current one.
                if (bitmap && m_Host.applyExifOrientation) bitmap = m_Host.applyExifOrientation(bitmap);
                const int w = bitmap ? int(FreeImage_GetWidth(bitmap)) : 0;
                const int h = bitmap ? int(FreeImage_GetHeight(bitmap)) : 0;
                // One buffer serves every frame of its size.
                const u64 bytes = w > 0 && h > 0 ? Stacking::ImageBytes(w, h, 6) : 0;
                if (bytes != bufferBytes) {
                    Release(buffer);
                    buffer = static_cast<u16*>(Allocate(bytes));
                    // After a failed allocation the size is recorded as 0, so the next frame tries
                    // again. A frame without a bitmap has 0 bytes, which releases the buffer and
                    // leaves it null.
                    bufferBytes = buffer ? bytes : 0;
                }
                if (buffer && ConvertBitmapToRGB48(bitmap, buffer, true)) {
                    SEngineLock lock;
                    const int debug = MP_UI_GetDebugOutput();
                    MP_UI_SetDebugOutput(0);
                    const double t = MP_TimerNow();
                    sharpness[j] = MP_EstimateSharpenImageCompare(w, h, 1, buffer, 7);
                    Print(QString::fromStdString("CalcSharpnessValue: " + StreamDouble(MP_TimerElapsedMs(t)) +
                                                 " ms\n"));
                    brightness[j] = MP_EstimateGamma(w, h, buffer);
                    MP_UI_SetDebugOutput(debug);
                    // A measure that failed (an error code) counts as not measured.
                    measured[j] = sharpness[j] >= 0.0f && brightness[j] >= 0.0f;
                }
                if (bitmap) FreeImage_Unload(bitmap);
                bitmap = nullptr;
                done += 0.5f / float(n);
                SetStepProgress(1, done);
            }
        }
        Release(buffer);
        SetProgressTitle(title);
        SetStepProgress(1, 1.0f);
    }

    for (int i = 0; i < n; ++i) {
        // The small addend keeps a black frame with brightness 0 from dividing by zero. Sharpness
        // 0.012 at brightness 0.4 gives about 0.03.
        const float quotient = measured[i] ? sharpness[i] / (brightness[i] + 0.00001f) : 0.0f;
        Print(QString::asprintf("% 4d - Sharp: %7.5f - Lum: %7.5f - Norm: %8.5f", i + 1, double(sharpness[i]),
                                double(brightness[i]), double(quotient)) +
              " - " + m_Frames[i] + "\n");
        if (!measured[i]) Print(QString::asprintf("Not loaded: % 4d", i + 1) + " - " + m_Frames[i] + "\n");
    }
    // The statistics are indexed like m_Frames, so the list must not change before
    // RemoveBelowLimit() has used them.
    m_Stats = Stacking::EvaluateSharpness(sharpness, brightness, measured);
    const QStringList report = Stacking::SharpnessReport(m_Stats, m_Frames);
    for (const QString& line : report) Print(line + "\n");

    const QString first = m_Frames.first();
    m_sLogPath = first.left(first.lastIndexOf('/')) + "/Stacking_log.txt";
    Print("Writing Logile: " + m_sLogPath + "\n");
    Stacking::WriteLinesCrLf(m_sLogPath, report);

    if (!(m_bUseLastSettings && m_iSharpnessMode >= 0)) {
        // arg() fills the lowest marker left, so the values go in marker order. The path comes
        // last: a percent sign followed by a digit in it would otherwise be filled by a later
        // value.
        QString info = SeriesTr(QT_TRANSLATE_NOOP("CExposureSeries", "Welche Schärfegrenze möchten Sie festlegen?"));
        // The numbers show where the translation has place markers for them.
        if (info.contains("%1"))
            info = info.arg(m_Stats.countSigma)
                                 .arg(n)
                                 .arg(m_Stats.count90)
                                 .arg(n)
                                 .arg(m_Stats.count50)
                                 .arg(n)
                                 .arg(m_Stats.count10)
                                 .arg(n)
                                 .arg(m_sLogPath);
        const int answer = Ask(QT_TRANSLATE_NOOP("CExposureSeries", "Schärfegrenze festlegen"), nullptr, 160,
                               {{QT_TRANSLATE_NOOP("CExposureSeries", "Sigma"), eLOOK_GREEN},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "90%"), eLOOK_PLAIN},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "50%"), eLOOK_PLAIN},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "10%"), eLOOK_PLAIN},
                                {QT_TRANSLATE_NOOP("CExposureSeries", "nicht entfernen"), eLOOK_PLAIN}},
                               info);
        // Maps button positions to modes: Sigma at 0 is mode 4, the three percentages are 1 to 3,
        // and not removing is 0. Buttons and table have to change together.
        static const int kModes[5] = {4, 1, 2, 3, 0};
        if (answer < 0) return false;
        m_iSharpnessMode = kModes[answer];
    }
    Store("percentilsharpenMode", m_iSharpnessMode);
    if (m_iSharpnessMode == 0) return true;

    const float limit = Stacking::LimitOfMode(m_Stats, m_iSharpnessMode);
    Print(QString::asprintf("Sharpen Percentil: %7.5f\n", double(limit)));
    // The report runs before the removal, while index i still means the same frame in the list and
    // the statistics.
    for (int i = 0; i < n; ++i)
        if (!Stacking::AtOrAbove(m_Stats, i, limit))
            Print(QString::asprintf("Remove: % 3d - Lum: %7.5f - Norm: %8.5f", i + 1, double(brightness[i]),
                                    double(m_Stats.normalised[i])) +
                  " - " + m_Frames[i] + "\n");
    Stacking::RemoveBelowLimit(m_Frames, m_Stats, limit);
    Print(QString(105, '-') + "\n");
    for (int k = 0; k < m_Frames.size(); ++k) Print(QString::asprintf("% 3d - ", k + 1) + " - " + m_Frames[k] + "\n");
    // True even when no frame is left: StackFrames() then finds no sum buffer and returns false.
    return true;
}

// ---- Light-frame matching -----------------------------------------------------------------------

namespace {

// Moves the exposure from one level to another. Into a separate buffer, a failed driver call
// copies the source, so dst is filled in either case. In place, the frame is worked in strips.
void ReExposeCPU(int w, int h, const u16* src, u16* dst, float from, float to) {
    Params params;
    MP_ClearParams(&params);
    params.p[0][0] = from;
    params.p[1][0] = to;
    SEngineLock lock;
    if (src != dst) {
        if (MP_calcPixelReExposePicture(w, h, const_cast<u16*>(src), dst, 6, 6, &params) != MP_SUCCESS)
            std::memcpy(dst, src, size_t(Stacking::ImageBytes(w, h, 6)));
        return;
    }
    // In place, strip by strip: the mapping is the same for every pixel, and the driver's output
    // block then has a strip's size instead of a second frame's.
    const int rows = std::clamp(int((2u << 20) / (u64(w) * 6u)), 1, h);
    // 2 MiB over the row size gives the strip height: 6000 pixels are 36 000 bytes a row, so 58
    // rows. A frame of 4000 rows takes 69 strips, and the last has the remaining 56.
    for (int y = 0; y < h; y += rows) {
        u16* strip = dst + size_t(y) * size_t(w) * 3;
        if (MP_calcPixelReExposePicture(w, std::min(rows, h - y), strip, strip, 6, 6, &params) != MP_SUCCESS) return;
    }
}

void ReExposeKernel(int w, int h, u16* frame, float from, float to) {
    // A failure is reported by the series' kernel entry; the frame then stays as it was.
    (void)SeriesReExpose(w, h, frame, frame, from, to);
}

// A filter run over the whole frame keeps its frame-sized output block for the next run; the
// stacking gives it back at once, so that a frame's matching holds no second frame for the rest
// of the block.
void ReleaseFrameBlocks() { SeriesReleaseScratch(); }

// Both outputs need at least one byte a pixel. No caller reads smooth afterwards: they pass the
// reference bitmap before it is filled, or a larger working buffer. The lock covers both calls,
// and the three levels are not used further.
void MakeBitmap(const u16* frame, u8* bitmap, u8* smooth, int w, int h) {
    SEngineLock lock;
    float lo = 0.0f, median = 0.0f, hi = 0.0f;
    MP_CalcMTBByMode(0, frame, bitmap, w, h, &lo, &median, &hi);
    MP_SmoothMTBByMode(0, 2, w, h, bitmap, smooth);
}

}  // namespace

// StackFrames() and the destructor both call this; the cleared pointers make the second call do
// nothing, and the cleared flags keep a new run from using the old reference.
void CImageStacker::FreeMatchBuffers() {
    Release(m_pRefBitmap);
    Release(m_pPlainRefBitmap);
    m_pRefBitmap = m_pPlainRefBitmap = nullptr;
    m_bRefBitmapMade = m_bPlainRefMade = false;
}

// Prepares one light frame in place, in the order in which the frames arrive. m_iStackedCount is 0
// for the first one, which becomes the reference for brightness and alignment and gets no
// alignment job. Later frames are matched to its median, turned if needed and queued in pool,
// which the caller runs once the block is complete; frame must stay allocated until then.
void CImageStacker::MatchLightFrame(u16* frame, const QString& path, float previewLuminance,
                                    CAlignmentThreadPool* pool) {
    const int w = m_iWidth, h = m_iHeight;
    // 1. Towards the brightness of the camera preview.
    if (m_Host.previewLuminanceCorrection && previewLuminance >= 0.0f) {
        const double t = MP_TimerNow();
        const float m = MP_CalcMeanLuminance(float(w), float(h), frame);
        // The step grows steeply near zero. A preview 0.1 brighter than the frame gives 0.1 ^
        // 0.175 = 0.668 and f = 0.834; 0.1 darker gives 0.166; no difference gives 0.5, the
        // starting level. The clamp lifts the 0 of a difference of -1 to 0.01.
        const float d = previewLuminance - m;
        const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
        const float f = std::clamp(0.5f + 0.5f * sign * std::pow(std::fabs(d), 0.175f), 0.01f, 1.0f);
        ReExposeKernel(w, h, frame, 0.5f, f);
        ReleaseFrameBlocks();
        m_dPrvLum += MP_TimerElapsedMs(t);
    }
    // 2. Luminance matching against the reference's median.
    {
        const double t = MP_TimerNow();
        if (m_iStackedCount == 0) {
            m_fReferenceMedian = MP_CalcMedianLuminance(float(w), float(h), frame);
            Print(path + QString::asprintf(" - %f", double(m_fReferenceMedian)));
        } else {
            Print(path + " - ");
            const int sw = std::max(32, w / 4), sh = std::max(32, h / 4);
            // The trial exposures only ever fill the reduced size: the scratch buffer has that size.
            // Both live only while the frame is matched.
            u16* trial = static_cast<u16*>(Allocate(Stacking::ImageBytes(sw, sh, 6)));
            // reduced is only requested once trial exists, so one test covers both. Without them
            // the frame keeps its brightness and is stacked all the same.
            u16* reduced = trial ? static_cast<u16*>(Allocate(Stacking::ImageBytes(sw, sh, 6))) : nullptr;
            if (reduced) {
                {
                    // The lock ends with this block because ReExposeCPU() takes one itself on each
                    // trial.
                    SEngineLock lock;
                    MP_MT_ResampleRGB48(float(sw), float(sh), float(sw), float(w), float(h), 0.0f, 0.0f, float(w),
                                        float(h), frame, reduced);
                }
                // A halving search for the exposure that brings the median to the reference. Too
                // bright moves e from 0.5 to 0.25, then too dark to 0.375, with steps of 0.25,
                // 0.125 and so on. Each trial starts from reduced, not from the previous trial, so
                // rounding does not add up. Ten steps sum to 0.4995, so e stays between 0 and 1.
                float e = 0.5f, step = 0.25f, m = 0.0f;
                for (int k = 0; k < 10; ++k) {
                    ReExposeCPU(sw, sh, reduced, trial, 0.5f, e);
                    m = MP_MT_CalcMedianLuminance(float(sw), float(sh), trial);
                    Print(QString::asprintf(" %f ", double(m)));
                    // Leaves before e moves, so the value kept is the one just measured. After ten
                    // misses e holds one further step that was not measured.
                    if (std::fabs(m - m_fReferenceMedian) < 0.001f) break;
                    if (m > m_fReferenceMedian)
                        e -= step;
                    else
                        e += step;
                    step *= 0.5f;
                }
                // The reduced copies go before the full frame's re-exposure takes its output block.
                Release(reduced);
                Release(trial);
                reduced = trial = nullptr;
                ReExposeCPU(w, h, frame, frame, 0.5f, e);
                ReleaseFrameBlocks();
                Print(QString::asprintf("-> %f (changed)", double(m)));
            }
            Release(reduced);
            Release(trial);
        }
        Print(QString::asprintf(" -> %f ms \r\n", MP_TimerElapsedMs(t)));
        m_dLum += MP_TimerElapsedMs(t);
    }
    const u64 bitmapBytes = Stacking::ImageBytes(w, h, 1);
    if (m_iStackedCount == 0) {
        // 3. The reference bitmaps: plain, and from the frame re-exposed to the opposite brightness.
        // The reference bitmap's memory, not filled yet, smooths the plain one; the re-exposures
        // run while no smoothing buffer is held.
        m_pRefBitmap = static_cast<u8*>(Allocate(bitmapBytes));
        m_pPlainRefBitmap = static_cast<u8*>(Allocate(bitmapBytes));
        if (m_pPlainRefBitmap && m_pRefBitmap) {
            MakeBitmap(frame, m_pPlainRefBitmap, m_pRefBitmap, w, h);
            // The flags are kept apart from the pointers, since a bitmap can be allocated and
            // still not filled when memory runs out.
            m_bPlainRefMade = true;
        }
        // With a mean of 0.3 the exposure goes from 0.5 to 0.7 for the second bitmap. The frame
        // itself is changed, so the reverse call from 0.7 to 0.5 must follow before the frame is
        // added to the sum.
        const float m = MP_CalcMeanLuminance(float(w), float(h), frame);
        ReExposeKernel(w, h, frame, 0.5f, 1.0f - m);
        ReleaseFrameBlocks();
        // A working buffer of a frame's size serves as the smoothing buffer: a smaller block freed
        // here would make the allocator keep the blocks of that size that later frames free.
        u8* smooth = static_cast<u8*>(Allocate(Stacking::ImageBytes(w, h, 6)));
        if (m_pRefBitmap && smooth) {
            MakeBitmap(frame, m_pRefBitmap, smooth, w, h);
            m_bRefBitmapMade = true;
        }
        Release(smooth);
        ReExposeKernel(w, h, frame, 1.0f - m, 0.5f);
        ReleaseFrameBlocks();
        return;
    }
    // Without a reference bitmap the frame is neither turned nor aligned; the caller still adds it
    // to the sum.
    if (!m_bRefBitmapMade) return;
    // The frame bitmap and the smoothing buffer are the first two bitmaps of the frame's working
    // buffer; the alignment job takes the whole buffer afterwards.
    u8* work = static_cast<u8*>(Allocate(Stacking::ImageBytes(w, h, 6)));
    u8* frameBitmap = work;
    u8* smooth = work ? work + bitmapBytes : nullptr;
    // 4. Turned by 180 degrees when it matches the reference better that way.
    const double t = MP_TimerNow();
    if (frameBitmap) {
        MakeBitmap(frame, frameBitmap, smooth, w, h);
        float same = 0.0f, turned = 0.0f;
        // Without the plain reference both values stay 0, and as turned must be strictly greater,
        // the frame is not turned.
        if (m_bPlainRefMade) MP_MT_CalcCongruence180(m_pPlainRefBitmap, frameBitmap, w, h, &same, &turned);
        const bool flip = turned > same;
        if (flip) {
            SEngineLock lock;
            // The two mirrorings together make the 180 degree turn. It has to come before the job
            // runs, which aligns the frame in its final position.
            MP_MT_FlipRGB48Horizontal(frame, w, h);
            MP_MT_FlipRGB48Vertical(frame, w, h);
            m_Flipped << path;
        }
        std::ostringstream line;
        line << path.toStdString() << ": 180 Congruence: " << same << " - " << turned
             << (flip ? " - flipped" : " - not flipped");
        Print(QString::fromStdString(line.str()));
    }
    Print(QString::asprintf(" -> %f ms \r\n", MP_TimerElapsedMs(t)));
    m_dRot180 += MP_TimerElapsedMs(t);
    // 5. The alignment job of the frame, run with the block's others.
    CAlignmentThread* job = pool->AddJob(eJOB_ALIGN_STACK);
    // Source and target are the same buffer: the frame is aligned in place against the reference
    // bitmap, which is shared by the block's jobs.
    job->m_pReference = frame;
    job->m_pTarget = frame;
    job->m_iWidth = w;
    job->m_iHeight = h;
    job->m_fAccuracy = m_fAccuracy;
    job->m_fSearchRadius = m_fSearchRadius;
    job->m_pReferenceBitmap = m_pRefBitmap;
    // Task groups 1..63 of the alignment (group 0 is the pool's common group).
    job->m_iWorkerSlot = 1 + m_iAlignSlot % 63;
    job->m_iInterpolation = m_iInterpolation;
    job->m_iPass = 1;
    job->m_fLimit = 0.9f;
    // The slot's working buffer (the steps allocate their own without it); freed after the block.
    job->m_pData = work;
    if (++m_iAlignSlot >= m_iBlockSize) m_iAlignSlot = 0;
}

// ---- Stacking run -------------------------------------------------------------------------------

bool CImageStacker::StackFrames() {
    // Sorting comes after the sharpness check, whose statistics depend on the earlier order, and
    // before the first frame is read for the memory plan.
    Stacking::SortFrameList(m_Frames);
    const int n = std::min<int>(int(m_Frames.size()), Stacking::kMaxFrames);
    // Read before the values change; the flag must be set before the first change, as
    // RestoreEngineState() does nothing to the engine without it.
    MP_UI_GetLuminanceWeights(&m_fSavedWeights[0], &m_fSavedWeights[1], &m_fSavedWeights[2]);
    m_iSavedDebug = MP_UI_GetDebugOutput();
    m_bEngineChanged = true;
    if (m_Host.setLuminanceWeights) m_Host.setLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    // Squeezes the lower half of the setting into 0.2 to 0.5: 0 becomes 0.2, 0.25 becomes 0.35,
    // and 0.5 stays 0.5, where both branches meet. The next line does the same.
    m_fSearchRadius = m_Host.searchRadiusRel < 0.5f ? m_Host.searchRadiusRel * 0.6f + 0.2f : m_Host.searchRadiusRel;
    m_fAccuracy = m_Host.precisionRel < 0.5f ? m_Host.precisionRel * 0.6f + 0.2f : m_Host.precisionRel;
    // Read before the quality is set below: the engine gets the value from Setup(), and the member
    // then holds this one for RestoreEngineState().
    const int qualityNow = m_Host.alignmentQuality ? m_Host.alignmentQuality() : m_iAlignmentQuality;
    m_iInterpolation = m_Host.interpolation;
    {
        SEngineLock lock;
        MP_UI_SetAlignQuality(m_iAlignmentQuality);
        MP_UI_CalcZoomTable(m_iInterpolation);
        MP_UI_SetDebugOutput(1);
    }
    m_iAlignmentQuality = qualityNow;  // what the end of the run sets back
    const double start = MP_TimerNow();
    m_iWidth = m_iHeight = 0;
    m_iStackedCount = 0;
    m_iAlignSlot = 0;
    m_dLoad = m_dExif = m_dConvert = m_dPrvLum = m_dLum = m_dRot180 = m_dAlign = m_dMemory = 0.0;
    m_iBlockSize = std::clamp(MP_UI_GetThreadCount(), 1, 64);
    bool referenceSet = false;

    // Memory plan from the first frame's header.
    m_bPlanMade = false;
    if (n > 0) {
        const QString first = m_Frames.first();
        const FREE_IMAGE_FORMAT format = ImageFile::FileType(first);
        // Only the header is read, since the plan needs just width and height. Without a readable
        // header the block size stays at the thread count.
        FIBITMAP* header = format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)
                               ? FreeImage_Load(format, QFile::encodeName(first).constData(), FIF_LOAD_NOPIXELS)
                               : nullptr;
        if (header) {
            float total = 0.0f, available = 0.0f;
            if (m_Host.memoryStatus) m_Host.memoryStatus(&total, &available);
            double diskTotal = -1.0, diskFree = -1.0;
            if (!m_sWorkFolder.isEmpty())
                MP_UI_GetDiskSpace(QFile::encodeName(m_sWorkFolder).constData(), &diskTotal, &diskFree);
            m_Plan = Stacking::PlanMemory(m_iBlockSize, n, int(FreeImage_GetWidth(header)),
                                          int(FreeImage_GetHeight(header)), available, total, diskTotal, diskFree);
            // Replaces the thread count as block size, so the plan must give at least 1: it is the
            // divisor in i % T.
            m_iBlockSize = m_Plan.threads;
            m_bPlanMade = true;
            Print(m_Plan.text);
            FreeImage_Unload(header);
        }
    }

    std::vector<FIBITMAP*> bitmaps(size_t(n), nullptr);
    std::vector<float> previewLum(size_t(n), -1.0f);
    std::vector<u16*> buffers(size_t(n), nullptr);
    std::vector<u16*> spare;  // frame buffers of an earlier block (all of the reference size)
    {
        CLoaderScope loader(m_Host.loadImage);
        const QString title = TitleTr(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Bildsequenz Stapeln"));
        CStackingProgress progress(m_Host.progressDelay, title);
        const int T = m_iBlockSize;
        for (int i = 0; i < n; ++i) {
            SetProgressTitle(title + QString::asprintf(" - %d/%d", i, n));
            SetStepProgress(1, float(i) / float(n));
            // A block passes four stages in a fixed order: its files are loaded in parallel, each
            // is converted and matched in turn, the queued alignments run in parallel, and the
            // results are added to the sum. Matching is serial because the first frame sets the
            // reference that the next ones compare with.
            if (i % T == 0) {
                const int end = std::min(i + T, n);
                SeriesReleaseScratch();
                Print("\n");
                double t = MP_TimerNow();
                {
                    CAlignmentThreadPool pool;
                    for (int j = i; j < end; ++j) {
                        CAlignmentThread* job = pool.AddJob(eJOB_LOAD_IMAGE);
                        job->m_strPath = m_Frames[j];
                        job->m_pLuminance = &previewLum[size_t(j)];
                    }
                    pool.RunAll();
                    for (int j = i; j < end; ++j) {
                        bitmaps[size_t(j)] = pool.Job(j - i)->m_pBitmap;
                    }
                    SetStepProgress(1, float(i) / float(n));
                }
                m_dLoad += MP_TimerElapsedMs(t);
                // The jobs point into buffers, so the frames of the block must not be released or
                // reused before RunAll() has ended.
                CAlignmentThreadPool alignPool;
                for (int j = i; j < end; ++j) {
                    FIBITMAP*& bitmap = bitmaps[size_t(j)];
                    if (!bitmap) continue;
                    t = MP_TimerNow();
                    if (m_Host.applyExifOrientation) bitmap = m_Host.applyExifOrientation(bitmap);
                    m_dExif += MP_TimerElapsedMs(t);
                    const int w = bitmap ? int(FreeImage_GetWidth(bitmap)) : 0;
                    const int h = bitmap ? int(FreeImage_GetHeight(bitmap)) : 0;
                    // The first frame that loads with a size becomes the reference, even if it is
                    // not the first in the list.
                    if (!referenceSet && w > 0 && h > 0) {
                        referenceSet = true;
                        m_iWidth = w;
                        m_iHeight = h;
                        m_sReferenceName = m_Frames[j];
                        t = MP_TimerNow();
                        // Three 32-bit sums a pixel. 65 535 x 65 537 = 4 294 967 295, so fully
                        // white 16-bit samples of up to 65 537 frames fit without overflow.
                        const u64 bytes = Stacking::ImageBytes(w, h, 12);
                        m_pAccumulator = static_cast<u32*>(Allocate(bytes));
                        if (m_pAccumulator) std::memset(m_pAccumulator, 0, size_t(bytes));
                        m_dMemory += MP_TimerElapsedMs(t);
                        // The run goes on without a sum: frames are still loaded and unloaded but
                        // not converted, and false is returned at the end.
                        if (!m_pAccumulator) {
                            m_sEndReason = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow",
                                                                    "Nicht genug Speicher für das Stacking-Ergebnisbild"));
                            PostProgressMessage(1, m_sEndReason, 2);
                        }
                    }
                    // Frames of another size are left out here and their bitmaps are unloaded
                    // below. This also keeps spare uniform, so a buffer from it fits without a
                    // size test.
                    if (m_pAccumulator && w == m_iWidth && h == m_iHeight) {
                        t = MP_TimerNow();
                        u16* buffer = nullptr;
                        if (!spare.empty()) {
                            buffer = spare.back();
                            spare.pop_back();
                        } else {
                            buffer = static_cast<u16*>(Allocate(Stacking::ImageBytes(w, h, 6)));
                        }
                        m_dMemory += MP_TimerElapsedMs(t);
                        if (!buffer) {
                            PostProgressMessage(
                                1, MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Speicher für die Bildverrechnung")),
                                2);
                        } else {
                            Print("---------------------------- convert to buffer \r\n");
                            t = MP_TimerNow();
                            const bool converted = ConvertBitmapToRGB48(bitmap, buffer, true);
                            m_dConvert += MP_TimerElapsedMs(t);
                            // The bitmap is done with: its memory goes before the matching takes any.
                            t = MP_TimerNow();
                            FreeImage_Unload(bitmap);
                            bitmap = nullptr;
                            m_dMemory += MP_TimerElapsedMs(t);
                            if (!converted) {
                                // A pixel type that cannot be converted is left out like a frame that did not load.
                                spare.push_back(buffer);
                            } else {
                                buffers[size_t(j)] = buffer;
                                if (Stacking::IsLightFrameKind(m_iFrameKind))
                                    MatchLightFrame(buffer, m_Frames[j], previewLum[size_t(j)], &alignPool);
                                // Raised only after the matching, which takes a count of 0 to mean
                                // that this frame is the reference.
                                ++m_iStackedCount;
                            }
                        }
                    }
                    t = MP_TimerNow();
                    if (bitmap) FreeImage_Unload(bitmap);
                    bitmap = nullptr;
                    m_dMemory += MP_TimerElapsedMs(t);
                }
                t = MP_TimerNow();
                // The alignment changes the frames in place, so it must be finished before they
                // are added, and only then can the jobs' working buffers go.
                alignPool.RunAll();
                m_dAlign += MP_TimerElapsedMs(t);
                t = MP_TimerNow();
                for (int k = 0; k < alignPool.Count(); ++k) {
                    Release(alignPool.Job(k)->m_pData);
                    alignPool.Job(k)->m_pData = nullptr;
                }
                m_dMemory += MP_TimerElapsedMs(t);
                if (m_pAccumulator) {
                    for (int j = i; j < end; ++j) {
                        if (buffers[size_t(j)]) {
                            if (m_fnFrameStacked) m_fnFrameStacked(j, buffers[size_t(j)]);
                            t = MP_TimerNow();
                            // The count is the divisor in DivideStack(): if one of 20 frames fails
                            // here, the sum is divided by 19.
                            const int rc = MP_MT_CalcStackingPass(m_iWidth, m_iHeight, m_pAccumulator, buffers[size_t(j)]);
                            if (rc != MP_SUCCESS) --m_iStackedCount;  // the frame is not in the sum
                            Print(QString::fromStdString("Add to Stack: " + StreamDouble(MP_TimerElapsedMs(t)) +
                                                         " ms\n"));
                        }
                        SetProgressTitle(title + QString::asprintf(" - %d/%d", j + 1, n));
                        SetStepProgress(1, float(j + 1) / float(n));
                    }
                }
                if (!m_sWorkFolder.isEmpty() && !QFileInfo::exists(m_sWorkFolder)) m_sWorkFolder = StackingWorkFolder();
                // The block's buffers serve the next block: the plan counts them beside its
                // bitmaps, and the next frames need not fault in fresh pages.
                for (int j = i; j < end; ++j) {
                    if (buffers[size_t(j)]) spare.push_back(buffers[size_t(j)]);
                    // The buffer now belongs to spare; a pointer left here would be released twice
                    // at the end.
                    buffers[size_t(j)] = nullptr;
                }
            }
            SetStepProgress(1, float(i + 1) / float(n));
        }
        const double t = MP_TimerNow();
        for (int j = 0; j < n; ++j) {
            if (bitmaps[size_t(j)]) FreeImage_Unload(bitmaps[size_t(j)]);
            Release(buffers[size_t(j)]);
        }
        for (u16* buffer : spare) Release(buffer);
        m_dMemory += MP_TimerElapsedMs(t);
    }
    {
        // The reference bitmaps go before the result is allocated, so that their memory is free
        // again by then.
        const double t = MP_TimerNow();
        FreeMatchBuffers();
        SeriesReleaseScratch();
        m_dMemory += MP_TimerElapsedMs(t);
    }
    const QString rule = QString(37, '-') + "\n";
    QString log = rule;
    auto line = [&log](double ms, const char* what) { log += QString::asprintf("%10.3f sec - %s\n", ms / 1000.0, what); };
    line(m_dLoad, "Load Images");
    line(m_dExif, "Exif Rotation");
    line(m_dConvert, "Convert to 16-Bit");
    line(m_dPrvLum, "PrvLum Correction");
    line(m_dLum, "Luminance Correction");
    line(0.0, "Biasframe Calibration");
    line(0.0, "Darkframe Calibration");
    line(0.0, "Flatframe Calibration");
    line(m_dRot180, "180° Rotation");
    line(0.0, "CA + Erosion");
    line(m_dAlign, "Alignment");
    line(0.0, "Drizzling");
    line(0.0, "Sigma-Clipping");
    line(0.0, "Temp-File handling");
    line(m_dMemory, "Memory handling");
    log += rule;
    line(MP_TimerElapsedMs(start), "Full Stacking Time");
    Print(log);

    if (!m_pAccumulator) return false;
    if (m_iStackedCount < 1) {
        // No frame reached the sum: there is nothing to divide.
        m_sEndReason =
            MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Kein Bild konnte gestapelt werden: es entsteht kein Ergebnisbild."));
        PostProgressMessage(1, m_sEndReason, 2);
        Print(m_sEndReason + "\n");
        return false;
    }
    // The float result takes the sum's place (both have four bytes a sample): only the 16-bit result
    // is allocated.
    const u64 samples = u64(m_iWidth) * u64(m_iHeight) * 3;
    // For 6000 x 4000 that is 72 000 000 samples: 144 000 000 bytes for this buffer, while the
    // float result reuses the 288 000 000 bytes of the sum.
    m_pResult = static_cast<u16*>(Allocate(samples * 2));
    // The sum is still owned by m_pAccumulator, and RestoreEngineState() frees it.
    if (!m_pResult) return false;
    m_pResultFloat = reinterpret_cast<float*>(m_pAccumulator);
    // Ownership moves to m_pResultFloat. Without the null, RestoreEngineState() would free the
    // memory that the result uses.
    m_pAccumulator = nullptr;
    // Input and float output are the same memory, so DivideStack() must read each sample before it
    // writes that place.
    return Stacking::DivideStack(reinterpret_cast<const u32*>(m_pResultFloat), samples, m_iStackedCount, m_pResult,
                                 m_pResultFloat);
}

// The sum is released on each call, the engine is set back only when StackFrames() has changed it.
// Clearing the flag lets Run() and the destructor both call this without restoring old values a
// second time.
void CImageStacker::RestoreEngineState() {
    Release(m_pAccumulator);
    m_pAccumulator = nullptr;
    if (!m_bEngineChanged) return;
    m_bEngineChanged = false;
    SEngineLock lock;
    MP_UI_SetAlignQuality(m_iAlignmentQuality);
    if (m_Host.setLuminanceWeights) m_Host.setLuminanceWeights(m_fSavedWeights[0], m_fSavedWeights[1], m_fSavedWeights[2]);
    MP_UI_SetDebugOutput(m_iSavedDebug);
}

// ---- Saving -------------------------------------------------------------------------------------

QString CImageStacker::SaveResult() {
    QString lastSaved;
    const QString lastSaveFile = m_Host.settingsFolder + "lastsaveformat.ini";
    // Each pass saves one more copy and reads the stored format again, so the next dialog proposes
    // the format used last. Both results are kept until the loop ends, because a further pass
    // writes them again.
    for (;;) {
        unsigned index = 2;
        if (QFileInfo::exists(lastSaveFile)) CheckedIni::Screen(lastSaveFile, "CImageStacker::SaveResult()");
        if (QFileInfo::exists(lastSaveFile)) {
            QSettings s(lastSaveFile, QSettings::IniFormat);
            if (s.contains("lastSavedStackFormat")) index = s.value("lastSavedStackFormat").toUInt();
        }
        const QString selected = Stacking::FormatFilter(index);
        const QString results = m_Host.resultsPath ? m_Host.resultsPath() : QString();
        QString folder = m_Host.getLastSaveValue ? m_Host.getLastSaveValue("lastDialogPath") : QString();
        // A results path takes precedence over the last dialog folder, and the chosen folder is
        // then not remembered.
        if (!results.isEmpty()) folder = results;
        Print(folder + "\n");
        QString master;
        switch (m_iFrameKind) {
        case Stacking::eBIAS: master = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Masterbias")); break;
        case Stacking::eDARK: master = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Masterdark")); break;
        case Stacking::eFLAT: master = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Masterflat")); break;
        case Stacking::eLIGHT: master = MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Masterlight")); break;
        default: break;
        }
        const QString proposed = Stacking::ProposedName(m_sReferenceName, m_iStackedCount,
                                                        MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "MyImage")), master);
        const QString chosen =
            m_Host.saveFileName ? m_Host.saveFileName(MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "gestapeltes Bild speichern")),
                                                      folder + "/" + proposed, m_Host.saveFileFilter, selected)
                                : QString();
        if (!chosen.isEmpty() && results.isEmpty() && m_Host.setLastSaveValue)
            m_Host.setLastSaveValue(chosen, "lastDialogPath", true);
        if (!chosen.isEmpty()) {
            bool written = false;
            {
                HDRProgressThread progress(1, 0);
                BeginProgressStep(4, false);
                SetProgressTitle(TitleTr(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Gestapeltes Bild wird gespeichert...")));
                // Without a writer the result counts as not written, and lastSaved keeps the name
                // of an earlier pass.
                written = m_Host.writeResult &&
                          m_Host.writeResult(chosen, m_pResult, m_pResultFloat, m_iWidth, m_iHeight, m_sReferenceName);
            }
            // Only a file the writer confirmed is handed back.
            if (written) lastSaved = Stacking::WrittenName(chosen);
            const int stored = Stacking::FormatIndexOfName(chosen);
            if (stored >= 0) {
                QSettings s(lastSaveFile, QSettings::IniFormat);
                s.setValue("lastSavedStackFormat", stored);
                s.sync();
            }
        }
        HDRMessageBox box(m_Host.parent, QMessageBox::Question,
                          MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Erneut speichern?")),
                          MainTr(QT_TRANSLATE_NOOP("HDRMainWindow",
                                                   "Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?")),
                          MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")),
                          MainTr(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")));
        box.setStyleSheet(MP_UI_GetScreenWidth() >= 3840 ? "QPushButton{min-width:110px; min-height: 30px}"
                                                         : "QPushButton{min-width:80px; min-height: 20px}");
        box.setDefaultYes();
        GUI::ExecMessageBox(box);
        if (!box.isYesClicked()) break;
    }
    Release(m_pResult);
    Release(m_pResultFloat);
    // Cleared because the destructor releases both pointers again.
    m_pResult = nullptr;
    m_pResultFloat = nullptr;
    return lastSaved;
}
