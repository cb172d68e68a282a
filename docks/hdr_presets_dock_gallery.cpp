// The presets dock's preset browser and HTML gallery: every shown preset run over the current
// image, one after the other; the browser offers the results as thumbnails to choose from, the
// gallery writes them as JPEG files with a page that shows them.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <iostream>
#include <new>
#include <vector>

#include "core/mp_settings.h"
#include "desktop_launcher.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_dialogs.h"
#include "gui_services.h"
#include "gui_window_services.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/presets/pp_user_presets.h"
#include "series/exposure.h"

namespace {

// A null `counter` skips the count, so that just the event is reported; the preset browser calls
// it that way, the gallery passes both.
void GalleryUsage(GUI::IWindowServices& services, const char* counter, const char* code) {
    if (counter) services.CountUsage(QString::fromLatin1(counter));
    services.ReportUsageEvent(QString::fromLatin1(code));
}

// A yes/no question of the tools; true for "Ja".
bool GalleryAsk(QWidget* parent, const QString& title, const QString& text) {
    HDRMessageBox box(parent, QMessageBox::Question, title, text, HDRPresetsDockWidget::tr("Ja"),
                      HDRPresetsDockWidget::tr("Nein"));
    box.setStyleSheet(QLatin1String(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:80px; min-height: 20px}"
                                                                   : "QPushButton{min-width:110px; min-height: 30px}"));
    GUI::ExecMessageBox(box);
    return box.isYesClicked();
}

// The 8-bit thumbnail of an RGB48 image: the high byte of each sample.
std::vector<unsigned char> GalleryThumbnail(const quint16* image, int width, int height) {
    std::vector<unsigned char> pixels;
    // An empty result stands for "no thumbnail" and callers test for it. The check also keeps a
    // negative size from turning into a huge size_t below.
    if (!image || width < 1 || height < 1) return pixels;
    try {
        // The factors are widened before multiplying, because a large image overflows int: 40000 x
        // 30000 x 3 is 3.6 billion bytes. If the allocation fails, this one thumbnail is missing
        // and the run goes on.
        pixels.resize(size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        return {};
    }
    const size_t n = pixels.size();
    // 0xABCD becomes 0xAB, and values below 256 become 0. The samples are read as one packed run,
    // so `image` must hold width x height x 3 of them without row padding.
    for (size_t i = 0; i < n; ++i) pixels[i] = (unsigned char)(image[i] >> 8);
    return pixels;
}

}  // namespace

// The tiles shown now, in dock order.
static std::vector<HDRPresetGroupBox*> GalleryShownTiles(const HDRPresetsDockWidget& dock) {
    // isVisible() is false for a tile whose parent is hidden, so a hidden dock yields an empty
    // list. Tiles merely scrolled out of the viewport still count.
    std::vector<HDRPresetGroupBox*> shown;
    for (int i = 0; i < dock.presetGroupBoxCount(); ++i)
        if (dock.presetGroupBox(i)->isVisible()) shown.push_back(dock.presetGroupBox(i));
    return shown;
}

// Applies each shown preset in turn, copies the resulting image into a thumbnail, then lets the
// user choose in the modal browser. The index k ties together shown[k], thumbnails[k], the caption
// and the browser entry, so the order of `shown` must not change during the run.
void HDRPresetsDockWidget::presetBrowserButtonClicked() {
    GalleryUsage(m_rServices, nullptr, "0609_PresetBrowser");
    const SPresetToolHooks& hooks = toolHooks();
    std::vector<HDRPresetGroupBox*> shown = GalleryShownTiles(*this);
    // Keeps every index inside the range setVariantImage accepts: of 600 shown tiles the first 512
    // are offered.
    if (shown.size() > size_t(IVariantBrowser::kMaxVariants)) shown.resize(IVariantBrowser::kMaxVariants);
    if (shown.empty()) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Leere Auswahl"),
                          tr("Aktuell sind keine Voreinstellungen ausgewählt"), QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                                       : "QPushButton{min-width:80px; min-height: 30px}"));
        GUI::ExecMessageBox(box);
        return;
    }
    // Checked before any mode, view or recipe is touched, so that leaving here needs nothing
    // undone.
    IVariantBrowser* browser = hooks.browser();
    if (!browser) return;
    // 100 tiles start without a question, 101 ask first, provided the security queries are
    // switched on.
    if (shown.size() > 100 && GUI::SettingsProvider().AlwaysShowSecurityQueries() &&
        !GalleryAsk(this, tr("Viele Bilder zur Berechnung"),
                    tr("Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich "
                       "berechnen lassen?")))
        return;

    const bool previewMode = hooks.previewMode();
    // The tile pictures come from a timer on the same thread; it is stopped so that their
    // rendering does not mix with the recipes applied below.
    stopPreviewGeneration();
    hooks.saveViewState();
    if (!previewMode) hooks.togglePreviewMode();
    HDRPresetGroupBox* remembered = nullptr;
    // Searches all tiles, not just the shown ones: a selected preset hidden by the filter is still
    // returned to at the end, although `start` then stays -1 and the browser gets no reference
    // entry.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->isHighlighted()) remembered = tile;
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserSubProgress(0.0f);
    QElapsedTimer clock;
    clock.start();

    const int n = int(shown.size());
    // Owns the pixels the browser merely points at, so it has to stay filled until
    // chooseShownVariant() has returned.
    std::vector<std::vector<unsigned char>> thumbnails(static_cast<size_t>(n));
    QStringList captions;
    int start = -1;
    for (int k = 0; k < n; ++k) {
        HDRPresetGroupBox* tile = shown[size_t(k)];
        resetLabelHighlights();
        // The image is fetched a few lines further down without returning to the event loop, so
        // the receiver must have taken over the recipe by the time emit returns.
        emit updatePostProcessing(tile->postProcessing(), tile);
        tile->setHighlighted(true);
        ensureSelectedVisible();
        MP_UI_SetBrowserProgress(float(k + 1) / float(n));
        MP_UI_SetBrowserSubProgress(float(clock.elapsed()));
        int width = 0, height = 0;
        const quint16* image = hooks.currentImage(width, height);
        thumbnails[size_t(k)] = GalleryThumbnail(image, width, height);
        // A tile without a picture is skipped here but still gets its caption below, which keeps
        // captions and entries aligned.
        if (!thumbnails[size_t(k)].empty()) browser->setVariantImage(thumbnails[size_t(k)].data(), k, width, height);
        captions << tile->title();
        if (tile == remembered) start = k;
    }
    MP_UI_SetBrowserMode(0);
    stopPreviewGeneration();
    std::cout << "Create Images: " << clock.elapsed() << " ms" << std::endl;

    browser->setVariantCount(n);
    browser->setCaption(captions);
    if (start >= 0) browser->setSelected(start);
    const int result = browser->chooseShownVariant();
    // The thumbnails go with this call; the browser keeps no entry that points at them.
    browser->setVariantCount(0);
    thumbnails.clear();

    // A choice applies its preset; closing without one returns to the preset of the start.
    // Without a preset chosen before, closing returns to the plain recipe.
    HDRPresetGroupBox* chosen = result >= 0 && result < n ? shown[size_t(result)] : remembered;
    if (chosen) {
        resetLabelHighlights();
        emit updatePostProcessing(chosen->postProcessing(), chosen);
        chosen->setHighlighted(true);
        ensureSelectedVisible();
    } else {
        applyPlainRecipe();
    }
    // Compares with the mode at the start instead of toggling blindly: if preview mode was on
    // already, nothing was switched above and nothing is switched back.
    if (hooks.previewMode() != previewMode) hooks.togglePreviewMode();
    hooks.restoreViewState();
    if (isVisible()) invalidatePreviews();
}

// Writes the original and each shown preset's result as numbered JPEG files, puts the previous
// recipe and preview mode back, and then writes the HTML page from the list of files that were
// really saved.
void HDRPresetsDockWidget::galleryButtonClicked() {
    GalleryUsage(m_rServices, "m_iPresetGalleryCreated", "0406_PresetHtmlGallery");
    const SPresetToolHooks& hooks = toolHooks();
    const bool previewMode = hooks.previewMode();
    hooks.saveViewState();
    // The question appears just when queries are enabled and preview mode is off; otherwise the
    // gallery uses the current mode. The mode is read again after the answer, since a toggle would
    // switch it off if it had been turned on meanwhile.
    if (GUI::SettingsProvider().AlwaysShowSecurityQueries() && !previewMode &&
        GalleryAsk(this, tr("Vorschaumodus?"), tr("Soll die Gallerie in der Vorschaugröße erzeugt werden?")) &&
        !hooks.previewMode())
        hooks.togglePreviewMode();
    const QString folder = hooks.getExistingDirectory(tr("Speicherpfad auswählen"), hooks.dialogFolder());
    if (folder.isEmpty()) {
        if (hooks.previewMode() != previewMode) hooks.togglePreviewMode();
        return;
    }

    const QString programName = QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL LUMORA");
    const QString galleryName = PPUserPresets::GalleryFolderName(programName, QDateTime::currentDateTime());
    stopPreviewGeneration();
    MP_UI_SetBrowserMode(2);
    // Clears a request left from earlier, which would otherwise bring up the cancel question after
    // the first tile.
    MP_UI_SetStopRequest(0);

    HDRPresetGroupBox* remembered = nullptr;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->isHighlighted()) remembered = tile;
    // Unlike the browser there is no upper limit, and an empty list is accepted: the page then has
    // at most the original picture.
    const std::vector<HDRPresetGroupBox*> shown = GalleryShownTiles(*this);
    const int n = int(shown.size());
    const QString category = PPUserPresets::GalleryCategory(currentCategoryCaption());
    // Relative to the page, which lies directly in the gallery folder, so the whole folder can be
    // moved without breaking the picture paths.
    const QString relative = QStringLiteral("images/") + category + QLatin1Char('/');
    const QString galleryFolder = folder + QLatin1Char('/') + galleryName;
    const QString imageFolder = galleryFolder + QLatin1Char('/') + relative;
    QStringList files;
    // Creates the missing parents too, including the gallery folder the page is written to later.
    bool folderMade = QDir().mkpath(imageFolder);

    if (folderMade) {
        const QString original = QStringLiteral("000_") + PPUserPresets::SanitizeFileName(tr("Originalbild")) +
                                 QStringLiteral(".jpg");
        int width = 0, height = 0;
        const quint16* master = hooks.masterImage(width, height);
        // A name enters `files` after a successful write, so the page does not refer to a picture
        // that could not be saved.
        if (master && hooks.writeImage(imageFolder + original, master, width, height)) files << original;
        MP_UI_SetBrowserSubProgress(0.0f);
        QElapsedTimer clock;
        clock.start();
        qint64 paused = 0;
        for (int i = 0; i < n;) {
            MP_UI_SetBrowserProgress(float(i) / float(std::max(n, 1)));
            HDRPresetGroupBox* tile = shown[size_t(i)];
            // Raised between progress and file name: for the third of four tiles the progress is
            // 2/4 = 0.5 and the name starts with "003_". The original holds "000_", and the number
            // keeps tiles with equal titles apart.
            ++i;
            resetLabelHighlights();
            emit updatePostProcessing(tile->postProcessing(), tile);
            tile->setHighlighted(true);
            ensureSelectedVisible();
            const QString name = QString::asprintf("%03d_", i) + PPUserPresets::SanitizeFileName(tile->title()) +
                                 QStringLiteral(".jpg");
            const quint16* image = hooks.currentImage(width, height);
            if (image && hooks.writeImage(imageFolder + name, image, width, height)) files << name;
            // The loop occupies the GUI thread; this lets pending input through between two tiles,
            // just before the stop request is tested.
            QCoreApplication::processEvents();
            MP_UI_SetBrowserSubProgress(float(clock.elapsed() - paused));
            if (MP_UI_GetStopRequest()) {
                const qint64 asked = clock.elapsed();
                MP_UI_SetBrowserMode(0);
                // Stopping ends the loop but discards nothing: the pictures written so far still
                // get their page.
                if (GalleryAsk(this, tr("Berechnung abbrechen?"),
                               tr("Soll die Berechnung der Galerie wirklich abgebrochen werden?")))
                    break;
                // Without this reset the question would come back after the next tile.
                MP_UI_SetStopRequest(0);
                MP_UI_SetBrowserMode(2);
                // Takes the time spent in the question out of the reported run time: asked at
                // 10000 ms and answered at 13000 ms, 3000 ms are subtracted from then on.
                paused += clock.elapsed() - asked;
            }
        }
    }
    MP_UI_SetBrowserMode(0);
    // The gallery chooses nothing: the recipe applied before (a preset or the plain one) again.
    if (remembered) {
        resetLabelHighlights();
        emit updatePostProcessing(remembered->postProcessing(), remembered);
        remembered->setHighlighted(true);
        ensureSelectedVisible();
    } else {
        applyPlainRecipe();
    }
    if (hooks.previewMode() != previewMode) hooks.togglePreviewMode();
    hooks.restoreViewState();
    invalidatePreviews();

    // Reported after recipe, mode and view are restored, so a failed folder leaves the dock as a
    // finished run does.
    if (!folderMade) {
        reportPresetFileFailure(tr("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(imageFolder.toHtmlEscaped()));
        return;
    }
    PPUserPresets::SGalleryPage page;
    page.title = QStringLiteral("%1 %2").arg(programName, QCoreApplication::translate("Program", "LUMORA VERSION_PRO"));
    page.galleryWord = tr("Gallery");
    page.category = category;
    page.imageFolder = relative;
    page.cameraWord = tr("Kamera");
    page.isoWord = tr("ISO");
    // A null source or one of another type gives a null cast, and camera model and ISO keep the
    // page's defaults.
    if (const auto* exposure = dynamic_cast<const CExposure*>(g_pPostProcessingSource)) {
        page.cameraModel = exposure->GetCameraModel();
        page.iso = exposure->m_iISO;
    }
    page.files = files;
    page.footer = programName;
    page.date = QDate::currentDate().toString();
    // The page appears only complete, and only a written page is opened.
    const QString pagePath = galleryFolder + QLatin1Char('/') + category + QStringLiteral(".html");
    QSaveFile out(pagePath);
    bool written = out.open(QIODevice::WriteOnly);
    if (written) {
        // The result of write() need not be tested: QSaveFile remembers a write error, and
        // commit() then returns false without replacing the target file.
        out.write(PPUserPresets::GalleryPageHtml(page).toUtf8());
        written = out.commit();
    }
    if (!written) {
        reportPresetFileFailure(tr("Die Galerie \"%1\" konnte nicht geschrieben werden.").arg(pagePath.toHtmlEscaped()));
        return;
    }
    GUI::OpenLocalFileWithDesktop(pagePath);
}
