/*
 * Turns the preset files on disk into a filterable grid of tiles and passes the chosen recipe to
 * the host. The constructor creates the tiles from the system, add-on and user folders and
 * connects the two updatePostProcessing signals to the host's ApplyPreset. Filter and search set
 * m_bShown on the tiles, and relayoutPresetGroupBoxes then places the shown ones. The highlight
 * marks the selected tile, while m_bCalculated remembers which tile's recipe counts as applied.
 * LoadProject only prepares that state; invalidatePreviews later applies the recipe, restores the
 * scroll position and starts the timer that fills in the pictures.
 */
#include "docks/hdr_presets_dock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>
#include <cstdlib>
#include <iostream>

#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "docks/hdr_exposure_label.h"
#include "docks/hdr_preset_groupbox.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_window_services.h"
#include "postprocessing/pp_postprocessing.h"
#include "postprocessing/pp_result_cache.h"

// Set near the end of the constructor, after the tiles exist, and reset by the destructor. Tiles
// reach the dock's tag list through it and test it for null.
HDRPresetsDockWidget* g_pPresetsDockWidget = nullptr;

namespace {

// Part of the system file pattern: with 3, files named lumorapp_v3_*.ini are listed and those of
// other format numbers are passed over.
constexpr int kPresetFormatVersion = 3;
// Milliseconds between two timer ticks. The pause lets the event loop handle input between the
// renders.
constexpr int kPreviewInterval = 20;
constexpr double kStopWaitMs = 2000.0;
// The plain recipe's file in a project's data folder.
const QString kPlainRecipeFile = QStringLiteral("lumorapp_plain.ini");

// The key is compared with a recipe's category. The caption is only marked for translation here
// and is translated when the button is created.
struct SCategoryButton {
    const char* key;
    const char* caption;
};

// The category buttons in panel order (two a row); the favourites button follows them.
const SCategoryButton kCategoryButtons[14] = {
    {"", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Alle")},
    {"user", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Benutzer")},
    {"wetplate", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Nassplatte")},
    {"rollfilm", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Rollfilm")},
    {"vintage", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Vintage")},
    {"polarization", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Polarisation")},
    {"pocket", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Pocket Kamera")},
    {"newspaper", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Alte Zeitung")},
    {"holga", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Plastiklinse")},
    {"lomo", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Lomografie")},
    {"obscura", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Kamera Obscura")},
    {"freestyle", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Freestyle")},
    {"faultexposure", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Fehlbelichtung")},
    {"crosscolor", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Cross Color")},
};

// An empty function means that no provider is set and currentSources builds the default folders.
std::function<SPresetSources()>& SourcesProvider() {
    static std::function<SPresetSources()> provider;
    return provider;
}

// std::exit does not return, so with this handler the dock's construction ends here. A handler
// that does return lets the dock finish without tiles.
void DefaultMissingPresets() {
    QMessageBox::critical(nullptr, HDRPresetsDockWidget::tr("Critical error"),
                          HDRPresetsDockWidget::tr("No post-processing presets found! Please reinstall..."),
                          QMessageBox::Ok);
    std::exit(-1);
}

std::function<void()>& MissingPresetsHandler() {
    static std::function<void()> handler = DefaultMissingPresets;
    return handler;
}

// Screen class addition E: 60 below 2560 pixels, 140 below 3840, else 250.
int PresetsScreenAddition() {
    const int width = MP_UI_GetScreenWidth();
    return width < 2560 ? 60 : (width < 3840 ? 140 : 250);
}

bool PresetsLargeScreen() { return MP_UI_GetScreenWidth() >= 3840; }

QString PresetsDockTip(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

// One step of the construction log: the whole milliseconds since `start`, then the text.
void LogPresetStep(double start, const QString& text) {
    std::cout << (long long)MP_TimerElapsedMs(start) << text.toLocal8Bit().constData() << std::endl;
}

// The files of `folder` matching `pattern`, sorted by name.
QStringList ListPresetFolder(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList(QStringList{pattern}, QDir::Files, QDir::Name);
}

// The user settings folder the window services of the last presets dock built named; empty when
// they named none.
QString& PresetsUserFolder() {
    static QString folder;
    return folder;
}

}  // namespace

// ---- Sources ------------------------------------------------------------------------------------

QString HDRPresetsDockWidget::userSettingsPath() {
    // Callers append file names directly to this path, so a folder named by the window services
    // has to end with a slash like the default below.
    if (!PresetsUserFolder().isEmpty()) return PresetsUserFolder();
    return QDir::homePath() + QStringLiteral("/Lumora 4 Pro/");
}

// A provider replaces the whole result, add-ons included; its values are not merged with the
// defaults.
SPresetSources HDRPresetsDockWidget::currentSources() const {
    if (SourcesProvider()) return SourcesProvider()();
    SPresetSources sources;
    // Depends on the working directory of the process at the moment of the call.
    sources.systemFolder = QDir::currentPath() + QStringLiteral("/settings/");
    sources.userFolder = userSettingsPath();
    for (const SPresetAddon& addon : m_rHost.AddonPresets()) {
        // The two lists run in parallel: entry i of the names belongs to entry i of the prefixes.
        sources.addonPrefixes.append(addon.presetPrefix);
        sources.addonNames.append(addon.ppxmlName);
    }
    return sources;
}

// The constructor reads the sources once, so a provider has to be set before the dock is built.
// Passing an empty function brings the default folders back.
void HDRPresetsDockWidget::setSourcesProvider(std::function<SPresetSources()> provider) {
    SourcesProvider() = std::move(provider);
}

void HDRPresetsDockWidget::setMissingPresetsHandler(std::function<void()> handler) {
    // An empty handler is replaced by the default, so the constructor can call the stored one
    // without testing it.
    MissingPresetsHandler() = handler ? std::move(handler) : std::function<void()>(DefaultMissingPresets);
}

// Yields the files in the order in which the constructor makes tiles, with the flag saying whether
// the tile is editable. The constructor has its own copy of these steps, so patterns and order
// must be changed in both. Unlike the constructor, this lists add-on and user files even when the
// system folder has none.
std::vector<SPresetFile> HDRPresetsDockWidget::discoverPresetFiles(const SPresetSources& sources) {
    std::vector<SPresetFile> files;
    const QString pattern = QStringLiteral("lumorapp_v%1_*.ini").arg(kPresetFormatVersion);
    for (const QString& name : ListPresetFolder(sources.systemFolder, pattern))
        files.push_back({sources.systemFolder + name, false});
    const QString addonFolder = sources.userFolder + QStringLiteral("Addons/") + QStringLiteral("settings/");
    QStringList added;
    for (const QString& prefix : sources.addonPrefixes) {
        // An empty prefix would turn the pattern into *.ini and take in unrelated files of the
        // folder.
        if (prefix.isEmpty()) continue;
        for (const QString& name : ListPresetFolder(addonFolder, prefix + QStringLiteral("*.ini"))) {
            const QString path = addonFolder + name;
            // Two prefixes can match one file: "ab" and "abc" both find abc1.ini, which is then
            // listed once, at the place of the first prefix.
            if (added.contains(path)) continue;
            added.append(path);
            files.push_back({path, true});
        }
    }
    for (const QString& name : ListPresetFolder(sources.userFolder, QStringLiteral("lumorapp_vu_*.ini")))
        files.push_back({sources.userFolder + name, true});
    return files;
}

// ---- Construction ----------------------------------------------------------------------------

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, IPresetsDockHost& host,
                                           GUI::IWindowServices& services, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), m_rHost(host), m_rServices(services) {
    // Has to come before currentSources, which takes the user folder from here, as do the tiles
    // when they look up their favourite state.
    PresetsUserFolder() = services.UserSettingsPath();
    // The recipe that is applied when no tile is chosen; it belongs to the dock and has no tile.
    m_pPlainPostProcessing = std::make_unique<CPostProcessing>();
    contentLayout()->setSizeConstraint(QLayout::SetFixedSize);
    contentLayout()->setContentsMargins(5, 11, 5, 11);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setStyleSheet(m_rServices.ResolveStyleTokens(
        "QScrollArea { background-color: transparent; border: 0px solid #STYLE_MAINCOLOR-2; }"));
    setMinimumHeight(300);

    m_pCategoryPanel = createCategoryPanel();
    contentLayout()->addWidget(m_pCategoryPanel);

    m_pTilesArea = new QScrollArea(this);
    contentLayout()->addWidget(m_pTilesArea);
    m_pTilesArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTilesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTilesArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTilesArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTilesArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* tiles = new QWidget();
    m_pTileGrid = new QGridLayout(tiles);
    m_pTileGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTileGrid->setSizeConstraint(QLayout::SetFixedSize);
    m_pTileGrid->setContentsMargins(2, 2, 2, 2);
    m_pTileGrid->setSpacing(5);
    // The scroll area takes over the widget. addPresetGroupBox uses it as parent of the tiles, so
    // it has to be set before the first one is made.
    m_pTilesArea->setWidget(tiles);

    // Presets: system, add-ons, user, each folder's files by name.
    const SPresetSources sources = currentSources();
    double t = MP_TimerNow();
    const QString systemPattern = QStringLiteral("lumorapp_v%1_*.ini").arg(kPresetFormatVersion);
    const QStringList systemFiles = ListPresetFolder(sources.systemFolder, systemPattern);
    LogPresetStep(t, " ms - System getPresetsFromFolder");
    // Without system presets the add-on and user presets are not loaded either, even if the
    // handler returns.
    if (systemFiles.isEmpty()) {
        MissingPresetsHandler()();
    } else {
        t = MP_TimerNow();
        // False makes tiles without save, rename, delete and tag buttons, so system presets cannot
        // be overwritten from their tile.
        for (const QString& name : systemFiles) addPresetGroupBox(sources.systemFolder + name, false);
        LogPresetStep(t, " ms - System CreatePresetGroupBoxes");

        const QString addonFolder = sources.userFolder + QStringLiteral("Addons/") + QStringLiteral("settings/");
        QStringList added;
        // Loops by index because the log line needs the name belonging to the prefix; value(slot)
        // gives an empty text if the name list is shorter.
        for (int slot = 0; slot < sources.addonPrefixes.size(); ++slot) {
            const QString& prefix = sources.addonPrefixes[slot];
            if (prefix.isEmpty()) continue;
            t = MP_TimerNow();
            for (const QString& name : ListPresetFolder(addonFolder, prefix + QStringLiteral("*.ini"))) {
                const QString path = addonFolder + name;
                if (added.contains(path)) continue;
                added.append(path);
                addPresetGroupBox(path, true);
            }
            LogPresetStep(t, " ms - Addon " + sources.addonNames.value(slot) + " CreatePresetGroupBoxes");
        }

        t = MP_TimerNow();
        const QStringList userFiles = ListPresetFolder(sources.userFolder, QStringLiteral("lumorapp_vu_*.ini"));
        LogPresetStep(t, " ms - User getPresetsFromFolder");
        t = MP_TimerNow();
        for (const QString& name : userFiles) addPresetGroupBox(sources.userFolder + name, true);
        LogPresetStep(t, " ms - User CreatePresetGroupBoxes");
    }

    // The program applies presets and renders the selected tile.
    t = MP_TimerNow();
    // The signal has two overloads. This one carries no preview flag; the one below passes the
    // flag on to the host.
    connect(this, qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing), this,
            [this](CPostProcessing* pp, HDRPresetGroupBox* tile) { m_rHost.ApplyPreset(pp, tile); });
    connect(this, qOverload<CPostProcessing*, HDRPresetGroupBox*, bool>(&HDRPresetsDockWidget::updatePostProcessing),
            this, [this](CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview) {
                m_rHost.ApplyPreset(pp, tile, preview);
            });
    // The timer repeats but is not started here. invalidatePreviews starts it once there is an
    // image to render.
    m_PreviewTimer.setSingleShot(false);
    connect(&m_PreviewTimer, &QTimer::timeout, this, &HDRPresetsDockWidget::createOnePreview);
    LogPresetStep(t, " ms - Connect");

    t = MP_TimerNow();
    FillFilterTagComboBoxFromPresets();
    LogPresetStep(t, " ms - FillFilterTagComboBoxFromPresets");

    g_pPresetsDockWidget = this;

    t = MP_TimerNow();
    resetLabelHighlights();
    LogPresetStep(t, " ms - resetLabelHighlights");
    t = MP_TimerNow();
    EnableFilterButtons();
    LogPresetStep(t, " ms - EnableFilterButtons");
    t = MP_TimerNow();
    setAllVisibleStates();
    LogPresetStep(t, " ms - ActivateFirstPresetInCategory");
}

// The tear-down order matters: first the timer, so that no tick reaches a deleted tile, then the
// tiles, then the shared buffers.
HDRPresetsDockWidget::~HDRPresetsDockWidget() {
    const double start = MP_TimerNow();
    m_PreviewTimer.stop();
    // Deleting a child widget takes it out of its parent, so the grid's widget does not delete
    // these tiles a second time.
    for (auto it = m_vPresetGroupBoxes.rbegin(); it != m_vPresetGroupBoxes.rend(); ++it) delete *it;
    m_vPresetGroupBoxes.clear();
    freePostProcessingBuffers();
    std::cout << "~HDRPresetsDockWidget: " << (long long)MP_TimerElapsedMs(start) << " ms" << std::endl;
    // Another dock may have registered itself meanwhile. Its pointer and user folder must survive
    // the end of this one.
    if (g_pPresetsDockWidget == this) {
        g_pPresetsDockWidget = nullptr;
        PresetsUserFolder().clear();
    }
}

// Caption and suffix are kept apart so that shortening cuts the caption and leaves the count
// readable.
void _QPushButton::setCaptionText(const QString& caption, const QString& suffix) {
    m_sShownCaption = caption;
    m_sSuffix = suffix;
    fitText();
}

void _QPushButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    fitText();
}

// A new font changes the text width and a new style may change the padding, so the text is fitted
// again for both.
void _QPushButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitText();
}

void _QPushButton::fitText() {
    const QString whole = m_sShownCaption + m_sSuffix;
    // The room for the text: the width less what the style's frame and padding take.
    const int padding = GUI::PushButtonPadding(this);
    // The icon takes its own width plus a gap of 4 pixels; a button without an icon loses nothing.
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 4;
    const int room = width() - padding - iconWidth;
    const QFontMetrics metrics = fontMetrics();
    QString shown = whole;
    // Only the caption is elided. With room for 100 pixels and a suffix of 30, the caption gets 70
    // including the ellipsis; std::max keeps that width from going negative when the suffix alone
    // is too wide.
    if (metrics.horizontalAdvance(whole) > room)
        shown = metrics.elidedText(m_sShownCaption, Qt::ElideRight, std::max(0, room - metrics.horizontalAdvance(m_sSuffix))) +
                m_sSuffix;
    const bool shortened = shown != whole;
    if (text() != shown) setText(shown);
    // The full text is offered as tooltip only while it is cut; otherwise an empty text removes
    // the tooltip.
    setToolTip(shortened ? whole : QString());
}

// The position in m_apFilterButtons is the button's identity for the filters, and m_slCaptions has
// to grow in step with it.
_QPushButton* HDRPresetsDockWidget::createFilterButton(QWidget* parent, const char* caption, const QString& key,
                                                       int height) {
    const bool large = PresetsLargeScreen();
    const QString text = tr(caption);
    auto* button = new _QPushButton(parent, text, key);
    // The three screen classes give widths of 156, 196 and 251 pixels.
    button->setFixedWidth(PresetsScreenAddition() / 2 + 126);
    button->setCheckable(true);
    // True only for the first button created, so the dock starts with "Alle" checked.
    button->setChecked(m_apFilterButtons.isEmpty());
    // A height below 1 selects the default of 20 or 30. A given height grows by 10 on large
    // screens, so 28 becomes 38.
    button->setFixedHeight(height < 1 ? (large ? 30 : 20) : height + (large ? 10 : 0));
    connect(button, &QPushButton::clicked, this, &HDRPresetsDockWidget::filterButtonClicked);
    m_apFilterButtons.append(button);
    m_slCaptions.append(text);
    if (MP_UI_GetDebugOutput()) std::cout << " Create Preset Category: " << text.toLocal8Bit().constData() << std::endl;
    return button;
}

// Creates the filter buttons, the tool rows and the search row from one base width w, so that the
// rows line up.
QWidget* HDRPresetsDockWidget::createCategoryPanel() {
    const bool large = PresetsLargeScreen();
    const int w = PresetsScreenAddition() / 2 + 126;
    const int h = large ? 32 : 24;
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(1);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto newRow = [&] {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        column->addLayout(row);
        return row;
    };
    // Seven rows of two cover the 14 table entries, so the loop bounds and the table must be
    // changed together.
    for (int r = 0; r < 7; ++r) {
        QHBoxLayout* row = newRow();
        for (int c = 0; c < 2; ++c) {
            // Row 3, column 1 gives index 7, the "newspaper" entry.
            const int i = 2 * r + c;
            row->addWidget(createFilterButton(panel, kCategoryButtons[i].caption,
                                              QString::fromLatin1(kCategoryButtons[i].key), i < 2 ? (large ? 28 : 24) : -1));
        }
        if (r == 0 || r == 6) column->addSpacing(large ? 4 : 2);
    }
    QHBoxLayout* favouritesRow = newRow();
    _QPushButton* favourites =
        createFilterButton(panel, QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Favouriten"), "favourites", -1);
    // The favourites button is found by this index and not by a category, since favourites come
    // from a file and cut across the categories.
    m_iFavouritesIndex = m_apFilterButtons.size() - 1;
    // Spans two filter buttons and the 2 pixel gap between them: 314 pixels for w = 156.
    favourites->setFixedWidth(2 * w + 2);
    favourites->setFixedHeight(h);
    favourites->setIcon(QIcon::fromTheme(QStringLiteral("PresetFavourite")));
    favouritesRow->addWidget(favourites);
    column->addSpacing(large ? 4 : 2);

    auto toolButton = [&](const char* icon, const QString& tip, int width) {
        auto* b = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), QString(), panel);
        b->setToolTip(PresetsDockTip(tip));
        b->setFixedSize(width, h);
        return b;
    };
    QHBoxLayout* tools = newRow();
    tools->setAlignment(Qt::AlignLeft);
    // Two buttons of w - 17, one of 32 and two gaps of 2 add up to 2 * w + 2, the width of the
    // favourites button. For w = 156 that is 139 + 32 + 139 + 4 = 314.
    m_pGalleryButton = toolButton("Gallery", tr("tooltip Galerie erstellen"), w - 17);
    m_pBrowserButton = toolButton("HDRBrowser", tr("tooltip PresetBrowser erstellen"), 32);
    m_pCombinerButton = toolButton("PresetCombiner", tr("tooltip Votreinstellungen kombinieren"), w - 17);
    tools->addWidget(m_pGalleryButton);
    tools->addWidget(m_pBrowserButton);
    tools->addWidget(m_pCombinerButton);
    connect(m_pGalleryButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::galleryButtonClicked);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::presetBrowserButtonClicked);
    connect(m_pCombinerButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::combineButtonClicked);

    QHBoxLayout* transfer = newRow();
    transfer->setAlignment(Qt::AlignLeft);
    m_pImportButton = new QPushButton(tr("Preset Import"), panel);
    m_pImportButton->setToolTip(PresetsDockTip(tr("Tooltip Preset Import")));
    m_pImportButton->setFixedSize(w - 17, h);
    m_pShopButton = toolButton("ShopPage", tr("Tooltip Shop"), 32);
    m_pExportButton = new QPushButton(tr("Preset Export"), panel);
    m_pExportButton->setToolTip(PresetsDockTip(tr("Tooltip Preset Export")));
    m_pExportButton->setFixedSize(w - 17, h);
    transfer->addWidget(m_pImportButton);
    transfer->addWidget(m_pShopButton);
    transfer->addWidget(m_pExportButton);
    connect(m_pImportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::importButtonClicked);
    connect(m_pShopButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::shopButtonClicked);
    connect(m_pExportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::exportButtonClicked);

    auto* search = new QHBoxLayout();
    column->addLayout(search);
    m_pSearchLineEdit = new GUI::CLineEdit(1, QStringLiteral("LineeditSearch"), panel);
    m_pSearchLineEdit->setToolTip(PresetsDockTip(tr("Tooltip PP Preset Suchfilter")));
    m_pSearchLineEdit->setMaxLength(100);
    m_pSearchLineEdit->setFixedSize(w, h);
    m_pSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // textChanged also fires when code sets the text, which is how a choice in the tag box reaches
    // the filter.
    connect(m_pSearchLineEdit, &QLineEdit::textChanged, this, &HDRPresetsDockWidget::updateSearchFilterList);
    m_pTagComboBox = new GUI::CComboBox(panel, false);
    m_pTagComboBox->setToolTip(PresetsDockTip(tr("Tooltip PP Preset SearchTag Combobox")));
    m_pTagComboBox->setMaxVisibleItems(20);
    m_pTagComboBox->setFixedSize(w + 1, h);
    search->addWidget(m_pSearchLineEdit);
    search->addWidget(m_pTagComboBox);
    connect(m_pTagComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRPresetsDockWidget::filterTagComboBoxIndexChanged);
    return panel;
}

// ---- Tiles ---------------------------------------------------------------------------------

HDRPresetGroupBox* HDRPresetsDockWidget::addPresetGroupBox(const QString& path, bool editable) {
    auto* tile = new HDRPresetGroupBox(m_pTilesArea->widget(), editable, m_rServices);
    tile->setToolTip(PresetsDockTip(tr("tooltip Preset Groupbox")));
    tile->setPresetFile(path);
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::labelClicked);
    // Slots run in the order they were connected, so the recipe is applied first and the
    // highlights are cleared after it.
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::resetLabelHighlights);
    connect(tile, &HDRPresetGroupBox::favouritePresetClicked, this, &HDRPresetsDockWidget::favouritePresetClicked);
    connect(tile, &HDRPresetGroupBox::copyPresetClicked, this, &HDRPresetsDockWidget::copyPresetClicked);
    connect(tile, &HDRPresetGroupBox::deletePresetClicked, this, &HDRPresetsDockWidget::deletePresetClicked);
    connect(tile, &HDRPresetGroupBox::movePresetUpClicked, this, &HDRPresetsDockWidget::movePresetUpClicked);
    connect(tile, &HDRPresetGroupBox::movePresetDownClicked, this, &HDRPresetsDockWidget::movePresetDownClicked);
    if (!m_vPresetGroupBoxes.empty()) {
        // Tiles share the first one's size, so relayoutPresetGroupBoxes can work out its columns
        // from the front tile alone.
        tile->setFixedSize(m_vPresetGroupBoxes.front()->size());
    } else {
        // The first tile's size is the one of every tile: its fixed-size layout sets it now.
        tile->layout()->activate();
    }
    m_vPresetGroupBoxes.push_back(tile);
    return tile;
}

// An index outside the list counts as not checked, so callers need no range test of their own.
bool HDRPresetsDockWidget::isButtonChecked(int index) const {
    return index >= 0 && index < m_apFilterButtons.size() && m_apFilterButtons[index]->isChecked();
}

// A faulty tile matches no button, which keeps it out of the counts too. The last branch uses the
// index unchecked, so it has to be a valid button index.
bool HDRPresetsDockWidget::tileMatchesButton(const HDRPresetGroupBox* tile, int index) const {
    if (tile->m_bFaulty) return false;
    if (index == 0) return true;
    if (index == m_iFavouritesIndex) return HDRPresetGroupBox::isFavourite(tile->postProcessing()->filePath());
    return tile->postProcessing()->category() == m_apFilterButtons[index]->m_sKey;
}

void HDRPresetsDockWidget::setAllVisibleStates() {
    // "Alle" wins over the favourites button. Only when neither is checked do the category buttons
    // decide.
    const bool favouritesChecked = !isButtonChecked(0) && isButtonChecked(m_iFavouritesIndex);
    // Read once for the whole loop; asking isFavourite per tile would open the file for each of
    // them.
    const QStringList favourites = favouritesChecked ? HDRPresetGroupBox::favouriteLines() : QStringList();
    const QString text = m_pSearchLineEdit->text();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        bool shown = false;
        if (isButtonChecked(0)) {
            shown = !tile->m_bFaulty;
        } else if (favouritesChecked) {
            shown = !tile->m_bFaulty && favourites.contains(tile->postProcessing()->filePath(), Qt::CaseInsensitive);
        } else {
            // More than one category can be checked, for instance after loading a project; one
            // match is enough to show the tile.
            for (int i = 1; i < m_apFilterButtons.size() && !shown; ++i)
                if (i != m_iFavouritesIndex && isButtonChecked(i))
                    shown = !tile->m_bFaulty && tile->postProcessing()->category() == m_apFilterButtons[i]->m_sKey;
        }
        // The search narrows the filter's result and adds no tile to it. A hit in either the title
        // or the search tag is enough, whatever the letter case.
        if (shown && !text.isEmpty() && !tile->postProcessing()->categoryDisplayName().contains(text, Qt::CaseInsensitive) &&
            !tile->postProcessing()->m_sSearchTagDisplay.contains(text, Qt::CaseInsensitive))
            shown = false;
        tile->m_bShown = shown;
    }
    // The first evaluation (construction) only hides the tiles: the first resize places them.
    // Later ones place them at once; placement hides the tiles that are not shown.
    if (!m_bFirstFilterDone) {
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) tile->hide();
        m_bFirstFilterDone = true;
        return;
    }
    relayoutPresetGroupBoxes();
}

void HDRPresetsDockWidget::EnableFilterButtons() {
    // Starts at 1 because "Alle" is not disabled here. A button that loses its last tile is
    // disabled but stays checked, so favouritePresetClicked and LoadProject test for that
    // combination.
    for (int i = 1; i < m_apFilterButtons.size(); ++i) {
        bool any = false;
        for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tileMatchesButton(tile, i)) {
                any = true;
                break;
            }
        m_apFilterButtons[i]->setEnabled(any);
    }
    updateFilterButtonCounts();
}

void HDRPresetsDockWidget::updateFilterButtonCounts() {
    for (int i = 0; i < m_apFilterButtons.size(); ++i) {
        int n = 0;
        for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tileMatchesButton(tile, i)) ++n;
        // Twelve matches give the suffix ": 12"; a button without matches shows its caption alone.
        m_apFilterButtons[i]->setCaptionText(m_slCaptions[i], n > 0 ? QStringLiteral(": %1").arg(n) : QString());
    }
}

void HDRPresetsDockWidget::filterButtonClicked() {
    // sender() is one of the filter buttons only when a click brought us here. Called directly, as
    // LoadProject does, the function just filters again and leaves buttons and selection alone.
    auto* button = qobject_cast<_QPushButton*>(sender());
    const bool asSlot = button && m_apFilterButtons.contains(button);
    // A category click drops the search, but "Alle" keeps it, because updateSearchFilterList
    // itself clicks "Alle" while the user is typing.
    if (asSlot && button != m_apFilterButtons[0]) clearSearchFilter();
    // Makes the buttons exclusive, and checks the clicked one again when the click has just
    // switched it off.
    if (asSlot)
        for (_QPushButton* b : m_apFilterButtons) b->setChecked(b == button);
    setAllVisibleStates();
    if (!asSlot) return;
    // A selected tile that passes the new filter stays selected and is only scrolled into view;
    // otherwise the first shown tile is applied.
    HDRPresetGroupBox* highlighted = selectedPresetGroupBox();
    if (!highlighted || !highlighted->m_bShown)
        selectFirstVisiblePreset();
    else
        ensureSelectedVisible();
}

void HDRPresetsDockWidget::clearSearchFilter() {
    // Blocked so that emptying the line does not call updateSearchFilterList in the middle of a
    // filter change.
    const bool lineBlocked = m_pSearchLineEdit->blockSignals(true);
    m_pSearchLineEdit->clear();
    m_pSearchLineEdit->blockSignals(lineBlocked);
    m_pTagComboBox->SetCurrentIndex(1, true);
}

void HDRPresetsDockWidget::updateSearchFilterList() {
    const QString text = m_pSearchLineEdit->text();
    // A search covers the presets of all categories, so typing switches to "Alle" first.
    if (!isButtonChecked(0) && !text.isEmpty()) {
        // The click below ends in filterButtonClicked, which could select another preset. With
        // this flag off, selectFirstVisiblePreset returns at once and typing does not change the
        // applied recipe.
        m_bAutoSelect = false;
        m_apFilterButtons[0]->click();
        m_bAutoSelect = true;
    }
    int index = 1;
    if (!text.isEmpty()) {
        // Starts behind the two empty placeholders. With the entries "", "", "Sepia", "Warm" the
        // text "Warm" gives 3, while "War" is not found and falls back to entry 0; an empty text
        // uses entry 1.
        index = m_slSearchTexts.indexOf(text, 2);
        if (index < 0) index = 0;
    }
    m_pTagComboBox->SetCurrentIndex(index, true);
    setAllVisibleStates();
}

void HDRPresetsDockWidget::filterTagComboBoxIndexChanged(int index) {
    // Entries 0 and 1 hold empty texts, so choosing either clears the search. A changed text runs
    // the filter through textChanged.
    if (index >= 0 && index < m_slSearchTexts.size()) m_pSearchLineEdit->setText(m_slSearchTexts[index]);
}

void HDRPresetsDockWidget::FillFilterTagComboBoxFromPresets() {
    // The two empty texts stand for the two fixed entries added below, so that a row of the box
    // and an index in this list mean the same.
    m_slSearchTexts = QStringList{QString(), QString()};
    // Rebuilding the box changes its current index, which would otherwise overwrite the search
    // line.
    const bool blocked = m_pTagComboBox->blockSignals(true);
    m_pTagComboBox->clear();
    m_pTagComboBox->addItem(tr("SearchTag Benutzer"));
    m_pTagComboBox->addItem(tr("SearchTag leer"));
    static const QRegularExpression nonWord(QStringLiteral("\\W+"));
    const QIcon whole = QIcon::fromTheme(QStringLiteral("AddonItem"));
    const QIcon part = QIcon::fromTheme(QStringLiteral("AddonItemPart"));
    for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        const QString tag = tile->postProcessing()->m_sSearchTagDisplay;
        if (tag.isEmpty()) continue;
        // Compares with exact case, so a tag used by several presets appears once.
        if (!m_slSearchTexts.contains(tag)) {
            m_slSearchTexts.append(tag);
            m_pTagComboBox->addItem(whole, tag);
        }
        // Offers the parts of a tag as well: "Warm, Sepia" adds the whole tag, then "Warm" and
        // "Sepia". A tag of a single word is already listed and adds nothing more.
        for (const QString& word : tag.split(nonWord, Qt::SkipEmptyParts))
            if (!m_slSearchTexts.contains(word)) {
                m_slSearchTexts.append(word);
                m_pTagComboBox->addItem(part, word);
            }
    }
    m_pTagComboBox->blockSignals(blocked);
    m_pTagComboBox->SetCurrentIndex(1, true);
}

void HDRPresetsDockWidget::relayoutPresetGroupBoxes() {
    // The front tile supplies the column width below, so an empty list has to leave here.
    if (m_vPresetGroupBoxes.empty()) return;
    const int W = width(), H = height();
    const int T = m_vPresetGroupBoxes.front()->width() + 8;
    const int P = m_pCategoryPanel->height();
    // A floating dock narrower than one tile still gets one column.
    const int columns = isFloating() ? std::max(1, W / std::max(1, T)) : 1;
    // Shown tiles in dock order fill the grid row by row; the others leave it hidden. A tile
    // that already stands in its cell stays there untouched, so a filter change over many
    // tiles moves and shows only what changes.
    int k = 0;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        const int index = m_pTileGrid->indexOf(tile);
        if (!tile->m_bShown) {
            // Removing a tile from the grid does not hide it, as it is still a child of the tiles'
            // widget; hence the hide() that follows.
            if (index >= 0) m_pTileGrid->removeWidget(tile);
            tile->hide();
            continue;
        }
        // With 3 columns the fifth shown tile has k = 4 and goes to row 1, column 1.
        const int row = k / columns, column = k % columns;
        ++k;
        bool placed = false;
        if (index >= 0) {
            int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
            m_pTileGrid->getItemPosition(index, &r, &c, &rowSpan, &columnSpan);
            placed = r == row && c == column;
            // Taken out before it is added again, so the grid does not hold two items for one
            // tile.
            if (!placed) m_pTileGrid->removeWidget(tile);
        }
        // The cell may still hold a later tile for a moment; the loop moves that one on when it
        // reaches it.
        if (!placed) m_pTileGrid->addWidget(tile, row, column);
        if (tile->isHidden()) tile->show();
    }
    // Sizes below 1 are skipped, as they can occur while the dock is still very small.
    if (W - 12 > 0) m_pTilesArea->setFixedWidth(W - 12);
    // A docked panel of height 900 with a category panel of 400 leaves 445 for the tiles.
    const int h = H - P - (isFloating() ? 30 : 55);
    if (h >= 1) m_pTilesArea->setFixedHeight(h);
}

// Returns the first highlighted tile in dock order, or null when none is selected.
HDRPresetGroupBox* HDRPresetsDockWidget::selectedPresetGroupBox() const {
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->isHighlighted()) return tile;
    return nullptr;
}

// Does nothing when no tile is shown, so the applied recipe then stays in place.
void HDRPresetsDockWidget::selectFirstVisiblePreset() {
    if (!m_bAutoSelect) return;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        if (!tile->m_bShown) continue;
        // The old marks go before the new tile is highlighted, because selectedPresetGroupBox
        // would otherwise find an earlier tile.
        resetCalculatedStates();
        resetLabelHighlights();
        tile->setHighlighted(true);
        emit updatePostProcessing(tile->postProcessing(), tile);
        ensureSelectedVisible();
        return;
    }
}

void HDRPresetsDockWidget::ensureSelectedVisible() {
    if (m_vPresetGroupBoxes.empty()) return;
    // Without a tile that is both shown and highlighted, the view goes to the first tile of the
    // dock.
    HDRPresetGroupBox* target = m_vPresetGroupBoxes.front();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_bShown && tile->isHighlighted()) {
            target = tile;
            break;
        }
    m_pTilesArea->ensureWidgetVisible(target, 50, 50);
}

// With more than one button checked the last one gives the caption; with none checked the text is
// empty.
QString HDRPresetsDockWidget::currentCategoryCaption() const {
    QString caption;
    for (int i = 0; i < m_apFilterButtons.size(); ++i)
        if (m_apFilterButtons[i]->isChecked()) caption = m_slCaptions[i];
    return caption;
}

void HDRPresetsDockWidget::scrollToEnd() {
    m_pTilesArea->verticalScrollBar()->setValue(m_pTilesArea->verticalScrollBar()->maximum());
    m_pTilesArea->horizontalScrollBar()->setValue(m_pTilesArea->horizontalScrollBar()->maximum());
}

// Changes the recipes in memory and applies nothing. The plain recipe is included, so the settings
// hold whichever recipe is applied next.
void HDRPresetsDockWidget::setGreyScaleForAll(float color, float saturation) {
    for (auto it = m_vPresetGroupBoxes.rbegin(); it != m_vPresetGroupBoxes.rend(); ++it) {
        (*it)->postProcessing()->setGreyScaleColor(color);
        (*it)->postProcessing()->setGreyScaleSaturation(saturation);
    }
    m_pPlainPostProcessing->setGreyScaleColor(color);
    m_pPlainPostProcessing->setGreyScaleSaturation(saturation);
}

// Like the grey settings, the film type goes to the tiles' recipes and the plain one without
// starting a render.
void HDRPresetsDockWidget::setFilmTypeForAll(int filmType) {
    for (auto it = m_vPresetGroupBoxes.rbegin(); it != m_vPresetGroupBoxes.rend(); ++it)
        (*it)->postProcessing()->setFilmType(filmType);
    m_pPlainPostProcessing->setFilmType(filmType);
}

// The array bounds are not checked by the compiler, since both parameters are plain pointers:
// callers have to pass 5 values and 4 colours.
void HDRPresetsDockWidget::setStructureForAll(int type, const float values[5], bool showDetection,
                                              const int colours[4]) {
    for (auto it = m_vPresetGroupBoxes.rbegin(); it != m_vPresetGroupBoxes.rend(); ++it)
        (*it)->postProcessing()->setStructureParameters(type, values, showDetection, colours);
    m_pPlainPostProcessing->setStructureParameters(type, values, showDetection, colours);
}

void HDRPresetsDockWidget::getInfoText(QString& text) {
    m_sInfoText = tr("HDRPresetsDockWidget lumora") + tr("HDRPresetsDockWidget PresetCombiner") +
                  tr("HDRPresetsDockWidget PresetImportExport") + QStringLiteral("</br>");
    text = m_sInfoText;
}

// ---- Selection -----------------------------------------------------------------------------

void HDRPresetsDockWidget::labelClicked(HDRPresetGroupBox* pPresetGroupBox) {
    if (!pPresetGroupBox) return;
    // Only passes the recipe on. The tile's highlight is handled elsewhere, as
    // resetLabelHighlights is connected to the same signal.
    emit updatePostProcessing(pPresetGroupBox->postProcessing(), pPresetGroupBox);
}

void HDRPresetsDockWidget::resetLabelHighlights() {
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) tile->setHighlighted(false);
}

// After this no tile counts as applied, and invalidatePreviews would fall back to the plain
// recipe.
void HDRPresetsDockWidget::resetCalculatedStates() {
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) tile->m_bCalculated = false;
}

void HDRPresetsDockWidget::combineButtonClicked() {
    m_rServices.CountUsage(QStringLiteral("m_iPresetCombinerOpened"));
    m_rServices.ReportUsageEvent(QStringLiteral("0405_PresetCombiner"));
    // The dock only announces the wish; opening the dialog is up to the receiver.
    emit combineClicked();
}

void HDRPresetsDockWidget::shopButtonClicked() { m_rHost.OpenHomepage(); }

void HDRPresetsDockWidget::favouritePresetClicked(HDRPresetGroupBox*) {
    // The favourites button's state and count follow the favourites file; with the favourites
    // filter on, the tile list follows it too, and without any favourite left "Alle" shows.
    EnableFilterButtons();
    if (m_iFavouritesIndex < 0) return;
    _QPushButton* favourites = m_apFilterButtons[m_iFavouritesIndex];
    // The last favourite is gone while its filter is on, so a click on "Alle" brings the tiles
    // back.
    if (!favourites->isEnabled() && favourites->isChecked()) {
        m_apFilterButtons[0]->click();
    } else if (favourites->isEnabled() && favourites->isChecked()) {
        // click() toggles a checkable button, so it is unchecked first to end up checked. The
        // click takes the normal path and filters with the new favourites.
        favourites->setChecked(false);
        favourites->click();
    }
}


// ---- Project state -------------------------------------------------------------------------

void HDRPresetsDockWidget::SaveProject(QSettings& settings, const QString& projectFolder) {
    // Stays -1 without a selection, and LoadProject then marks no tile. The value is a position in
    // the dock, so it depends on the order of the presets.
    int selected = -1;
    for (int i = 0; i < presetGroupBoxCount(); ++i)
        if (presetGroupBox(i)->isHighlighted()) selected = i;
    settings.setValue(QStringLiteral("PresetsDock/Selected"), selected);
    settings.setValue(QStringLiteral("PresetsDock/ScrollVerPos"), m_pTilesArea->verticalScrollBar()->value());
    settings.setValue(QStringLiteral("PresetsDock/ScrollHorPos"), m_pTilesArea->horizontalScrollBar()->value());
    for (int i = 0; i < m_apFilterButtons.size(); ++i)
        settings.setValue(QStringLiteral("Filter/Button%1").arg(i), m_apFilterButtons[i]->isChecked());

    // The copies of the changed presets replace the previous ones; the presets' own files in
    // the settings folders are never written here. Each copy is written whole (temporary file
    // and rename) before the stale copies go, so a failed write keeps the copy it would replace.
    // The selected preset is stored too, changed or not: its own file may have changed when the
    // project is opened again, and the project keeps the stack it was saved with. So is the plain
    // recipe. "PresetsDock/ChangedCopies" names the copies of changed presets.
    QStringList kept, changed;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        CPostProcessing* pp = tile->postProcessing();
        // An enabled reset button is the dock's mark for a recipe that differs from its file.
        const bool edited = tile->m_pResetButton && tile->m_pResetButton->isEnabled();
        if (!pp || (!edited && !tile->isHighlighted())) continue;
        const QString own = pp->filePath();
        // Takes the part behind the last slash. Without a slash lastIndexOf gives -1, and mid(0)
        // keeps the whole name.
        const QString name = own.mid(own.lastIndexOf(QLatin1Char('/')) + 1);
        // Copies are stored by bare file name, so of two presets with the same name the first in
        // dock order is kept.
        if (kept.contains(name)) continue;
        if (!pp->saveToFile(projectFolder + QLatin1Char('/') + name, false))
            std::cout << "PresetsDock: the preset " << own.toStdString() << " was not stored with the project" << std::endl;
        // Added even when the write failed, so that the clean-up below does not delete the earlier
        // copy of this preset.
        kept << name;
        if (edited) changed << name;
    }
    if (!m_pPlainPostProcessing->saveToFile(projectFolder + QLatin1Char('/') + kPlainRecipeFile, false))
        std::cout << "PresetsDock: the plain recipe was not stored with the project" << std::endl;
    // The plain recipe's file matches the clean-up pattern as well and would be deleted without
    // this entry.
    kept << kPlainRecipeFile;
    // An empty list would be written as an invalid value: none is an empty text.
    settings.setValue(QStringLiteral("PresetsDock/ChangedCopies"),
                      changed.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(changed));
    const QDir folder(projectFolder);
    // Removes copies left by an earlier save whose presets are now neither changed nor selected.
    for (const QString& name : folder.entryList({QStringLiteral("lumorapp_*.ini")}, QDir::Files))
        if (!kept.contains(name)) QFile::remove(projectFolder + QLatin1Char('/') + name);
}

void HDRPresetsDockWidget::LoadProject(QSettings& settings, const QString& projectFolder) {
    const int selected = settings.value(QStringLiteral("PresetsDock/Selected"), 0).toInt();
    for (int i = 0; i < presetGroupBoxCount(); ++i) {
        // Marks the stored selection without applying or highlighting it; invalidatePreviews does
        // both later.
        presetGroupBox(i)->m_bCalculated = i == selected;
        presetGroupBox(i)->setHighlighted(false);
    }
    // Kept for invalidatePreviews, because a scroll bar limits its value to the present range and
    // the tiles are not placed yet.
    m_iPendingVerticalScroll = settings.value(QStringLiteral("PresetsDock/ScrollVerPos"), 0).toInt();
    m_iPendingHorizontalScroll = settings.value(QStringLiteral("PresetsDock/ScrollHorPos"), 0).toInt();

    // Copies of changed presets: user and add-on presets by their TimeStamp, system presets by
    // their file name. A copy without a tile is ignored.
    const QStringList copies = QDir(projectFolder).entryList(
        {QStringLiteral("lumorapp_v%1_*.ini").arg(3), QStringLiteral("lumorapp_vu_*.ini"), QStringLiteral("*_va_*.ini")},
        QDir::Files, QDir::Name);
    for (const QString& f : copies) {
        const QString path = projectFolder + QLatin1Char('/') + f;
        HDRPresetGroupBox* found = nullptr;
        if (f.contains(QLatin1String("_vu_")) || f.contains(QLatin1String("_va_"))) {
            // A user copy may only go to a user tile, while an add-on copy goes to the first tile
            // with the same time stamp.
            const bool user = f.contains(QLatin1String("_vu_"));
            const int stamp = QSettings(path, QSettings::IniFormat).value(QStringLiteral("TimeStamp"), 0).toInt();
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
                if ((!user || tile->m_bUser) && tile->postProcessing() && tile->postProcessing()->m_iTimeStamp == stamp) {
                    found = tile;
                    break;
                }
        } else {
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
                // User tiles are passed over here, so a system copy is matched by file name among
                // the other tiles.
                if (tile->m_bUser || !tile->postProcessing()) continue;
                const QString own = tile->postProcessing()->filePath();
                if (own.mid(own.lastIndexOf(QLatin1Char('/')) + 1) == f) {
                    found = tile;
                    break;
                }
            }
        }
        if (!found) continue;
        CPostProcessing* pp = found->postProcessing();
        const QString own = pp->filePath();
        // load reads from the recipe's own path, so the path points at the copy for the moment.
        // Setting it back makes a later save or reset use the preset's real file and not the
        // project's.
        pp->setFilePath(path);
        pp->load();
        pp->setFilePath(own);
        // Projects without the list stored the changed presets only.
        if (!settings.contains(QStringLiteral("PresetsDock/ChangedCopies")) ||
            settings.value(QStringLiteral("PresetsDock/ChangedCopies")).toStringList().contains(f)) {
            // The recipe now differs from its own file, so reset can bring that version back and
            // save can make the change permanent. A copy stored only because it was selected gets
            // neither.
            found->setResetEnabled(true);
            if (found->m_bEditable && found->m_pSaveButton) found->m_pSaveButton->setEnabled(true);
        }
    }
    // The plain recipe's stack; a project without it had none.
    m_pPlainPostProcessing->m_vOperators.clear();
    const QString plain = projectFolder + QLatin1Char('/') + kPlainRecipeFile;
    if (QFileInfo::exists(plain)) {
        m_pPlainPostProcessing->setFilePath(plain);
        m_pPlainPostProcessing->load();
        // The plain recipe has no file of its own, so the project's path is not left in it.
        m_pPlainPostProcessing->setFilePath(QString());
    }

    // A button without a stored state is unchecked.
    for (int i = 0; i < m_apFilterButtons.size(); ++i)
        m_apFilterButtons[i]->setChecked(settings.value(QStringLiteral("Filter/Button%1").arg(i), false).toBool());
    // Has to run before the checks below, which compare the checked state from the project with
    // whether the button has tiles today.
    EnableFilterButtons();

    int userIndex = -1;
    for (int i = 0; i < m_apFilterButtons.size(); ++i)
        if (m_apFilterButtons[i]->m_sKey == QLatin1String("user")) userIndex = i;
    auto showAll = [&] {
        if (m_iFavouritesIndex >= 0) m_apFilterButtons[m_iFavouritesIndex]->setChecked(false);
        if (!m_apFilterButtons.isEmpty()) m_apFilterButtons[0]->setChecked(true);
        if (userIndex >= 0) m_apFilterButtons[userIndex]->setChecked(false);
    };
    if (m_iFavouritesIndex >= 0) {
        _QPushButton* favourites = m_apFilterButtons[m_iFavouritesIndex];
        // The project was saved with the favourites filter, but no favourites are left, so the
        // dock would open empty.
        if (!favourites->isEnabled() && favourites->isChecked()) {
            showAll();
        } else if (favourites->isEnabled() && favourites->isChecked()) {
            // Also leaves the favourites filter when the selected preset is not a favourite any
            // more, since its tile would be hidden.
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
                if (tile->m_bCalculated && tile->postProcessing() &&
                    !HDRPresetGroupBox::isFavourite(tile->postProcessing()->filePath())) {
                    showAll();
                    break;
                }
        }
    }
    // The same for the user filter: without user presets it gives way to "Alle".
    if (userIndex >= 0 && !m_apFilterButtons[userIndex]->isEnabled() && m_apFilterButtons[userIndex]->isChecked()) {
        if (!m_apFilterButtons.isEmpty()) m_apFilterButtons[0]->setChecked(true);
        m_apFilterButtons[userIndex]->setChecked(false);
    }
    // Called directly and not by a click, so it filters and places the tiles but keeps the
    // restored buttons and selection.
    filterButtonClicked();
}

// ---- Width and placement -------------------------------------------------------------------

void HDRPresetsDockWidget::showEvent(QShowEvent* event) {
    if (isVisible()) {
        // Gives 342, 422 or 532 pixels for the three screen classes.
        const int width = PresetsScreenAddition() + 282;
        if (isFloating()) {
            setMinimumWidth(width);
            // This is Qt's value for no maximum; it lifts the limit that setFixedWidth set while
            // the dock was docked.
            setMaximumWidth(16777215);
        } else {
            setFixedWidth(width);
        }
        content()->adjustSize();
    }
    HDRDockWidget::showEvent(event);
}

void HDRPresetsDockWidget::resizeEvent(QResizeEvent* event) {
    HDRDockWidget::resizeEvent(event);
    // The width decides the number of columns of a floating dock, so each resize places the tiles
    // again.
    relayoutPresetGroupBoxes();
}

// ---- Tile pictures -------------------------------------------------------------------------

void HDRPresetsDockWidget::stopPreviewGeneration() {
    const double start = MP_TimerNow();
    // Stopped before waiting, so that no new tick starts a render in the meantime.
    m_PreviewTimer.stop();
    // A render on the stack below an event handler cannot end before the handler returns: the
    // wait is bounded.
    while (m_iRenderBusy >= 1 && MP_TimerElapsedMs(start) < kStopWaitMs) QThread::msleep(1);
}

// Meant for the moment when the source image has changed: it applies the recipe of the marked tile
// again and has the tile pictures rendered anew.
void HDRPresetsDockWidget::invalidatePreviews() {
    stopPreviewGeneration();
    // The applied recipe is the calculated tile's; without one no preset has been chosen and the
    // plain recipe stays applied (a look is never chosen here on the user's behalf).
    HDRPresetGroupBox* selected = nullptr;
    for (auto it = m_vPresetGroupBoxes.rbegin(); it != m_vPresetGroupBoxes.rend(); ++it)
        if ((*it)->m_bCalculated) {
            (*it)->setHighlighted(true);
            // Walks backwards without stopping, so with several marked tiles the one nearest the
            // front remains.
            selected = *it;
        }
    // Clears the marks before the timer runs; createOnePreview skips tiles that are still marked
    // as done.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) tile->m_bPreviewDone = false;
    if (selected) {
        // A highlighted tile takes precedence over the calculated one; with several highlighted,
        // the last in dock order is used.
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tile->isHighlighted()) selected = tile;
        // The host is asked twice, first with the preview flag and then without. The tile is
        // marked as done in between, so the timer does not render it again.
        emit updatePostProcessing(selected->postProcessing(), selected, true);
        selected->m_bPreviewDone = true;
        emit updatePostProcessing(selected->postProcessing(), selected, false);
    } else {
        resetLabelHighlights();
        // A null tile tells the host that the recipe belongs to no preset.
        emit updatePostProcessing(m_pPlainPostProcessing.get(), nullptr, false);
    }
    m_PreviewTimer.start(kPreviewInterval);
    // The stored position is used once; -1 then marks it as consumed, so later images do not move
    // the user's view.
    if (m_iPendingVerticalScroll >= 0) {
        m_pTilesArea->verticalScrollBar()->setValue(m_iPendingVerticalScroll);
        m_iPendingVerticalScroll = -1;
    }
    if (m_iPendingHorizontalScroll >= 0) {
        m_pTilesArea->horizontalScrollBar()->setValue(m_iPendingHorizontalScroll);
        m_iPendingHorizontalScroll = -1;
    }
}

// Applies and renders nothing itself. With the marks cleared, the next invalidatePreviews applies
// the plain recipe, whose operators are emptied here.
void HDRPresetsDockWidget::reloadAllPresets() {
    // Every tile reads its own preset file again; edits made to a tile are gone and its reset
    // button has nothing to undo. A file that cannot be read keeps the tile as it was.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        if (CPostProcessing* pp = tile->postProcessing()) pp->load();
        tile->setResetEnabled(false);
        tile->m_bCalculated = false;
        tile->setHighlighted(false);
    }
    m_pPlainPostProcessing->m_vOperators.clear();
}

void HDRPresetsDockWidget::applyPlainRecipe() {
    resetCalculatedStates();
    resetLabelHighlights();
    // Has to be set before the signal, since the host receives the recipe within the emit.
    m_pPlainPostProcessing->m_bForceUpdate = true;
    emit updatePostProcessing(m_pPlainPostProcessing.get(), nullptr);
}

void HDRPresetsDockWidget::clearPreviews() {
    // With the timer running, the next tick could draw into tiles that have just been cleared.
    // invalidatePreviews starts it again.
    m_PreviewTimer.stop();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) tile->clearPreview();
}

void HDRPresetsDockWidget::createOnePreview() {
    // Counts nested calls and is also what stopPreviewGeneration waits on, so each way out has to
    // take it back.
    ++m_iRenderBusy;
    // Nothing while hidden, and no render while another one (a tile's or the main window's run)
    // is in progress below us: the event processing of a run's progress can tick the timer.
    if (!isVisible() || m_iRenderBusy > 1 || MP_UI_GetProcessState() != 0) {
        --m_iRenderBusy;
        return;
    }
    // Takes the first checked button behind "Alle"; the key stays empty when there is none.
    QString key;
    for (int i = 1; i < m_apFilterButtons.size(); ++i)
        if (m_apFilterButtons[i]->isChecked()) {
            key = m_apFilterButtons[i]->m_sKey;
            break;
        }
    // The tiles of the chosen category come first, then the rest. The break leaves only the inner
    // loop, so each pass can render one tile.
    for (const QString& pass : {key, QString()}) {
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
            if (tile->m_bPreviewDone) continue;
            if (!pass.isEmpty() && tile->postProcessing()->category() != pass) continue;
            tile->renderPreview();
            // Set whatever renderPreview returned, so a tile that cannot be rendered is not tried
            // again on each tick and does not hold up the others.
            tile->m_bPreviewDone = true;
            // Starting again counts the interval from the end of this render, which leaves the
            // event loop its pause after a slow one.
            m_PreviewTimer.start(kPreviewInterval);
            break;
        }
    }
    --m_iRenderBusy;
}
