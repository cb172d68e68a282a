// Construction of the options dialog: the frame with its five tab pages and the button row.
#include "hdr_options_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_identity.h"
#include "app/app_state.h"
#include "app/progress.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui/gui_buttons.h"
#include "gui/gui_common.h"
#include "gui/gui_inputs.h"
#include "gui/gui_spinbox.h"
#include "gui/hdrslider.h"

// Set in the constructor once the controls exist and cleared in the destructor of the window it
// points at, so code that goes through it has to test it for null first.
HDROptionsWindow* g_pOptionsWindow = nullptr;

namespace {

bool OptWide() { return GUI::IsLargeScreen(); }

// An extra width of 300 gives 350 pixels. The result is a whole number, so an extra width of 100
// gives 283.
int OptSliderWidth() { return 250 + GUI::ScreenExtraWidth() / 3; }

// A group box on a page: vertical inner layout unless horizontal; on a wide screen a larger
// title font and a spacing of 12 at the top.
QGroupBox* OptGroup(QWidget* page, const QString& title, bool horizontal, QBoxLayout** inner) {
    auto* group = new QGroupBox(title, page);
    // The layout is given its group at construction, so the group owns it and the caller only
    // borrows the pointer it gets through inner.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(group))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(group));
    if (OptWide()) {
        group->setStyleSheet(QStringLiteral("QGroupBox { font: 20px; }"));
        layout->addSpacing(12);
    }
    // The page must already have a layout, which OptPage sets; groups appear on the page in the
    // order of the calls.
    page->layout()->addWidget(group);
    *inner = layout;
    return group;
}

QLabel* OptLabel(QWidget* parent, const QString& text, int width) {
    auto* label = new QLabel(text, parent);
    // At least `width` (the column of the page), wider where the text needs it.
    if (width > 0) {
        // The fixed policy makes the size hint the width, and the minimum lifts it for short
        // texts. For a width of 160, a text that needs 90 pixels gets 160 and one that needs 200
        // gets 200. This keeps the captions of several rows in one column.
        label->setMinimumWidth(width);
        label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
    }
    return label;
}

HDRSlider* OptSlider(QWidget* parent, const QString& caption, const QString& left, const QString& right,
                     const QString& unit, int minimum, int maximum, int step, int def, const QString& stops,
                     const QString& tip) {
    auto* slider =
        new HDRSlider(parent, caption, left, right, unit, minimum, maximum, step, 1, false, stops, false, 1);
    slider->SetGradient(stops);
    slider->setFixedWidth(OptSliderWidth());
    // Callers connect the slider after this returns, so the start value set here does not reach
    // the window's slots.
    slider->SetDefault(def);
    slider->SetValue(def);
    slider->setToolTip(GUI::ToolTipText(tip));
    return slider;
}

QString OptPreviewStyle() {
    const QString style = QStringLiteral(
        "border-style: inset; border-width: 2px; border-color: #STYLE_BORDERCOLOR; background: rgb(%1,%1,%1);");
    // arg replaces each %1 at once, so 46 gives rgb(46,46,46). The colour token in the text is no
    // style sheet syntax and has to be resolved before the text goes to setStyleSheet.
    const QString filled = style.arg(46);
    return GUI::ResolveStyleTokens(filled);
}

QLabel* OptPreviewLabel(QWidget* parent, int width, int height, const QString& tip) {
    auto* label = new QLabel(parent);
    label->setFixedSize(width, height);
    label->setAlignment(Qt::AlignCenter);
    // An image is shown centred at its own size, not stretched. The 2 pixel border lies within the
    // fixed size, so a label of 101 by 101 leaves 97 by 97 for it.
    label->setScaledContents(false);
    label->setStyleSheet(OptPreviewStyle());
    label->setToolTip(GUI::ToolTipText(tip));
    return label;
}

GUI::CLineEdit* OptLineEdit(QWidget* parent, int width, int wideWidth, const QString& tip) {
    auto* edit = new GUI::CLineEdit(0, QString(), parent);
    edit->setFixedSize(OptWide() ? wideWidth : width, OptWide() ? 32 : 24);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setToolTip(GUI::ToolTipText(tip));
    return edit;
}

// Takes a single width, so a caller that wants a wider box on a large screen chooses before the
// call, as the export format does with 180 or 130.
GUI::CComboBox* OptComboBox(QWidget* parent, int width, const QString& tip) {
    auto* box = new GUI::CComboBox(parent, false);
    box->setFixedWidth(width);
    if (OptWide()) box->setFixedHeight(32);
    box->setToolTip(GUI::ToolTipText(tip));
    return box;
}

GUI::CDoubleSpinBox* OptDoubleSpinBox(QWidget* parent, int width, int decimals, double minimum, double maximum,
                                      double step, const QString& tip) {
    auto* box = new GUI::CDoubleSpinBox(parent);
    box->setFixedWidth(width);
    box->setFixedHeight(OptWide() ? 32 : 24);
    // The decimals go first because QDoubleSpinBox rounds the limits to the decimals it has at
    // that time. A new box holds 0, so setting a range of 0.3 to 8.3 moves its value to 0.3.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setAccelerated(true);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setToolTip(GUI::ToolTipText(tip));
    return box;
}

QCheckBox* OptCheckBox(QWidget* parent, const QString& text, const QString& tip) {
    auto* box = new QCheckBox(text, parent);
    box->setToolTip(GUI::ToolTipText(tip));
    return box;
}

// The row is made without a parent; addLayout hands it to the layout it goes into, which then owns
// it. The returned pointer is for filling it.
QHBoxLayout* OptRow(QBoxLayout* into) {
    auto* row = new QHBoxLayout();
    into->addLayout(row);
    return row;
}

// The page has no parent until addTab gives it to the tab widget. SetFixedSize holds it at the
// size hint of its layout, so it follows its visible groups and is not stretched with the dialog.
QWidget* OptPage(const char* objectName) {
    auto* page = new QWidget();
    page->setObjectName(QLatin1String(objectName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return page;
}

}  // namespace

// Works in a fixed order: pages and buttons first, then the global pointer, the settings provider
// and the event filter, then the values. The published pointers need finished controls behind
// them, since outside code reads the controls through them. The values come in layers, with
// readOptions running on top of the defaults.
HDROptionsWindow::HDROptionsWindow(QWidget* parent, const GUI::IWindowServices* services)
    : HDRInfoDialog(parent), m_pWindowServices(services) {
    setWindowTitle(tr("Einstellungen"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("properties")));

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("options_programm_tab"));
    if (OptWide()) m_pTabWidget->setStyleSheet(QStringLiteral("QTabBar { font: 24px; }"));
    column->addWidget(m_pTabWidget);

    m_pProgramPage = OptPage("properties_program");
    m_pExportPage = OptPage("properties_program");
    m_pCalcPage = OptPage("properties_calc");
    m_pFileFormatPage = OptPage("properties_fileformat");
    m_pAutomaticsPage = OptPage("properties_automatics");
    buildProgramPage();
    buildExportPage();
    buildCalcPage();
    buildFileFormatPage();
    buildAutomaticsPage();
    // The two spaces widen the tab and are added outside tr(), so translations do not have to
    // carry them.
    m_pTabWidget->addTab(m_pProgramPage, tr("Programm") + "  ");
    m_pTabWidget->addTab(m_pExportPage, tr("Export") + "  ");
    m_pTabWidget->addTab(m_pCalcPage, tr("Berechnung") + "  ");
    m_pTabWidget->addTab(m_pFileFormatPage, tr("Speicherformate") + "  ");
    m_pTabWidget->addTab(m_pAutomaticsPage, tr("Automatiken") + "  ");
    // Connected after the tabs are in: the first addTab makes its page current and emits
    // currentChanged, which would call tabChanged in the middle of the construction.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDROptionsWindow::tabChanged);

    buildButtonRow(column);

    // The program page is as wide as its widest group; "Standardpfade" spans it.
    const QMargins margins = m_pProgramPage->layout()->contentsMargins();
    // The size hint includes the page margins, so they come off: a hint of 700 with margins of 1
    // and 1 leaves 698 for a group. The list also names groups of the calculation page, which
    // thereby take the width of the program page; both pages have to be built by now.
    const int width = m_pProgramPage->sizeHint().width() - margins.left() - margins.right();
    for (QGroupBox* group : {m_pLanguageGroup, m_pOpenCLGroup, m_pQualityGroup, m_pHDROptionsGroup, m_pLuminanceGroup})
        group->setFixedWidth(width);

    // From here on the rest of the program reads the controls.
    g_pOptionsWindow = this;
    GUI::SetSettingsProvider(this);
    // A filter on the application object sees events for objects in the whole program, so the tool
    // tip switch in eventFilter reaches beyond this dialog.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    // The progress display follows the selector, unless someone else already decides it.
    if (GetProgressDisplayIndex() == ePD_NO_OPTIONS_WINDOW)
        SetProgressDisplayQuery([]() -> int {
            // The query outlives the window, since the destructor does not withdraw it. It
            // therefore captures nothing and goes through the global pointer, which tells it when
            // the window is gone.
            if (!g_pOptionsWindow) return ePD_NO_OPTIONS_WINDOW;
            return g_pOptionsWindow->m_pProgressBarComboBox ? g_pOptionsWindow->m_pProgressBarComboBox->currentIndex()
                                                            : ePD_NO_SELECTOR;
        });

    // One call for each of the five flags, all before readOptions, which then starts from controls
    // that hold the defaults. The build methods have already connected the controls, so value
    // changes from here on can reach slots such as anythingChanged.
    setDefaults(true, false, false, false, false);
    setDefaults(false, true, false, false, false);
    setDefaults(false, false, true, false, false);
    setDefaults(false, false, false, true, false);
    setDefaults(false, false, false, false, true);
    // Without an options file, the defaults are applied before readOptions runs; with one, this
    // step is skipped.
    if (!QFile::exists(optionsFilePath())) applyClicked();
    readOptions();
    applyClicked();

    m_pConfirmButton->setFocus(Qt::OtherFocusReason);
    addInfoPanel();
}

HDROptionsWindow::~HDROptionsWindow() {
    // The pattern is a plain array and not a Qt child, so Qt does not free it with the window;
    // delete[] on null does nothing.
    delete[] m_pLuminanceColorPattern;
    m_pLuminanceColorPattern = nullptr;
    // Both hooks are taken back only while they still point at this object. If a second window was
    // built in the meantime, it has replaced them and must keep them. The cast gives the address
    // of the provider base, which can differ from that of the window.
    if (&GUI::SettingsProvider() == static_cast<const GUI::ISettingsProvider*>(this)) GUI::SetSettingsProvider(nullptr);
    if (g_pOptionsWindow == this) g_pOptionsWindow = nullptr;
}

// Returning true consumes the event, so no tool tip opens while the box is unchecked. The box is
// read at the time of the event, so a click on it works at once, before the options are applied.
// Other events pass to the base class.
bool HDROptionsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_pToolTipsCheckBox && !m_pToolTipsCheckBox->isChecked()) return true;
    return HDRInfoDialog::eventFilter(watched, event);
}

// The parts are joined without a separator, so the folder has to end with one.
QString HDROptionsWindow::optionsFilePath() { return GetUserSettingsFolder() + "options.ini"; }

// ---- Page "Programm" ----------------------------------------------------------------------

void HDROptionsWindow::buildProgramPage() {
    QWidget* page = m_pProgramPage;
    const bool wide = OptWide();
    // inner points to the layout of the group made last. The OptGroup calls below move it on, so
    // the contents of a group have to be added before the next call.
    QBoxLayout* inner = nullptr;

    // Default folders.
    m_pPathGroup = OptGroup(page, tr("Standardpfade"), true, &inner);
    auto* pathColumn = new QVBoxLayout();
    inner->addLayout(pathColumn);
    inner->addSpacing(25);
    // A position here is also the index into the tips and the label, line edit and button arrays.
    // Changing the order changes which folder an index means; index 1, the exposure series, is the
    // row hidden below.
    const QString captions[kPathCount] = {tr("Projekte"), tr("Belichtungsreihen"), tr("Einzelbilder"),
                                          tr("Ergebnisbilder"), tr("Voreinstellungen")};
    const QString tips[kPathCount] = {tr("PATH_PROJECTS"), tr("PATH_SERIES"), tr("PATH_SINGLE"), tr("PATH_RESULTS"),
                                      tr("PATH_PRESETS")};
    for (int i = 0; i < kPathCount; ++i) {
        QHBoxLayout* row = OptRow(pathColumn);
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        m_pPathLabel[i] = OptLabel(page, captions[i], wide ? 240 : 160);
        m_pPathLineEdit[i] = OptLineEdit(page, 400, 500, tips[i]);
        m_pPathButton[i] = new QPushButton(QStringLiteral("..."), page);
        m_pPathButton[i]->setFixedSize(64, wide ? 32 : 24);
        m_pPathButton[i]->setToolTip(GUI::ToolTipText(tr("Pfad auswählen")));
        row->addWidget(m_pPathLabel[i]);
        row->addWidget(m_pPathLineEdit[i]);
        row->addWidget(m_pPathButton[i]);
        connect(m_pPathLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        // The buttons of all rows go to one slot and no index is sent along, so the slot has to
        // find the row from the sender.
        connect(m_pPathButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectPathClicked);
    }
    // The row is built and then hidden, so loops over kPathCount find no null pointers. The list
    // type is spelled out because the three pointers have different types and a plain braced list
    // would not compile.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pPathLabel[1], m_pPathLineEdit[1], m_pPathButton[1]}) w->hide();

    // HDR gamma (hidden).
    QGroupBox* gammaGroup = OptGroup(page, tr("Gamma Optionen"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    QHBoxLayout* row = OptRow(inner);
    row->addWidget(OptLabel(page, tr("HDR Gamma-Wert"), 160));
    m_pGammaSpinBox = OptDoubleSpinBox(page, 65, 1, 0.1, 9.9, 0.1, tr("Tooltip HDR Gamma Wert"));
    row->addWidget(m_pGammaSpinBox);
    row->addSpacing(110);
    row->addWidget(new QLabel(tr("Wird nur bei Fließkomma-Bildformaten genutzt."), page));
    m_pGammaViewCheckBox = OptCheckBox(page, tr("HDR-Gamma in der Bildanzeige"), tr("Tooltip HDR Gamma View"));
    m_pGammaViewCheckBox->hide();
    row->addWidget(m_pGammaViewCheckBox);
    connect(m_pGammaSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pGammaViewCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    // Hidden after filling: the group takes no room on the page, but its controls live on and can
    // be read and set like visible ones. The other hidden groups work the same way.
    gammaGroup->hide();

    // Display language.
    m_pLanguageGroup = OptGroup(page, tr("Sprache"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    row = OptRow(inner);
    m_pLanguageLabel = OptLabel(page, tr("Anzeigesprache"), 160);
    m_pLanguageComboBox = OptComboBox(page, 150, QString());
    // OptComboBox has put the empty text through ToolTipText; this clears the result, so the box
    // has no tool tip whatever came out.
    m_pLanguageComboBox->setToolTip(QString());
    m_pRestartLabel = new QLabel(tr("Erfordert einen Neustart des Programms."), page);
    row->addWidget(m_pLanguageLabel);
    row->addWidget(m_pLanguageComboBox);
    row->addSpacing(10);
    row->addWidget(m_pRestartLabel);
    struct SLanguageRow {
        const char* locale;
        const char* name;
    };
    // A static table is filled once, so QT_TR_NOOP only marks the names for translation and tr()
    // looks them up when an item is added.
    static const SLanguageRow kLanguages[] = {
        {"de_DE", QT_TR_NOOP("Deutsch")},    {"en_GB", QT_TR_NOOP("English GB")}, {"en_US", QT_TR_NOOP("English US")},
        {"fr_FR", QT_TR_NOOP("French")},     {"it_IT", QT_TR_NOOP("Italian")},    {"es_ES", QT_TR_NOOP("Espanol")},
        {"jp_JP", QT_TR_NOOP("Japanese")},   {"ru_RU", QT_TR_NOOP("Russian")},
    };
    CAppState* state = AppStateSingleton();
    // Languages without a translation are left out, so a row number does not identify a language.
    // With just en_GB and it_IT present, it_IT is row 1, though it is entry 4 of the table; the
    // locale in the item data is what identifies it.
    for (const SLanguageRow& language : kLanguages)
        if (state && state->HasTranslation(QLatin1String(language.locale)))
            m_pLanguageComboBox->addItem(tr(language.name), QLatin1String(language.locale));
    // Covers a null state and an empty set of translations, so the box has at least one row and a
    // current one.
    if (m_pLanguageComboBox->count() == 0) m_pLanguageComboBox->addItem(tr("English GB"), QStringLiteral("en_GB"));
    // Done before the connect, so that preselecting the language is not reported as a change.
    selectCurrentLanguage();
    connect(m_pLanguageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);

    // OpenCL.
    m_pOpenCLGroup = OptGroup(page, tr("GPU Beschleunigung"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    m_pOpenCLCheckBox = OptCheckBox(page, tr("OpenCL verwenden"), tr("OpenCL aktivieren/deaktivieren"));
    inner->addWidget(m_pOpenCLCheckBox);
    // The choice is open only at a force mode of 0. With another value the box is disabled and its
    // group gets a note in the title and is hidden, but both objects remain.
    m_pOpenCLCheckBox->setEnabled(MP_UI_GetCalcForceMode() == 0);
    if (!m_pOpenCLCheckBox->isEnabled()) {
        m_pOpenCLGroup->setTitle(m_pOpenCLGroup->title() + " (" + tr("OpenCL nicht verfügbar") + ")");
        m_pOpenCLGroup->hide();
    }
    connect(m_pOpenCLCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);

    // Tool tips.
    OptGroup(page, tr("Groupbox ToolTips"), true, &inner);
    m_pToolTipsCheckBox = OptCheckBox(page, tr("ToolTips Aktivieren"), tr("ToolTips aktivieren/deaktivieren"));
    inner->addWidget(m_pToolTipsCheckBox);
    connect(m_pToolTipsCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);

    // Progress display.
    OptGroup(page, tr("Fortschrittsanzeige"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    row = OptRow(inner);
    m_pProgressBarLabel = OptLabel(page, tr("Fortschrittsbalken:"), 160);
    m_pProgressBarComboBox = OptComboBox(page, 250, tr("tooltip ProgressBar ComboBox"));
    // The row is the setting: 0 never, 1 after half a second, 2 after one second, 3 always. The
    // progress query set in the constructor returns this row unchanged, so the order here has to
    // match what the progress display expects.
    m_pProgressBarComboBox->addItems({tr("ProgressBar Nie"), tr("ProgressBar nach 1/2 Sekunden"),
                                      tr("ProgressBar nach 1 Sekunden"), tr("ProgressBar Immer")});
    row->addWidget(m_pProgressBarLabel);
    row->addWidget(m_pProgressBarComboBox);
    row->addStretch();
    // Connected after addItems, because the first item put into an empty box becomes current and
    // emits currentIndexChanged.
    connect(m_pProgressBarComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);

    // Project data compression.
    OptGroup(page, tr("Projekte"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    row = OptRow(inner);
    row->addWidget(OptLabel(page, tr("Kompression"), 160));
    m_pCompressionSlider = OptSlider(page, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0, 5, 1, 2,
                                     QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"),
                                     tr("Tooltip Projektkompression"));
    row->addWidget(m_pCompressionSlider);
    row->addWidget(OptLabel(page, QString(), 40));
    m_pMultithreadCompressionCheckBox =
        OptCheckBox(page, tr("alle Prozessorkerne nutzen"), tr("Tooltip MultithreadCompressionCheckBox"));
    row->addWidget(m_pMultithreadCompressionCheckBox);
    row->addSpacing(110);
    connect(m_pCompressionSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::CompressionLevelChanged);
    // clicked reports actions on the box, not setChecked calls from code. The boxes connected
    // through toggled, such as the tool tip box, report both.
    connect(m_pMultithreadCompressionCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::anythingChanged);

    // Undo.
    OptGroup(page, tr("Undo"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    row = OptRow(inner);
    row->addWidget(OptLabel(page, tr("Undo-Speicherung"), 160));
    m_pUndoSaveCheckBox =
        OptCheckBox(page, tr("Undo Stufen in Projekten speichern"), tr("Tooltip Undo in Projekten speichern"));
    row->addWidget(m_pUndoSaveCheckBox);
    row->addSpacing(110);
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    row = OptRow(inner);
    // An empty label as wide as the caption column places this row's controls under the check box
    // of the row above.
    row->addWidget(OptLabel(page, QString(), 160));
    row->addWidget(OptLabel(page, tr("maximale Undo-Stufen"), wide ? 180 : 140));
    m_pUndoMaxAmount = OptComboBox(page, wide ? 140 : 100, tr("tooltip m_pUndoMaxAmount"));
    // The first five rows are numbers as text; row 5 is a word, so code that turns the text into a
    // number has to treat that row on its own.
    m_pUndoMaxAmount->addItems({"1", "5", "10", "20", "50", tr("beliebig")});
    row->addWidget(m_pUndoMaxAmount);
    row->addWidget(OptLabel(page, QString(), 20));
    row->addWidget(OptLabel(page, tr("minimal freier Speicherplatz"), wide ? 227 : 147));
    double totalGB = -1.0, freeGB = -1.0;
    MP_UI_GetDiskSpace(QDir(GetUserSettingsFolder()).absolutePath().toLocal8Bit().constData(), &totalGB, &freeGB);
    // Whole GB only: a disk of 476.9 gives an upper limit of 476 and a start value of 47. An
    // unknown size gives the range 1 to 1. A disk of 0.6 becomes 0 here and is raised to 1 in the
    // next statement, so the range never ends below its start.
    const double total = totalGB > 0.0 ? double(int(totalGB)) : 1.0;
    m_pUndoSafetyMemSpinBox = OptDoubleSpinBox(page, 75, 0, 1.0, total < 1.0 ? 1.0 : total, 1.0,
                                               tr("Tooltip UndoSafetySpeicherplatz"));
    m_pUndoSafetyMemSpinBox->setSuffix(tr(" GB"));
    // For a disk under 10 GB this is 0, which the box raises to its minimum of 1.
    if (totalGB > 0.0) m_pUndoSafetyMemSpinBox->setValue(double(int(totalGB / 10.0)));
    row->addWidget(m_pUndoSafetyMemSpinBox);
    row->addStretch();
    connect(m_pUndoMaxAmount, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pUndoSafetyMemSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);

    // Preview size.
    OptGroup(page, tr("Groupbox Previewgröße"), false, &inner);
    inner->setContentsMargins(12, 4, 12, 4);
    row = OptRow(inner);
    row->addWidget(OptLabel(page, tr("Previewgröße"), 160));
    m_pPreviewSize1to1Button = new QPushButton(tr("1:1 Pixel"), page);
    m_pPreviewSizeFastButton = new QPushButton(tr("schnell"), page);
    m_pPreviewSize1to1Button->setToolTip(GUI::ToolTipText(tr("Tooltip 1:1 Pixel")));
    m_pPreviewSizeFastButton->setToolTip(GUI::ToolTipText(tr("Tooltip Schnell")));
    for (QPushButton* button : {m_pPreviewSize1to1Button, m_pPreviewSizeFastButton}) {
        // The buttons are checkable but in no button group, so Qt does not release one when the
        // other is pressed; previewSizeClicked has to keep the two in step.
        button->setCheckable(true);
        button->setFixedSize(wide ? 150 : 120, wide ? 26 : 18);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
    }
    row->addSpacing(30);
    row->addWidget(new QLabel(page));
    // Steps of 0.1 but two decimals, so a value such as 1.25 can be typed in.
    m_pPreviewSizeSpinBox = OptDoubleSpinBox(page, 150, 2, 0.3, 8.3, 0.1, tr("Tooltip HDR Preview Size"));
    m_pPreviewSizeSpinBox->setSuffix(" " + tr("Megapixel"));
    row->addWidget(m_pPreviewSizeSpinBox);
    connect(m_pPreviewSizeSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
}

// ---- Page "Export" ------------------------------------------------------------------------

void HDROptionsWindow::buildExportPage() {
    QWidget* page = m_pExportPage;
    const bool wide = OptWide();
    QBoxLayout* inner = nullptr;
    OptGroup(page, tr("Externe Programme"), true, &inner);
    auto* column = new QVBoxLayout();
    inner->addLayout(column);
    inner->addSpacing(25);

    QHBoxLayout* row = OptRow(column);
    m_pExportFormatLabel = OptLabel(page, tr("Exportformat:"), wide ? 214 : 164);
    m_pExportFormatComboBox = OptComboBox(page, wide ? 180 : 130, tr("tooltip Exportformat"));
    // The item data is the file ending, and it separates the two TIFF rows: .tif goes with 8 bits
    // and .tiff with 16. Code that treats the two endings as one loses the bit depth.
    m_pExportFormatComboBox->addItem(tr("TIF 8-Bit (*.tif)"), QStringLiteral(".tif"));
    m_pExportFormatComboBox->addItem(tr("Jpeg 8-Bit (*.jpg)"), QStringLiteral(".jpg"));
    m_pExportFormatComboBox->addItem(tr("TIFF 16-Bit (*.tiff)"), QStringLiteral(".tiff"));
    m_pUseOriginalPathCheckBox =
        OptCheckBox(page, tr("Exportdateien im Originalpfad speichern"), tr("Tooltip im Originalpfad speichern"));
    row->addWidget(m_pExportFormatLabel);
    row->addWidget(m_pExportFormatComboBox);
    row->addStretch();
    row->addWidget(m_pUseOriginalPathCheckBox);
    connect(m_pExportFormatComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pUseOriginalPathCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::anythingChanged);

    column->addSpacing(10);
    row = OptRow(column);
    m_pExportPrefixLabel = OptLabel(page, tr("Datei-Prefix:"), wide ? 110 : 70);
    m_pExportPrefixLineEdit = OptLineEdit(page, 110, 150, tr("Prefix eingeben"));
    m_pExportSuffixLabel = OptLabel(page, tr("Datei-Suffix:"), wide ? 110 : 70);
    m_pExportSuffixLineEdit = OptLineEdit(page, 110, 150, tr("Suffix eingeben"));
    m_pExportExampleLabel = OptLabel(page, QString(), 210);
    m_pExportExampleLabel->setToolTip(GUI::ToolTipText(tr("Suffix Extend on FileExist")));
    row->addWidget(m_pExportPrefixLabel);
    row->addWidget(m_pExportPrefixLineEdit);
    row->addSpacing(20);
    row->addWidget(m_pExportSuffixLabel);
    row->addWidget(m_pExportSuffixLineEdit);
    row->addSpacing(20);
    row->addWidget(m_pExportExampleLabel);
    row->addStretch();
    connect(m_pExportPrefixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pExportSuffixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);

    column->addSpacing(10);
    for (int i = 0; i < kEditorCount; ++i) {
        row = OptRow(column);
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        m_pExternalEditorCheckBox[i] = new QCheckBox(page);
        m_pExternalEditorCheckBox[i]->setFixedWidth(wide ? 240 : 160);
        m_pExternalEditorRenameButton[i] = new GUI::CPushButton(page);
        m_pExternalEditorRenameButton[i]->setFixedSize(wide ? 32 : 24, wide ? 32 : 24);
        // Entries 1 to 3 have names that cannot be changed: their rename button is disabled and
        // has its own icon and tool tip. Entry 0 and entries from 4 on can be renamed.
        const bool fixedName = i >= 1 && i <= 3;
        m_pExternalEditorRenameButton[i]->setIcon(
            QIcon::fromTheme(fixedName ? QStringLiteral("RenameExternalEditorNo") : QStringLiteral("RenameExternalEditor")));
        m_pExternalEditorRenameButton[i]->setToolTip(
            GUI::ToolTipText(fixedName ? tr("tooltip Externe Anwendung kann nicht umbenannt werden")
                                       : tr("tooltip Externe Anwendung umbenennen")));
        m_pExternalEditorRenameButton[i]->setEnabled(!fixedName);
        m_pExternalEditorLineEdit[i] = OptLineEdit(page, 376, 466, i == 0 ? tr("EXTERNAL_EDITOR") : QString());
        // Clears the tool tip made from the empty text; entry 0 is the one row that explains the
        // field.
        if (i != 0) m_pExternalEditorLineEdit[i]->setToolTip(QString());
        m_pExternalEditorButton[i] = new QPushButton(QStringLiteral("..."), page);
        m_pExternalEditorButton[i]->setFixedSize(64, wide ? 32 : 24);
        m_pExternalEditorButton[i]->setToolTip(GUI::ToolTipText(tr("Programm auswählen")));
        row->addWidget(m_pExternalEditorCheckBox[i]);
        row->addWidget(m_pExternalEditorRenameButton[i]);
        row->addWidget(m_pExternalEditorLineEdit[i]);
        row->addWidget(m_pExternalEditorButton[i]);
        connect(m_pExternalEditorCheckBox[i], &QCheckBox::clicked, this, &HDROptionsWindow::selectExternalCheckboxClicked);
        connect(m_pExternalEditorRenameButton[i], &QPushButton::clicked, this,
                &HDROptionsWindow::selectRenameExternalClicked);
        connect(m_pExternalEditorLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        connect(m_pExternalEditorButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectExternalClicked);
    }
}

// ---- Page "Berechnung" --------------------------------------------------------------------

void HDROptionsWindow::buildCalcPage() {
    QWidget* page = m_pCalcPage;
    QBoxLayout* inner = nullptr;

    // Quality.
    m_pQualityGroup = OptGroup(page, tr("Qualität"), true, &inner);
    auto* column = new QVBoxLayout();
    inner->addLayout(column);
    inner->addSpacing(56);
    column->addWidget(new QLabel(tr("Warnung CalcOptions"), page));
    auto* blank = new QLabel(page);
    blank->setFixedSize(10, 6);
    column->addWidget(blank);
    QHBoxLayout* row = OptRow(column);
    auto* sliders = new QVBoxLayout();
    m_pQualitySlider = OptSlider(page, tr("Berechnungsqualität"), tr("-"), tr("+"), tr("%"), 1, 200, 5, 100,
                                 QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), tr("m_pQualitySlider"));
    m_pSuperquadricSlider = OptSlider(page, tr("Superquadrik"), tr("-"), tr("+"), tr("%"), 1, 100, 5, 50,
                                      QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), tr("m_pSuperquadricSlider"));
    sliders->addWidget(m_pQualitySlider);
    sliders->addWidget(m_pSuperquadricSlider);
    row->addLayout(sliders);
    row->addSpacing(10);
    m_pQualityLabel = OptPreviewLabel(page, 101, 101, tr("m_pQualityLabel"));
    row->addWidget(m_pQualityLabel);
    row->addSpacing(10);
    auto* rates = new QVBoxLayout();
    rates->setSpacing(1);
    auto* rateLabel = new QLabel(tr("Abtastrate"), page);
    rateLabel->setFixedSize(160, 18);
    rates->addWidget(rateLabel);
    const QString rateTexts[kSampleRateCount] = {tr("niedrig"), tr("normal"), tr("hoch"),
                                                 tr("ultra"),   tr("extrem"), tr("ultimativ")};
    // The index is the rate, from low at 0 to the highest at 5. The buttons are checkable without
    // a button group, so showing a single rate as pressed is up to sampleRateClicked.
    for (int i = 0; i < kSampleRateCount; ++i) {
        m_pSampleRateButton[i] = new QPushButton(rateTexts[i], page);
        m_pSampleRateButton[i]->setCheckable(true);
        m_pSampleRateButton[i]->setFixedSize(160, 18);
        m_pSampleRateButton[i]->setToolTip(GUI::ToolTipText(tr("Tooltip Abtastrate low")));
        // The top two rates, 4 and 5, are made flat and hidden but stay in the array, so loops
        // over kSampleRateCount find a button at each index.
        if (i >= 4) {
            m_pSampleRateButton[i]->setFlat(true);
            m_pSampleRateButton[i]->hide();
        }
        rates->addWidget(m_pSampleRateButton[i]);
        connect(m_pSampleRateButton[i], &QPushButton::clicked, this, &HDROptionsWindow::sampleRateClicked);
    }
    row->addLayout(rates);
    connect(m_pQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);
    connect(m_pSuperquadricSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::qualityChanged);

    // HDR options (hidden).
    m_pHDROptionsGroup = OptGroup(page, tr("HDR Optionen"), false, &inner);
    row = OptRow(inner);
    m_pBlurModeLabel = OptLabel(page, tr("Glättungsmodus"), 160);
    m_pBlurModeComboBox = OptComboBox(page, 150, tr("m_pBlurModeComboBox"));
    const QString blurModes[4] = {tr("Linear"), tr("Bilinear"), tr("Trilinear"), tr("Quadlinear")};
    // The item data equals the row, so currentData and currentIndex give the same number.
    for (int i = 0; i < 4; ++i) m_pBlurModeComboBox->addItem(blurModes[i], i);
    row->addWidget(m_pBlurModeLabel);
    row->addWidget(m_pBlurModeComboBox);
    row->addStretch();
    connect(m_pBlurModeComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    inner->addSpacing(5);
    auto* line = new QWidget(page);
    // The widget serves as a dividing line between the two rows. Its colour token, with the +3
    // added, has to pass through ResolveStyleTokens before the style sheet is set.
    line->setFixedHeight(1);
    const QString lineStyle = QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+3;");
    line->setStyleSheet(GUI::ResolveStyleTokens(lineStyle));
    inner->addWidget(line);
    inner->addSpacing(5);
    row = OptRow(inner);
    m_pOptimizeSlider = OptSlider(page, tr("Belichtungskurve"), QStringLiteral("-"), QStringLiteral("+"), tr("%"), -100,
                                  100, 5, 0, QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"), tr("m_pOptimizeSlider"));
    row->addWidget(m_pOptimizeSlider);
    row->addSpacing(10);
    m_pOptimizeLabel = OptPreviewLabel(page, 101, 51, tr("m_pOptimizeLabel"));
    row->addWidget(m_pOptimizeLabel);
    connect(m_pOptimizeSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::optimizeChanged);
    m_pHDROptionsGroup->hide();

    // Tone-mapping options (hidden).
    QGroupBox* tmGroup = OptGroup(page, tr("Tonemapping Optionen"), false, &inner);
    m_pTM3dRSlider = OptSlider(page, tr("Iterationen"), tr("keine"), tr("maximal"), QStringLiteral(" "), 0, 20, 1, 0,
                               QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"), tr("Tooltip Options m_pTM3dRSlider"));
    inner->addWidget(m_pTM3dRSlider);
    connect(m_pTM3dRSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::TM3dChanged);
    tmGroup->hide();

    // Luminance conversion.
    m_pLuminanceGroup = OptGroup(page, tr("Luminanzkonvertierung"), false, &inner);
    row = OptRow(inner);
    m_pLuminanceAutoCheckBox = OptCheckBox(page, tr("SCA (Smart Colorspace Adaption) verwenden"),
                                           tr("Tooltip SCA (Smart Colorspace Adaption) verwenden"));
    m_pLuminancePerPixelCheckBox =
        OptCheckBox(page, tr("Supersampling (erhöhte Berechnungszeit)"), tr("Tooltip Supersampling"));
    row->addWidget(m_pLuminanceAutoCheckBox);
    row->addWidget(m_pLuminancePerPixelCheckBox);
    // The two boxes are hidden one by one because their group stays visible. They are connected
    // all the same, and since clicked needs an action on the box, code that sets them with
    // setChecked does not trigger the slots.
    m_pLuminanceAutoCheckBox->hide();
    m_pLuminancePerPixelCheckBox->hide();
    connect(m_pLuminanceAutoCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::luminanceAutoCheckBoxClicked);
    connect(m_pLuminancePerPixelCheckBox, &QCheckBox::clicked, this,
            &HDROptionsWindow::luminanceAutoPerPixelCheckBoxClicked);
    row = OptRow(inner);
    m_pLuminancePresetsLabel = OptLabel(page, tr("Voreinstellungen"), 160);
    m_pLuminancePresetsComboBox = OptComboBox(page, 150, tr("m_pLuminancePresetsComboBox"));
    // The item data does not follow the rows: row 2, SDTV, carries 3 and row 3, HDTV, carries 2. A
    // preset therefore has to be looked up by its data. The user row carries -1, outside the
    // preset numbers.
    m_pLuminancePresetsComboBox->addItem(tr("Benutzer"), -1);
    m_pLuminancePresetsComboBox->addItem(tr("Linear"), 1);
    m_pLuminancePresetsComboBox->addItem(tr("SDTV"), 3);
    m_pLuminancePresetsComboBox->addItem(tr("HDTV"), 2);
    row->addWidget(m_pLuminancePresetsLabel);
    row->addWidget(m_pLuminancePresetsComboBox);
    row->addStretch();
    // currentIndexChanged also fires when code picks a row, so luminancePresetSelected runs then
    // as well, not just on a choice by the user.
    connect(m_pLuminancePresetsComboBox, &QComboBox::currentIndexChanged, this,
            &HDROptionsWindow::luminancePresetSelected);
    row = OptRow(inner);
    auto* weights = new QVBoxLayout();
    // Nothing in the ranges ties the three weights together: at their start value of 50 they add
    // up to 150, so code that needs a sum of 100 has to scale them.
    m_pLuminanceRSlider = OptSlider(page, tr("Rot"), QString(), QString(), tr("%"), 0, 100, 5, 50,
                                    QStringLiteral("stop:0 #080000, stop:1 #f80000"), tr("m_pLuminanceRSlider"));
    m_pLuminanceGSlider = OptSlider(page, tr("Grün"), QString(), QString(), tr("%"), 0, 100, 5, 50,
                                    QStringLiteral("stop:0 #000800, stop:1 #00f800"), tr("m_pLuminanceGSlider"));
    m_pLuminanceBSlider = OptSlider(page, tr("Blau"), QString(), QString(), tr("%"), 0, 100, 5, 50,
                                    QStringLiteral("stop:0 #000008, stop:1 #0000f8"), tr("m_pLuminanceBSlider"));
    for (HDRSlider* slider : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider}) {
        weights->addWidget(slider);
        connect(slider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::luminanceSliderUpdated);
    }
    row->addLayout(weights);
    row->addSpacing(10);
    m_pLuminanceColorLabel = OptPreviewLabel(page, 101, 101, tr("m_pLuminanceColorLabel"));
    row->addWidget(m_pLuminanceColorLabel);
    row->addSpacing(10);
    m_pLuminanceArrowLabel = new QLabel(page);
    m_pLuminanceArrowLabel->setFixedSize(34, 101);
    m_pLuminanceArrowLabel->setAlignment(Qt::AlignCenter);
    m_pLuminanceArrowLabel->setPixmap(QIcon::fromTheme(QStringLiteral("PfeilRechts")).pixmap(32, 16));
    row->addWidget(m_pLuminanceArrowLabel);
    row->addSpacing(10);
    m_pLuminanceGrayLabel = OptPreviewLabel(page, 101, 101, tr("m_pLuminanceGrayLabel"));
    row->addWidget(m_pLuminanceGrayLabel);
    row->addStretch();

    // Masks (hidden).
    QGroupBox* maskGroup = OptGroup(page, tr("Bereichsschutz und Masken"), false, &inner);
    // The constructor's list of groups does not include this one, so its width is set here: 877 on
    // a wide screen, otherwise 689.
    maskGroup->setFixedWidth(OptWide() ? 877 : 689);
    row = OptRow(inner);
    m_pVRMaskLabel = OptLabel(page, tr("Modus:"), 120);
    m_pVRMaskComboBox = OptComboBox(page, 300, tr("Tooltip m_pVRMaskComboBox"));
    m_pVRMaskComboBox->addItems({tr("MaskMode: Normal"), tr("MaskMode: VR")});
    row->addWidget(m_pVRMaskLabel);
    row->addWidget(m_pVRMaskComboBox);
    row->addStretch();
    connect(m_pVRMaskComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    maskGroup->hide();
}

// ---- Page "Speicherformate" ---------------------------------------------------------------

void HDROptionsWindow::buildFileFormatPage() {
    QWidget* page = m_pFileFormatPage;
    // One width for the groups of this page, so that they line up; the constructor does not size
    // them.
    const int width = OptWide() ? 877 : 689;
    QBoxLayout* inner = nullptr;

    OptGroup(page, tr("Jpeg"), false, &inner)->setFixedWidth(width);
    QHBoxLayout* row = OptRow(inner);
    m_pFFjpgQualitySlider = OptSlider(page, tr("Qualität"), tr("kleine Datei"), tr("hoch"), tr("%"), 10, 100, 1, 95,
                                      QStringLiteral("stop:0 #bf3f3f, stop:1 #3fbf3f"), tr("Tooltip jpg qualität"));
    m_pFFjpgOptimizeCheckBox = OptCheckBox(page, tr("Optimiertes Jpeg"), tr("Tooltip Jpeg optimize"));
    m_pFFjpgProgressiveCheckBox = OptCheckBox(page, tr("Progressive Jpeg speichern"), tr("Tooltip Jpeg progressive"));
    row->addWidget(m_pFFjpgQualitySlider);
    row->addStretch();
    row->addWidget(m_pFFjpgOptimizeCheckBox);
    row->addStretch();
    row->addWidget(m_pFFjpgProgressiveCheckBox);
    row->addStretch();

    OptGroup(page, tr("Tiff"), false, &inner)->setFixedWidth(width);
    row = OptRow(inner);
    m_pFFtifCompressionLabel = OptLabel(page, tr("Kompression"), 120);
    m_pFFtifCompressionComboBox = OptComboBox(page, 200, tr("Tooltip Fileformat Tif Compression Type"));
    // The rows carry no data, so the choice is known by row: 0 none, 1 Packbits, 2 Deflate, 3 LZW.
    // These are not the codes of the TIFF format, where LZW is 5, so a row cannot be written to a
    // file as it is.
    m_pFFtifCompressionComboBox->addItems({tr("nicht komprimiert"), tr("Packbits"), tr("Deflate"), tr("LZW")});
    row->addWidget(m_pFFtifCompressionLabel);
    row->addWidget(m_pFFtifCompressionComboBox);
    row->addStretch();

    OptGroup(page, tr("Png"), false, &inner)->setFixedWidth(width);
    row = OptRow(inner);
    m_pFFpngCompressionLabel = OptLabel(page, tr("Kompression"), 120);
    m_pFFpngCompressionComboBox = OptComboBox(page, 200, tr("Tooltip Fileformat Png Compression Type"));
    // Rows again without data: 0 none, 1 fast, 2 normal, 3 maximal. A row is not a zlib level,
    // whose highest is 9.
    m_pFFpngCompressionComboBox->addItems({tr("nicht komprimiert"), tr("png compress schnell"),
                                           tr("png compress normal"), tr("png compress maximal")});
    m_pFFpngInterlaceCheckBox = OptCheckBox(page, tr("Interlaced"), tr("Tooltip png interlace"));
    row->addWidget(m_pFFpngCompressionLabel);
    row->addWidget(m_pFFpngCompressionComboBox);
    row->addStretch();
    row->addWidget(m_pFFpngInterlaceCheckBox);
    row->addStretch();

    // toggled and currentIndexChanged also fire on changes made by code, so filling the page from
    // stored options can reach anythingChanged too.
    for (QCheckBox* box : {m_pFFjpgOptimizeCheckBox, m_pFFjpgProgressiveCheckBox, m_pFFpngInterlaceCheckBox})
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    for (GUI::CComboBox* box : {m_pFFtifCompressionComboBox, m_pFFpngCompressionComboBox})
        connect(box, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pFFjpgQualitySlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::anythingChanged);
}

// ---- Page "Automatiken" -------------------------------------------------------------------

void HDROptionsWindow::buildAutomaticsPage() {
    QWidget* page = m_pAutomaticsPage;
    const bool wide = OptWide();
    const int width = wide ? 877 : 689;
    QBoxLayout* inner = nullptr;
    // Both lambdas work on the same inner by reference: group points it at the new layout, and
    // check adds its box there. A box therefore lands in the group opened last, and moving a group
    // call changes where the boxes after it go.
    const auto group = [&](const QString& title, bool spaced) {
        QGroupBox* box = OptGroup(page, title, false, &inner);
        box->setFixedWidth(width);
        // Spacing applies between items, so the groups opened with false are those with a single
        // row or box.
        if (spaced) inner->setSpacing(12);
        return box;
    };
    const auto check = [&](const QString& text, const QString& tip) {
        QCheckBox* box = OptCheckBox(page, text, tip);
        inner->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
        return box;
    };

    QGroupBox* first = group(tr("Primäre Anzeige"), false);
    QHBoxLayout* row = OptRow(inner);
    m_pAutoFirstImageLabel = OptLabel(page, tr("Erste Bildanzeige:"), 150);
    m_pAutoFirstImageComboBox = OptComboBox(page, wide ? 280 : 200, tr("Tooltip AutoFirstImage ComboBox"));
    m_pAutoFirstImageComboBox->addItems({tr("HDR-Bild"), tr("Tonemapping/Post-Processing")});
    row->addWidget(m_pAutoFirstImageLabel);
    row->addWidget(m_pAutoFirstImageComboBox);
    row->addStretch();
    connect(m_pAutoFirstImageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    first->hide();

    group(tr("Post-Processing Automatik Groupbox"), true);
    m_pResetPPOptimizerCheckBox = check(tr("Optimierungs-Assistent aktivieren bei Programmstart"),
                                        tr("tooltip Optimierungs-Assistent aktivieren bei Programmstart"));
    m_pResetGrainEngineCheckBox =
        check(tr("Körnungs-Engine auf Standardwerte zurücksetzen"), tr("tooltip Körnungs-Engine zurücksetzen"));
    m_pResetVirtualDetailCheckBox =
        check(tr("VirtualDetail auf Standardwerte zurücksetzen"), tr("tooltip VirtualDetail zurücksetzen"));

    group(tr("Sicherheitsabfragen"), true);
    m_pAutoSafeBoxCheckBox =
        check(tr("Sicherheitsabfragen immer anzeigen"), tr("Tooltip Sicherheitsabfragen CheckBox"));
    m_pAutoInfoBoxCheckBox =
        check(tr("Informationsdialoge immer anzeigen"), tr("Tooltip Informationsdialoge CheckBox"));

    group(tr("automatische Undo-Punkte"), true);
    m_pAutoUndoRAWCheckBox =
        check(tr("automatischen Undo-Punkt vor der RAW-Entwicklung"), tr("Tooltip AutoUndoRAW CheckBox"));
    m_pAutoUndoHDRpaintCheckBox =
        check(tr("automatischen Undo-Punkt vor dem HDR-Painter"), tr("Tooltip AutoUndoHDRpaint CheckBox"));
    // Only this box is hidden, so its group stays; the layout closes the gap, and the box keeps
    // its state and its connection.
    m_pAutoUndoHDRpaintCheckBox->hide();
    m_pAutoUndoStencilCheckBox =
        check(tr("automatischen Undo-Punkt vor der Sensorfehlerkorrektur"), tr("Tooltip AutoUndoStencil CheckBox"));
    m_pAutoUndoSelectivePaintCheckBox = check(tr("automatischen Undo-Punkt vor dem selektiven Zeichnen"),
                                              tr("Tooltip AutoUndoSelectivePaint CheckBox"));
    m_pAutoUndoColorModuleCheckBox =
        check(tr("automatischen Undo-Punkt vor dem Farbmodul"), tr("Tooltip AutoUndoColorModule CheckBox"));

    group(tr("Bildvorbereitung"), false);
    m_pAutoRawDevOnImportCheckBox =
        check(tr("Bildvorbereitung bei Import anzeigen"), tr("Tooltip BildvorbereitungImport CheckBox"));

    group(tr("Bildspeicherung"), true);
    m_pAutoSaveImagePreviewModeCheckBox = check(tr("Beim Speichern PreviewMode Frage stellen"),
                                                tr("Tooltip AutoSaveImagePreviewModeCheckBox CheckBox"));
    m_pAutoSaveImageCropWindowCheckBox =
        check(tr("Beim Speichern CropWindow anzeigen"), tr("Tooltip AutoSaveImageCropWindowCheckBox CheckBox"));

    group(tr("Bilddatenbrowser / Stapelverarbeitung"), true);
    m_pBatchAutoLoadCheckBox = check(tr("den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten"),
                                     tr("Tooltip BatchAutoLoad CheckBox"));
    m_pBatchRecsursiveCheckBox =
        check(tr("im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren"),
              tr("Tooltip BatchRecursive CheckBox"));
    m_pBatchAutoAddExtensionCheckBox =
        check(tr("automatisch die Datenextension hinzufügen"), tr("Tooltip AutoAddExtension CheckBox"));

    QGroupBox* video = group(tr("Video Einstellungen"), true);
    m_pVideoSettingsResetCheckBox =
        check(tr("Video-Einstellungen mit neuem Video zurücksetzen"), tr("Tooltip VideoSettingsReset CheckBox"));
    m_pVideoTimelineReducedCheckBox = check(tr("Video Timline reduced"), tr("Tooltip TimelineReduced CheckBox"));
    video->hide();
}

// ---- Button row ---------------------------------------------------------------------------

void HDROptionsWindow::buildButtonRow(QVBoxLayout* column) {
    // Has to run after the tab widget is in the column, since the row is appended and so lands
    // below the tabs.
    const bool wide = OptWide();
    auto* row = new QHBoxLayout();
    column->addLayout(row);
    m_pDefaultButton = new GUI::CPushButton(this);
    m_pDefaultButton->setIcon(QIcon::fromTheme(QStringLiteral("SetDefault")));
    m_pDefaultButton->setFixedSize(wide ? 42 : 34, wide ? 42 : 34);
    m_pDefaultButton->setToolTip(GUI::ToolTipText(tr("Einstellungen auf Standardwerte zurücksetzen")));
    m_pConfirmButton = new QPushButton(tr("OK"), this);
    m_pConfirmButton->setToolTip(GUI::ToolTipText(tr("Einstellungen Bestätigen")));
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setToolTip(GUI::ToolTipText(tr("Einstellungen Abbrechen")));
    m_pApplyButton = new QPushButton(tr("Übernehmen"), this);
    m_pApplyButton->setToolTip(GUI::ToolTipText(tr("Einstellungen Übernehmen")));
    for (QPushButton* button : {m_pConfirmButton, m_pCancelButton, m_pApplyButton}) {
        button->setFixedHeight(wide ? 42 : 34);
        GUI::SetFixedWidthForText(button, wide ? 126 : 76);
    }
    // The window services are optional; without them the two buttons keep the default look.
    if (m_pWindowServices) {
        m_pWindowServices->SetRedButtonStyle(m_pCancelButton);
        m_pWindowServices->SetGreenButtonStyle(m_pApplyButton);
    }
    row->addWidget(m_pDefaultButton);
    // The stretch pushes the default button to the left edge and the three others to the right.
    row->addStretch();
    row->addWidget(m_pConfirmButton);
    row->addWidget(m_pCancelButton);
    row->addWidget(m_pApplyButton);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDROptionsWindow::defaultClicked);
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDROptionsWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDROptionsWindow::cancelClicked);
    // The constructor also calls applyClicked directly, twice when there is no options file, so
    // the slot has to work without a click and before the dialog is shown.
    connect(m_pApplyButton, &QPushButton::clicked, this, &HDROptionsWindow::applyClicked);
}
