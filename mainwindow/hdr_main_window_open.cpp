// Opening image files: a single image as a series of one, a list of files as an exposure
// series. Names that are plainly no images are dropped, the rest is probed by the threaded image
// loader, and the readable files go to a new exposure series that loads, prepares and shows them.
// The previous project is discarded only once the new series holds an image: a file that cannot
// be read leaves the open image or series as it was.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <iostream>

#include "app/image_loader.h"
#include "app/progress.h"
#include "gui_dialogs.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "helper_files.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_presets_dock.h"
#include "series/exposure_series.h"
#include "series/series_options.h"
#include "placeholders/series_placeholders.h"
#include "mp_engine.h"

namespace {

// Name endings of files that are never images.
const char* const kSkippedEndings[] = {".ini", ".txt", ".log", ".xmp", ".tmp",  ".temp", ".exe",  ".dll",
                                       ".nfo", ".info", ".xml", ".htm", ".html", ".doc", ".docx", ".xmlx"};

struct SFormatEvent {
    const char* ending;
    const char* event;
};
// First match wins; the order of the table matters only where one ending ends another.
const SFormatEvent kFormatEvents[] = {
    {".jpeg", "0051_Format_jpg"}, {".jpg", "0051_Format_jpg"},       {".jif", "0051_Format_jpg"},
    {".jp2", "0052_Format_jp2"},  {".jxr", "0053_Format_jpgxr"},     {".hdp", "0053_Format_jpgxr"},
    {".wdp", "0053_Format_jpgxr"}, {".tif", "0054_Format_tif"},      {".tiff", "0054_Format_tif"},
    {".tif32", "0054_Format_tif"}, {".bmp", "0055_Format_bmp"},      {".png", "0056_Format_png"},
    {".psd", "0057_Format_psd"},  {".pcx", "0058_Format_pcx"},       {".tga", "0059_Format_tga"},
    {".koa", "0060_Format_koa"},  {".iff", "0061_Format_iff"},       {".lbm", "0062_Format_lbm"},
    {".pict", "0063_Format_pict"}, {".pic", "0064_Format_pic"},      {".pct", "0065_Format_pct"},
    {".sgi", "0066_Format_sgi"},  {".ppm", "0067_Format_ppm"},       {".pcd", "0068_Format_pcd"},
    {".exr", "0071_Format_exr"},  {".hdr", "0072_Format_hdr"},       {".pfm", "0073_Format_pfm"},
    {".dng", "0080_Format_dng"},  {".cr2", "0081_Format_RawCanon"},  {".crw", "0081_Format_RawCanon"},
    {".raf", "0082_Format_RawFuji"}, {".fff", "0083_Format_RawHasselblad"}, {".3fr", "0083_Format_RawHasselblad"},
    {".rwl", "0084_Format_RawLeica"}, {".kdc", "0085_Format_RawKodak"}, {".dcr", "0085_Format_RawKodak"},
    {".iiq", "0086_Format_RawMamiya"}, {".mrw", "0087_Format_RawMinolta"}, {".nef", "0088_Format_RawNikon"},
    {".nrw", "0088_Format_RawNikon"}, {".nrf", "0088_Format_RawNikon"}, {".orf", "0089_Format_RawOlympus"},
    {".rw2", "0090_Format_RawPanasonic"}, {".raw", "0090_Format_RawPanasonic"}, {".pef", "0091_Format_RawPentax"},
    {".x3f", "0092_Format_RawSigma"}, {".srw", "0093_Format_RawSamsung"}, {".sr2", "0094_Format_RawSony"},
    {".srf", "0094_Format_RawSony"}, {".arw", "0094_Format_RawSony"},
};

// A one-button notice, run through the program's message box runner.
void OpenNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    HDRMessageBox box(parent, icon, title, text, QString(),
                           QCoreApplication::translate("HDRMainWindow", "Ok"));
    GUI::ExecMessageBox(box);
}

void FilterModeNotice(QWidget* parent) {
    OpenNotice(parent, QMessageBox::Information, QCoreApplication::translate("HDRMainWindow", "Information"),
               QCoreApplication::translate("HDRMainWindow",
                                           "Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
}

}  // namespace

bool HDRMainWindow::isSkippedImageName(const QString& path) {
    for (const char* ending : kSkippedEndings)
        if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return true;
    return false;
}

QString HDRMainWindow::formatUsageEvent(const QString& path) {
    for (const SFormatEvent& e : kFormatEvents)
        if (path.endsWith(QLatin1String(e.ending), Qt::CaseInsensitive)) return QLatin1String(e.event);
    return QStringLiteral("0099_Format_unknown");
}

void HDRMainWindow::countUsage(const QString& counter, int amount) {
    if (m_pHDRStatistic) m_pHDRStatistic->Count(counter, amount);
}

void HDRMainWindow::reportUsage(const QString& event) {
    m_sLastUsageEvent = event;
    if (MP_UI_GetDebugOutput()) std::cout << "Usage: " << event.toStdString() << std::endl;
}

QString HDRMainWindow::openDialogFolder(const QString& optionsFolder) {
    QString folder = getLastSaveValue("lastDialogPath");
    if (!optionsFolder.isEmpty()) folder = optionsFolder;
    if (folder.isEmpty()) folder = Helper::GetPicturesLocation();
    return folder;
}

void HDRMainWindow::loadImageFromAction() {
    if (isFilterMode()) {
        FilterModeNotice(this);
        return;
    }
    loadImage();
}

void HDRMainWindow::loadExposureLatitudeFromAction(QStringList FilePaths, bool bForceNewProject) {
    if (isFilterMode()) {
        FilterModeNotice(this);
        return;
    }
    loadExposureLatitude(FilePaths, bForceNewProject);
}

void HDRMainWindow::loadImage(QString FilePath, bool bForceNewProject) {
    if (isFilterMode()) {
        FilterModeNotice(this);
        return;
    }
    if (FilePath.isEmpty()) {
        // The dialog first: the open project is discarded only when a readable file was chosen.
        const QString optionsFolder = optionsSingleImagePath();
        QString filter = getLastFileFilter();
        FilePath = QFileDialog::getOpenFileName(this, tr("lumora quorvane Einzelbild laden"),
                                                openDialogFolder(optionsFolder), m_Filters.image, &filter);
        setLastFileFilter(filter);
        if (!FilePath.isEmpty() && optionsFolder.isEmpty()) setLastSaveValue(FilePath, "lastDialogPath", true);
    }
    if (FilePath.isEmpty()) return;
    countUsage("m_iSingleImagesLoaded", 1);
    reportUsage("0101_LoadSingleImage");
    loadExposureLatitude(QStringList{FilePath}, bForceNewProject);
}

void HDRMainWindow::loadExposureLatitude(QStringList FilePaths, bool bForceNewProject) {
    if (FilePaths.isEmpty()) {
        const QString optionsFolder = optionsSeriesPath();
        QString filter = getLastFileFilter();
        FilePaths = QFileDialog::getOpenFileNames(this, tr("Bildsequenz laden"), openDialogFolder(optionsFolder),
                                                  m_Filters.image, &filter);
        setLastFileFilter(filter);
        if (!FilePaths.isEmpty()) {
            if (optionsFolder.isEmpty()) setLastSaveValue(FilePaths.first(), "lastDialogPath", true);
            countUsage("m_iExposureSeriesLoaded", 1);
            countUsage("m_iExposureSeriesImagesLoaded", int(FilePaths.size()));
            countUsage("m_iSeriesHighestImageAmount", int(FilePaths.size()));
            reportUsage("0102_LoadImageSeries");
        }
    }
    if (FilePaths.isEmpty()) return;

    QStringList kept;
    for (const QString& path : FilePaths)
        if (!isSkippedImageName(path)) kept.append(path);
    if (kept.isEmpty()) return;
    reportUsage(formatUsageEvent(kept.first()));

    // Probe: the image library names each file's format (from its content, else from its name)
    // without decoding it. Unreadable files are dropped and named in one message.
    VecSExp entries;
    QStringList failures;
    {
        HDRProgressThread progress(1, 1000);
        CImageLoader loader;
        loader.m_iFailureKind = 1;  // reported below, in a box of its own
        for (const QString& path : kept) loader.AddFile(path, false);
        BeginProgressStep(1, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
        loader.LoadAll();
        for (int i = 0; i < kept.size() && i < loader.m_Bitmaps.size(); ++i) {
            if (loader.m_Bitmaps[i]) {
                SExp entry;
                entry.m_strFile = kept[i];
                entries.append(entry);
            } else {
                failures.append(loader.m_Errors.value(i).isEmpty()
                                    ? QFileInfo(kept[i]).fileName() + ": " + tr("Datei ist kein Bild")
                                    : loader.m_Errors.value(i));
            }
        }
        FinishProgress();
    }
    if (!failures.isEmpty()) {
        m_sLastOpenError = failures.join('\n');
        OpenNotice(this, QMessageBox::Warning, tr("Fehler"),
                   tr("Die Bilddatei konnte nicht geladen werden:") + "\n" + m_sLastOpenError);
    }
    if (entries.isEmpty()) return;
    loadExposureLatitudeVecSExp(entries, bForceNewProject);
}

void HDRMainWindow::loadExposureLatitudeVecSExp(VecSExp& vSExp, bool bForceNewProject) {
    // The new series is built beside the open one; the open project goes only when it holds an
    // image (a file that fails to load leaves the previous work on screen).
    CExposureSeries* series = nullptr;
    const bool intoCurrent = !bForceNewProject && m_pExposureSeries;
    series = intoCurrent ? m_pExposureSeries : new CExposureSeries();
    const int countBefore = series->Count();
    if (m_pHDROperatorDock) {
        float parameters[11][256];
        m_pHDROperatorDock->currentOperatorParameters(&parameters[0][0]);
        series->SetOperator(m_pHDROperatorDock->currentOperatorName(), parameters);
    }
    {
        const SSeriesLoadOptions& options = SeriesLoadOptions();
        int steps = 3;
        if (options.m_bAlignmentGroup && options.AnyAlignmentStep()) ++steps;
        if (options.m_bOptimizeGroup) ++steps;
        if (options.m_bDeGhostGroup) ++steps;
        HDRProgressThread progress(steps, 0);
        series->StoreHDRInputState();
        series->LoadSeries(vSExp);
        FinishProgress();
    }
    // The files the series left out, each with its reason as the series put it.
    const QStringList leftOut = series->LastLoadProblems();
    if (series->Count() <= countBefore) {
        QStringList names = leftOut;
        if (names.isEmpty())
            for (const SExp& e : vSExp) names.append(QFileInfo(e.m_strFile).fileName());
        m_sLastOpenError = names.join('\n');
        if (!intoCurrent) {
            delete series;
            // The series' constructor made itself the post-processing source; the open one is again.
            g_pCurrentSource = m_pExposureSeries;
        }
        OpenNotice(this, QMessageBox::Warning, tr("Fehler"),
                   tr("Die Bilddatei konnte nicht geladen werden:") + "\n" + m_sLastOpenError);
        return;
    }
    if (!intoCurrent) {
        CExposureSeries* previous = m_pExposureSeries;
        if (previous) {
            g_pCurrentSource = previous;
            if (!newProject()) {  // the user kept the open project
                delete series;
                g_pCurrentSource = m_pExposureSeries;
                return;
            }
        }
        setExposureSeries(series);
        g_pCurrentSource = series;
        m_Document.shownImagePath.clear();
    }

    if (m_pRAWDevelopmentWindow) {
        const int type = m_pRAWDevelopmentWindow->selectedImageType();
        if (type >= 0 && type <= 9) countUsage(QString("m_iRawDevMotiv%1").arg(type), 1);
    }
    showWorkspaceAfterLoad(false, false);
    showSeriesInPreview();
    // What is shown is what the applied recipe makes of the series: a new picture starts with
    // the plain recipe (no look), images added to the open series keep the chosen one.
    if (intoCurrent && m_pPostProcessing)
        recomputeCurrentImage(false);
    else if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->applyPlainRecipe();
    updateWindowTitle();
    writeHistoryEntry(false);
    if (!leftOut.isEmpty()) {
        m_sLastOpenError = leftOut.join('\n');
        OpenNotice(this, QMessageBox::Warning, tr("Fehler"),
                   tr("Die Bilddatei konnte nicht geladen werden:") + "\n" + m_sLastOpenError);
    }
}

void HDRMainWindow::showSeriesInPreview() {
    if (!m_pExposureSeries || !m_pImagePreview) return;
    QPixmap pixmap = m_pExposureSeries->CreatePixmap(m_pExposureSeries->WorkingWidth(), m_pExposureSeries->WorkingHeight());
    CExposure* master = m_pExposureSeries->m_pMasterExposure;
    if (pixmap.isNull() && master) pixmap = master->CreatePixmap(master->WorkingWidth(), master->WorkingHeight());
    if (pixmap.isNull()) return;
    m_pImagePreview->setPixmap(pixmap);
    m_pImagePreview->fitToScreen();
}
