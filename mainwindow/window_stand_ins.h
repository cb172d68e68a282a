// Stand-ins for the main window's modal questions, file dialogs and modal runs. The program
// installs none and the window asks, opens or runs the real thing; a test installs one to answer
// in its place (an empty function takes it away again). The window owns one (standIns()).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
#include <utility>

class CWindowStandIns {
public:
    // The open dialog of the image, curve and texture-database choices (caption, start folder, filter).
    using OpenFileName = std::function<QString(const QString& caption, const QString& folder, const QString& filter)>;
    const OpenFileName& openFileName() const { return m_fnOpenFileName; }
    void setOpenFileName(OpenFileName standIn) { m_fnOpenFileName = std::move(standIn); }

    // The save dialog of the grey savers and the exports (caption, default path, filter list,
    // preselected filter in and chosen filter out).
    using SaveFileName = std::function<QString(const QString& caption, const QString& path, const QString& filter,
                                               QString* selectedFilter)>;
    const SaveFileName& saveFileName() const { return m_fnSaveFileName; }
    void setSaveFileName(SaveFileName standIn) { m_fnSaveFileName = std::move(standIn); }

    // The result's save dialog of the saver and the exposure exports: the chosen path, empty for cancel.
    using ResultSaveDialog = std::function<QString()>;
    const ResultSaveDialog& resultSaveDialog() const { return m_fnResultSaveDialog; }
    void setResultSaveDialog(ResultSaveDialog standIn) { m_fnResultSaveDialog = std::move(standIn); }

    // The close of the window after a hand-back to the filter host.
    using CloseAfterHandBack = std::function<void()>;
    const CloseAfterHandBack& closeAfterHandBack() const { return m_fnCloseAfterHandBack; }
    void setCloseAfterHandBack(CloseAfterHandBack standIn) { m_fnCloseAfterHandBack = std::move(standIn); }

    // The project's save question: 1 save, 0 do not save, -1 cancel.
    using SaveQuestion = std::function<int()>;
    const SaveQuestion& saveQuestion() const { return m_fnSaveQuestion; }
    void setSaveQuestion(SaveQuestion standIn) { m_fnSaveQuestion = std::move(standIn); }

    // Whether a save from the dialog first runs the crop window.
    using CropWindowBeforeSave = std::function<bool()>;
    const CropWindowBeforeSave& cropWindowBeforeSave() const { return m_fnCropWindowBeforeSave; }
    void setCropWindowBeforeSave(CropWindowBeforeSave standIn) { m_fnCropWindowBeforeSave = std::move(standIn); }

    // The run of the RAW development module in place of its modal window.
    using RawModuleRun = std::function<void()>;
    const RawModuleRun& rawModuleRun() const { return m_fnRawModuleRun; }
    void setRawModuleRun(RawModuleRun standIn) { m_fnRawModuleRun = std::move(standIn); }

    // The run of the modal preset combiner of the preview's combiner command.
    using PresetCombinerRun = std::function<void()>;
    const PresetCombinerRun& presetCombinerRun() const { return m_fnPresetCombinerRun; }
    void setPresetCombinerRun(PresetCombinerRun standIn) { m_fnPresetCombinerRun = std::move(standIn); }

    // The image-stacking dialog: the stacked image's path, empty when nothing was stacked.
    using ImageStackingRun = std::function<QString()>;
    const ImageStackingRun& imageStackingRun() const { return m_fnImageStackingRun; }
    void setImageStackingRun(ImageStackingRun standIn) { m_fnImageStackingRun = std::move(standIn); }

    // Called inside the busy bracket of the post-processing run before the main result is computed.
    using BeforePostProcessingRun = std::function<void()>;
    const BeforePostProcessingRun& beforePostProcessingRun() const { return m_fnBeforePostProcessingRun; }
    void setBeforePostProcessingRun(BeforePostProcessingRun standIn) {
        m_fnBeforePostProcessingRun = std::move(standIn);
    }

    // Receives the hand-overs of openDocument in place of the opening operations.
    using OpenDocument = std::function<void(const QString& operation, const QStringList& arguments)>;
    const OpenDocument& openDocument() const { return m_fnOpenDocument; }
    void setOpenDocument(OpenDocument standIn) { m_fnOpenDocument = std::move(standIn); }

    // Loads the exposures the significance test kept, in place of opening them as a new series.
    using LoadExposureFiles = std::function<void(const QStringList& files)>;
    const LoadExposureFiles& loadExposureFiles() const { return m_fnLoadExposureFiles; }
    void setLoadExposureFiles(LoadExposureFiles standIn) { m_fnLoadExposureFiles = std::move(standIn); }

    // The modal run of a window the commands open (about, shortcuts, options, RAW development).
    using ExecDialog = std::function<int(QDialog* dialog)>;
    const ExecDialog& execDialog() const { return m_fnExecDialog; }
    void setExecDialog(ExecDialog standIn) { m_fnExecDialog = std::move(standIn); }

private:
    ExecDialog m_fnExecDialog;
    OpenFileName m_fnOpenFileName;
    SaveFileName m_fnSaveFileName;
    ResultSaveDialog m_fnResultSaveDialog;
    CloseAfterHandBack m_fnCloseAfterHandBack;
    SaveQuestion m_fnSaveQuestion;
    CropWindowBeforeSave m_fnCropWindowBeforeSave;
    RawModuleRun m_fnRawModuleRun;
    PresetCombinerRun m_fnPresetCombinerRun;
    ImageStackingRun m_fnImageStackingRun;
    BeforePostProcessingRun m_fnBeforePostProcessingRun;
    OpenDocument m_fnOpenDocument;
    LoadExposureFiles m_fnLoadExposureFiles;
};
