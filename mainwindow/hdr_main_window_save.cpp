// Saving the result image and handing it to other programs: the save command with its format
// memory, the send to an editor or a family program, and the hand-back to the host of a
// hand-over. Every file goes through the result writer, which writes a new file beside the
// target and renames it only when complete (a failed save leaves an existing file as it was).
// Other programs are started detached with an argument list, never through a shell.
#include <FreeImage.h>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <iostream>
#include <unistd.h>

#include "app/app_state.h"
#include "docks/hdr_image_preview.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_dock.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/placeholders/module_placeholders.h"
#include "modules/tools/crop_window.h"
#include "mainwindow/resultwriter.h"
#include "mp_engine.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure.h"
#include "series/exposure_series.h"

namespace {

struct SSaveFormat {
    const char* filter;
    const char* ending;
};
// Index = the value of "lastSavedFormat".
const SSaveFormat kSaveFormats[] = {
    {"TIF 8-Bit (*.tif)", ".tif"},       {"Jpeg 8-Bit (*.jpg)", ".jpg"},
    {"TIFF 16-Bit (*.tiff)", ".tiff"},   {"Radiance RGBE (*.hdr)", ".hdr"},
    {"Open EXR (*.exr)", ".exr"},        {"TIFF 32-Bit (*.tif32 *.tif)", ".tif32"},
    {"Portable Floatmap 32-Bit (*.pfm)", ".pfm"}, {"PNG 16-Bit (*.png)", ".png"},
    {"Jpeg 16-Bit (*.jp2)", ".jp2"},     {"PPM 16-Bit (*.ppm)", ".ppm"},
};
constexpr int kFormatCount = int(sizeof(kSaveFormats) / sizeof(kSaveFormats[0]));

void SaveNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    HDRMessageBox box(parent, icon, title, text, QString(), QCoreApplication::translate("HDRMainWindow", "Ok"));
    box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                    : "QPushButton{min-width:80px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

// The size of the image in a written file, read from its header; false when it is no image.
bool WrittenImageSize(const QString& path, int* width, int* height) {
    const QByteArray name = QFile::encodeName(path);
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(name.constData());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return false;
    FIBITMAP* bitmap = FreeImage_Load(format, name.constData(), FIF_LOAD_NOPIXELS);
    if (!bitmap) return false;
    *width = int(FreeImage_GetWidth(bitmap));
    *height = int(FreeImage_GetHeight(bitmap));
    FreeImage_Unload(bitmap);
    return true;
}

}  // namespace

int HDRMainWindow::saveFormatIndex(const QString& path) {
    const QString lower = path.toLower();
    for (int i = 0; i < kFormatCount; ++i)
        if (lower.endsWith(QLatin1String(kSaveFormats[i].ending))) return i;
    return -1;
}

QString HDRMainWindow::resultFileName() const {
    QString name = m_pExposureSeries ? m_pExposureSeries->BuildResultFileName(30) : QString();
    if (name.isEmpty()) name = tr("MyImage");
    return name;
}

bool HDRMainWindow::writeResultImage(const QString& file, const quint16* pixels, int quality, bool fromSeries,
                                     const float* prepared32, int width, int height, const QString& metaSourceFile,
                                     const SCropData* crop) {
    return CResultWriter().writeResultImage(file, pixels, quality, fromSeries, prepared32, width, height,
                                            metaSourceFile, crop);
}

void HDRMainWindow::saveResultImageFromAction() { saveResultImage(); }

void HDRMainWindow::setPreviewModeForSave(bool bEnabled) {
    // Through the central preview's button, so that the button, the preview and the image agree.
    GUI::CPushButton* button = m_pImagePreview ? m_pImagePreview->m_pPreviewModeButton : nullptr;
    if (button && button->isChecked() != bEnabled)
        button->setChecked(bEnabled);
    else if (!button && AppStateSingleton()->m_bPreviewMode != bEnabled)
        previewModeToggled(bEnabled);
}

bool HDRMainWindow::saveResultImage(QString FilePath, bool bSendTo) {
    const bool presets = postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget;
    auto restartPreviews = [&] {
        if (presets) m_pPresetsDockWidget->invalidatePreviews();
    };
    if (presets) m_pPresetsDockWidget->stopPreviewGeneration();

    const QString storeFile = m_sUserSettingsPath + "lastsaveformat.ini";
    uint format = 1;
    if (QFileInfo::exists(storeFile)) {
        QSettings store(storeFile, QSettings::IniFormat);
        if (store.contains("lastSavedFormat")) format = store.value("lastSavedFormat").toUInt();
    }

    // The crop window's record for the writer (mode 0, before the save dialog).
    SCropResult crop;
    if (FilePath.isEmpty()) {
        if (m_pCropWindow && m_pPostProcessingDockWidget && !m_pPostProcessingDockWidget->isHidden() &&
            cropWindowBeforeSave()) {
            crop = m_pCropWindow->Show(0);
            if (crop.bCancelled) {
                restartPreviews();
                return false;
            }
        }
        QString selected = format < uint(kFormatCount) ? QString(kSaveFormats[format].filter) : QString();
        const QString folder = getLastSaveValue("lastDialogPath");
        const QString initial = folder + "/" + resultFileName();
        FilePath = m_fnSaveDialog ? m_fnSaveDialog()
                                  : QFileDialog::getSaveFileName(this, tr("Ergebnisbild speichern"), initial,
                                                                 m_sSaveFileFilter, &selected);
        if (!FilePath.isEmpty() && !bSendTo) setLastSaveValue(FilePath, "lastDialogPath", true);
    }
    if (FilePath.isEmpty()) {
        restartPreviews();
        return false;
    }
    if (!bSendTo) {
        const int index = saveFormatIndex(FilePath);
        if (index >= 0) setLastSaveValue(QString::number(index), "lastSavedFormat", false);
    }

    if (!m_pExposureSeries || !m_pExposureSeries->WorkingImage()) {
        restartPreviews();
        return false;
    }

    // A display computed at preview size is computed again at full size for the file: at once
    // with the options' check box on (its default), else when the user says so. The preview
    // mode comes back after the save.
    bool fullSizeForSave = false;
    if (AppStateSingleton()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f &&
        optionChecked("automatics/m_pAutoSaveImagePreviewModeCheckBox", true)) {
        fullSizeForSave = true;
        setPreviewModeForSave(false);
    } else if (AppStateSingleton()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Warnung"),
                          bSendTo ? tr("Preview-Modus! Neu berechnen für SendTo?") : tr("Preview-Modus! Neu berechnen?"),
                          tr("Ja"), tr("Nein"));
        box.setDefaultYes();
        box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:80px; min-height: 20px}"
                                                         : "QPushButton{min-width:110px; min-height: 30px}");
        GUI::ExecMessageBox(box);
        fullSizeForSave = box.isYesClicked();
        if (fullSizeForSave) setPreviewModeForSave(false);
    }
    struct SPreviewModeBack {
        HDRMainWindow* window;
        bool active;
        ~SPreviewModeBack() {
            if (active) window->setPreviewModeForSave(true);
        }
    } previewModeBack{this, fullSizeForSave};
    if (!m_pExposureSeries || !m_pExposureSeries->WorkingImage()) {
        restartPreviews();
        return false;
    }
    int width = m_pExposureSeries->WorkingWidth();
    int height = m_pExposureSeries->WorkingHeight();
    const quint16* pixels = m_pExposureSeries->WorkingImage();
    bool fromSeries = true;
    if (m_pExposureSeriesDock && !m_pExposureSeriesDock->isVisible()) {
        // In post-processing mode the file holds the post-processed picture. Right after a load
        // no preset has been applied and no run has filled the result yet (or it is of another
        // size): the selected preset (else the first shown one) is applied now, so that the
        // first save writes what the view then shows and what later saves write.
        if (isPostProcessingMode()) {
            const auto [w, h] = postProcessingBufferSize();
            const bool stale = !postProcessingResultBuffer() || w != width || h != height;
            if (!m_pPostProcessing && m_pPresetsDockWidget) {
                HDRPresetGroupBox* tile = m_pPresetsDockWidget->selectedPresetGroupBox();
                for (HDRPresetGroupBox* shown : m_pPresetsDockWidget->m_vPresetGroupBoxes)
                    if (!tile && shown && shown->m_bShown) tile = shown;
                if (tile && tile->postProcessing()) {
                    tile->postProcessing()->m_bForceUpdate = true;
                    updatePostProcessing(tile->postProcessing(), tile, false);
                }
            } else if (m_pPostProcessing && stale) {
                recomputeCurrentImage(false);
            }
        }
        const auto [w, h] = postProcessingBufferSize();
        if (postProcessingResultBuffer() && w == width && h == height) {
            pixels = postProcessingResultBuffer();
            fromSeries = false;
        }
    }
    const CExposure* master = m_pExposureSeries->m_pMasterExposure;
    countUsage("m_iImagesSaved", 1);
    bool written = false;
    {
        HDRProgressThread progress(1, 0);
        BeginProgressStep(4, false);
        PostProgressMessage(4, tr("Speichern wird vorbereitet."), 0);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));
        const bool useCrop = !crop.bCancelled && (crop.data.bCrop || crop.data.bScale || !crop.data.strText.isEmpty());
        written = writeResultImage(FilePath, pixels, 100, fromSeries, nullptr, width, height,
                                   master ? master->GetFilePath() : QString(), useCrop ? &crop.data : nullptr);
        FinishProgress();
    }
    std::cout << "saveResultImage: " << FilePath.toStdString() << (written ? " written" : " not written") << std::endl;
    // The optimiser learns from results that were saved, never from a failed save.
    if (written && m_pPostProcessingDockWidget && !m_pPostProcessingDockWidget->saveOptimizerTrends())
        std::cout << "saveResultImage: the optimiser's trends could not be stored" << std::endl;
    restartPreviews();
    return written;
}

// ---- Sending --------------------------------------------------------------------------------

QString HDRMainWindow::exportFolder() const {
    // Private to the user: a folder of another user, or a link, in the shared temporary folder
    // is not used.
    const QString folder = QDir::tempPath() + "/" + "LUMORAQuorvaneExport/";
    QDir().mkpath(folder);
    const QFileInfo info(QDir::tempPath() + "/" + "LUMORAQuorvaneExport");
    if (info.isSymLink() || !info.isDir() || info.ownerId() != uint(::getuid())) return QString();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

bool HDRMainWindow::startExternalProgram(const QString& program, const QStringList& arguments) {
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        std::cout << "startExternalProgram: program not found: " << program.toStdString() << std::endl;
        SaveNotice(this, QMessageBox::Warning, tr("Export nicht möglich"),
                   tr("Das Programm wurde nicht gefunden:") + "\n" + QDir::toNativeSeparators(program));
        return false;
    }
    if (!QProcess::startDetached(program, arguments)) {
        std::cout << "startExternalProgram: cannot start " << program.toStdString() << std::endl;
        SaveNotice(this, QMessageBox::Warning, tr("Export nicht möglich"),
                   tr("Das Programm konnte nicht gestartet werden:") + "\n" + QDir::toNativeSeparators(program));
        return false;
    }
    return true;
}

bool HDRMainWindow::saveResultImageAndSendTo(QString ExternalEditor, bool useOriginalPath, QString format) {
    const bool filter = m_sPluginType == QLatin1String("FILTER");
    if (!filter) {
        // No file is written for a program that is not there.
        const QFileInfo info(ExternalEditor);
        if (ExternalEditor.isEmpty() || !info.isFile() || !info.isExecutable())
            return startExternalProgram(ExternalEditor, {});
    }
    QString name = resultFileName();
    QString folder;
    if (filter) {
        if (m_sExportPath.isEmpty() || m_sExportImage.isEmpty()) {
            SaveNotice(this, QMessageBox::Warning, tr("Export nicht möglich"),
                       tr("Das Ergebnis konnte nicht an das Filter-Plugin übergeben werden."));
            return false;
        }
        folder = QString(m_sExportPath + "\\").replace('\\', '/');
        const int dot = m_sExportImage.lastIndexOf('.');
        name = m_sExportImage.left(dot);
        format = m_sExportImage.mid(dot);
    } else if (useOriginalPath) {
        QString master = m_sSourcePath;
        if (master.isEmpty() && m_pExposureSeries && m_pExposureSeries->m_pMasterExposure)
            master = m_pExposureSeries->m_pMasterExposure->GetFilePath();
        master.replace('\\', '/');
        folder = master.left(master.lastIndexOf('/') + 1);
        std::cout << "MasterPath: " << folder.toStdString() << std::endl;
        const QString prefix = m_pOptionsWindow ? m_pOptionsWindow->exportPrefix() : QString();
        const QString suffix = m_pOptionsWindow ? m_pOptionsWindow->exportSuffix() : QString();
        if (!prefix.isEmpty()) name = prefix + "_" + name;
        if (!suffix.isEmpty()) name = name + "_" + suffix;
        std::cout << "MasterName: " << name.toStdString() << std::endl;
    } else {
        folder = exportFolder();
        if (folder.isEmpty()) {
            SaveNotice(this, QMessageBox::Warning, tr("Export nicht möglich"),
                       tr("Der Exportordner kann nicht benutzt werden:") + "\n" +
                           QDir::toNativeSeparators(QDir::tempPath() + "/LUMORAQuorvaneExport"));
            return false;
        }
        const QFileInfoList old =
            QDir(folder).entryInfoList({"*.ti*", "*.jp*"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& file : old) {
            std::cout << "Remove File: " << file.absoluteFilePath().toStdString() << std::endl;
            QFile::remove(file.absoluteFilePath());
        }
    }

    QString path = folder + name + format;
    const QString onDisk = QString(path).replace(".tif32", ".tif");
    if (!filter && QFileInfo::exists(onDisk)) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        path = folder + name +
               QString::asprintf("_%04d%02d%02d_%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                 t.second()) +
               format;
    }
    const bool written = saveResultImage(path, true);
    path.replace(".tif32", ".tif");
    countUsage("m_iImagesExported", 1);

    if (filter) {
        // The host reads the file once this program has ended: the program ends only when the
        // file is there whole, of the result's size.
        int width = 0, height = 0;
        const bool verified = written && WrittenImageSize(path, &width, &height) && m_pExposureSeries &&
                              width == m_pExposureSeries->WorkingWidth() && height == m_pExposureSeries->WorkingHeight();
        if (!verified) {
            std::cout << "Hand-back to the filter host failed: " << path.toStdString() << std::endl;
            SaveNotice(this, QMessageBox::Warning, tr("Export nicht möglich"),
                       tr("Das Ergebnis konnte nicht an das Filter-Plugin übergeben werden.") + "\n" +
                           QDir::toNativeSeparators(path));
            return false;
        }
        MP_UI_SetSaveQuery(0);
        std::cout << "HDRMainWindow::exit()" << std::endl;
        if (m_fnCloseAfterHandBack)
            m_fnCloseAfterHandBack();
        else
            close();
        return true;
    }
    if (!written) return false;
    return startExternalProgram(QDir::toNativeSeparators(ExternalEditor), {QDir::toNativeSeparators(path)});
}

void HDRMainWindow::exportToHostApplication() {
    const QString host = m_sImportApplication;
    if (host != QLatin1String("Lightroom") && host != QLatin1String("Photoshop") &&
        host != QLatin1String("Photoshop Elements"))
        return;
    if (m_bExampleProject) {
        SaveNotice(this, QMessageBox::Information, tr("Export nicht möglich"),
                   tr("Beispielprojekte können nicht exportiert werden."));
        return;
    }
    const QString program = m_pOptionsWindow ? m_pOptionsWindow->currentExternalEditorPath() : QString();
    saveResultImageAndSendTo(program, false, ".tiff");
}

void HDRMainWindow::updateSendToActionTexts() {
    if (!m_pOptionsWindow) return;
    for (int i = 0; i < 12; ++i)
        if (sendResultImageToNoAct[i]) sendResultImageToNoAct[i]->setText(m_pOptionsWindow->externalEditorName(i));
}

void HDRMainWindow::sendResultImageToEditor(int index) {
    if (!m_pOptionsWindow || index < 0 || index >= 12) return;
    m_pOptionsWindow->setCurrentExternalEditor(index);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo1Action() { sendResultImageToEditor(0); }
void HDRMainWindow::sendResultImageToNo2Action() { sendResultImageToEditor(1); }
void HDRMainWindow::sendResultImageToNo3Action() { sendResultImageToEditor(2); }
void HDRMainWindow::sendResultImageToNo4Action() { sendResultImageToEditor(3); }
void HDRMainWindow::sendResultImageToNo5Action() { sendResultImageToEditor(4); }
void HDRMainWindow::sendResultImageToNo6Action() { sendResultImageToEditor(5); }
void HDRMainWindow::sendResultImageToNo7Action() { sendResultImageToEditor(6); }
void HDRMainWindow::sendResultImageToNo8Action() { sendResultImageToEditor(7); }
void HDRMainWindow::sendResultImageToNo9Action() { sendResultImageToEditor(8); }
void HDRMainWindow::sendResultImageToNo10Action() { sendResultImageToEditor(9); }
void HDRMainWindow::sendResultImageToNo11Action() { sendResultImageToEditor(10); }
void HDRMainWindow::sendResultImageToNo12Action() { sendResultImageToEditor(11); }

void HDRMainWindow::sendResultImageTo() {
    if (m_bExampleProject) {
        SaveNotice(this, QMessageBox::Information, tr("Export nicht möglich"),
                   tr("Beispielprojekte können nicht exportiert werden."));
        return;
    }
    if (!m_pOptionsWindow) return;
    QString program = m_pOptionsWindow->currentExternalEditorPath();
    if (m_sPluginType != QLatin1String("FILTER") && program.isEmpty()) {
        m_pOptionsWindow->selectExternalClicked();
        m_pOptionsWindow->applyClicked();
        program = m_pOptionsWindow->currentExternalEditorPath();
        if (program.isEmpty()) return;
    }
    saveResultImageAndSendTo(program, m_pOptionsWindow->useOriginalPath(), m_pOptionsWindow->exportFormat());
}
