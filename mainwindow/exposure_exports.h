// Files derived from the loaded series: a bracketed series of graded copies of the current image
// (exposure value through the engine's exposure kernel, or a gamma curve), and the layer files
// of the series' exposures with their blending weights as alpha. Neither changes the series, the
// project or the current result; the images exist only as files, named "<base>_01.<ending>",
// "<base>_02.<ending>" ... after the chosen path ("tiff" when it has no ending).
//
// The graded series asks for the count (3 to 11), the range (1 to 6 EV) and the method, then
// for the file; its images are written through the result writer at full size, and the editor
// is offered afterwards. The layer files are TIFF only (".tif" 8-bit, ".tiff" 16-bit) and go to
// the editor at once; they are not written while the program works as a filter plug-in.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QWidget;
struct SCropData;
namespace GUI {
class IWindowServices;
}

class CExposureExports {
public:
    // The picture the graded series starts from (RGB48, only read), and the full size of the
    // series (the larger side) that the exposure kernel scales its preview factor by.
    struct SSource {
        const quint16* pixels = nullptr;
        int width = 0, height = 0;
        int fullSide = 1;
    };
    // One exposure of the series for its layer file (only read).
    struct SLayer {
        const quint16* pixels = nullptr;
        const quint16* map = nullptr;
        const qint16* paintedMap = nullptr;
        int width = 0, height = 0;
    };
    // What the exports ask of the window.
    struct SHost {
        QWidget* dialogParent = nullptr;                  // parent and position of the question boxes
        GUI::IWindowServices* services = nullptr;         // the look of the question boxes
        std::function<bool()> filterMode;                 // the program works as a filter plug-in
        std::function<bool()> hasSeriesImage;            // a series with a merged image is open
        std::function<int()> exposureCount;               // exposures of the series, 0 without one
        // Makes the full-size image the shown one (leaves a preview mode) and returns what puts the
        // view back; called before source and layer.
        std::function<std::function<void()>()> showFullSize;
        std::function<SSource()> source;                  // the shown result, else the merged image
        std::function<SLayer(int index, bool fullSize)> layer;
        std::function<QString()> masterFile;             // the master exposure's file, empty when none
        // The save dialog (caption, filter list): the chosen path, empty for cancel.
        std::function<QString(const QString& caption, const QString& filters)> askSavePath;
        std::function<bool(const QString& file, const quint16* pixels, int width, int height)> writeImage;
        // Opens the written files in the user's external editor.
        std::function<void(const QStringList& files)> openInEditor;
    };

    explicit CExposureExports(SHost host) : m_Host(std::move(host)) {}

    // An empty path asks for one.
    void createExposureSeries(QString path = QString());
    void exportExposureSeries(QString path = QString());

    // The files of the last export and why it stopped (empty when it did not).
    QStringList lastExportedFiles() const { return m_lLastExportedFiles; }
    QString lastExportError() const { return m_sLastExportError; }

    // The graded values of a series of count files: kernel exposure values 0.5 + EV / 20 with EV
    // from -range to +range, or gammas from gammaFirst to gammaLast with square-root weighting.
    static void ExposureSeriesValues(int count, int range, float gammaFirst, float gammaLast, bool gammaMethod,
                                     QVector<float>* values);
    // The 16-bit level table of one gamma: trunc((x / 65535)^gamma x 65535), single precision.
    static void ExposureSeriesGammaTable(float gamma, qint32* table);
    // One layer file: RGB48 pixels with alpha from map + paintedMap (opaque for index 0), with
    // the master file's metadata; ".tif" 8-bit, ".tiff" 16-bit, nothing for other endings.
    static bool writeExposureLayerTiff(const QString& file, const quint16* pixels, const quint16* map,
                                       const qint16* paintedMap, int width, int height, int index,
                                       const QString& masterFile);

private:
    int askChoice(const QString& informative, const QStringList& choices, int minWidth, int offsetX);

    SHost m_Host;
    QStringList m_lLastExportedFiles;
    QString m_sLastExportError;
};
