// Files derived from the loaded series (see exposure_exports.h).
#include "exposure_exports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "mainwindow/question_box_style.h"
#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_params.h"
#include "core/mp_progress.h"
#include "core/mp_settings.h"
#include "core/mp_tasks.h"
#include "framework/mp_opencl.h"
#include "mp_engine.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_window_services.h"
#include "mainwindow/large_page_mapping.h"
#include "mainwindow/resultwriter.h"

namespace {

// One 16-bit level table of the gamma method (only one run can be active at a time).
qint32 g_ExposureSeriesGammaTable[65536];

// The gamma method's rows: every sample through the level table, a band of rows per job.
struct SGammaSeriesRows {
    // Shared by all bands of one image. rowSamples counts values, not pixels: three per pixel, so
    // 12000 for a width of 4000.
    const u16* source;
    u16* output;
    size_t rowSamples;
};

// Handles rows ystart up to but not including yend. With 12000 samples per row, rows 10 to 20
// cover samples 120000 to 239999. Bands with separate rows write separate parts of output, so no
// locking is needed; the level table is only read here and must be complete before the bands
// start.
void GammaSeriesBand(TaskFuncParams job) {
    const auto* rows = static_cast<const SGammaSeriesRows*>(job.context);
    const size_t begin = size_t(job.ystart) * rows->rowSamples, end = size_t(job.yend) * rows->rowSamples;
    for (size_t s = begin; s < end; ++s) rows->output[s] = u16(g_ExposureSeriesGammaTable[rows->source[s]]);
}

// One answer to the range question with the settings for both methods: range is used by the EV
// method, gammaFirst and gammaLast by the gamma method.
struct SExportRangeChoice {
    const char* text;
    int range;
    float gammaFirst;
    float gammaLast;
};
// The row order is the button order, because the index returned by askChoice picks the row. The
// gammas run from above 1 (darker) to below 1 (brighter), so both methods start with the darkest
// image.
const SExportRangeChoice kExportRangeChoices[] = {
    {"(-1 .. 0 EV .. +1)", 1, 2.0f, 0.5f},
    {"(-2 .. 0 EV .. +2)", 2, 3.0f, 0.35f},
    {"(-4 .. 0 EV .. +4)", 4, 4.0f, 0.25f},
    {"(-6 .. 0 EV .. +6)", 6, 6.0f, 0.12f},
};

// The context is part of the lookup key, so a text marked for "CExposureSeries" has to go through
// this function and one marked for "HDRMainWindow" through WindowText.
QString ExportSeriesText(const char* text) { return QCoreApplication::translate("CExposureSeries", text); }
QString WindowText(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

// The file of an export, asked for with the caption of both exports.
QString AskSavePath(const CExposureExports::SHost& host, const QString& filters) {
    // A host without the callback looks like a cancelled dialog: both give an empty path, and the
    // exports then stop.
    return host.askSavePath
               ? host.askSavePath(WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihe exportieren")),
                                  filters)
               : QString();
}

// Splits a path pattern into base and extension; a name without "." takes defaultEnding.
void SplitExportPattern(const QString& path, const QString& defaultEnding, QString* base, QString* ending) {
    // A dot counts only after the last slash. In "/out.v2/pic" the dot is at 4 and the slash at 7,
    // so the name has no extension and takes defaultEnding; "/out/pic.tif" splits into "/out/pic"
    // and "tif".
    const int slash = path.lastIndexOf('/');
    const int dot = path.lastIndexOf('.');
    if (dot > slash) {
        *base = path.left(dot);
        *ending = path.mid(dot + 1);
    } else {
        *base = path;
        *ending = defaultEnding;
    }
}

// The index starts at 0 and the number in the name at 1, padded to two digits: base "pic", index 0
// and ending "tif" give "pic_01.tif".
QString NumberedExportName(const QString& base, int index, const QString& ending) {
    return QString("%1_%2.%3").arg(base).arg(index + 1, 2, 10, QChar('0')).arg(ending);
}

}  // namespace

// Runs one of the three question boxes: index of the clicked choice, -1 for "Abbrechen" or a
// box closed otherwise.
int CExposureExports::askChoice(const QString& informative, const QStringList& choices, int minWidth, int offsetX) {
    // The buttons are collected in the order of choices, so the returned index can be used
    // directly on the caller's tables. The caller has to treat a negative result as a cancel.
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setText(ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihe erzeugen")));
    box.setInformativeText(informative);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) buttons << box.addButton(choice, QMessageBox::ActionRole);
    QPushButton* cancel =
        box.addButton(ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole);
    if (m_Host.services) m_Host.services->SetRedButtonStyle(cancel);
    // The width is filled in before the style tokens are resolved; without services the style is
    // used with its tokens as they are.
    const QString style = QString::fromLatin1(kQuestionBoxStyle).arg(minWidth);
    box.setStyleSheet(m_Host.services ? m_Host.services->ResolveStyleTokens(style) : style);
    if (m_Host.dialogParent) {
        // Places the box relative to the parent's centre: a parent at left 100 with width 1600 and
        // an offsetX of 360 puts the left edge at 540. Without a parent, the position is left to
        // the system.
        const QRect g = m_Host.dialogParent->geometry();
        box.move(g.left() + g.width() / 2 - offsetX, g.top() + g.height() / 2 - 50);
    }
    GUI::ExecMessageBox(box);
    // The cancel button was never added to the list, and a null clicked button is not in it
    // either, so indexOf gives -1 for both.
    return int(buttons.indexOf(box.clickedButton()));
}

// Table must have room for 65536 entries. Each level is scaled to 0..1, raised to gamma and scaled
// back, with the fraction cut off. Level 32768 becomes 16384 with gamma 2 and 46340 with gamma
// 0.5, while 0 and 65535 stay where they are, so the results fit in 16 bits for the positive
// gammas used here.
void CExposureExports::ExposureSeriesGammaTable(float gamma, qint32* table) {
    for (int x = 0; x < 65536; ++x) table[x] = qint32(std::pow(float(x) * (1.0f / 65535.0f), gamma) * 65535.0f);
}

// Fills one value per image, darkest first; the meaning depends on the method, either a gamma or
// the kernel's exposure parameter. Old contents of values are dropped.
void CExposureExports::ExposureSeriesValues(int count, int range, float gammaFirst, float gammaLast, bool gammaMethod,
                                            QVector<float>* values) {
    values->clear();
    for (int i = 0; i < count; ++i) {
        // Runs from 0 for the first image to 1 for the last. A single image would divide by zero,
        // so it takes 0 and gets the first value.
        const float f = count > 1 ? float(i) / float(count - 1) : 0.0f;
        if (gammaMethod) {
            // The square root moves the middle images towards gammaLast. For three images from 3.0
            // to 0.35, t is 0, 0.707 and 1, and the gammas are 3.0, about 1.13 and 0.35; an even
            // blend would put the middle one at 1.675, clearly darker than the source.
            const float t = std::pow(f, 0.5f);
            values->append((1.0f - t) * gammaFirst + t * gammaLast);
        } else {
            // Even steps from -range to +range, with 0.5 as the value for 0 EV and 0.05 per EV.
            // Five images over a range of 2 give -2, -1, 0, 1, 2 EV and the values 0.4, 0.45, 0.5,
            // 0.55, 0.6.
            const float ev = float(-range) + 2.0f * float(range) * f;
            values->append(0.5f + ev / 20.0f);
        }
    }
}

// Asks for count, range and method first and then, if FilePath is empty, for the file. A cancel at
// any of these points returns before the view is switched or anything is written, and leaves
// m_lLastExportedFiles as the previous run set it.
void CExposureExports::createExposureSeries(QString FilePath) {
    m_sLastExportError.clear();
    // Parallel to the button texts below: the index of the clicked button picks the count, so both
    // lists have to be changed together.
    static const int kCounts[] = {3, 5, 7, 9, 11};
    const int countIndex =
        askChoice(
                  ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries",
                                               "Wie viele Belichtungen soll die Belichtungsreihe beinhalten?")),
                  {ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Drei")),
                   ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Fünf")),
                   ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Sieben")),
                   ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Neun")),
                   ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Elf"))},
                  120, 360);
    if (countIndex < 0) return;
    QStringList ranges;
    for (const SExportRangeChoice& r : kExportRangeChoices) ranges << ExportSeriesText(r.text);
    const int rangeIndex = askChoice(
        ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries",
                                     "Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?")),
        ranges, 160, 425);
    if (rangeIndex < 0) return;
    const int method =
        askChoice(ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Welches Verfahren soll verwendet werden?")),
                  {ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtung (EV)")),
                   ExportSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Gamma Korrektur"))},
                  160, 255);
    if (method < 0) return;
    const int n = kCounts[countIndex];
    const SExportRangeChoice& range = kExportRangeChoices[rangeIndex];
    // Index 1 is the second button of the method question; swapping the buttons would swap the
    // methods.
    const bool gammaMethod = method == 1;

    if (FilePath.isEmpty())
        FilePath = AskSavePath(m_Host, "Jpeg 8-Bit (*.jpg);;TIF 8-Bit (*.tif);;TIFF 16-Bit (*.tiff)");
    if (FilePath.isEmpty()) return;
    QString base, ending;
    SplitExportPattern(FilePath, "tiff", &base, &ending);
    if (!m_Host.hasSeriesImage || !m_Host.hasSeriesImage()) return;

    // The view is switched before source() is asked for the picture, because width, height and
    // pixels must belong to the switched state. The returned function undoes the switch and is
    // kept until the files are written.
    const std::function<void()> restore = m_Host.showFullSize ? m_Host.showFullSize() : std::function<void()>();
    const SSource picture = m_Host.source ? m_Host.source() : SSource();
    const int width = picture.width;
    const int height = picture.height;
    const u16* source = picture.pixels;
    // At least 1, because it is the divisor of previewscalingfactor below.
    const int fullSize = std::max(1, picture.fullSide);

    QVector<float> values;
    ExposureSeriesValues(n, range.range, range.gammaFirst, range.gammaLast, gammaMethod, &values);
    QStringList written;
    {
        // Lives in a block of its own, so the progress display is gone before the view is restored
        // and the closing question appears.
        HDRProgressThread progress(1, 0);
        BeginProgressStep(18, true);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe erzeugen"));
        SendProgressMessage(18, WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihe wird erzeugt.")), 0,
                            0.0f);
        // Widened before multiplying, so large pictures do not overflow int. 6000 x 4000 pixels
        // give 72 million samples, or 144 MB at two bytes each.
        const size_t samples = size_t(width) * size_t(height) * 3;
        // The graded image in a mapping of its own: the first image touches it with one page
        // fault per 2 MB, and the writer's heap stays as it was.
        CLargePageMapping mapping(source ? samples * sizeof(u16) : 0);
        u16* const graded = static_cast<u16*>(mapping.data());
        if (!graded) {
            // No copies of the source under graded names.
            m_sLastExportError = WindowText(
                QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Erzeugen der Belichtungsreihe."));
            PostProgressMessage(18, m_sLastExportError, 2);
        }
        // The one buffer is reused: each round overwrites graded, so an image has to be written
        // out before the next begins. The test of graded skips the loop when there is no memory,
        // and the code after it still closes the progress and restores the view.
        for (int i = 0; graded && i < n; ++i) {
            const QString name = NumberedExportName(base, i, ending);
            if (gammaMethod) {
                std::cout << QString::asprintf("Creating Gamma: %f \r\n", double(values[i])).toStdString();
                // The table is global and is refilled for each image, so this has to be finished
                // before the bands that read it are started.
                ExposureSeriesGammaTable(values[i], g_ExposureSeriesGammaTable);
                SGammaSeriesRows rows{source, graded, size_t(width) * 3};
                TaskFuncParams job{};
                job.context = &rows;
                MP_RunOwnBands(&GammaSeriesBand, job, height);
            } else {
                const float p = values[i];
                // The log turns the parameter back into EV: 0.4 gives (0.4 - 0.5) * 20 = -2.
                std::cout << QString::asprintf("Creating EV: %f -> param: %f \r\n", double((p - 0.5f) * 2.0f * 10.0f),
                                               double(p))
                                 .toStdString();
                auto params = std::make_unique<Params>();
                // Zeroed as a whole, so parameters not set below reach the kernel as 0 rather than
                // as leftover heap contents. This requires Params to stay a plain structure
                // without members that need a constructor.
                std::memset(params.get(), 0, sizeof(Params));
                params->loopstep = MP_UI_GetLoopStep();
                MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
                params->kernel_exponent = MP_UI_GetKernelExponent();
                // Longer side of the picture at hand relative to the full size: 1500 of 6000 gives
                // 0.25, and a full-size picture gives 1.
                params->previewscalingfactor = float(std::max(width, height)) / float(fullSize);
                // The only one of these entries that changes from image to image; the others are
                // the same for the whole series.
                params->p[0][0] = p;
                params->p[1][0] = 0.5f;
                params->p[2][0] = 0.0f;
                params->p[2][1] = 100.0f;
                const int rc = OpenCLManager::instance()->executeKernel("MP_calcPixelExposureValue", unsigned(width),
                                                                        unsigned(height), source, graded, 6, 6,
                                                                        params.get(), -1, 0.0f, 0.0f, 1, 1);
                if (rc != 0) {
                    // The output holds no valid image: the series stops here.
                    m_sLastExportError = WindowText(QT_TRANSLATE_NOOP(
                                             "HDRMainWindow", "Die Belichtungsreihe konnte nicht berechnet werden.")) +
                                         QString(" (MP_calcPixelExposureValue: %1)").arg(rc);
                    std::cout << m_sLastExportError.toStdString() << std::endl;
                    PostProgressMessage(18, m_sLastExportError, 2);
                    // Leaves before writeImage, so the failed image gets no file. Files from
                    // earlier rounds stay on disk and in the list.
                    break;
                }
            }
            if (m_Host.writeImage) m_Host.writeImage(name, graded, width, height);
            std::cout << "Exportiere " << name.toStdString() << std::endl;
            SetStepProgress(18, float(i + 1) / float(n));
            written << QDir::toNativeSeparators(name);
        }
        SetStepProgress(18, 1.0f);
        FinishProgress();
    }
    if (restore) restore();
    // Also set after a failure: if the third of five images fails, the list holds the first two.
    // The error test below then skips the question about the editor.
    m_lLastExportedFiles = written;
    if (!m_sLastExportError.isEmpty()) return;

    HDRMessageBox box(
        m_Host.dialogParent, QMessageBox::Question,
        WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Automatisch öffnen")),
        WindowText(QT_TRANSLATE_NOOP("HDRMainWindow",
                                     "Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?")),
        WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ja")), WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Nein")));
    box.setStyleSheet(MP_UI_GetScreenWidth() >= 3840 ? "QPushButton{min-width:110px; min-height: 30px}"
                                                     : "QPushButton{min-width:80px; min-height: 20px}");
    GUI::ExecMessageBox(box);
    if (!box.isYesClicked()) return;
    if (m_Host.openInEditor) m_Host.openInEditor(written);
}

// Index 0 is the first layer and is passed to the writer as false, all others as true. Negative
// sizes are raised to 0 first, since -1 cast to unsigned would become 4294967295.
bool CExposureExports::writeExposureLayerTiff(const QString& file, const quint16* pixels, const quint16* map,
                                              const qint16* paintedMap, int width, int height, int index,
                                              const QString& masterFile) {
    return CResultWriter().saveTiffWithAlpha(file, pixels, map, paintedMap, unsigned(std::max(0, width)),
                                             unsigned(std::max(0, height)), index != 0, masterFile);
}

// Writes one TIFF per exposure with its maps. The refusals come first, so a filter mode, a
// cancelled dialog, a wrong ending or an empty series returns before the view is switched and
// leaves the previous file list unchanged.
void CExposureExports::exportExposureSeries(QString FilePath) {
    m_sLastExportError.clear();
    if (m_Host.filterMode && m_Host.filterMode()) {
        HDRMessageBox box(m_Host.dialogParent, QMessageBox::Information,
                          WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Info")),
                          QCoreApplication::translate("HDRMainWindow",
                                                      "Während des Filter-Plugin-Modus können Bilddaten nur "
                                                      "exklusiv an das Filter-Plugin versandt werden."),
                          QString(), WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ok")));
        GUI::ExecMessageBox(box);
        return;
    }
    if (FilePath.isEmpty()) FilePath = AskSavePath(m_Host, "TIF 8-Bit (*.tif);;TIFF 16-Bit (*.tiff)");
    if (FilePath.isEmpty()) return;
    QString base, ending;
    // A name without an ending has already been given "tiff" and passes. The comparison ignores
    // case, but the ending is kept as typed: "pic.TIF" leads to "pic_01.TIF".
    SplitExportPattern(FilePath, "tiff", &base, &ending);
    // Layer files are TIFF only: any other ending is refused before anything is written.
    if (ending.toLower() != QLatin1String("tif") && ending.toLower() != QLatin1String("tiff")) {
        // Kept in the member as well as shown, so the caller can tell this refusal from a cancel,
        // which leaves the text empty.
        m_sLastExportError = WindowText(QT_TRANSLATE_NOOP(
            "HDRMainWindow", "Ebenen können nur als TIF (8 Bit) oder TIFF (16 Bit) exportiert werden."));
        HDRMessageBox box(m_Host.dialogParent, QMessageBox::Warning,
                          WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Warnung")),
                          m_sLastExportError + "\n" + QDir::toNativeSeparators(FilePath), QString(),
                          WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Ok")));
        box.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                        : "QPushButton{min-width:80px; min-height: 30px}");
        GUI::ExecMessageBox(box);
        return;
    }
    // Tested before showFullSize, so there is nothing to restore on this return.
    if (!m_Host.exposureCount || m_Host.exposureCount() < 1) return;

    const std::function<void()> restore = m_Host.showFullSize ? m_Host.showFullSize() : std::function<void()>();
    QStringList written;
    {
        HDRProgressThread progress(1, 0);
        BeginProgressStep(4, false);
        PostProgressMessage(4, WindowText(QT_TRANSLATE_NOOP("HDRMainWindow", "Belichtungsreihe wird exportiert.")), 0);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe exportieren"));
        SetStepProgress(4, 0.0f);
        // Asked again after the view switch, so the loop runs over the exposures as they are now.
        const int count = m_Host.exposureCount();
        // Read once before the loop, so all layers of an export are requested in the same way.
        const bool full = MP_UI_GetPreviewScalingFactor() < 1.0f;
        for (int i = 0; i < count; ++i) {
            // Without the callback, a default SLayer is used.
            const SLayer e = m_Host.layer ? m_Host.layer(i, full) : SLayer();
            const QString name = NumberedExportName(base, i, ending);
            const QString masterPath = m_Host.masterFile ? m_Host.masterFile() : QString();
            writeExposureLayerTiff(name, e.pixels, e.map, e.paintedMap, e.width, e.height, i, masterPath);
            std::cout << "Exportiere " << name.toStdString() << std::endl;
            SetStepProgress(4, float(i + 1) / float(count));
            written << QDir::toNativeSeparators(name);
        }
        SetStepProgress(4, 1.0f);
        FinishProgress();
    }
    // After the block, so the progress display has ended before the view changes back.
    if (restore) restore();
    m_lLastExportedFiles = written;
    // Opens the files without asking, unlike createExposureSeries, which puts a question first.
    if (m_Host.openInEditor) m_Host.openInEditor(written);
}
