// Three further ways to bring a document in: a file or folder dropped on the window, an entry of
// the history browser and the result of the image-stacking dialog. Each decides by a few fixed
// tests what it received and hands over to the opening operations; none loads anything itself.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <iostream>

#include "core/mp_settings.h"
#include "gui_dialogs.h"
#include "hdr/mp_align.h"
#include "mainwindow/hdr_main_window.h"
#include "series/exposure_series.h"

namespace {

// The endings are compared as they stand (case-sensitive).
const char kDropProjectEnding[] = ".lumoraProject";
const char kDropAddonEnding[] = ".qvaddon";
const char kDropHandOverEnding[] = ".lif";

}  // namespace

void HDRMainWindow::openDocument(const QString& operation, const QStringList& arguments) {
    if (const auto& standIn = standIns().openDocument()) {
        standIn(operation, arguments);
        return;
    }
    const QString first = arguments.value(0);
    if (operation == QLatin1String("openProject")) {
        openProject(first);
    } else if (operation == QLatin1String("loadImage")) {
        loadImage(first, true);
    } else if (operation == QLatin1String("loadExposureLatitude")) {
        loadExposureLatitude(arguments, true);
    } else if (operation == QLatin1String("interpretCommandLine")) {
        interpretCommandLine(arguments, false);
    } else if (operation == QLatin1String("importAddon")) {
        // The add-on import belongs to the add-on manager, which this build does not have yet.
        std::cout << "importAddon: add-on import not available: " << first.toStdString() << std::endl;
    } else if (operation == QLatin1String("browseFolder")) {
        // The image-data browser opens on the folder from the event loop, after the drop.
        m_sBrowserSourceFolder = first;
        QTimer::singleShot(10, this, [this] {
            std::cout << "exposureSeriesBrowse: " << m_sBrowserSourceFolder.toStdString() << std::endl;
        });
    }
}

void HDRMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void HDRMainWindow::dropEvent(QDropEvent* event) {
    if (isFilterMode()) {
        showFilterModeInfo(1);
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    raise();

    const QList<QUrl> urls = data->urls();
    if (urls.size() == 1) {
        const QString path = urls.first().toLocalFile();
        std::cout << std::endl << path.toStdString() << std::endl;
        if (path.endsWith(QLatin1String(kDropProjectEnding))) {
            countUsage("m_iDragDropLoadProject", 1);
            reportUsage("0115_DragDropLoadProject");
            openDocument("openProject", {path});
        } else if (path.endsWith(QLatin1String(kDropAddonEnding))) {
            openDocument("importAddon", {path});
        } else if (path.endsWith(QLatin1String(kDropHandOverEnding))) {
            openDocument("interpretCommandLine", {path});
        } else if (!path.isEmpty() && QFileInfo(path).isDir()) {
            countUsage("m_iDragDropLoadFolder", 1);
            reportUsage("0114_DragDropLoadFolder");
            openDocument("browseFolder", {path});
        } else {
            countUsage("m_iDragDropLoadImage", 1);
            reportUsage("0112_DragDropLoadImage");
            openDocument("loadImage", {path});
        }
        return;
    }
    // Several files: only one may be dropped at a time.
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Bitte nur eine Datei einladen."), QString(),
                      tr("Ok"));
    box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                     : "QPushButton{min-width:80px; min-height: 30px}");
    GUI::ExecMessageBox(box);
}

void HDRMainWindow::loadFromHistory(const QString& entryPath) {
    QSettings entry(entryPath, QSettings::IniFormat);
    // Opening an entry writes no entry of its own.
    MP_UI_SetHistoryEnabled(0);
    if (entry.value("IsProject", false).toBool()) {
        reportUsage("0111_HistoryLoadProject");
        openDocument("openProject", {entry.value("ProjectPath").toString()});
    } else {
        reportUsage("0110_HistoryLoadImage");
        const int count = entry.value("Images", 0).toInt();
        QStringList paths;
        for (int i = 0; i < count; ++i) paths << entry.value(QString::asprintf("ImagePath_%05d", i)).toString();
        openDocument("loadExposureLatitude", paths);
    }
    MP_UI_SetHistoryEnabled(1);
}

void HDRMainWindow::loadAndStackImages() {
    if (isFilterMode()) {
        showFilterModeInfo(1);
        return;
    }
    if (m_pExposureSeries && !newProject()) return;
    const int mtbSize = MP_UI_GetAlignMTBSize();
    QString path;
    path = standIns().imageStackingRun() ? standIns().imageStackingRun()() : stackImageSequence();
    MP_UI_SetAlignMTBSize(mtbSize);
    if (path.isEmpty()) return;

    HDRMessageBox box(this, QMessageBox::Question, tr("Gestapeltes Bild einladen"),
                      tr("Wollen Sie das gestapelte Ergebnisbild einladen?"), tr("Ja"), tr("Nein"));
    box.setDefaultYes();
    box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:80px; min-height: 20px}"
                                                     : "QPushButton{min-width:110px; min-height: 30px}");
    GUI::ExecMessageBox(box);
    if (box.isYesClicked()) openDocument("loadImage", {path});
}
