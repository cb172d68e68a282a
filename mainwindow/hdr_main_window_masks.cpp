// The grey savers of the main window: the series' depth map, a focus-peaking mask and a mask of
// an editing module, each written through the central result writer in the format its file
// name's extension asks for (8-bit TIFF or JPEG, 16-bit TIFF or PNG).
#include <QCoreApplication>
#include <QFileDialog>
#include <new>

#include "app/progress.h"
#include "core/mp_progress.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/options/hdr_options_window.h"
#include "series/exposure_series.h"

namespace {

QString greySaveFilters() {
    return QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)");
}

}  // namespace

QString HDRMainWindow::askSaveFileName(const QString& caption, const QString& path, const QString& filter,
                                       QString* selectedFilter) {
    if (const auto& standIn = standIns().saveFileName()) return standIn(caption, path, filter, selectedFilter);
    return QFileDialog::getSaveFileName(this, caption, path, filter, selectedFilter);
}

// The dialog of the three savers: it starts in the last dialog folder, or in the options'
// results folder when one is set (the mask saver: in the hand-over's source folder when there
// is one), and remembers the chosen folder only while no results folder is set.
QString HDRMainWindow::askGreySaveFileName(const QString& caption, const QString& defaultName,
                                           const QString& preselected, bool fromSourcePath) {
    QString folder = getLastSaveValue("lastDialogPath");
    const QString results = m_pOptionsWindow ? m_pOptionsWindow->resultsPath() : QString();
    if (!results.isEmpty()) folder = results;
    if (fromSourcePath && !m_Paths.source.isEmpty()) folder = m_Paths.source;
    QString selected = preselected;
    const QString file = askSaveFileName(caption, folder + "/" + defaultName, greySaveFilters(), &selected);
    if (file.isEmpty()) return QString();
    if (results.isEmpty()) setLastSaveValue(file, "lastDialogPath", true);
    return file;
}

QString HDRMainWindow::greySaveBaseName() const {
    const QString name = m_pExposureSeries ? m_pExposureSeries->BuildResultFileName(30, false) : QString();
    return name.isEmpty() ? tr("MyImage") : name;
}

// Writes width x height grey pixels, each sample the `stride`-th value of the source at offset
// `offset`, under a progress window with the given message and title.
void HDRMainWindow::writeGreyImage(const QString& file, int width, int height, const quint16* source, int stride,
                                   int offset, const QString& message, const QString& title) {
    HDRProgressThread progress(1, 0);
    BeginProgressStep(4, false);
    PostProgressMessage(4, message, 0);
    SetProgressTitle(title);
    SetStepProgress(4, 0.0f);
    const size_t pixels = size_t(width) * size_t(height);
    quint16* grey = new (std::nothrow) quint16[pixels * 3];
    if (!grey) {
        PostProgressMessage(4, tr("Nicht genug RAM zum Speichern verfügbar."), 2);
    } else {
        for (size_t i = 0; i < pixels; ++i) {
            const quint16 v = source[i * size_t(stride) + size_t(offset)];
            grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = v;
        }
        writeResultImage(file, grey, 100, false, nullptr, width, height, QString(), nullptr);
        delete[] grey;
    }
    SetStepProgress(4, 1.0f);
    FinishProgress();
}

void HDRMainWindow::saveDepthMap() {
    // Nothing to save without a series or before its depth map was filled.
    const CExposureSeries* series = m_pExposureSeries;
    if (!series || series->m_iDepthMapWidth < 1 || series->m_iDepthMapHeight < 1 ||
        series->m_vDepthMap.size() < size_t(series->m_iDepthMapWidth) * size_t(series->m_iDepthMapHeight) * 3)
        return;
    const QString file = askGreySaveFileName(tr("Tiefenkarte speichern"), greySaveBaseName() + "_depthmap",
                                             "TIFF 16-Bit (*.tiff)", false);
    if (file.isEmpty()) return;
    // The depth is the green sample of each pixel.
    writeGreyImage(file, series->m_iDepthMapWidth, series->m_iDepthMapHeight, series->m_vDepthMap.data(), 3, 1,
                   tr("Tiefenkarte wird gespeichert"),
                   QCoreApplication::translate("ProgressWindowTitle", "Tiefenkarte speichern"));
}

void HDRMainWindow::saveFocusPeakingMask(int width, int height, const quint16* pixels) {
    if (!pixels || width < 1 || height < 1) return;
    const QString file =
        askGreySaveFileName(tr("Focus-Peaking Maske speichern"), tr("Focus Peaking Maske"), "TIF 8-Bit (*.tif)", false);
    if (file.isEmpty()) return;
    writeResultImage(file, pixels, 100, false, nullptr, width, height, QString(), nullptr);
}

void HDRMainWindow::saveMask(int width, int height, const quint16* mask) {
    const QString file =
        askGreySaveFileName(tr("Maske speichern"), greySaveBaseName() + "_mask", "TIFF 16-Bit (*.tiff)", true);
    if (file.isEmpty()) return;
    if (!mask || width < 1 || height < 1) return;  // nothing to read: no file
    writeGreyImage(file, width, height, mask, 1, 0, tr("Maske wird gespeichert"),
                   QCoreApplication::translate("ProgressWindowTitle", "Maske speichern"));
}
