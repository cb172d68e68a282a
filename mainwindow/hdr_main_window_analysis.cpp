// The exposure dock's two series checks: the analysis that finds dark, bright and blurred
// exposures and offers to switch them off, and the significance test that removes exposures
// adding nothing to the merge and offers to load the rest again.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/progress.h"
#include "docks/hdr_exposure_dock.h"
#include "gui/gui_dialogs.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/series_analysis.h"
#include "mp_engine.h"
#include "series/exposure_series.h"
#include "series/series_engine.h"

namespace {

// Runs two interactive checks on the open series. The analysis measures each non-synthetic
// exposure for sharpness, inside one rectangle shared by the series, and for average luminance,
// then turns the user's choice into active flags. The significance test measures each active,
// non-synthetic exposure against a threshold in two passes, first to count and, after
// confirmation, again to remove. The analysis leaves preview mode while it measures, whereas the
// significance test works on whichever buffers the current mode uses. A completed check ends in
// recalcSeriesAfterCheck, so that the merged image follows the changed series.
QString AnalysisText(const char* source) { return QCoreApplication::translate("CExposureSeries", source); }

const char* const kAnalysisSeparator = "------------------------------------ \r\n";

// The series' images and sizes for the significance test: the preview ones in preview mode.
struct SSignificanceInput {
    const u16* image;
    const u16* map;
};

// Image and map are taken as a pair for the same mode. The caller picks width and height by the
// same flag, so the buffers and the sizes passed to the engine must change together. The pointers
// are borrowed from the exposure and are of use only while it keeps its buffers.
SSignificanceInput SignificanceInputOf(const CExposure* e, bool preview) {
    return preview ? SSignificanceInput{e->m_pPreviewImage, e->m_pPreviewWeightMap}
                   : SSignificanceInput{e->m_pImage, e->m_pWeightMap};
}

// The box style of the significance questions.
QString SignificanceBoxStyle() {
    // A screen exactly 3840 wide already takes the taller buttons: 2560 gives 24px, 3840 gives
    // 30px.
    return MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:250px; min-height: 24px}"
                                         : "QPushButton{min-width:250px; min-height: 30px}";
}

}  // namespace

// The detail map has to belong to the same image and have the same width and height;
// analyseExposureSeries fills it right before each call.
double HDRMainWindow::calcRegionSharpness(const quint16* image, const quint16* detail, int width, int height, int x0,
                                          int x1, int y0, int y1) {
    return SeriesAnalysis::RegionSharpness(image, detail, width, height, x0, x1, y0, y1);
}

double HDRMainWindow::calcWeightSignificance(const quint16* map, int width, int height) {
    return SeriesAnalysis::WeightSignificance(map, width, height);
}

// After a change of the active set or of the exposures: the result anew and the dock shown.
void HDRMainWindow::recalcSeriesAfterCheck() {
    // The removal of exposures can leave an empty series, so the check is made here again and not
    // only by the callers.
    if (!m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty()) return;
    m_pExposureSeries->CalcHDRImage(true, false);
    setDockMode(1);
}

// Goes from measuring to classifying, then to the question, and last to the active flags. No
// exposure is removed here; the outcome is only a changed active set and a new merge.
void HDRMainWindow::analyseExposureSeries() {
    CExposureSeries* series = m_pExposureSeries;
    if (!series || series->m_vecExposures.isEmpty()) return;
    // These limits apply as they stand when there is no exposure dock to supply its own values.
    f32 tolerance = 0.25f, shadow = 0.02f, light = 0.9f;
    if (m_pExposureSeriesDock) m_pExposureSeriesDock->GetAnalyseExposureValues(&tolerance, &shadow, &light);

    // The analysis looks at the full-size images: preview mode is left for its duration.
    CAppState* state = AppStateSingleton();
    // The former mode is remembered because both ways out of the measuring part, the failed
    // allocation and the normal end, have to put it back.
    const bool previewWasOn = state->m_bPreviewMode;
    if (previewWasOn) state->m_bPreviewMode = false;

    const int w = series->m_iWidth, h = series->m_iHeight;
    std::vector<u16> luminance, detail;
    bool buffers = w > 0 && h > 0;
    if (buffers) {
        // Two 16-bit planes of full size are needed: 6000 x 4000 pixels make 24,000,000 values, or
        // 48 MB for each plane. The cast to size_t comes before the multiplication, so large sizes
        // do not overflow an int. A failed allocation ends the analysis quietly instead of
        // throwing through the window.
        try {
            luminance.resize((size_t)w * h);
            detail.resize((size_t)w * h);
        } catch (const std::bad_alloc&) {
            buffers = false;
        }
    }
    if (!buffers) {
        state->m_bPreviewMode = previewWasOn;
        return;
    }
    Params params;
    MP_FillParamsFromSettings(&params);
    // The detail map of an image; false when the engine refused (nothing measured then).
    auto detailMapOf = [&](const u16* image) {
        // Both planes are shared scratch space, overwritten by each call. The detail map therefore
        // belongs to the image passed last and must be used before the next call.
        if (!image) return false;
        if (MP_MT_CalcLuminancePlane(image, nullptr, luminance.data(), w, h, &params) != MP_SUCCESS) return false;
        return MP_MT_ShapeMask(0.25f, 0.0f, 1.0f, 0, w, h, luminance.data(), detail.data(), &params) == MP_SUCCESS;
    };

    // The whole image is the fallback when there is no master or its detail map could not be made.
    SeriesAnalysis::SRect rect{0, 0, w, h};
    const CExposure* master = series->m_pMasterExposure;
    // The rectangle is found once, on the master, and then used for all exposures. Sharpness
    // values can only be compared when they come from the same part of the picture.
    if (master && detailMapOf(master->m_pImage)) rect = SeriesAnalysis::MostDetailedRect(detail.data(), w, h);
    printf("%s", kAnalysisSeparator);
    printf("Most detailed rectangle: (%d,%d)-(%d,%d) \r\n", rect.x0, rect.y0, rect.x1, rect.y1);

    QVector<SeriesAnalysis::SExposureCheck> checks;
    {
        // The progress object lives only inside this block, so it is gone before the result box
        // opens.
        HDRProgressThread progress(1, 0);
        BeginProgressStep(37, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe analysieren"));
        printf("%s", kAnalysisSeparator);
        const int total = series->m_vecExposures.size();
        for (int i = 0; i < total; ++i) {
            const CExposure* e = series->m_vecExposures[i];
            // Synthetic exposures get no entry, yet they still advance the progress below.
            if (!e->m_bSynthetic) {
                SeriesAnalysis::SExposureCheck c;
                // This is the position in the series, not in the list of checks. With a synthetic
                // exposure at position 1, the entries carry 0, 2, 3 and so on.
                c.m_iIndex = i;
                c.m_sFileName = e->m_strFileName;
                c.m_bActive = e->m_bActive;
                // The size test must come before detailMapOf, because the scratch planes hold
                // exactly w x h values and the engine is told that size. An exposure that fails
                // here is still listed, with the initial values of its entry.
                if (e->m_pImage && e->m_iWidth == w && e->m_iHeight == h && detailMapOf(e->m_pImage)) {
                    c.m_dSharpness = calcRegionSharpness(e->m_pImage, detail.data(), w, h, rect.x0, rect.x1, rect.y0,
                                                         rect.y1);
                    c.m_dLuminance = MP_MT_CalcFullAverageLuminance(float(w), float(h), e->m_pImage);
                }
                printf("Nr: %03d - S:%8.6f L:%6.6f \r\n", i + 1, c.m_dSharpness, c.m_dLuminance);
                checks.append(c);
            }
            SetStepProgress(37, float(i + 1) / float(total));
        }
        printf("%s", kAnalysisSeparator);
    }
    int luminanceProblems = 0, sharpnessProblems = 0;
    QString lines;
    // The two counts decide further down which buttons are offered, and the lines go to the log.
    SeriesAnalysis::Classify(checks, tolerance, shadow, light, &luminanceProblems, &sharpnessProblems, &lines);
    printf("%s", lines.toLocal8Bit().constData());
    // Restored before the box is shown, so the later recalculation runs in the mode the user had
    // chosen.
    state->m_bPreviewMode = previewWasOn;
    printf("%s", kAnalysisSeparator);
    printf("luminance_count: %d - sharpness_count: %d \r\n", luminanceProblems, sharpnessProblems);

    const QString report = SeriesAnalysis::Report(checks, luminanceProblems, sharpnessProblems, AnalysisText);
    QMessageBox box(this);
    box.setIcon(QMessageBox::Information);
    QPushButton* blurredButton = nullptr;
    QPushButton* luminanceButton = nullptr;
    QPushButton* allButton = nullptr;
    // A button exists only for a kind of problem that was found; the pointers of the others stay
    // null. The button for everything needs both kinds, since with one kind it would do the same
    // as the single button.
    if (sharpnessProblems)
        blurredButton =
            box.addButton(QCoreApplication::translate("CExposureSeries", "Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren"), QMessageBox::ActionRole);
    if (luminanceProblems) {
        luminanceButton = box.addButton(QCoreApplication::translate("CExposureSeries", "Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren"),
                                        QMessageBox::ActionRole);
        if (sharpnessProblems)
            allButton = box.addButton(QCoreApplication::translate("CExposureSeries", "Belichtungsreihenanalyse: Alle entfernen"), QMessageBox::ActionRole);
    }
    // As the only button with the reject role it is also Qt's escape button, so pressing Escape
    // counts as a click on it.
    QPushButton* closeButton =
        box.addButton(QCoreApplication::translate("CExposureSeries", "Belichtungsreihenanalyse: Schließen"), QMessageBox::RejectRole);
    if (blurredButton) setGreenButtonStyle(blurredButton);
    setRedButtonStyle(closeButton);
    box.setText(QCoreApplication::translate("CExposureSeries", "Belichtungsreihenanalyse: Window Caption"));
    box.setInformativeText(report);
    // The more buttons share the row, the narrower they are: no problem leaves one button at 500,
    // luminance alone gives two at 310, both kinds give four at 230. Blurred images alone yield 0,
    // which means no style sheet at all.
    const int minWidth = !luminanceProblems && !sharpnessProblems ? 500
                         : luminanceProblems && sharpnessProblems ? 230
                         : luminanceProblems                       ? 310
                                                                   : 0;
    if (minWidth)
        box.setStyleSheet(ResolveStyleTokens(
            QString("QPushButton{min-width:%1px; min-height: 32px}").arg(minWidth)));
    else
        box.setStyleSheet(QString());
    GUI::ExecMessageBox(box);
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == closeButton) return;
    // The test for null matters because buttons that were not added are null too. Without it, an
    // empty clicked would equal an absent luminanceButton and be taken as choice 1.
    const int choice = clicked && clicked == luminanceButton ? 1
                       : clicked && clicked == blurredButton ? 2
                       : clicked && clicked == allButton     ? 3
                                                             : 0;

    // The reference is the last exposure flagged master, the middle one without.
    int masterIndex = series->m_vecExposures.size() / 2;
    // The loop does not stop at the first hit. With five exposures it starts from index 2; flags
    // at 1 and 3 leave 3.
    for (int i = 0; i < series->m_vecExposures.size(); ++i)
        if (series->m_vecExposures[i]->m_bMaster) masterIndex = i;
    // The flags are copied for the whole series, synthetic exposures included, so that positions
    // here agree with m_iIndex of the checks.
    QVector<bool> active(series->m_vecExposures.size());
    for (int i = 0; i < active.size(); ++i) active[i] = series->m_vecExposures[i]->m_bActive;
    SeriesAnalysis::ApplyChoice(checks, choice, masterIndex, active);
    for (int i = 0; i < active.size(); ++i) series->m_vecExposures[i]->m_bActive = active[i];
    recalcSeriesAfterCheck();
}

// The measuring pass changes nothing, so the user can still back out after seeing that unused
// images exist. Only the second pass removes exposures.
void HDRMainWindow::removeNonSignificantImages() {
    CExposureSeries* series = m_pExposureSeries;
    if (!series || series->m_vecExposures.isEmpty()) return;
    const bool preview = AppStateSingleton()->m_bPreviewMode;
    const int w = preview ? series->m_iPreviewWidth : series->m_iWidth;
    const int h = preview ? series->m_iPreviewHeight : series->m_iHeight;
    int activeCount = 0;
    // Each flag test adds 0 or 1: of four exposures, with one inactive and one synthetic, 2 are
    // counted. The threshold follows from this number and stays fixed while exposures are removed,
    // so the second pass judges by the same limit as the first.
    for (const CExposure* e : series->m_vecExposures) activeCount += e->m_bActive && !e->m_bSynthetic;
    const double threshold = SeriesAnalysis::SignificanceThreshold(activeCount);

    QMessageBox methodBox(this);
    methodBox.setIcon(QMessageBox::Question);
    methodBox.addButton(QCoreApplication::translate("CExposureSeries", "Gewichtsbasiert"), QMessageBox::ActionRole);
    QPushButton* contentButton = methodBox.addButton(QCoreApplication::translate("CExposureSeries", "Inhaltsbasiert"), QMessageBox::ActionRole);
    QPushButton* cancelButton = methodBox.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"), QMessageBox::RejectRole);
    setGreenButtonStyle(contentButton);
    setRedButtonStyle(cancelButton);
    methodBox.setText(QCoreApplication::translate("CExposureSeries", "Methode auswählen?"));
    methodBox.setInformativeText(QCoreApplication::translate("CExposureSeries", "Welche Methode wollen Sie für die Signifikanzprüfung anwenden?"));
    methodBox.setStyleSheet(SignificanceBoxStyle());
    GUI::ExecMessageBox(methodBox);
    // The weight button needs no pointer of its own: whatever is neither cancel nor content means
    // the weight method.
    if (methodBox.clickedButton() == cancelButton) return;
    const bool content = methodBox.clickedButton() == contentButton;

    // The measure of one exposure; a missing image or map counts as nothing to contribute.
    auto measure = [&](const CExposure* e, double* weightValue, double* contentValue) {
        // The value of the method not chosen stays at 65535 and only fills its column in the log;
        // it is never compared with the threshold.
        const SSignificanceInput in = SignificanceInputOf(e, preview);
        *weightValue = 65535.0;
        *contentValue = 65535.0;
        // The content method needs image and map, the weight method only the map.
        if (content)
            *contentValue = in.image && in.map ? MP_MT_CalcImageSignificance(in.image, in.map, w, h) : 0.0;
        else
            *weightValue = in.map ? calcWeightSignificance(in.map, w, h) : 0.0;
        return content ? *contentValue : *weightValue;
    };

    // Also the divisor for the progress of the removal, which is reached only when it is above
    // zero.
    int unused = 0;
    {
        HDRProgressThread progress(1, 0);
        BeginProgressStep(37, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Signifikanz-Prüfung"));
        const int total = series->m_vecExposures.size();
        for (int i = 0; i < total; ++i) {
            const CExposure* e = series->m_vecExposures[i];
            if (e->m_bActive && !e->m_bSynthetic) {
                QElapsedTimer timer;
                timer.start();
                double weightValue = 0.0, contentValue = 0.0;
                const double v = measure(e, &weightValue, &contentValue);
                printf("Nr: %03d - %8.2f | %8.2f - %8.2f/%8.2f - %11.4f ms", i + 1, weightValue, contentValue, v,
                       threshold, timer.nsecsElapsed() / 1e6);
                // A value equal to the threshold is kept. The removal below has to use the same
                // comparison, or the number announced to the user would not match.
                if (v < threshold) {
                    printf(" (*) %s", e->m_strFileName.toLocal8Bit().constData());
                    ++unused;
                }
                printf(" \r\n");
            }
            SetStepProgress(37, float(i + 1) / float(total));
        }
    }
    if (!unused) {
        HDRMessageBox none(this, QMessageBox::Information, QCoreApplication::translate("CExposureSeries", "Keine ungenutzten Bilder gefunden"),
                           QCoreApplication::translate("CExposureSeries", "Es konnten keine ungenutzten Bilder gefunden werden."), QString(),
                           QCoreApplication::translate("CExposureSeries", "Ok"));
        none.setStyleSheet(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                         : "QPushButton{min-width:80px; min-height: 30px}");
        GUI::ExecMessageBox(none);
        return;
    }
    QMessageBox confirm(this);
    confirm.setIcon(QMessageBox::Question);
    QPushButton* removeButton = confirm.addButton(QCoreApplication::translate("CExposureSeries", "Entfernen"), QMessageBox::ActionRole);
    QPushButton* keepButton = confirm.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"), QMessageBox::RejectRole);
    setGreenButtonStyle(removeButton);
    setRedButtonStyle(keepButton);
    if (unused == 1) {
        confirm.setText(QCoreApplication::translate("CExposureSeries", "Ungenutztes Bild entfernen?"));
        confirm.setInformativeText(
            QCoreApplication::translate("CExposureSeries", "Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?")
                .arg(unused, 0, 10, QChar(' '))
                .arg(series->m_vecExposures.size(), 0, 10, QChar(' ')));
    } else {
        confirm.setText(QCoreApplication::translate("CExposureSeries", "Ungenutzte Bilder entfernen?"));
        confirm.setInformativeText(
            QCoreApplication::translate("CExposureSeries", "Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?")
                .arg(unused, 0, 10, QChar(' '))
                .arg(series->m_vecExposures.size(), 0, 10, QChar(' ')));
    }
    confirm.setStyleSheet(SignificanceBoxStyle());
    GUI::ExecMessageBox(confirm);
    // Anything but an explicit click on the remove button leaves the series untouched.
    if (confirm.clickedButton() != removeButton) return;

    // Collects the paths of the active exposures that stay, from last to first. Inactive and
    // synthetic ones are not listed and so are not part of a reload.
    QStringList kept;
    {
        HDRProgressThread progress(1, 0);
        BeginProgressStep(38, false);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Nicht signifikante Bilder entfernen..."));
        int removed = 0;
        // Runs from the end, so that an entry leaving the list shifts only positions already
        // visited.
        for (int i = series->m_vecExposures.size() - 1; i >= 0; --i) {
            CExposure* e = series->m_vecExposures[i];
            if (!e->m_bActive || e->m_bSynthetic) continue;
            double weightValue = 0.0, contentValue = 0.0;
            // Measured anew, because the first pass kept only the count and not the single values.
            if (measure(e, &weightValue, &contentValue) < threshold) {
                // The exposure is not read after this call; its path is needed only in the other
                // branch. With two unused images the progress goes to 0.5 and then to 1.0.
                series->RemoveExposure(e, true, true);
                SetStepProgress(38, float(++removed) / float(unused));
            } else {
                kept.append(e->m_strFilePath);
            }
        }
    }
    // Done before the question about loading again, so the merge fits the reduced series even when
    // the user declines.
    recalcSeriesAfterCheck();

    QMessageBox reload(this);
    reload.setIcon(QMessageBox::Question);
    QPushButton* reloadButton = reload.addButton(QCoreApplication::translate("CExposureSeries", "Neu Laden"), QMessageBox::ActionRole);
    QPushButton* noReloadButton = reload.addButton(QCoreApplication::translate("CExposureSeries", "Nicht neu laden"), QMessageBox::RejectRole);
    setGreenButtonStyle(noReloadButton);
    reload.setText(QCoreApplication::translate("CExposureSeries", "Reduzierte Bildasequenz laden?"));
    reload.setInformativeText(QCoreApplication::translate("CExposureSeries", "Wollen Sie die reduzierte Bildsequenz erneut einladen?"));
    reload.setStyleSheet(SignificanceBoxStyle());
    GUI::ExecMessageBox(reload);
    if (reload.clickedButton() != reloadButton) return;
    // The setting is 0 only during this load. A return added between here and the restoring call
    // would leave it at 0 for the rest of the session.
    const int saveQuery = MP_UI_GetSaveQuery();
    MP_UI_SetSaveQuery(0);
    // A loader set in standIns() receives the list in place of the ordinary routine. The second
    // argument of loadExposureLatitude forces a new project.
    if (const auto& standIn = standIns().loadExposureFiles())
        standIn(kept);
    else
        loadExposureLatitude(kept, true);
    MP_UI_SetSaveQuery(saveQuery);
}
