/*
 * Joins the recipes of two dock tiles into a new preset file and rebuilds that file whenever one
 * of the two combo boxes changes. showEvent asks the dock for a result path, fills the combos and
 * starts presetSelected, which writes both recipes to scratch files, loads them into one
 * CPostProcessing and saves the sum at m_sResultPath. The tiles load from these files, so they
 * work on their own recipe objects and not on the dock's. confirmClicked saves the chosen name and
 * sets m_bConfirmed before closing, because done removes the result file while that flag is false.
 * The dock is told about the file after the dialog has closed.
 */
#include "docks/hdr_preset_combine_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iostream>

#include "core/mp_settings.h"
#include "docks/hdr_exposure_label.h"
#include "docks/hdr_preset_groupbox.h"
#include "docks/hdr_presets_dock.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "gui_window_services.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

QString CombineTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

bool CombineLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

void CombineLogFailure(const QString& what, const QString& path) {
    std::cout << "PresetCombiner: " << what.toLocal8Bit().constData() << " " << path.toLocal8Bit().constData()
              << std::endl;
}

}  // namespace

// The name is appended directly, so the settings folder must end with a slash. The scratch names
// do not match the lumorapp_vu_*.ini pattern of the dock, so a leftover file is not picked up as a
// user preset.
QString HDRPresetCombineWindow::tempPathA() {
    return HDRPresetsDockWidget::userSettingsPath() + QStringLiteral("_tempA.ini");
}
QString HDRPresetCombineWindow::tempPathB() {
    return HDRPresetsDockWidget::userSettingsPath() + QStringLiteral("_tempB.ini");
}

// Builds the widgets and connections, while the presets are read in showEvent, so one dialog
// object can be shown again with a changed dock.
HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* dock,
                                               GUI::IWindowServices& services)
    : HDRInfoDialog(parent), m_pDock(dock), m_rServices(services) {
    setWindowIcon(QIcon::fromTheme(QStringLiteral("PresetCombine")));
    setWindowTitle(tr("Voreinstellungen kombinieren"));
    const bool large = CombineLargeScreen();

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->insertLayout(0, column);

    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("combine_addition"));
    page->setStyleSheet(
        m_rServices.ResolveStyleTokens(QStringLiteral(".QWidget { background: #STYLE_BACKGROUND+1; }")));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);

    // QT_TR_NOOP only marks the literals for translation; tr(tip) translates them here at run
    // time. The signal is connected while the combo is still empty, which is why showEvent has to
    // block it during filling.
    auto makeCombo = [&](const char* tip) {
        auto* combo = new GUI::CComboBox(page, false);
        combo->setMaxVisibleItems(15);
        combo->setFixedHeight(large ? 32 : 24);
        combo->setToolTip(CombineTip(tr(tip)));
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRPresetCombineWindow::presetSelected);
        return combo;
    };
    // The tiles are built as editable and therefore own the full set of buttons, which are hidden
    // at once. setPresetFile shows some of them again, so each later load needs another
    // hideButtons.
    auto makeTile = [&](const char* tip) {
        auto* tile = new HDRPresetGroupBox(page, true, m_rServices);
        tile->setToolTip(CombineTip(tr(tip)));
        tile->picture()->m_bHighlightEnabled = false;
        tile->hideButtons();
        return tile;
    };
    auto comboColumn = [&](GUI::CComboBox* combo, HDRPresetGroupBox* tile) {
        auto* col = new QVBoxLayout();
        auto* box = new QHBoxLayout();
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(combo);
        col->addLayout(box);
        col->addWidget(tile);
        return col;
    };
    m_pComboA = makeCombo(QT_TR_NOOP("PostProcessing Preset A"));
    m_pComboB = makeCombo(QT_TR_NOOP("PostProcessing Preset B"));
    m_pTileA = makeTile(QT_TR_NOOP("tooltip Preset Groupbox A"));
    m_pTileB = makeTile(QT_TR_NOOP("tooltip Preset Groupbox B"));
    m_pResultTile = makeTile(QT_TR_NOOP("tooltip Preset Groupbox Result"));
    // renderPreview passes the label's size to allocateBuffers, so this size also sets the size of
    // the rendered result picture.
    m_pResultTile->picture()->setFixedSize(504, 320);

    auto* row1 = new QHBoxLayout();
    row1->addLayout(comboColumn(m_pComboA, m_pTileA));
    row1->addSpacing(10);
    auto* plus = new QLabel(page);
    plus->setPixmap(QIcon::fromTheme(QStringLiteral("PresetCombineAdd")).pixmap(32, 32));
    plus->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    plus->setScaledContents(false);
    row1->addWidget(plus);
    row1->addSpacing(10);
    row1->addLayout(comboColumn(m_pComboB, m_pTileB));
    pageLayout->addLayout(row1);
    auto* row2 = new QHBoxLayout();
    row2->setAlignment(Qt::AlignHCenter);
    row2->addWidget(m_pResultTile);
    pageLayout->addLayout(row2);

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("combine_presets_tab"));
    m_pTabWidget->addTab(page, tr("Addieren"));
    column->addWidget(m_pTabWidget);
    // Connected after addTab, because adding the first page already changes the current index and
    // would call tabChanged in the middle of construction.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDRPresetCombineWindow::tabChanged);

    auto* buttons = new QHBoxLayout();
    buttons->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    buttons->addWidget(new QWidget(this));
    m_pConfirmButton = new QPushButton(tr("Kombinieren"), this);
    m_pConfirmButton->setToolTip(CombineTip(tr("Kombinieren ausführen")));
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setToolTip(CombineTip(tr("Kombinieren abbrechen")));
    m_rServices.SetGreenButtonStyle(m_pConfirmButton);
    m_rServices.SetRedButtonStyle(m_pCancelButton);
    for (QPushButton* b : {m_pConfirmButton, m_pCancelButton}) {
        b->setFixedSize(large ? 136 : 76, large ? 40 : 34);
        buttons->addWidget(b);
    }
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::cancelClicked);
    column->addLayout(buttons);
    m_pConfirmButton->setFocus();
    addInfoPanel();
}

void HDRPresetCombineWindow::showHelp() {
    if (infoBrowser() && GUI::MainWindowServices()) infoBrowser()->setHtml(GUI::MainWindowServices()->InfoDockHtml());
}

// The text has to reach the main window first, since showHelp reads it back from there as HTML.
void HDRPresetCombineWindow::tabChanged(int index) {
    if (index == 0 && GUI::MainWindowServices())
        GUI::MainWindowServices()->SetInfoDockText(tr("HDRPresetCombineWindow Addition"));
    showHelp();
}

void HDRPresetCombineWindow::showEvent(QShowEvent* event) {
    // Read before tabChanged replaces the text; done puts this value back.
    if (GUI::MainWindowServices()) m_sSavedInfoText = GUI::MainWindowServices()->InfoDockHtml();
    // setCurrentIndex signals a real change only, so with page 0 already current tabChanged is
    // called by hand.
    if (m_pTabWidget->currentIndex() == 0)
        tabChanged(0);
    else
        m_pTabWidget->setCurrentIndex(0);
    m_bConfirmed = false;
    // Without a dock the path stays empty, which makes presetSelected return early and done leave
    // the result file alone.
    m_sResultPath = m_pDock ? m_pDock->createNewPresetFilePath() : QString();

    // Unblocked, the clearing and filling below would run presetSelected in between, with file
    // writes and renders for a half-filled list.
    const bool blockedA = m_pComboA->blockSignals(true), blockedB = m_pComboB->blockSignals(true);
    m_pComboA->clear();
    m_pComboB->clear();
    int current = -1;
    if (m_pDock)
        for (int i = 0; i < m_pDock->presetGroupBoxCount(); ++i) {
            HDRPresetGroupBox* tile = m_pDock->presetGroupBox(i);
            if (tile->m_bFaulty) continue;
            // The row carries the tile's dock index, because skipped faulty tiles shift the rows:
            // with tile 1 faulty, rows 0, 1 and 2 stand for tiles 0, 2 and 3.
            m_pComboA->addItem(tile->title(), i);
            m_pComboB->addItem(tile->title(), i);
            // Counts rows and not tiles, so the value fits setCurrentIndex. It stays -1 when no
            // loadable tile is highlighted, and A then starts at row 0.
            if (tile->isHighlighted()) current = m_pComboA->count() - 1;
        }
    m_pComboA->setCurrentIndex(current >= 0 ? current : 0);
    m_pComboB->setCurrentIndex(0);
    m_pComboA->blockSignals(blockedA);
    m_pComboB->blockSignals(blockedB);
    // The signals were blocked above, so the first combination is built by one direct call.
    presetSelected(0);
    m_pComboA->setFixedWidth(m_pTileA->width());
    m_pComboB->setFixedWidth(m_pTileB->width());
    HDRInfoDialog::showEvent(event);
}

// Both combos share this slot, so the passed index is ignored and both selections are read again.
void HDRPresetCombineWindow::presetSelected(int) {
    if (!m_pDock || m_pComboA->count() == 0 || m_sResultPath.isEmpty()) return;
    const int a = m_pComboA->currentData().toInt(), b = m_pComboB->currentData().toInt();
    // The indices were stored when the dialog was shown, so they are checked against the dock's
    // present tile count.
    if (a < 0 || b < 0 || a >= m_pDock->presetGroupBoxCount() || b >= m_pDock->presetGroupBoxCount()) return;
    // These are the dock's live recipes, so changes not yet saved to their preset files go into
    // the combination as well.
    CPostProcessing* ppA = m_pDock->presetGroupBox(a)->postProcessing();
    CPostProcessing* ppB = m_pDock->presetGroupBox(b)->postProcessing();
    QDir().mkpath(HDRPresetsDockWidget::userSettingsPath());
    if (!ppA->saveToFile(tempPathA(), false)) CombineLogFailure("cannot write", tempPathA());
    if (!ppB->saveToFile(tempPathB(), false)) CombineLogFailure("cannot write", tempPathB());
    m_pTileA->setPresetFile(tempPathA());
    m_pTileA->hideButtons();
    m_pTileA->renderPreview();
    m_pTileB->setPresetFile(tempPathB());
    m_pTileB->hideButtons();
    m_pTileB->renderPreview();

    // Removes the result of the previous selection, so that a failed save below does not leave it
    // standing for the new one.
    QFile::remove(m_sResultPath);
    CPostProcessing result;
    // Both loads go into the same object, so the order of these two calls decides which operators
    // run first.
    result.loadFromFile(tempPathA());
    result.loadFromFile(tempPathB());
    result.setDisplayName(ppA->displayName() + QStringLiteral(" + ") + ppB->displayName());
    // This is the key of the dock's "Benutzer" button, so that filter finds the preset once it is
    // added.
    result.setCategory(QStringLiteral("user"));
    if (!result.saveToFile(m_sResultPath, false)) CombineLogFailure("cannot write", m_sResultPath);
    // The local result object ends with this function; confirmClicked works on the recipe the tile
    // loads here.
    m_pResultTile->setPresetFile(m_sResultPath);
    m_pResultTile->hideButtons();
    m_pResultTile->renderPreview();
}

void HDRPresetCombineWindow::confirmClicked() {
    CPostProcessing* result = m_pResultTile->postProcessing();
    const QString name = GUI::GetTextInput(this, tr("Voreinstellungen kombinieren"), tr("Vergeben sie einen Namen:"),
                                           result->displayName(), tr("OK"), tr("Abbrechen"));
    // A null string means cancelled. An empty string that is not null passes this test.
    if (name.isNull()) return;
    result->setDisplayName(name);
    if (!result->save(false)) {
        // The combination stays open: nothing was added, and the user hears why.
        HDRMessageBox box(this, QMessageBox::Warning, tr("Voreinstellungen kombinieren"),
                          tr("Die Voreinstellung konnte nicht gespeichert werden."), QString(), tr("Ok"));
        GUI::ExecMessageBox(box);
        return;
    }
    // Must be set before close(), which leads through QDialog into done, where an unset flag
    // deletes the result file.
    m_bConfirmed = true;
    close();
    m_rServices.CountUsage(QStringLiteral("m_iPresetCreated"));
    // Uses the file after done has run, which works because the confirmed flag kept it.
    if (m_pDock) m_pDock->createNewPresetFromFilePath(m_sResultPath);
}

void HDRPresetCombineWindow::cancelClicked() { close(); }

// Cancel, confirm and Escape all end here, so the info text and the scratch files are handled in
// one place.
void HDRPresetCombineWindow::done(int r) {
    if (GUI::MainWindowServices()) GUI::MainWindowServices()->SetInfoDockText(m_sSavedInfoText);
    QFile::remove(tempPathA());
    QFile::remove(tempPathB());
    if (!m_bConfirmed && !m_sResultPath.isEmpty()) QFile::remove(m_sResultPath);
    HDRInfoDialog::done(r);
}
