// Saving the result image and handing it to other programs: the save command with its format
// memory, and the send to an editor, a family program or the filter host of a hand-over. Every
// file goes through the result writer, which writes a new file beside the target and renames it
// only when complete (a failed save leaves an existing file as it was, and a box of the window
// tells what failed and why). Other programs are started detached with an argument list, never
// through a shell.
//
//   <settings>lastsaveformat.ini   "lastSavedFormat": the index of the last format saved by the
//                                  user (saveFormatIndex), preselected in the save dialog
//   <temp>/LUMORAQuorvaneExport/   the private folder of files sent to other programs; its old
//                                  TIFF and JPEG files are removed before each send
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
struct SCropData;

class CResultSaver {
public:
    // The picture a save writes: RGB48 (only read), and whether it is the series' own image.
    struct SPicture {
        const quint16* pixels = nullptr;
        bool fromSeries = true;
        int width = 0, height = 0;
    };
    // What the saver asks of the window.
    struct SHost {
        QWidget* dialogParent = nullptr;
        QString settingsFolder;  // with "/"
        // Stops the presets dock's tile previews for the save and returns what starts them again.
        std::function<std::function<void()>()> pausePreviews;
        // The crop window before the save dialog when the options ask for it: false for cancel;
        // leaves the record alone when it is not shown.
        std::function<bool(SCropData* crop)> askCrop;
        std::function<QString()> lastDialogFolder;
        std::function<void(const QString& value, const QString& key, bool folderOnly)> setLastSaveValue;
        std::function<QString()> resultFileName;
        // The save dialog (start path, preselected filter): the chosen file, empty for cancel.
        std::function<QString(const QString& initial, QString* selectedFilter)> askSaveFile;
        std::function<bool()> hasSeriesImage;  // a series with a merged image is open
        std::function<bool(const QString& key, bool defaultValue)> optionChecked;
        std::function<void(bool enabled)> setPreviewMode;
        // The picture to save now: the post-processed result in post-processing mode (applied
        // first when none is), else the series' image.
        std::function<SPicture()> picture;
        std::function<QString()> masterFile;  // the master exposure's file, empty when none
        std::function<void(const QString& counter)> countUsage;
        std::function<bool(const QString& file, const quint16* pixels, bool fromSeries, int width, int height,
                           const QString& metaSourceFile, const SCropData* crop)>
            writeImage;
        // Why the last writeImage failed, in the user's language (empty: no reason known).
        std::function<QString()> writeError;
        // After a written save: the optimiser learns from it; false when its trends were not stored.
        std::function<bool()> afterSave;
        // The send: the program works as a filter plug-in; the hand-over's export folder and
        // image name; the source path of a hand-over (empty: the master's folder is used); the
        // options' export prefix and suffix; the series' size; the window's close after the
        // hand-back.
        std::function<bool()> filterPlugin;
        std::function<QString()> exportPath;
        std::function<QString()> exportImage;
        std::function<QString()> sourcePath;
        std::function<QString()> exportPrefix;
        std::function<QString()> exportSuffix;
        std::function<bool(int* width, int* height)> seriesSize;
        std::function<void()> closeAfterHandBack;
    };

    explicit CResultSaver(SHost host) : m_Host(std::move(host)) {}

    // Saves the result image under path (empty: asks with the save dialog); sendTo marks a save on
    // the way to another program (the dialog folder and format are then not remembered). True
    // when a file was written.
    bool saveResultImage(QString path = QString(), bool sendTo = false);
    // Writes the result for another program and starts it with the file; for the filter host the
    // file goes where the hand-over says and the window closes once it is there whole.
    bool saveResultImageAndSendTo(QString program, bool useOriginalPath, QString format);
    // Starts a program detached with an argument list; false, with a message, when the program is
    // missing, not executable or cannot be started.
    bool startExternalProgram(const QString& program, const QStringList& arguments);

    // The save-format index of a path's ending (-1 for none).
    static int saveFormatIndex(const QString& path);
    // The temporary export folder (with "/"), private to the user; empty when it cannot be used.
    static QString exportFolder();

private:
    SHost m_Host;
};
