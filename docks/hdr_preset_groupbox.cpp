/*
 * Ties one preset recipe to a picture and a column of buttons. setPresetFile binds the recipe to a
 * file and derives the button states from it; renderPreview runs the recipe on the global preview
 * source and hands the pixmap to the label. Renaming, tagging and saving write the recipe's file
 * directly and then disable reset and save, because recipe and file agree again. Copying, deleting
 * and moving end in a signal whose receiver does the work. The favourite state is kept in one text
 * file shared by the tiles and read again on each query.
 */
#include "docks/hdr_preset_groupbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTextStream>
#include <QVBoxLayout>
#include <iostream>

#include "core/mp_settings.h"
#include "docks/hdr_exposure_label.h"
#include "docks/hdr_presets_dock.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_window_services.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"
#include "series/exposure.h"

namespace {

QString PresetTileTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }


}  // namespace

// A tile built as not editable leaves the save, rename, delete and tag pointers null, so code that
// touches those buttons has to test them first.
HDRPresetGroupBox::HDRPresetGroupBox(QWidget* parent, bool editable, GUI::IWindowServices& services)
    : QGroupBox(parent), m_bEditable(editable), m_rServices(services) {
    m_pPostProcessing = new CPostProcessing();

    const int screen = MP_UI_GetScreenWidth();
    const int x = screen >= 3840 ? 250 : (screen >= 2560 ? 140 : 60);
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pLabel = new HDRExposureLabel(this);
    // The picture grows with the screen class: x = 60 gives 270 x 205, x = 140 gives 350 x 265,
    // and x = 250 gives 460 x 347 because 750 / 4 is cut to 187.
    m_pLabel->setFixedSize(x + 210, x * 3 / 4 + 160);
    m_pLabel->m_bKeepHighlight = true;
    m_pLabel->m_iBorderWidth = 3;
    m_pLabel->updateStyle(false);
    // labelClicked is both a slot without arguments and a signal carrying the tile. The empty
    // qOverload picks the slot, which then emits the signal.
    connect(m_pLabel, &HDRExposureLabel::clicked, this, qOverload<>(&HDRPresetGroupBox::labelClicked));
    layout->addWidget(m_pLabel);

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(3);
    layout->addLayout(column);
    const int b = screen >= 3840 ? 26 : 18;
    auto button = [&](const char* icon, const QString& tip, void (HDRPresetGroupBox::*slot)(), int height) {
        auto* btn = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), QString(), this);
        btn->setMaximumSize(18, height);
        btn->setToolTip(PresetTileTip(tip));
        connect(btn, &QPushButton::clicked, this, slot);
        column->addWidget(btn);
        return btn;
    };
    auto spacer = [&] { column->addItem(new QSpacerItem(1, 8, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed)); };
    // Being checkable, the button has already switched when clicked arrives, so favouriteClicked
    // reads the new state from it.
    m_pFavouriteButton = button("PresetFavouriteUnselected", tr("Favourit"), &HDRPresetGroupBox::favouriteClicked, b);
    m_pFavouriteButton->setCheckable(true);
    spacer();
    m_pCopyButton = button("PresetCopy", tr("Duplizieren"), &HDRPresetGroupBox::copyClicked, b);
    m_pResetButton = button("PresetToDefault", tr("Zurücksetzen"), &HDRPresetGroupBox::reloadButtonClicked, b);
    if (editable) {
        m_pSaveButton = button("PresetSave", tr("Einstellungen speichern"), &HDRPresetGroupBox::saveClicked, b);
        m_pRenameButton = button("PresetEdit", tr("Umbenennen"), &HDRPresetGroupBox::renameClicked, b);
        m_pDeleteButton = button("PresetDelete", tr("Löschen"), &HDRPresetGroupBox::deleteClicked, b);
        spacer();
        m_pTagButton = button("PresetSearchTag", tr("Suchfilter setzen"), &HDRPresetGroupBox::tagClicked, 18);
    }

    setStyleSheet(QString::fromLatin1(screen < 3840 ? "QGroupBox {  padding-top: 10px;  padding-bottom: -7px; }"
                                                    : "QGroupBox {  padding-top: 13px;  padding-bottom: -7px; }") +
                  QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 6px; }"));
}

// The recipe is created without a parent object, so the tile has to delete it itself.
HDRPresetGroupBox::~HDRPresetGroupBox() { delete m_pPostProcessing; }

void HDRPresetGroupBox::setPresetFile(const QString& path) {
    // The marker is searched in the whole path, folder names included. Add-on tiles are editable
    // too, but without the marker their save, rename, delete and tag buttons stay hidden.
    m_bUser = path.contains(QLatin1String("_vu_"));
    m_pFavouriteButton->show();
    if (m_pRenameButton) m_pRenameButton->setVisible(m_bUser);
    if (m_pTagButton) m_pTagButton->setVisible(m_bUser);
    // Recipe and file are about to agree, so there is nothing to reset or to save yet.
    m_pResetButton->setEnabled(false);
    if (m_pSaveButton) {
        m_pSaveButton->setEnabled(false);
        m_pSaveButton->setVisible(m_bUser);
    }
    if (m_pDeleteButton) m_pDeleteButton->setVisible(m_bUser);

    // load takes no path of its own, so the path has to be set before it.
    m_pPostProcessing->setFilePath(path);
    // A faulty tile still exists and keeps its place in the dock's list; the dock's filters test
    // this flag and leave the tile out.
    m_bFaulty = !m_pPostProcessing->load();
    if (m_bFaulty)
        std::cout << "Preset skipped, it cannot be loaded: "
                  << (m_pPostProcessing->loadError().isEmpty() ? path + QStringLiteral(": unknown effect")
                                                               : m_pPostProcessing->loadError())
                         .toLocal8Bit()
                         .constData()
                  << std::endl;

    // setChecked does not emit clicked, so showing the stored state does not write the favourites
    // file again. The icon has to be updated by hand for the same reason.
    m_pFavouriteButton->setChecked(isFavourite(path));
    updateFavouriteIcon();
    setTitle(m_pPostProcessing->categoryDisplayName());
}

void HDRPresetGroupBox::setHighlighted(bool on) { m_pLabel->setHighlighted(on); }

bool HDRPresetGroupBox::isHighlighted() const { return m_pLabel->m_bHighlighted; }

void HDRPresetGroupBox::clearPreview() { m_pLabel->clear(); }

// Needs a global source with a preview image of at least 1 x 1 pixel. The new picture is set at
// the very end, so an early return leaves the label untouched.
bool HDRPresetGroupBox::renderPreview() {
    IExposure* source = g_pPostProcessingSource;
    if (!source || !source->m_pPreviewImage || source->m_iPreviewWidth < 1 || source->m_iPreviewHeight < 1)
        return false;
    m_pPostProcessing->setSourceImage(source);
    // The preview image is the input and the label's size the target, so the label must have its
    // final size before this call.
    if (!m_pPostProcessing->allocateBuffers(source->m_pPreviewImage, source->m_iPreviewWidth,
                                            source->m_iPreviewHeight, m_pLabel->width(), m_pLabel->height(), true))
        return false;
    // When the source has no full size, its preview size takes the place: a width of 0 with a
    // preview width of 800 passes 800.
    const int fullWidth = source->m_iWidth > 0 ? source->m_iWidth : source->m_iPreviewWidth;
    const int fullHeight = source->m_iHeight > 0 ? source->m_iHeight : source->m_iPreviewHeight;
    // An aborted run leaves a half-finished buffer: the old picture stays.
    if (!m_pPostProcessing->Process(fullWidth, fullHeight, true)) return false;
    // The call names no recipe, so it has to follow the run directly, before another render
    // replaces the shared result.
    const QPixmap pixmap = postProcessingPixmap(false, true);
    if (pixmap.isNull()) return false;
    m_pLabel->setPixmap(pixmap);
    return true;
}

// Picks up a result that is already there without running the recipe; a null pixmap leaves the
// picture as it is.
void HDRPresetGroupBox::setPreviewFromResult() {
    const QPixmap pixmap = postProcessingPixmap(false, true);
    if (!pixmap.isNull()) m_pLabel->setPixmap(pixmap);
}

void HDRPresetGroupBox::setResetEnabled(bool on) { m_pResetButton->setEnabled(on); }

void HDRPresetGroupBox::hideButtons() {
    // On a tile that is not editable four of these pointers are null. The casts give the list a
    // single element type.
    for (QPushButton* b : {static_cast<QPushButton*>(m_pFavouriteButton), static_cast<QPushButton*>(m_pRenameButton),
                           static_cast<QPushButton*>(m_pTagButton), static_cast<QPushButton*>(m_pResetButton),
                           static_cast<QPushButton*>(m_pCopyButton), static_cast<QPushButton*>(m_pDeleteButton),
                           static_cast<QPushButton*>(m_pSaveButton)})
        if (b) b->hide();
    m_pLabel->updateStyle(false);
}

void HDRPresetGroupBox::updateFavouriteIcon() {
    m_pFavouriteButton->setIcon(QIcon::fromTheme(
        m_pFavouriteButton->isChecked() ? QStringLiteral("PresetFavourite") : QStringLiteral("PresetFavouriteUnselected")));
}

// Reads the file on each call and keeps no copy, so a change made through one tile is seen by the
// others at once.
QStringList HDRPresetGroupBox::favouriteLines() {
    QStringList lines;
    QFile file(favouritesFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    QTextStream in(&file);
    while (!in.atEnd()) lines.append(in.readLine());
    return lines;
}

QString HDRPresetGroupBox::favouritesFilePath() {
    return HDRPresetsDockWidget::userSettingsPath() + QStringLiteral("favourites.ini");
}

bool HDRPresetGroupBox::isFavourite(const QString& path) {
    // One call reads the whole file. Code that tests many tiles should fetch favouriteLines once,
    // as setAllVisibleStates does.
    return HDRPresetGroupBox::favouriteLines().contains(path, Qt::CaseInsensitive);
}

// Reads the full list, changes it in memory and writes it back whole, so the other entries pass
// through unchanged.
bool HDRPresetGroupBox::setFavourite(bool add, const QString& path) {
    QStringList lines = HDRPresetGroupBox::favouriteLines();
    if (add) {
        if (!lines.contains(path, Qt::CaseInsensitive)) lines.append(path);
    } else {
        lines.removeAll(path);  // exact case only
    }
    const QString target = favouritesFilePath();
    // QSaveFile does not create missing folders, and the settings folder may not exist before the
    // first favourite is stored.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Written completely or not at all: a failed write keeps the old list.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::cout << "favourites.ini cannot be written: " << file.errorString().toLocal8Bit().constData()
                  << std::endl;
        return false;
    }
    QTextStream out(&file);
    for (const QString& line : lines) out << line << '\n';
    // The text stream buffers its output, so without this flush the commit could store a file that
    // lacks the last lines.
    out.flush();
    // Until the commit the lines stand in a temporary file; only this step puts them in place of
    // the old list.
    if (!file.commit()) {
        std::cout << "favourites.ini cannot be written: " << file.errorString().toLocal8Bit().constData()
                  << std::endl;
        return false;
    }
    return true;
}

void HDRPresetGroupBox::labelClicked() { emit labelClicked(this); }

void HDRPresetGroupBox::favouriteClicked() {
    // The file is written before the signal goes out, because the dock's handler counts the
    // favourites by reading it again.
    setFavourite(m_pFavouriteButton->isChecked(), m_pPostProcessing->filePath());
    updateFavouriteIcon();
    emit favouritePresetClicked(this);
}

// Only asks for the name and counts the use. Creating the copy is left to the receiver of the
// signal, and the tile itself stays unchanged.
void HDRPresetGroupBox::copyClicked() {
    const QString name = GUI::GetTextInput(this, tr("Voreinstellung kopieren"), tr("Vergeben sie einen Namen:"),
                                           m_pPostProcessing->displayName() + " (" + tr("Kopie") + ")", tr("OK"),
                                           tr("Abbrechen"));
    // A null name means the dialog was cancelled, so nothing is counted or emitted.
    if (name.isNull()) return;
    m_rServices.CountUsage(QStringLiteral("m_iPresetCreated"));
    m_rServices.ReportUsageEvent(QStringLiteral("0605_PresetCreated"));
    emit copyPresetClicked(this, name);
}

void HDRPresetGroupBox::renameClicked() {
    const QString name = GUI::GetTextInput(this, tr("Voreinstellung umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                                           m_pPostProcessing->displayName(), tr("OK"), tr("Abbrechen"));
    if (name.isNull()) return;
    m_rServices.CountUsage(QStringLiteral("m_iPresetRenamed"));
    m_rServices.ReportUsageEvent(QStringLiteral("0607_PresetRenamed"));
    m_pPostProcessing->setDisplayName(name);
    // Saves the whole recipe and not just the name. Other pending changes reach the file too,
    // which is why reset and save are disabled below.
    m_pPostProcessing->save(false);
    setTitle(m_pPostProcessing->categoryDisplayName());
    m_pResetButton->setEnabled(false);
    if (m_pSaveButton) m_pSaveButton->setEnabled(false);
}

void HDRPresetGroupBox::tagClicked() {
    const QString tag =
        GUI::GetTextInput(this, tr("Suchfilter setzen"), tr("Vergeben Sie einen Suchfilter für diese Voreinstellung."),
                          m_pPostProcessing->m_sSearchTagDisplay, tr("OK"), tr("Abbrechen"));
    if (tag.isNull()) return;
    m_pPostProcessing->m_sSearchTag = tag;
    m_pPostProcessing->m_sSearchTagDisplay = tag;
    // As with renaming, pending changes of the recipe are stored together with the tag.
    m_pPostProcessing->save(false);
    m_pResetButton->setEnabled(false);
    if (m_pSaveButton) m_pSaveButton->setEnabled(false);
    // The tag list is built from the recipes in memory, so it can be refreshed only after both tag
    // fields are set. The pointer is null while no dock is registered.
    if (g_pPresetsDockWidget) g_pPresetsDockWidget->FillFilterTagComboBoxFromPresets();
}

void HDRPresetGroupBox::saveClicked() {
    m_pPostProcessing->save(false);
    m_pResetButton->setEnabled(false);
    if (m_pSaveButton) m_pSaveButton->setEnabled(false);
}

void HDRPresetGroupBox::reloadButtonClicked() {
    reloadClicked(true, true);
    m_rServices.ReportUsageEvent(QStringLiteral("0608_PresetToDefault"));
}

// Loads the recipe from its file again and so drops the changes made in the tile, then has it
// applied like a click on the picture.
void HDRPresetGroupBox::reloadClicked(bool bForceUpdate, bool askforreload) {
    if (!GUI::SecurityQuery(this, tr("Voreinstellung zurücksetzen"),
                            tr("Soll die Voreinstellung \"%1\" wirklich zurückgesetzt werden?")
                                .arg(m_pPostProcessing->displayName()),
                            tr("Ja"), tr("Nein"), askforreload, true))
        return;
    m_bFaulty = !m_pPostProcessing->load();
    // The main window renders this preset again even when nothing of it changed.
    m_pPostProcessing->m_bRecalculate = bForceUpdate;
    m_pResetButton->setEnabled(false);
    if (m_pSaveButton) m_pSaveButton->setEnabled(false);
    // The dock answers this signal by applying the recipe and then clearing the highlight of its
    // tiles, so this tile can be highlighted only afterwards.
    emit labelClicked(this);
    setHighlighted(true);
}

void HDRPresetGroupBox::deleteClicked() {
    if (!GUI::SecurityQuery(this, tr("Voreinstellung löschen"),
                            tr("Soll die Voreinstellung \"%1\" wirklich gelöscht werden?")
                                .arg(m_pPostProcessing->displayName()),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    // The entry is removed first, while the recipe still supplies the path. Neither the preset
    // file nor the tile is removed here; that is left to the receiver of the signal.
    setFavourite(false, m_pPostProcessing->filePath());
    m_rServices.CountUsage(QStringLiteral("m_iPresetDeleted"));
    m_rServices.ReportUsageEvent(QStringLiteral("0606_PresetDeleted"));
    emit deletePresetClicked(this);
}

void HDRPresetGroupBox::moveUpClicked() {
    m_rServices.CountUsage(QStringLiteral("m_iPresetResorted"));
    emit movePresetUpClicked(this);
}

void HDRPresetGroupBox::moveDownClicked() {
    m_rServices.CountUsage(QStringLiteral("m_iPresetResorted"));
    emit movePresetDownClicked(this);
}
