// The LUT area's exchange and derivation: Hald images, the LUT database, LUTs made from pictures
// and from the difference between the HDR image and the result, and the two thumbnail browsers.
#include <FreeImage.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "app/result_formats.h"
#include "core/mp_display.h"
#include "core/mp_helpers.h"
#include "core/mp_imagefile.h"
#include "core/mp_resample.h"
#include "core/mp_settings.h"
#include "docks/hdr_lut_area.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "postprocessing/lut/pp_lut_database.h"
#include "postprocessing/panels/pp_panel_host.h"
#include "postprocessing/pp_blend_modes.h"
#include "series/bitmap_conversion.h"
#include "services/mp_lut_derive.h"

namespace {

// Whether the file name ends with one of the endings the program's image writer takes its format
// from; a name without one gets the ending of the chosen dialog filter.
bool LutHasWriterEnding(const QString& file) {
    return ResultFormatOf(file).id != EResultFormat::None;
}

// Looks the key up in the dock's translation context. Callers wrap each literal in
// QT_TRANSLATE_NOOP with that same context, because the extraction tool cannot see a key that
// arrives through a variable; a differing context would leave the text untranslated.
QString LutActText(const char* key) { return QCoreApplication::translate("HDRPostProcessingDockWidget", key); }
QString LutSeriesText(const char* key) { return QCoreApplication::translate("CExposureSeries", key); }

// The fixed sheet of the size and folder questions; min-width and min-height are the box's own.
QString LutQuestionSheet(int minWidth, int minHeight) {
    // The STYLE_ words are tokens rather than style-sheet values, so callers pass the result
    // through resolveStyleTokens when that seam is set. The chained arg calls fill %1 first and %2
    // second, which ties the order of the two calls to width, then height.
    return QStringLiteral(
               "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
               "min-width:%1px; min-height: %2px; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
               "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: "
               "0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: "
               "STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: "
               "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); "
               "border-radius: STYLE_BORDERRADIUS-1; border: 1px solid #STYLE_MAINCOLOR+3; }")
        .arg(minWidth)
        .arg(minHeight);
}

// An image file at its own size as RGB48, through the engine's image-file reader.
bool LutLoadImageFile(const QString& file, std::vector<u16>* pixels, int* width, int* height) {
    // The loaded bitmap belongs to this function from here on. Once the null check is passed,
    // every path runs through the single FreeImage_Unload below.
    const ImageFile::LoadResult loaded = ImageFile::Load(file);
    FIBITMAP* bitmap = loaded.bitmap;
    if (!bitmap) return false;
    bool ok = false;
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    // A bitmap can carry a header without pixels or a pixel type the converter does not take; both
    // count as unreadable and leave ok false.
    if (w > 0 && h > 0 && FreeImage_HasPixels(bitmap) && IsConvertiblePixelType(bitmap)) {
        // Huge pictures can make the allocation throw. Catching it here turns that into an
        // ordinary failure and keeps the exception from jumping over the unload.
        try {
            // Three 16-bit values per pixel. The widening to size_t comes before the
            // multiplication, so the product of large sides is not formed in int.
            pixels->assign(size_t(w) * size_t(h) * 3, 0);
            ok = ConvertBitmapToRGB48(bitmap, pixels->data(), true);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    FreeImage_Unload(bitmap);
    // The sizes are written only on success, so a caller's zeros survive a failure. The pixel
    // vector may already have been resized by then and must not be used when false is returned.
    if (ok) {
        *width = w;
        *height = h;
    }
    return ok;
}

// An image file rescaled to exactly width x height (bilinear from its own size).
int LutLoadImageScaled(const QString& file, int width, int height, u16* destination, int* fileWidth, int* fileHeight) {
    if (file.isEmpty()) return MP_NOPATH;
    if (!destination) return MP_ZEROPOINTER;
    std::vector<u16> pixels;
    int w = 0, h = 0;
    if (!LutLoadImageFile(file, &pixels, &w, &h)) return -1;
    // The file's own size is reported because scaling to the requested size drops the aspect
    // ratio; setThumbnail needs it to give the picture its proportions back.
    if (fileWidth) *fileWidth = w;
    if (fileHeight) *fileHeight = h;
    // The source range is the whole file picture, so it is stretched and not cropped: a 3000 x
    // 2000 file requested at 1000 x 1000 is squeezed by 3 across and by 2 down.
    MP_MT_ResampleRGB48((float)width, (float)height, (float)width, (float)w, (float)h, 0.0f, 0.0f, (float)w, (float)h,
                        pixels.data(), destination);
    return MP_SUCCESS;
}

}  // namespace

// ---- Shared helpers ---------------------------------------------------------------------------------

QString HDRLutArea::buttonStyle(bool wide) const {
    // Screens from 3840 pixels of width on get the larger buttons: a wide button is 80 x 20 at
    // 3839 and 110 x 30 at 3840.
    if (m_iScreenWidth < 3840)
        return wide ? QStringLiteral("QPushButton{min-width:80px; min-height: 20px}")
                    : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}");
    return wide ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                : QStringLiteral("QPushButton{min-width:80px; min-height: 30px}");
}

// Blocks until the box is closed. The setting for security queries is not read here, so callers
// test it first and let && skip the question; with the setting off their action goes ahead
// unasked.
bool HDRLutArea::askQuestion(const QString& title, const QString& text) {
    HDRMessageBox box(this, QMessageBox::Question, title, text, LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ja")),
                      LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Nein")));
    const QString style = buttonStyle(true);
    for (QAbstractButton* b : box.buttons()) b->setStyleSheet(style);
    GUI::ExecMessageBox(box);
    return box.isYesClicked();
}

// With the showMessage seam set no box is built at all, which lets the refusal paths run without a
// user interface.
void HDRLutArea::inform(const QString& title, const QString& text) {
    if (showMessage) {
        showMessage(title, text);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(),
                      LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Ok")));
    const QString style = buttonStyle(false);
    for (QAbstractButton* b : box.buttons()) b->setStyleSheet(style);
    GUI::ExecMessageBox(box);
}

// ---- Hald images ----------------------------------------------------------------------------------

void HDRLutArea::lutSaveHaldButtonClicked() {
    // The export draws a neutral Hald picture, sends it through the adjusted LUT and writes the
    // outcome. The usage event comes first, so a click is reported even when no LUT is held.
    usage("1107_LUTSaveToHald");
    // Without a LUT there is nothing to export (the engine's LUT routines need two points).
    if (m_iLUTSize < CCurrentLut::kMinSize) return;

    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setText(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Hald-Bild Groesse")));
    box.setInformativeText(
        LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "In welcher Groesse soll das Hald-Bild gespeichert werden?")));
    QPushButton* b25 = box.addButton(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "25 Stuetzpunkte")),
                                     QMessageBox::ActionRole);
    QPushButton* b64 = box.addButton(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "64 Stuetzpunkte")),
                                     QMessageBox::ActionRole);
    QPushButton* b256 = box.addButton(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "256 Stuetzpunkte")),
                                      QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Abbrechen")),
                                        QMessageBox::RejectRole);
    // Escape or closing the window counts as this button. None of the three size comparisons below
    // then matches, points stays 0 and the method leaves.
    box.setEscapeButton(cancel);
    if (greenButtonStyle) greenButtonStyle(b64);
    if (redButtonStyle) redButtonStyle(cancel);
    const QString sheet = LutQuestionSheet(150, 30);
    box.setStyleSheet(resolveStyleTokens ? resolveStyleTokens(sheet) : sheet);
    GUI::ExecMessageBox(box);
    int points = 0;
    if (box.clickedButton() == b25) points = 25;
    else if (box.clickedButton() == b64) points = 64;
    else if (box.clickedButton() == b256) points = 256;
    if (points == 0) return;

    // A Hald picture is square and has one pixel per table entry: 64 points give 64 x 64 x 64 =
    // 262144 entries, which is 512 x 512. In the same way 25 points need a side of 125 and 256
    // points a side of 4096.
    const int level = MP_HaldLevelOfPoints(points);
    const int side = MP_HaldSide(level);
    // At 256 points this is 4096 x 4096 x 3 values of two bytes, about 100 million bytes. The
    // non-throwing form lets a failed allocation end the export before a file dialog appears.
    std::unique_ptr<u16[]> image(new (std::nothrow) u16[size_t(side) * size_t(side) * 3]);
    if (!image) return;

    QString dir = getLastSaveValue ? getLastSaveValue(QStringLiteral("lastDialogPath")) : QString();
    // A set results folder wins over the last dialog folder. The chosen folder is remembered
    // further down only when no results folder is set, so the fixed folder does not overwrite the
    // user's last one.
    if (!resultsPath.isEmpty()) dir = resultsPath;
    // With the folder "/out", the title "Warm" and 64 points the proposal is "/out/Warm_Hald-64".
    // It has no ending; the writer still needs one to pick its format.
    const QString proposed = dir + QStringLiteral("/") + m_sLUTTitle + QStringLiteral("_Hald-") + QString::number(points);
    const QString caption = LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT als Hald-Bild speichern"));
    const QString filter = QStringLiteral("TIF 8-Bit (*.tif);;PNG 16-Bit (*.png)");
    QString path;
    if (getSaveFileName) {
        path = getSaveFileName(caption, proposed, filter);
    } else {
        QString selected = QStringLiteral("TIF 8-Bit (*.tif)");
        path = QFileDialog::getSaveFileName(this, caption, proposed, filter, &selected);
        // Only the built-in dialog's path is completed: "Warm" with the PNG filter becomes
        // "Warm.png", while a name that already has a known ending keeps it whatever filter is
        // selected. A path from the seam is taken as it comes.
        if (!path.isEmpty() && !LutHasWriterEnding(path))
            path += selected.startsWith(QLatin1String("PNG")) ? QStringLiteral(".png") : QStringLiteral(".tif");
    }
    if (path.isEmpty()) return;
    if (resultsPath.isEmpty() && setLastSaveValue)
        setLastSaveValue(QStringLiteral("lastDialogPath"), QFileInfo(path).absolutePath());

    // In the identity picture each pixel holds the colour of its own table position. After the LUT
    // has run over it, the pixels are the LUT's output at those positions, which is what an import
    // reads back.
    if (MP_FillHaldIdentity(level, image.get()) != MP_SUCCESS) return;
    // The adjusted table is computed afresh from the loaded one and the present slider values, so
    // the export contains the adjustments. Its point count is independent of the picture's: a
    // 17-point LUT can be written as a 64-point Hald image.
    MP_calcLUTtoLUTCalcWith(m_iLUTSize, m_fLUT.data(), m_fLUTCalc.data(), lutSettings());
    // The layer method is passed along too, so its effect on the neutral colours becomes part of
    // the exported picture.
    MP_calcLUTtoImage(side, side, m_iLUTSize, m_fLUTCalc.data(), lutLayerBlendMode(), image.get());
    if (writeImage) writeImage(path, image.get(), side, side);
}

// Cancelling, an unreadable file, an unsuitable picture or lack of memory all return before
// stopTiles, so a running computation is interrupted only once a converted table is ready to take
// over.
void HDRLutArea::lutLoadFromHaldImageButtonClicked() {
    usage("1108_LUTfromHaldImage");
    const QString path = selectImageFile ? selectImageFile()
                                         : QFileDialog::getOpenFileName(this, LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Bild einladen")));
    if (path.isEmpty()) return;
    std::vector<u16> pixels;
    int width = 0, height = 0;
    const bool loaded = loadImage ? loadImage(path, &pixels, &width, &height) : LutLoadImageFile(path, &pixels, &width, &height);
    if (!loaded) return;
    // MP_HaldToLUT receives only a pointer and the side, no length. The buffer is therefore
    // compared with the reported size here, since a loadImage seam supplies the vector and the
    // dimensions separately.
    if (width != height || MP_HaldTableSize(width) == 0 || pixels.size() < size_t(width) * size_t(height) * 3) {
        inform(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Hald Bild zu LUT kovertieren")),
               LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Es wurde kein gueltiges Hald Bild gefunden.")));
        return;
    }
    // Read beside the current LUT: it is replaced only by a complete table.
    std::vector<float> table;
    try {
        // The full fixed capacity is taken because the point count is known only after the
        // conversion, and because this vector becomes m_fLUT by the swap below, whose data pointer
        // goes to the engine without a length.
        table.assign(size_t(CCurrentLut::kTableFloats), 0.0f);
    } catch (const std::bad_alloc&) {
        return;
    }
    int size = 0;
    if (MP_HaldToLUT(pixels.data(), width, table.data(), &size) != MP_SUCCESS) return;
    stopTiles();
    // Clearing has to come before the assignments that follow; placed after them it would discard
    // the LUT just read.
    clearLUT();
    m_iLUTSize = size;
    m_sLUTTitle = width == 125   ? LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT from Hald-25"))
                  : width == 512 ? LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT from Hald-64"))
                                 : LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT from Hald-256"));
    // This LUT has no source picture. An empty path makes lutLoadIndexAddImage return at once, so
    // the previous and next buttons and the size and type buttons leave the table alone.
    m_sLUTImagePath.clear();
    m_fLUT.swap(table);
    m_pLUTDatabaseComboBox->SetCurrentIndex(0, true);
    lutChangedFinish();
}

// ---- LUT database -----------------------------------------------------------------------------------

QString HDRLutArea::defaultLutDatabasePath() { return LutDefaultDatabasePath(); }

// A folder set in the member takes precedence; the stored one is consulted only when the member is
// empty.
QString HDRLutArea::currentLutDatabasePath() const {
    if (!lutDatabasePath.isEmpty()) return lutDatabasePath;
    return LutReadDatabasePath(userSettingsPath);
}

// The member is updated only if it was already in use, because it would otherwise hide the newly
// stored folder from currentLutDatabasePath. This happens even when writing failed, so the running
// area uses the new folder while false reports that it was not stored.
bool HDRLutArea::setLutDatabasePath(QString& folder) {
    const bool written = LutWriteDatabasePath(userSettingsPath, folder);
    if (!lutDatabasePath.isEmpty()) lutDatabasePath = folder;
    return written;
}

// The combo box starts with the "nothing selected" item and a separator, so index 5 is
// m_lutDatabaseFiles[3]. An index outside that list falls back to the shown text plus ".cube". The
// folder is joined without a separator and must end with "/".
QString HDRLutArea::lutFilePath(int index) const {
    const int entry = index - 2;
    const QString folder = currentLutDatabasePath();
    if (entry >= 0 && entry < m_lutDatabaseFiles.size()) return folder + m_lutDatabaseFiles[entry];
    return folder + m_pLUTDatabaseComboBox->itemText(index) + QStringLiteral(".cube");
}

void HDRLutArea::rescanLUTDatabase() {
    const QVector<SLutDatabaseEntry> entries = LutScanDatabase(currentLutDatabasePath());
    // Clearing and refilling change the current index several times; blocked signals keep those
    // steps from acting as user choices. The previous blocking state is restored at the end
    // instead of false, so a caller that had blocked the box keeps it blocked.
    const bool blocked = m_pLUTDatabaseComboBox->blockSignals(true);
    m_pLUTDatabaseComboBox->clear();
    m_pLUTDatabaseComboBox->addItem(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT nichts ausgewählt")));
    m_pLUTDatabaseComboBox->insertSeparator(1);
    m_lutDatabaseFiles.clear();
    // The items and the file list grow in step. lutFilePath depends on the fixed distance of two
    // between them, so an item added to only one side would make it return the wrong file.
    for (const SLutDatabaseEntry& e : entries) {
        m_pLUTDatabaseComboBox->addItem(e.name);
        m_lutDatabaseFiles << e.fileName;
    }
    m_pLUTDatabaseComboBox->setCurrentIndex(0);
    m_pLUTDatabaseComboBox->blockSignals(blocked);
}

// The search does not stop at a match: of several entries with the same text the last one ends up
// selected. Without a match the selection stays as it was.
void HDRLutArea::selectLUTDatabaseEntry(const QString& name) {
    if (!m_pLUTDatabaseComboBox) return;
    for (int i = 0; i < m_pLUTDatabaseComboBox->count(); ++i)
        if (m_pLUTDatabaseComboBox->itemText(i) == name) m_pLUTDatabaseComboBox->SetCurrentIndex(i, true);
}

void HDRLutArea::lutAddDatabaseButtonClicked() {
    usage("1111_LUTAddDatabase");
    const QString folder = currentLutDatabasePath();
    // mkdir creates just the last folder of the path, so its parent has to exist already.
    if (!QDir(folder).exists()) QDir().mkdir(folder);
    // The entry is written from the adjusted table, so it is brought up to date with the sliders
    // first. A saved entry therefore has the adjustments built in, not stored beside it.
    if (m_iLUTSize >= CCurrentLut::kMinSize)
        MP_calcLUTtoLUTCalcWith(m_iLUTSize, m_fLUT.data(), m_fLUTCalc.data(), lutSettings());
    const QString title = LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Add Database Dialog"));
    const QString label = LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Enter Name:"));
    const QString name = getText ? getText(title, label, m_sLUTTitle)
                                 : GUI::GetTextInput(this, title, label, m_sLUTTitle,
                                                     LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "OK")),
                                                     LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Abbrechen")));
    // A null string means the dialog was cancelled. An empty but non-null name counts as an answer
    // and goes on to the validity check.
    if (name.isNull()) return;
    // The name becomes a file name in the folder: nothing that leads out of it.
    if (!LutIsValidEntryName(name)) {
        inform(title, LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                                   "Der Name darf weder Pfadtrenner (/ oder \\) noch \"..\" enthalten.")));
        return;
    }
    // An entry of that name keeps its file (whatever the letter case of its ending); replacing it
    // is asked first.
    QString fileName = name + QStringLiteral(".cube");
    bool exists = false;
    for (const SLutDatabaseEntry& e : LutScanDatabase(folder))
        if (e.name == name) {
            fileName = e.fileName;
            exists = true;
        }
    // Catches a file of the default name that the scan did not list, so that it is not overwritten
    // without the question either.
    if (!exists && QFileInfo::exists(folder + fileName)) exists = true;
    if (exists && GUI::SettingsProvider().AlwaysShowSecurityQueries() &&
        !askQuestion(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Datenbank")),
                     LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                                  "Ein LUT Stil dieses Namens ist bereits gespeichert. Wollen Sie ihn ersetzen?"))))
        return;
    writeCubeLutFile(folder + fileName, m_fLUTCalc.data());
    // The rescan ends with index 0 selected, so the saved entry must be looked up by name
    // afterwards. An index taken before the rescan could point to another entry, because the list
    // has been rebuilt.
    rescanLUTDatabase();
    selectLUTDatabaseEntry(name);
    updateLUTArea();
}

void HDRLutArea::lutDelDatabaseButtonClicked() {
    // Indexes 0 and 1 (nothing chosen, the separator) name no file.
    const int index = m_pLUTDatabaseComboBox->currentIndex();
    if (index < 2) return;
    if (GUI::SettingsProvider().AlwaysShowSecurityQueries() &&
        !askQuestion(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Preset löschen")),
                     LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                                  "LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?"))))
        return;
    // Reported only after the confirmation, so a declined deletion leaves no usage event.
    usage("1112_LUTRemoveDatabase");
    // The path has to be worked out before the rescan, which replaces the file list the index
    // refers to.
    const QString file = lutFilePath(index);
    // A file that has disappeared in the meantime is passed over, and the rescan then drops its
    // entry just the same.
    if (QFileInfo(file).isFile()) QFile::remove(file);
    rescanLUTDatabase();
    updateLUTArea();
}

void HDRLutArea::lutSetDatabaseFolderButtonClicked() {
    const QString current = currentLutDatabasePath();
    // The choice between the standard folder and another one is offered only when a different
    // folder is in use; with the standard folder active the folder dialog opens directly.
    if (current != defaultLutDatabasePath()) {
        QMessageBox box;
        box.setIcon(QMessageBox::Question);
        box.setText(LutSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "LUT Databank Ordner festlegen")));
        box.setInformativeText(
            LutSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Möchten Sie den LUT Datenbank Ordner neu festlegen?")));
        QPushButton* standard =
            box.addButton(LutSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Standardordner")), QMessageBox::ActionRole);
        QPushButton* choose =
            box.addButton(LutSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Ordner festlegen")), QMessageBox::ActionRole);
        QPushButton* cancel =
            box.addButton(LutSeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        if (greenButtonStyle) greenButtonStyle(standard);
        if (redButtonStyle) redButtonStyle(cancel);
        const QString sheet = LutQuestionSheet(220, 30);
        box.setStyleSheet(resolveStyleTokens ? resolveStyleTokens(sheet) : sheet);
        GUI::ExecMessageBox(box);
        if (box.clickedButton() == standard) {
            // setLutDatabasePath takes a modifiable reference and rewrites the separators in it,
            // hence the local copy.
            QString folder = defaultLutDatabasePath();
            setLutDatabasePath(folder);
            rescanLUTDatabase();
            updateLUTArea();
            return;
        }
        // Cancel and Escape both end here without touching the stored folder.
        if (box.clickedButton() != choose) return;
    }
    const QString caption = LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Datenbank-Pfad auswählen"));
    QString folder = getExistingDirectory ? getExistingDirectory(caption, current)
                                          : QFileDialog::getExistingDirectory(this, caption, current, QFileDialog::ShowDirsOnly);
    // An empty result means the folder dialog was cancelled, and the old folder stays in force.
    if (folder.isEmpty()) return;
    setLutDatabasePath(folder);
    rescanLUTDatabase();
    updateLUTArea();
    if (GUI::SettingsProvider().AlwaysShowInformation())
        inform(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Pfad gesetzt")),
               LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                            "Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert."))
                   .arg(std::max(0, m_pLUTDatabaseComboBox->count() - 2)));
}

// ---- LUTs from pictures -------------------------------------------------------------------------------

QStringList HDRLutArea::lutPicturePatterns() {
    static const char* const patterns[] = {
        "*.jpg", "*.jpeg", "*.jif", "*.jxr",  "*.hdp", "*.wdp", "*.tif", "*.tiff", "*.tif32", "*.png",
        "*.jp2", "*.bmp",  "*.psd", "*.pcx",  "*.tga", "*.pcd", "*.ppm", "*.koa",  "*.iff",   "*.lbm",
        "*.pict", "*.pct", "*.pic", "*.sgi",  "*.exr", "*.hdr", "*.pfm", "*.dng",  "*.cr2",   "*.crw",
        "*.raf", "*.fff",  "*.3fr", "*.iiq",  "*.kdc", "*.dcr", "*.mrw", "*.nef",  "*.nrw",   "*.nrf",
        "*.orf", "*.rw2",  "*.raw", "*.rwl",  "*.pef", "*.x3f", "*.srw", "*.sr2",  "*.srf",   "*.arw"};
    QStringList list;
    for (const char* p : patterns) list << QString::fromLatin1(p);
    return list;
}

// The picture arrives stretched to a square, so its shape is rebuilt from the file's own size at a
// fixed height T. A 6000 x 4000 file on a 1920-wide screen gives T = 150 and a thumbnail of about
// 225 x 150. If memory runs out the label keeps its former picture.
void HDRLutArea::setThumbnail(const u16* picture, int width, int height, int fileWidth, int fileHeight,
                              const QString& path) {
    const float T = float(m_iScreenWidth < 2560 ? 150 : (m_iScreenWidth < 3840 ? 190 : 245));
    // The lower limit of 1 matters for the loop below: a height of 0 would stay 0 under
    // multiplication and never reach T. Sizes can be 0 when a loader does not fill them in.
    float fw = float(std::max(1, fileWidth)), fh = float(std::max(1, fileHeight));
    // Both sides are multiplied by the same factor in each step, which preserves the ratio. Only
    // one of the two loops does the main work, depending on whether the file is lower or higher
    // than T.
    while (fh < T) {
        fw *= 1.0001f;
        fh *= 1.0001f;
    }
    while (fh > T) {
        fw *= 0.9999f;
        fh *= 0.9999f;
    }
    const int tw = std::max(1, int(fw)), th = std::max(1, int(fh));
    std::unique_ptr<u16[]> small(new (std::nothrow) u16[size_t(tw) * size_t(th) * 3]);
    if (!small) return;
    QImage image(tw, th, QImage::Format_ARGB32);
    if (image.isNull()) return;
    // Scaling the whole square to tw x th undoes the earlier stretching, because tw and th have
    // the file's proportions.
    MP_ResampleRGB48((float)tw, (float)th, (float)tw, (float)width, (float)height, 0.0f, 0.0f, (float)width, (float)height,
                     picture, small.get());
    std::unique_ptr<u32[]> argb(new (std::nothrow) u32[size_t(tw) * size_t(th)]);
    if (!argb) return;
    MP_MT_ConvertRGB48ToARGB32(tw, th, small.get(), argb.get());
    // Rows are copied one at a time through scanLine, so the image's own row layout decides where
    // each one starts.
    for (int y = 0; y < th; ++y) std::copy_n(argb.get() + size_t(y) * tw, tw, reinterpret_cast<u32*>(image.scanLine(y)));
    // The tooltip is rich text; without escaping, a path containing "&" or "<" would be read as
    // markup.
    m_pLUTImageLabel->setToolTip(QStringLiteral("<H4><p>") + path.toHtmlEscaped() + QStringLiteral("</p></H4><p></p>"));
    m_pLUTImageLabel->setPixmap(QPixmap::fromImage(image));
    m_pLUTImageLabel->setAlignment(Qt::AlignCenter);
    m_pLUTImageLabel->adjustSize();
}

// Reads the picture at a fixed 1000 x 1000, derives the table from its statistics and takes title
// and path from the file name. An empty path asks the user. With clearFirst a failure leaves no
// LUT; without it the current LUT stays until a new table is complete.
void HDRLutArea::createLUTFromImageFile(const QString& chosenPath, bool clearFirst) {
    constexpr int kSide = 1000;
    const int n = selectedLutSize();
    // One bit per type button: type 1 gives 1, type 2 gives 2 and type 3 gives 4. Clicks through
    // exclusiveClick leave one button checked, but the mask could carry several, for instance 5
    // for types 1 and 3.
    const int kinds = (m_pLUTType1Button->isChecked() ? 1 : 0) | (m_pLUTType2Button->isChecked() ? 2 : 0) |
                      (m_pLUTType3Button->isChecked() ? 4 : 0);
    std::unique_ptr<u16[]> picture(new (std::nothrow) u16[size_t(kSide) * kSide * 3]);
    stopTiles();
    if (clearFirst) clearLUT();
    m_pLUTDatabaseComboBox->setCurrentIndex(0);
    QString path = chosenPath;
    if (picture && path.isEmpty())
        path = selectImageFile ? selectImageFile()
                               : QFileDialog::getOpenFileName(this, LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Bild einladen")));
    int fileWidth = 0, fileHeight = 0;
    if (picture && !path.isEmpty()) {
        const int loaded = loadImageToRGB48 ? loadImageToRGB48(path, kSide, kSide, picture.get(), &fileWidth, &fileHeight)
                                            : LutLoadImageScaled(path, kSide, kSide, picture.get(), &fileWidth, &fileHeight);
        std::vector<float> table;
        try {
            // A failed allocation leaves the vector empty. The test below treats that like an
            // unreadable picture, so the method still reaches its common end.
            table.assign(size_t(CCurrentLut::kTableFloats), 0.0f);
        } catch (const std::bad_alloc&) {
        }
        if (loaded == 0 && !table.empty() &&
            MP_LUTFromImageStatistics(kSide, kSide, picture.get(), n, kinds, table.data()) == MP_SUCCESS) {
            QString slashed = path;
            // Forward slashes are required later: lutLoadIndexAddImage cuts the folder at the last
            // "/" and compares whole paths to find the current picture.
            slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
            QString title = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
            // Only the last ending is removed, so "sea.view.jpg" becomes "sea.view". A name such
            // as ".jpg" leaves nothing and gets the default title.
            if (title.contains(QLatin1Char('.'))) title = title.left(title.lastIndexOf(QLatin1Char('.')));
            if (title.isEmpty()) title = LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "My LUT Savename"));
            m_iLUTSize = n;
            m_sLUTTitle = title;
            m_sLUTImagePath = slashed;
            m_fLUT.swap(table);
            setThumbnail(picture.get(), kSide, kSide, fileWidth, fileHeight, slashed);
        }
    }
    // Runs after a cancelled dialog or a failure as well, because the tiles were stopped and the
    // LUT may have been cleared in any case.
    lutChangedFinish();
}

void HDRLutArea::lutLoadFromImageButtonClicked() {
    usage("1101_LUTfromImage");
    createLUTFromImageFile(QString(), true);
}

// The current result takes the same route as a picture file by being written to a fixed name in
// the settings folder. That file then counts as the LUT's picture: the title becomes
// "tempResultImage", and the size and type buttons derive again from it.
void HDRLutArea::lutLoadFromActualImageButtonClicked() {
    usage("1106_LUTfromActualImage");
    if (!host || userSettingsPath.isEmpty()) return;
    int width = 0, height = 0;
    const u16* image = host->getCurrentImage(&width, &height);
    if (!image || width < 1 || height < 1) return;
    QString folder = userSettingsPath;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString file = folder + QStringLiteral("tempResultImage.jpg");
    if (!writeImage || !writeImage(file, image, width, height)) return;
    createLUTFromImageFile(file, true);
}

void HDRLutArea::lutLoadIndexAddImage(qint32 addtoindex) {
    // Without a picture there is no folder to step through.
    if (m_sLUTImagePath.isEmpty()) return;
    const QString folder = m_sLUTImagePath.left(m_sLUTImagePath.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/");
    QStringList names = QDir(folder).entryList(lutPicturePatterns(), QDir::Files);
    // The order is by character code, so "Z.jpg" comes before "a.jpg". Sorting here fixes the
    // stepping order independently of the directory listing.
    std::sort(names.begin(), names.end());
    if (names.isEmpty()) return;
    // If the current picture is no longer in the folder, stepping starts from the first name.
    int current = 0;
    for (int i = 0; i < names.size(); ++i)
        if (folder + names[i] == m_sLUTImagePath) current = i;
    // Stepping wraps around: with five pictures, index 4 plus 1 gives 5 and becomes 0, while 0
    // minus 1 becomes 4. A step of 0 derives the LUT again from the same picture, which the size
    // and type buttons use.
    int next = current + addtoindex;
    if (next < 0) next = int(names.size()) - 1;
    if (next >= names.size()) next = 0;
    createLUTFromImageFile(folder + names[next], false);
}

// Makes a group of toggle buttons behave like radio buttons. It relies on sender(), so it works
// only while a slot runs through a signal; a direct call finds no sender and does nothing.
void HDRLutArea::exclusiveClick(GUI::CPushButton* const* group, int count) {
    auto* sender = qobject_cast<GUI::CPushButton*>(QObject::sender());
    if (!sender) return;
    // Must be read before the loop sets the states. Clicking the button that is already active has
    // just unchecked it, so fresh is false; the loop checks it again and the LUT is not derived a
    // second time.
    const bool fresh = sender->isChecked();
    for (int k = 0; k < count; ++k) group[k]->setChecked(group[k] == sender);
    if (fresh) lutLoadIndexAddImage(0);
}

void HDRLutArea::lutSizeButtonClicked() {
    GUI::CPushButton* const group[4] = {m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button};
    exclusiveClick(group, 4);
}

void HDRLutArea::lutTypeButtonClicked() {
    GUI::CPushButton* const group[3] = {m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button};
    exclusiveClick(group, 3);
}

// ---- LUT from the image difference ----------------------------------------------------------------

void HDRLutArea::lutCreateFromImageDifferenceButtonClicked() {
    // The explanation appears once per program run, shared by all instances of the area, and is
    // not remembered across starts.
    static bool firstUse = true;
    if (firstUse) {
        firstUse = false;
        QMessageBox box;
        box.setIcon(QMessageBox::Information);
        box.setText(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT from Image Difference Infobox Überschrift")));
        box.setInformativeText(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT from Image Difference Infobox Inhalt")));
        QPushButton* next = box.addButton(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Weiter")),
                                          QMessageBox::AcceptRole);
        if (greenButtonStyle) greenButtonStyle(next);
        const QString sheet = LutQuestionSheet(180, 30);
        box.setStyleSheet(resolveStyleTokens ? resolveStyleTokens(sheet) : sheet);
        GUI::ExecMessageBox(box);
    }
    stopTiles();
    const bool previewBefore = host && host->isPreviewMode();
    if (previewBefore) host->togglePreviewMode();  // full-size images
    // The LUT is removed before the images are fetched, so the new table does not build on the old
    // one as the area's current LUT.
    clearLUT();
    // Real-time computation is off while the images are compared. The former state is kept because
    // it has to be restored on both paths below, with or without usable images.
    const bool realTimeBefore = host && host->isRealTimeChecked();
    if (realTimeBefore) host->toggleRealTime();

    int rw = 0, rh = 0, hw = 0, hh = 0;
    const u16* result = host ? host->getCurrentImage(&rw, &rh) : nullptr;
    const u16* hdr = host ? host->getHDRImage(&hw, &hh) : nullptr;
    // Both images must be there with the same size (the result is computed from the HDR image).
    const bool usable = result && hdr && hw > 0 && hh > 0 && rw == hw && rh == hh;
    if (usable) {
        std::vector<float> table;
        try {
            table.assign(size_t(CCurrentLut::kTableFloats), 0.0f);
        } catch (const std::bad_alloc&) {
        }
        const double start = MP_TimerNow();
        if (!table.empty() && MP_LUTFromImageDifference(hw, hh, result, hdr, table.data()) == MP_SUCCESS) {
            // The difference table has 64 points whatever size button is checked.
            m_iLUTSize = 64;
            m_sLUTTitle = LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Dateiname LUT from Difference"));
            m_sLUTImagePath.clear();
            m_fLUT.swap(table);
        }
        std::printf("Multiple Exposures: %.0f ms - Ystep: %d\n", MP_TimerElapsedMs(start),
                    MP_LUTDifferenceRowStep(i64(hw) * hh));
        updateLUTArea();
        // The new LUT already contains the change those edits made between the HDR image and the
        // result; left active, they would be applied on top of it. No null check for host is
        // needed in this branch, since usable images can only have come from it.
        if (resetEditingState) resetEditingState();
        host->recalculateHDR(false, false);
        if (host->isRealTimeChecked() != realTimeBefore) host->toggleRealTime();
        PPPanel::recompute(host);
    } else if (host && host->isRealTimeChecked() != realTimeBefore) {
        host->toggleRealTime();
    }
    // Preview mode returns only after the full-size recomputation, and the presets' previews are
    // invalidated last so that they follow the final state.
    if (host && host->isPreviewMode() != previewBefore) host->togglePreviewMode();
    if (host) host->invalidatePreviews(false);
}

// ---- Browsers -------------------------------------------------------------------------------------

void HDRLutArea::addBrowserVariant(std::vector<PPLayerModeVariant>& variants) {
    // The recomputation has to come before the image is fetched, otherwise the thumbnail would
    // show the previous entry. One variant is added even when there is no image, which keeps the
    // list in step with the caller's names and index list.
    PPPanel::recompute(host);
    int width = 0, height = 0;
    const u16* pixels = host ? host->getCurrentImage(&width, &height) : nullptr;
    variants.push_back(PPVariantFromImage(pixels, width, height));
}

// Tries each database entry on the current image, collects the thumbnails and then loads the
// chosen one. The combo box and the held LUT serve as working state during the run, so both are
// set anew at the end.
void HDRLutArea::lutBrowserButtonClicked() {
    usage("1113_LUTBrowseDatabase");
    const int entries = m_pLUTDatabaseComboBox->count() - 2;
    if (entries <= 0) {
        inform(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "kein LUT vorhanden")),
               LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Es sind keine LUT Stile gespeichert.")));
        return;
    }
    // The question matters because the run overwrites the held LUT and can only bring back a
    // database entry; a LUT made from a picture is lost even when nothing is chosen.
    if (m_iLUTSize != 0 && GUI::SettingsProvider().AlwaysShowSecurityQueries() &&
        !askQuestion(LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Browser")),
                     LutActText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                                  "LUT Browser trotz Verlust der aktuellen Einstellungen starten?"))))
        return;
    const bool previewBefore = host && host->isPreviewMode();
    // Has to be read before the combo box is reset two lines below, since it is the entry to
    // return to when nothing is chosen.
    const int remembered = m_pLUTDatabaseComboBox->currentIndex();
    clearLUT();
    m_pLUTDatabaseComboBox->setCurrentIndex(0);
    updateLUTArea();
    if (host) {
        host->saveViewState();
        host->stopPreviewGeneration();
        // Thumbnails need no full-size result, so the run works in preview mode; the earlier mode
        // is put back after the choice.
        if (!previewBefore) host->togglePreviewMode();
    }

    // The browser holds 512 entries: the first 512 of the database are shown.
    const int n = std::min(entries, kMaxBrowserEntries);
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserSubProgress(0.0f);
    QElapsedTimer timer;
    timer.start();
    std::vector<PPLayerModeVariant> variants;
    QStringList names;
    QList<int> indexOf;
    int current = 0;
    for (int k = 0; k < n; ++k) {
        const int i = k + 2;
        MP_UI_SetBrowserProgress(float(k + 1) / float(n));
        m_pLUTDatabaseComboBox->SetCurrentIndex(i, true);
        // Each file is read into a separate object and swapped in only when complete, so a refused
        // file cannot leave half a table in the area.
        CCurrentLut loaded;
        if (loaded.LoadLUTFromFile(lutFilePath(i), loaded.m_fLUT.data(), false)) {
            m_iLUTSize = loaded.m_iLUTSize;
            m_sLUTTitle = loaded.m_sLUTTitle;
            m_fLUT.swap(loaded.m_fLUT);
        }
        updateLUTArea();
        addBrowserVariant(variants);
        MP_UI_SetBrowserSubProgress(float(timer.elapsed()));
        names << m_pLUTDatabaseComboBox->itemText(i);
        // current is a position in the thumbnail list, not a combo box index: the entry at index 2
        // is position 0.
        if (i == remembered) current = k;
        indexOf << i;
    }
    MP_UI_SetBrowserMode(0);
    stopTiles();
    const int chosen = chooseVariant ? chooseVariant(variants, names, current) : -1;
    variants.clear();
    if (chosen == kLayerModeBrowserCancelled) return;

    // The position is turned back into a combo box index, so choice 3 selects index 5. Any value
    // outside the list, such as -1, returns to the remembered entry.
    const int target = chosen >= 0 && chosen < indexOf.size() ? indexOf[chosen] : remembered;
    clearLUT();
    m_pLUTDatabaseComboBox->SetCurrentIndex(target, true);
    // Indexes 0 and 1 have no file, so returning to them leaves the area without a LUT.
    if (target >= 2) {
        CCurrentLut loaded;
        if (loaded.LoadLUTFromFile(lutFilePath(target), loaded.m_fLUT.data(), false)) {
            m_iLUTSize = loaded.m_iLUTSize;
            m_sLUTTitle = loaded.m_sLUTTitle;
            m_fLUT.swap(loaded.m_fLUT);
        }
    }
    updateLUTArea();
    if (host) {
        // The mode is restored before the recomputation so that the final result has the right
        // size; the view state follows once that image exists.
        if (host->isPreviewMode() != previewBefore) host->togglePreviewMode();
        PPPanel::recompute(host);
        host->restoreViewState();
        if (host->presetsDockVisible()) host->invalidatePreviews(true);
    }
    adjustSize();
}

// Works like the LUT browser but varies only the layer method. The held LUT is not touched and the
// method can be set back, so no question is asked.
void HDRLutArea::lutLayerBrowserButtonClicked() {
    usage("1114_LUTLayerBrowse");
    if (!m_pLUTLayerComboBox) return;
    const bool previewBefore = host && host->isPreviewMode();
    if (host) {
        host->saveViewState();
        host->stopPreviewGeneration();
        if (!previewBefore) host->togglePreviewMode();
    }
    const int n = m_pLUTLayerComboBox->count();
    const int remembered = m_pLUTLayerComboBox->currentIndex();
    MP_UI_SetBrowserMode(1);
    MP_UI_SetBrowserSubProgress(0.0f);
    QElapsedTimer timer;
    timer.start();
    std::vector<PPLayerModeVariant> variants;
    QStringList names;
    QList<int> indexOf;
    int current = 0;
    // The limit counts collected thumbnails, not combo box items, because separators produce none.
    for (int i = 0; i < n && int(variants.size()) < kMaxBrowserEntries; ++i) {
        MP_UI_SetBrowserProgress(float(i + 1) / float(n));
        const QString text = m_pLUTLayerComboBox->itemText(i);
        if (text.isEmpty()) continue;  // separator
        m_pLUTLayerComboBox->SetCurrentIndex(i, true);
        addBrowserVariant(variants);
        MP_UI_SetBrowserSubProgress(float(timer.elapsed()));
        names << text;
        // Separators make positions and indexes drift apart: with A, separator, B, the item B is
        // index 2 but thumbnail 1. Hence the position is taken from the list's size, and indexOf
        // leads back to the item.
        if (i == remembered) current = int(variants.size()) - 1;
        indexOf << i;
    }
    MP_UI_SetBrowserMode(0);
    std::printf("Create Images: %lld ms\n", (long long)timer.elapsed());
    stopTiles();
    const int chosen = chooseVariant ? chooseVariant(variants, names, current) : -1;
    variants.clear();
    if (chosen == kLayerModeBrowserCancelled) return;
    // A choice outside the list puts back the method that was active before, which the loop above
    // had replaced.
    m_pLUTLayerComboBox->SetCurrentIndex(chosen >= 0 && chosen < indexOf.size() ? indexOf[chosen] : remembered, true);
    if (host) {
        if (host->isPreviewMode() != previewBefore) host->togglePreviewMode();
        PPPanel::recompute(host);
        host->restoreViewState();
        if (host->presetsDockVisible()) host->invalidatePreviews(true);
    }
}
