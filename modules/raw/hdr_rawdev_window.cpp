/*
 * Lets the user choose how RAW images are developed and publishes the choice as one
 * SSeriesLoadOptions value for the loading code. The constructor builds the widgets, applies the
 * defaults, lays the stored values over them and only then connects the change signals to
 * publishLoadOptions, which copies the widget states into the shared store. Many option groups are
 * hidden, yet their widgets still exist and still feed the options and the ini file. The
 * white-balance list, colour strip and number box steer one another through signals around a
 * single temperature member. Confirming or closing ends in done(), which saves, passes the
 * de-ghost values to the host, publishes and then emits closed().
 */
#include "modules/raw/hdr_rawdev_window.h"
#include "app/ini_files.h"
#include "docks/deghost_controls.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <vector>

#include "app/app_identity.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrslider.h"
#include "gui/gui_pixmap.h"
#include "mp_engine.h"
#include "series/series_options.h"

// Set near the end of the constructor and cleared by the destructor, so it is null while no window
// exists. It does not own the window.
HDRRAWDevelopmentWindow* g_pRAWDevelopmentWindow = nullptr;

namespace {

// True from a screen width of 3840 pixels on. The builders ask for it while they set fixed sizes,
// so widgets that exist already do not follow a later change of screen.
bool Wide() { return MP_UI_GetScreenWidth() >= 3840; }
// The tags make Qt treat the tooltip as rich text, which wraps long lines; plain text would stay
// on one line.
QString tooltipOf(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

// Makes the number transparent while the automatic preset is active, because the box has no way to
// display "automatic". The #STYLE_ tokens are not valid style sheet colours, so this text and the
// next one go through resolved() before they are set.
const char* const kSpinBoxAutomatic =
    "QSpinBox { color: transparent; } QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { "
    "width: 0px; height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";
const char* const kSpinBoxKelvin =
    "QSpinBox { color: #STYLE_TEXTCOLOR; } QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { "
    "width: 0px; height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";
// Contains no #STYLE_ tokens and can therefore be set directly, as whiteBalanceSpinboxChanged
// does.
const char* const kSpinBoxVisible =
    "QSpinBox { color: black; } QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; "
    "height: 0px; }";

// Colour stops for the tracks of the two de-ghost gradient sliders; the text is handed to the
// HDRSlider constructor unchanged.
const char* const kGradientA =
    "stop:0 #7f7f7f, stop:0.17 #afafaf, stop:0.32 #7f7f7f, stop:0.44 #cfcfcf, stop:0.55 #7f7f7f, stop:0.65 #efefef, "
    "stop:0.74 #6f6f6f, stop:0.82 #ffffff, stop:0.89 #5f5f5f, stop:0.95 #ffffff, stop:1.00 #3f3f3f";
const char* const kGradientB = "stop:0 #0f0f0f, stop:0.33 #2f2f2f, stop:0.66 #7f7f7f, stop:1.00 #efefef";

}  // namespace

// ---- Picker widgets ------------------------------------------------------------------------

void HDRWhiteBalanceLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // Keeps the division below defined even if the label has no width yet.
    const int w = std::max(1, width());
    // Maps the click position linearly onto 1000 K to 16500 K. With the label 410 pixels wide, x =
    // 205 gives 1000 + 15500 * 0.5 = 8750 K.
    emit valueSelected(1000.0f + 15500.0f * float(event->position().x()) / float(w));
}

void HDRWhiteBalanceLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    // Moves without a pressed button must not change the temperature; they would arrive if mouse
    // tracking were on. During a drag Qt keeps sending moves after the pointer has left the label,
    // so x can be negative or larger than the width; the receiving slot clamps the result.
    if (event->buttons() == Qt::NoButton) return;
    const int w = std::max(1, width());
    emit valueSelected(1000.0f + 15500.0f * float(event->position().x()) / float(w));
}

void HDRWhiteBalanceSpinBox::focusInEvent(QFocusEvent* event) {
    setFocusPolicy(Qt::WheelFocus);
    QAbstractSpinBox::focusInEvent(event);
    // The window answers this signal by making the number visible, so a user who enters the box
    // while the automatic preset hides its text can see what is being edited.
    emit gotFocus();
}

// ---- Construction --------------------------------------------------------------------------

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(IRawDevelopmentHost& host, GUI::IWindowServices& services,
                                                 QWidget* parent)
    : HDRInfoDialog(parent), m_Host(host), m_Services(services) {
    // The value of the automatic preset, valid until defaultClicked selects a list row further
    // down.
    m_fWhiteBalanceTemperature = -1.0f;
    setWindowIcon(QIcon::fromTheme("rawdevelopment"));
    setWindowTitle(tr("RAW-Entwicklung lumora"));
    // Ties the dialog to the size its layout asks for: the user cannot resize it, and it follows
    // when widgets are shown or hidden.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto* rows = new QVBoxLayout();
    m_pMainLayout->addLayout(rows);

    // Image type (hidden).
    m_pImageTypeGroupBox = new QGroupBox(tr("ImageType"), this);
    m_pImageTypeGroupBox->setToolTip(tooltipOf(tr("Tooltip Groupbox ImageType")));
    auto* typeLayout = new QHBoxLayout(m_pImageTypeGroupBox);
    typeLayout->setSpacing(3);
    static const char* const kTypeIcons[9] = {
        "ImageType_01_Landschaft", "ImageType_02_Architektur", "ImageType_03_Nachtaufnahme",
        "ImageType_04_Portrait",   "ImageType_05_Gewoelbe",    "ImageType_06_Innenraum",
        "ImageType_07_Botanik",    "ImageType_08_Gewaesser",   "ImageType_09_Makroaufnahme"};
    static const char* const kTypeTips[9] = {
        QT_TR_NOOP("Tooltip ImageType Landschaft"),   QT_TR_NOOP("Tooltip ImageType Architektur"),
        QT_TR_NOOP("Tooltip ImageType Nachtaufnahme"), QT_TR_NOOP("Tooltip ImageType Portrait"),
        QT_TR_NOOP("Tooltip ImageType alteGewölbe"),  QT_TR_NOOP("Tooltip ImageType Innenaufnahmen"),
        QT_TR_NOOP("Tooltip ImageType Botanik"),      QT_TR_NOOP("Tooltip ImageType Gewaesser"),
        QT_TR_NOOP("Tooltip ImageType Makroaufnahme")};
    // The array index is the meaning of a button: index 0 is reported as image type 1 by
    // selectedImageType and stored under the key Typ1Button. Reordering the icons would change
    // what saved settings mean.
    for (int i = 0; i < 9; ++i) {
        auto* b = new GUI::CPushButton(QIcon::fromTheme(kTypeIcons[i]), QString(), m_pImageTypeGroupBox, false);
        b->setCheckable(true);
        b->setFixedSize(44, Wide() ? 42 : 34);
        b->setToolTip(tooltipOf(tr(kTypeTips[i])));
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::imageTypeClicked);
        typeLayout->addWidget(b);
        m_pTypButton[i] = b;
    }
    // These three are hidden individually and would stay hidden even if the group were shown. The
    // buttons still have to exist, because the read-outs and the store loop over all nine.
    for (int i : {2, 6, 7}) m_pTypButton[i]->hide();
    m_pImageTypeGroupBox->hide();
    rows->addWidget(m_pImageTypeGroupBox);

    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    left->setAlignment(Qt::AlignTop);
    right->setAlignment(Qt::AlignTop);
    columns->addLayout(left);
    columns->addLayout(right);
    rows->addLayout(columns);
    // The three builders create the widgets that the connections, defaultClicked and loadSettings
    // dereference, so they have to run before any of those.
    buildLeftColumn(left);
    buildRightColumn(right);
    buildBottomRow(rows);

    // The picker.
    connect(m_pWhiteBalanceListWidget, &QListWidget::currentRowChanged, this,
            qOverload<int>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    // editingFinished comes with Enter or the loss of focus, so a half-typed number never reaches
    // the temperature. valueChanged, connected below, merely switches the text style.
    connect(m_pWhiteBalanceSpinBox, &QAbstractSpinBox::editingFinished, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated);
    connect(m_pWhiteBalanceLabel, &HDRWhiteBalanceLabel::valueSelected, this,
            qOverload<f32>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    connect(m_pWhiteBalanceSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);

    // Gives each stored control a starting value before the ini file is read, so a missing file, a
    // missing key or a rejected value leaves the default in place. Publishing is still blocked at
    // this point.
    defaultClicked();
    adjustSize();
    g_pRAWDevelopmentWindow = this;
    // Puts the initial focus on the confirm button instead of an input field.
    m_pConfirmButton->setFocus();
    addInfoPanel();
    // Has to come after defaultClicked, which would otherwise overwrite what was loaded.
    loadSettings("rawdev");

    // Every change of the state reaches the load options store.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, &HDRRAWDevelopmentWindow::publishLoadOptions);
    // Connecting by widget class covers hidden controls and later additions of the same class
    // without further code. It happens after the loading, so the stored values do not trigger a
    // row of signals into publishLoadOptions.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        connect(g, &QGroupBox::toggled, this, &HDRRAWDevelopmentWindow::publishLoadOptions);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRRAWDevelopmentWindow::publishLoadOptions);
    // Connected by name because the class loops do not cover spin boxes. The white-balance box
    // needs no such connection, since setWhiteBalanceTemperature publishes by itself.
    connect(m_pScaleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HDRRAWDevelopmentWindow::publishLoadOptions);
    for (HDRSlider* s : findChildren<HDRSlider*>())
        connect(s, &HDRSlider::valueUpdated, this, &HDRRAWDevelopmentWindow::publishLoadOptions);
    // Opens the gate in publishLoadOptions; the call below then publishes the loaded state in one
    // piece. Swapping the two lines would drop this first publication.
    m_bConstructed = true;
    publishLoadOptions();
}

HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow() {
    // The comparison matters when a second window has taken over the pointer in the meantime:
    // destroying the older one must not clear the pointer to the newer.
    if (g_pRAWDevelopmentWindow == this) g_pRAWDevelopmentWindow = nullptr;
}

QListWidgetItem* HDRRAWDevelopmentWindow::createWhiteBalanceItem(const QString& text, int kelvin) {
    auto* item = new QListWidgetItem(text);
    // The temperature travels with the row, so the selection code needs no second table that must
    // match the list order. The item has no owner until addItem hands it to the list.
    item->setData(Qt::UserRole, kelvin);
    return item;
}

// Creates the visible groups: scaling, colour space, white balance and RAW options. Selections and
// numbers are not set here but in defaultClicked; Qt parents own the widgets and delete them with
// the dialog.
void HDRRAWDevelopmentWindow::buildLeftColumn(QVBoxLayout* column) {
    const bool wide = Wide();
    // Scaling.
    m_pScaleGroupBox = new QGroupBox(tr("Skalierung"), this);
    m_pScaleGroupBox->setFixedWidth(450);
    m_pScaleGroupBox->setToolTip(tooltipOf(tr("RAW Skalierung Groupbox")));
    auto* scaleLayout = new QHBoxLayout(m_pScaleGroupBox);
    m_pScaleSpinBox = new GUI::CDoubleSpinBox(m_pScaleGroupBox);
    m_pScaleSpinBox->setObjectName("m_pScaleSpinBox");
    m_pScaleSpinBox->setFixedSize(80, wide ? 32 : 24);
    // The store checks a saved percentage against these same limits, so changing them also changes
    // which saved values are accepted.
    m_pScaleSpinBox->setRange(10.0, 900.0);
    m_pScaleSpinBox->setSingleStep(10.0);
    m_pScaleSpinBox->setDecimals(0);
    m_pScaleSpinBox->setSuffix(" %");
    m_pScaleSpinBox->setAccelerated(true);
    m_pScaleSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScaleSpinBox->setToolTip(tooltipOf(tr("RAW Skalierung Spinbox")));
    m_pScaleComboBox = new GUI::CComboBox(m_pScaleGroupBox, false);
    m_pScaleComboBox->setObjectName("m_pScaleComboBox");
    // The position in this list is passed on as the scale method and saved as a number. New
    // entries belong at the end, otherwise saved indices and the default index 4 (O-Spline) would
    // point to other methods.
    for (const char* t : {QT_TR_NOOP("1st order BSpline"), QT_TR_NOOP("bilinear"), QT_TR_NOOP("cubic bspline"),
                          QT_TR_NOOP("cubic"), QT_TR_NOOP("O-Spline"), QT_TR_NOOP("sinc filter")})
        m_pScaleComboBox->addItem(tr(t));
    m_pScaleComboBox->setFixedSize(325, wide ? 32 : 24);
    m_pScaleComboBox->setMaxVisibleItems(6);
    m_pScaleComboBox->setToolTip(tooltipOf(tr("RAW Skalierung Methode")));
    scaleLayout->addWidget(m_pScaleSpinBox);
    scaleLayout->addWidget(m_pScaleComboBox);
    column->addWidget(m_pScaleGroupBox);

    // Colour space.
    m_pColorspaceGroupBox = new QGroupBox(tr("Farbraum"), this);
    m_pColorspaceGroupBox->setObjectName("m_pColorspaceGroupBox");
    m_pColorspaceGroupBox->setFixedWidth(450);
    // The check mark serves as an on/off switch in the load options. While it is off, Qt disables
    // the contents of the group, but the selected index is still read and saved.
    m_pColorspaceGroupBox->setCheckable(true);
    m_pColorspaceGroupBox->setChecked(false);
    m_pColorspaceGroupBox->setToolTip(tooltipOf(tr("RAW Farbraum Groupbox")));
    auto* csLayout = new QVBoxLayout(m_pColorspaceGroupBox);
    csLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pColorspaceComboBox = new GUI::CComboBox(m_pColorspaceGroupBox, false);
    // The index is passed on and saved, so the order has to stay as it is. defaultClicked picks
    // index 1, Adobe RGB.
    for (const char* t :
         {QT_TR_NOOP("Colorspace sRGB"), QT_TR_NOOP("Colorspace Adobe RGB"), QT_TR_NOOP("Colorspace ProPhoto RGB"),
          QT_TR_NOOP("Colorspace Apple RGB"), QT_TR_NOOP("Colorspace Best RGB"), QT_TR_NOOP("Colorspace Wide Gamut RGB"),
          QT_TR_NOOP("Colorspace Colormatch RGB"), QT_TR_NOOP("Colorspace NTSC RGB"),
          QT_TR_NOOP("Colorspace PAL/SECAM RGB"), QT_TR_NOOP("Colorspace Beta RGB"), QT_TR_NOOP("Colorspace Bruce RGB"),
          QT_TR_NOOP("Colorspace CIE RGB"), QT_TR_NOOP("Colorspace Don RGB 4"), QT_TR_NOOP("Colorspace ECI RGB"),
          QT_TR_NOOP("Colorspace Ekta Space PS5"), QT_TR_NOOP("Colorspace SMPTE-C RGB"),
          QT_TR_NOOP("Colorspace sRGB-D65"), QT_TR_NOOP("Colorspace Adobe RGB-D65"),
          QT_TR_NOOP("Colorspace Apple RGB-D65"), QT_TR_NOOP("Colorspace Bruce RGB-D65"),
          QT_TR_NOOP("Colorspace PAL/SECAM RGB-D65"), QT_TR_NOOP("Colorspace SMPTE-C RGB-D65"),
          QT_TR_NOOP("Colorspace NTSC RGB-C"), QT_TR_NOOP("Colorspace CIE RGB-E")})
        m_pColorspaceComboBox->addItem(tr(t));
    m_pColorspaceComboBox->setFixedWidth(430);
    if (wide) m_pColorspaceComboBox->setFixedHeight(32);
    // Matches the 24 entries above, so the open list can show them without scrolling.
    m_pColorspaceComboBox->setMaxVisibleItems(24);
    m_pColorspaceComboBox->setToolTip(tooltipOf(tr("RAW Farbraum")));
    csLayout->addWidget(m_pColorspaceComboBox);
    column->addWidget(m_pColorspaceGroupBox);

    // White balance.
    m_pWhiteBalanceGroupBox = new QGroupBox(tr("Weißabgleich"), this);
    m_pWhiteBalanceGroupBox->setObjectName("m_pWhiteBalanceGroupBox");
    m_pWhiteBalanceGroupBox->setFixedWidth(450);
    m_pWhiteBalanceGroupBox->setCheckable(true);
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceGroupBox->setToolTip(tooltipOf(tr("RAW WhiteBalance Groupbox")));
    auto* wbLayout = new QVBoxLayout(m_pWhiteBalanceGroupBox);
    wbLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pWhiteBalanceListWidget = new QListWidget(m_pWhiteBalanceGroupBox);
    m_pWhiteBalanceListWidget->setFixedHeight(250);
    m_pWhiteBalanceListWidget->setToolTip(tooltipOf(tr("RAW WhiteBalance Listbox")));
    // Row 0 has to remain the automatic entry: the colouring loop skips it and
    // whiteBalanceSelected gives it the hidden-number style.
    struct Preset {
        const char* text;
        int kelvin;
    } presets[] = {{QT_TR_NOOP("automatisch"), -1},
                   {QT_TR_NOOP("Kerzenschein"), 1500},
                   {QT_TR_NOOP("Glühbirne 60 Watt"), 2680},
                   {QT_TR_NOOP("Glühbirne 100 Watt"), 2800},
                   {QT_TR_NOOP("Glühbirne 200 Watt"), 3000},
                   {QT_TR_NOOP("Halogenlampe"), 3200},
                   {QT_TR_NOOP("Leuchtstofflampe"), 4000},
                   {QT_TR_NOOP("Morgen-/Abendsonne"), 5000},
                   {QT_TR_NOOP("Vor-/Nachmittagssonne"), 5500},
                   {QT_TR_NOOP("Mittagssonne"), 5700},
                   {QT_TR_NOOP("bedeckter Himmel"), 7000},
                   {QT_TR_NOOP("Nebel"), 8000},
                   {QT_TR_NOOP("Blauer Himmel (Schatten)"), 9000},
                   {QT_TR_NOOP("nördliches Himmelslicht"), 15000}};
    for (const Preset& p : presets) m_pWhiteBalanceListWidget->addItem(createWhiteBalanceItem(tr(p.text), p.kelvin));
    // An extra last row that stands for "no preset". It becomes the current row when the
    // temperature comes from the strip or the number box, so no preset stays highlighted. With 14
    // presets it is row 14.
    m_pWhiteBalanceListWidget->addItem(createWhiteBalanceItem("###invisible###", 0));
    // Starts at 1 because the automatic row has no temperature to show as a colour.
    for (int row = 1; row < m_pWhiteBalanceListWidget->count(); ++row) {
        QListWidgetItem* item = m_pWhiteBalanceListWidget->item(row);
        float r = 0, g = 0, b = 0;
        MP_CalcKelvinToRGB(float(item->data(Qt::UserRole).toInt()), &r, &g, &b);
        // Scales the components by 255 and cuts off the fraction, so 0.5 becomes 127. The alpha of
        // 64 out of 255 leaves about a quarter of the tint, which keeps the text readable.
        item->setBackground(QColor(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f), 64));
    }
    m_pWhiteBalanceListWidget->item(m_pWhiteBalanceListWidget->count() - 1)->setHidden(true);
    wbLayout->addWidget(m_pWhiteBalanceListWidget);

    auto* pickerBox = new QWidget(m_pWhiteBalanceGroupBox);
    pickerBox->setStyleSheet("background-color: transparent;");
    pickerBox->setFixedHeight(75);
    auto* grid = new QGridLayout(pickerBox);
    m_pWhiteBalanceMinLabel = new QLabel(QString("%1K").arg(1000), pickerBox);
    m_pWhiteBalanceMinLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pWhiteBalanceCaptionLabel = new QLabel(tr("Farbtemperatur"), pickerBox);
    m_pWhiteBalanceCaptionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceCaptionLabel->setMinimumWidth(100);
    // The limits 1000 and 16500 are repeated in the label captions, the mouse mapping, the clamp
    // and the swatch rendering. They have to be changed together, or a click would give another
    // temperature than the colour beneath it.
    m_pWhiteBalanceSpinBox = new HDRWhiteBalanceSpinBox(pickerBox, 1000, 16500);
    m_pWhiteBalanceSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pWhiteBalanceSpinBox->setFixedWidth(wide ? 60 : 40);
    m_pWhiteBalanceSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pWhiteBalanceSpinBox->setToolTip(tooltipOf(tr("RAW WhiteBalance Temperatur Slider")));
    m_pWhiteBalanceMaxLabel = new QLabel(QString("%1K").arg(16500), pickerBox);
    m_pWhiteBalanceMaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceLabel = new HDRWhiteBalanceLabel(pickerBox);
    // The swatch is rendered 100 pixels wide and stretched to the label. Scaling is linear, so a
    // position on the strip still matches the fraction the mouse handlers calculate.
    m_pWhiteBalanceLabel->setScaledContents(true);
    m_pWhiteBalanceLabel->setFixedSize(450 - 40, 30);
    m_pWhiteBalanceLabel->setStyleSheet("QLabel { border-style: solid; border-width: 2px; border-color: black; }");
    grid->addWidget(m_pWhiteBalanceMinLabel, 0, 0);
    grid->addWidget(m_pWhiteBalanceCaptionLabel, 0, 1);
    grid->addWidget(m_pWhiteBalanceSpinBox, 0, 2);
    grid->addWidget(m_pWhiteBalanceMaxLabel, 0, 3);
    grid->addWidget(m_pWhiteBalanceLabel, 1, 0, 1, 4);
    wbLayout->addWidget(pickerBox);
    column->addWidget(m_pWhiteBalanceGroupBox);

    // RAW options.
    m_pRAWOptionsGroupBox = new QGroupBox(tr("RAW-Optionen"), this);
    m_pRAWOptionsGroupBox->setFixedWidth(450);
    m_pRAWOptionsGroupBox->setToolTip(tooltipOf(tr("RAW Optionen Groupbox")));
    auto* rawLayout = new QVBoxLayout(m_pRAWOptionsGroupBox);
    rawLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    rawLayout->setSpacing(4);
    // Takes the member by reference and fills it, so each call below both creates the check box
    // and stores its pointer.
    auto box = [&](QCheckBox*& member, const char* caption, const char* tip) {
        member = new QCheckBox(tr(caption), m_pRAWOptionsGroupBox);
        member->setToolTip(tooltipOf(tr(tip)));
        rawLayout->addWidget(member);
    };
    box(m_pRAWNormalizeCheckBox, QT_TR_NOOP("automatische Farb-Normalisierung"), QT_TR_NOOP("tooltip RAW auto-Normalize "));
    box(m_pRAWjpgprvlumCheckBox, QT_TR_NOOP("Kameradislay Anpassung"), QT_TR_NOOP("tooltip RAW ajpgprvlum"));
    box(m_pRAWOptimizeCheckBox, QT_TR_NOOP("automatische Optimieren"), QT_TR_NOOP("tooltip RAW auto-Optimize "));
    box(m_pOrientationCheckBox, QT_TR_NOOP("automatische Drehung"), QT_TR_NOOP("RAW Exif Orientation Automatic Rotate"));
    column->addWidget(m_pRAWOptionsGroupBox);
}

// Creates the de-noise, optimisation, alignment and de-ghost groups and hides each of them once it
// is complete. They are built in full because loadOptions, storeKeys and defaultClicked use their
// widgets without null checks.
void HDRRAWDevelopmentWindow::buildRightColumn(QVBoxLayout* column) {
    const bool wide = Wide();
    // Creates a switched-off checkable group, adds it to the column and returns its layout for the
    // helpers below, which append to it in call order.
    auto group = [&](QGroupBox*& member, const char* caption, const char* tip, Qt::Alignment align) {
        member = new QGroupBox(tr(caption), this);
        member->setFixedWidth(450);
        member->setCheckable(true);
        member->setChecked(false);
        member->setToolTip(tooltipOf(tr(tip)));
        auto* layout = new QVBoxLayout(member);
        layout->setAlignment(align);
        column->addWidget(member);
        return layout;
    };
    auto check = [&](QGroupBox* g, QVBoxLayout* l, QCheckBox*& member, const char* caption, const char* tip) {
        member = new QCheckBox(tr(caption), g);
        member->setToolTip(tooltipOf(tr(tip)));
        l->addWidget(member);
    };
    // These are checkable push buttons used as a one-of-several choice. No QButtonGroup enforces
    // that; the click slots do it.
    auto quality = [&](QGroupBox* g, QVBoxLayout* l, QPushButton*& member, const char* caption, const char* tip) {
        member = new QPushButton(tr(caption), g);
        member->setCheckable(true);
        member->setFixedHeight(wide ? 32 : 22);
        member->setToolTip(tooltipOf(tr(tip)));
        l->addWidget(member);
    };
    auto slider = [&](QGroupBox* g, QVBoxLayout* l, HDRSlider*& member, const char* caption, const char* lo,
                      const char* hi, const char* unit, int mn, int mx, const QString& gradient, int def,
                      const char* tip) {
        member = new HDRSlider(g, tr(caption), tr(lo), tr(hi), unit, mn, mx, 5, 1, false, gradient, false, 1);
        // Stores the default in the slider itself, so defaultClicked can later call ResetToDefault
        // without repeating the number. The reset that follows moves the slider there at once.
        member->SetDefault(def);
        member->ResetToDefault();
        member->setToolTip(tooltipOf(tr(tip)));
        l->addWidget(member);
    };
    // Hides the children one by one as well as the group, so showing the group alone would not
    // bring them back. It sees only widgets that exist at the time of the call and therefore comes
    // last for its group.
    auto hideAll = [](QGroupBox* g) {
        for (QWidget* w : g->findChildren<QWidget*>()) w->hide();
        g->hide();
    };

    // De-noise (hidden).
    QVBoxLayout* l = group(m_pDenoiseGroupBox, QT_TR_NOOP("Entrauschen"), QT_TR_NOOP("RAW DeNoise Groupbox"),
                           Qt::AlignTop | Qt::AlignHCenter);
    quality(m_pDenoiseGroupBox, l, m_pDenoiseQualityButton[0], QT_TR_NOOP("Qualität normal"),
            QT_TR_NOOP("Tooltip DeNoise Quality normal"));
    quality(m_pDenoiseGroupBox, l, m_pDenoiseQualityButton[1], QT_TR_NOOP("Qualität hoch"),
            QT_TR_NOOP("Tooltip DeNoise Quality hoch"));
    quality(m_pDenoiseGroupBox, l, m_pDenoiseQualityButton[2], QT_TR_NOOP("Qualität ultra"),
            QT_TR_NOOP("Tooltip DeNoise Quality ultra"));
    // Uses clicked rather than toggled because the slot itself changes the check states.
    // setChecked does not emit clicked, so the slot is not entered again.
    for (QPushButton* b : m_pDenoiseQualityButton)
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::denoiseQualityClicked);
    slider(m_pDenoiseGroupBox, l, m_pDenoiseSlider, QT_TR_NOOP("Schärfe"), QT_TR_NOOP("scharf"), QT_TR_NOOP("weich"),
           "%", 1, 100, " ", 25, QT_TR_NOOP("RAW DeNoise Slider Schärfe"));
    check(m_pDenoiseGroupBox, l, m_pDenoiseDarkCheckBox, QT_TR_NOOP("dunkle Bilder stärker entrauschen"),
          QT_TR_NOOP("RAW DeNoise dunklere Bilder"));
    check(m_pDenoiseGroupBox, l, m_pDenoiseHotPixelCheckBox, QT_TR_NOOP("Hotpixel korrigieren"),
          QT_TR_NOOP("RAW DeNoise HotPixel"));
    hideAll(m_pDenoiseGroupBox);

    // Exposure optimisation (hidden, one box would show).
    l = group(m_pOptimizeGroupBox, QT_TR_NOOP("Optimierung der Belichtung"), QT_TR_NOOP("RAW Optimize Groupbox"),
              Qt::AlignTop | Qt::AlignLeft);
    check(m_pOptimizeGroupBox, l, m_pOptimizeExposureCheckBox, QT_TR_NOOP("Belichtung optimieren"),
          QT_TR_NOOP("RAW Optimize Belichtung optimieren"));
    check(m_pOptimizeGroupBox, l, m_pOptimizeDarkGreyCheckBox, QT_TR_NOOP("dunkle Bereiche farblich optimieren"),
          QT_TR_NOOP("RAW Optimize Darkgrey"));
    check(m_pOptimizeGroupBox, l, m_pOptimizeLightsCheckBox, QT_TR_NOOP("Details in Lichtern extrahieren"),
          QT_TR_NOOP("RAW Optimize Lights"));
    check(m_pOptimizeGroupBox, l, m_pOptimizeUseSensorDataCheckBox, QT_TR_NOOP("original Sensordaten verwenden (RAW)"),
          QT_TR_NOOP("RAW Optimize SensorData"));
    m_pOptimizeDarkGreyCheckBox->hide();
    m_pOptimizeLightsCheckBox->hide();
    m_pOptimizeUseSensorDataCheckBox->hide();
    m_pOptimizeGroupBox->hide();

    // Alignment (hidden).
    l = group(m_pAlignmentGroupBox, QT_TR_NOOP("Ausrichtung"), QT_TR_NOOP("RAW Alignment Groupbox"),
              Qt::AlignTop | Qt::AlignLeft);
    // The index is the quality number reported by alignmentQuality. Index 1 is the default, and
    // index 4 brings up the warning about long calculation times.
    const char* const kAlignCaptions[5] = {QT_TR_NOOP("Qualität schnell"), QT_TR_NOOP("Qualität normal"),
                                           QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Qualität ultra"),
                                           QT_TR_NOOP("Qualität ultra PLUS")};
    const char* const kAlignTips[5] = {QT_TR_NOOP("Tooltip Align Quality low"), QT_TR_NOOP("Tooltip Align Quality normal"),
                                       QT_TR_NOOP("Tooltip Align Quality high"), QT_TR_NOOP("Tooltip Align Quality Ultra"),
                                       QT_TR_NOOP("Tooltip Align Quality Ultra plus")};
    for (int i = 0; i < 5; ++i) {
        quality(m_pAlignmentGroupBox, l, m_pAlignmentQualityButton[i], kAlignCaptions[i], kAlignTips[i]);
        connect(m_pAlignmentQualityButton[i], &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::alignQualityClicked);
    }
    // The three entries stand for the sizes 2, 4 and 6; applyMTBSize translates the index, so both
    // places have to agree.
    m_pAlignmentMTBsizeComboBox = new GUI::CComboBox(m_pAlignmentGroupBox, false);
    for (const char* t : {QT_TR_NOOP("MTB Size 2"), QT_TR_NOOP("MTB Size 4"), QT_TR_NOOP("MTB Size 6")})
        m_pAlignmentMTBsizeComboBox->addItem(tr(t));
    m_pAlignmentMTBsizeComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (wide) m_pAlignmentMTBsizeComboBox->setFixedHeight(32);
    m_pAlignmentMTBsizeComboBox->setToolTip(tooltipOf(tr("RAW tooltip Ausrichtung MTBsize")));
    l->addWidget(m_pAlignmentMTBsizeComboBox);
    check(m_pAlignmentGroupBox, l, m_pAlignmentAutoCropCheckBox, QT_TR_NOOP("automatischer Beschnitt ausgerichteter Bilder"),
          QT_TR_NOOP("RAW automatischer Beschnitt"));
    m_pAlignmentReduceArtifactsComboBox = new GUI::CComboBox(m_pAlignmentGroupBox, false);
    for (const char* t : {QT_TR_NOOP("Interpolation keine"), QT_TR_NOOP("Interpolation linear"),
                          QT_TR_NOOP("Interpolation quadratisch"), QT_TR_NOOP("Interpolation kubisch"),
                          QT_TR_NOOP("Interpolation S-Kurve"), QT_TR_NOOP("Interpolation S-Kurve quadratisch"),
                          QT_TR_NOOP("Interpolation S-Kurve kubisch")})
        m_pAlignmentReduceArtifactsComboBox->addItem(tr(t));
    m_pAlignmentReduceArtifactsComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (wide) m_pAlignmentReduceArtifactsComboBox->setFixedHeight(32);
    m_pAlignmentReduceArtifactsComboBox->setToolTip(tooltipOf(tr("RAW tooltip Ausrichtungsartefakte reduzieren")));
    l->addWidget(m_pAlignmentReduceArtifactsComboBox);
    auto spacer = [&]() {
        auto* w = new QWidget(m_pAlignmentGroupBox);
        w->setFixedSize(5, 5);
        w->setStyleSheet(".QWidget { background-color: transparent; }");
        l->addWidget(w);
    };
    spacer();
    check(m_pAlignmentGroupBox, l, m_pAlignmentDisplacementCheckBox, QT_TR_NOOP("Verschiebung korrigieren"),
          QT_TR_NOOP("RAW Align Verschiebung"));
    check(m_pAlignmentGroupBox, l, m_pAlignmentRotateCheckBox, QT_TR_NOOP("Kamerarotation korrigieren"),
          QT_TR_NOOP("RAW Align Rotate"));
    check(m_pAlignmentGroupBox, l, m_pAlignmentZoomCheckBox, QT_TR_NOOP("Kamerazoom korrigieren"),
          QT_TR_NOOP("RAW Align Zoom"));
    check(m_pAlignmentGroupBox, l, m_pAlignmentDetailCheckBox, QT_TR_NOOP("Bewegung/ Scherung/ Drehung korrigieren"),
          QT_TR_NOOP("RAW Align Ghosting/Details"));
    check(m_pAlignmentGroupBox, l, m_pAlignmentMicroDetailsCheckBox, QT_TR_NOOP("Mikrodetails korrigieren"),
          QT_TR_NOOP("RAW Align Mikrodetails"));
    // Uses toggled, so boxes set by code, for example while loading, also update the enabled state
    // of the genetic option.
    for (QCheckBox* b : {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
                         m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox})
        connect(b, &QCheckBox::toggled, this, &HDRRAWDevelopmentWindow::alignmentAlgorithmSelected);
    slider(m_pAlignmentGroupBox, l, m_pAlignmentPrecisionSlider, QT_TR_NOOP("Genauigkeit"), QT_TR_NOOP("gering"),
           QT_TR_NOOP("hoch"), "%", 1, 100, " ", 50, QT_TR_NOOP("RAW Align Genauigkeit Slider"));
    slider(m_pAlignmentGroupBox, l, m_pAlignmentSearchRadiusSlider, QT_TR_NOOP("Suchradius"), QT_TR_NOOP("gering"),
           QT_TR_NOOP("hoch"), "px", 0, 100, " ", 50, QT_TR_NOOP("RAW Align Suchradius Slider"));
    spacer();
    check(m_pAlignmentGroupBox, l, m_pAlignmentAlignGeneticCheckBox, QT_TR_NOOP("genetischen Algorithmus verwenden"),
          QT_TR_NOOP("RAW genetischer Algorithmus"));
    hideAll(m_pAlignmentGroupBox);

    // De-ghosting (hidden).
    l = group(m_pDeGhostGroupBox, QT_TR_NOOP("Geisterbildkorrektur"), QT_TR_NOOP("RAW DeGhost Groupbox"),
              Qt::AlignTop | Qt::AlignHCenter);
    // clicked is emitted for user actions only. Code that changes this group or the local check
    // box has to call updateLocalComboState itself, as loadSettings and defaultClicked do.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    auto* localRow = new QHBoxLayout();
    m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setToolTip(tooltipOf(tr("tooltip use local MTB")));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox, false);
    for (const char* t : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"), QT_TR_NOOP("Menschen/Tiere"),
                          QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(t));
    m_pDeGhostLocalComboBox->setFixedSize(180, wide ? 32 : 24);
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    m_pDeGhostLocalComboBox->setToolTip(tooltipOf(tr("LocalMTB Method")));
    localRow->addWidget(m_pDeGhostLocalCheckBox);
    localRow->addWidget(m_pDeGhostLocalComboBox);
    l->addLayout(localRow);
    slider(m_pDeGhostGroupBox, l, m_pDeGhostBlendSlider, QT_TR_NOOP("Intensität"), QT_TR_NOOP("schwach"),
           QT_TR_NOOP("stark"), "%", 0, 200, QString(), 100, QT_TR_NOOP("RAW DeGhost Slider Intensität"));
    slider(m_pDeGhostGroupBox, l, m_pDeGhostSlider, QT_TR_NOOP("Schärfe"), QT_TR_NOOP("weich"), QT_TR_NOOP("scharf"),
           "%", 1, 100, " ", 50, QT_TR_NOOP("RAW DeGhost Slider Schärfe"));
    check(m_pDeGhostGroupBox, l, m_pDeGhostPanoramaCheckBox, QT_TR_NOOP("panorama checkbox"),
          QT_TR_NOOP("tooltip panorama checkbox"));
    // The panorama flag belongs to the engine: it is read here and again on each show, and written
    // back when the user confirms.
    m_pDeGhostPanoramaCheckBox->setChecked(MP_UI_GetDeGhostPanorama() == 1);
    m_pDeGhostGradientLabel = new QLabel(tr("Verläufe"), m_pDeGhostGroupBox);
    l->addWidget(m_pDeGhostGradientLabel);
    auto* gradientGrid = new QGridLayout();
    static const char* const kGradientTips[8] = {
        QT_TR_NOOP("tooltip deGhostGradientButton1"), QT_TR_NOOP("tooltip deGhostGradientButton2"),
        QT_TR_NOOP("tooltip deGhostGradientButton3"), QT_TR_NOOP("tooltip deGhostGradientButton4"),
        QT_TR_NOOP("tooltip deGhostGradientButton5"), QT_TR_NOOP("tooltip deGhostGradientButton6"),
        QT_TR_NOOP("tooltip deGhostGradientButton7"), QT_TR_NOOP("tooltip deGhostGradientButton8")};
    for (int i = 0; i < 8; ++i) {
        auto* b = new GUI::CPushButton(QIcon::fromTheme(QString::asprintf("DeGhostGradient%02d", i + 1)), QString(),
                                       m_pDeGhostGroupBox, false);
        b->setCheckable(true);
        b->setFixedHeight(wide ? 42 : 34);
        b->setToolTip(tooltipOf(tr(kGradientTips[i])));
        // Fills two rows column by column: button 5 goes to row 1, column 2. The array index still
        // follows the icon number minus one.
        gradientGrid->addWidget(b, i % 2, i / 2);
        m_pDeGhostGradientButton[i] = b;
    }
    l->addLayout(gradientGrid);
    slider(m_pDeGhostGroupBox, l, m_pDeGhostGradientSlider, QT_TR_NOOP("Gradientengröße"), QT_TR_NOOP("klein"),
           QT_TR_NOOP("groß"), "%", 1, 100, kGradientA, 50, QT_TR_NOOP("RAW DeGhost Gradient Slider"));
    slider(m_pDeGhostGroupBox, l, m_pDeGhostGradientMinimumSlider, QT_TR_NOOP("Gradientenuntergrenze"),
           QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"), "%", 0, 100, kGradientB, 0,
           QT_TR_NOOP("RAW DeGhost GradientMinimum Slider"));
    hideAll(m_pDeGhostGroupBox);
}

// The stretches on both sides of the check box push the default button to the left edge and the
// confirm button to the right edge.
void HDRRAWDevelopmentWindow::buildBottomRow(QVBoxLayout* rows) {
    const int side = Wide() ? 42 : 34;
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    m_pDefaultButton = new GUI::CPushButton(QIcon::fromTheme("SetDefault"), QString(), this, false);
    m_pDefaultButton->setFixedSize(side, side);
    m_pDefaultButton->setToolTip(tooltipOf(tr("RAW auf Standardwerte zurücksetzen")));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::defaultClicked);
    m_pShowAgainCheckBox = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAgainCheckBox->setToolTip(tooltipOf(tr("Tooltip Fenster immer anzeigen")));
    m_pConfirmButton = new GUI::CPushButton(QIcon::fromTheme("Continue"), QString(), this, false);
    m_pConfirmButton->setObjectName("m_pConfirmButton");
    m_pConfirmButton->setFixedSize(side, side);
    m_pConfirmButton->setToolTip(tooltipOf(tr("RAW Bestätigen")));
    m_Services.SetGreenButtonStyle(m_pConfirmButton);
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::confirmClicked);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);
    row->addStretch();
    row->addWidget(m_pShowAgainCheckBox, 0, Qt::AlignHCenter);
    row->addStretch();
    row->addWidget(m_pConfirmButton, 0, Qt::AlignRight);
    rows->addLayout(row);
}

// ---- Read-outs ------------------------------------------------------------------------------

int HDRRAWDevelopmentWindow::selectedImageType() const {
    // Returns a number counted from 1 so that 0 can mean no selection; a checked fourth button
    // gives 4. If several were checked, the first would win.
    for (int i = 0; i < 9; ++i)
        if (m_pTypButton[i]->isChecked()) return i + 1;
    return 0;
}

// Looks from the highest quality down, so the best one wins if a loaded file has checked several.
// Without any checked button the result is 1, whereas defaultClicked checks button 0.
int HDRRAWDevelopmentWindow::denoiseQuality() const {
    if (m_pDenoiseQualityButton[2]->isChecked()) return 2;
    if (m_pDenoiseQualityButton[1]->isChecked()) return 1;
    if (m_pDenoiseQualityButton[0]->isChecked()) return 0;
    return 1;
}

// Searches from the highest level down like denoiseQuality. With nothing checked it returns 1, the
// same level that defaultClicked selects.
int HDRRAWDevelopmentWindow::alignmentQuality() const {
    for (int i = 4; i >= 0; --i)
        if (m_pAlignmentQualityButton[i]->isChecked()) return i;
    return 1;
}

namespace {
// Fixes the order shared by saving, restoring and unchecking the groups, so each slot of
// m_bGroupStates belongs to the same box in all of them. The RAW options group is not checkable,
// so setChecked has no effect on it.
QGroupBox* const* groupsOf(const HDRRAWDevelopmentWindow* w, QGroupBox* out[7]) {
    out[0] = w->m_pColorspaceGroupBox;
    out[1] = w->m_pWhiteBalanceGroupBox;
    out[2] = w->m_pRAWOptionsGroupBox;
    out[3] = w->m_pDenoiseGroupBox;
    out[4] = w->m_pOptimizeGroupBox;
    out[5] = w->m_pAlignmentGroupBox;
    out[6] = w->m_pDeGhostGroupBox;
    return out;
}
}  // namespace

// Remembers the check marks so that restoreGroupBoxStates can bring them back after
// uncheckAllGroupBoxes. There is one set of states, so a second call overwrites the first.
void HDRRAWDevelopmentWindow::saveGroupBoxStates() {
    QGroupBox* g[7];
    groupsOf(this, g);
    for (int i = 0; i < 7; ++i) m_bGroupStates[i] = g[i]->isChecked();
}

void HDRRAWDevelopmentWindow::restoreGroupBoxStates() {
    QGroupBox* g[7];
    groupsOf(this, g);
    // Each box that changes already publishes through its toggled signal, with the remaining boxes
    // still in their old state. The call after the loop publishes the complete result, even if no
    // box changed.
    for (int i = 0; i < 7; ++i) g[i]->setChecked(m_bGroupStates[i]);
    publishLoadOptions();
}

void HDRRAWDevelopmentWindow::uncheckAllGroupBoxes() {
    QGroupBox* g[7];
    groupsOf(this, g);
    for (QGroupBox* box : g) box->setChecked(false);
    publishLoadOptions();
}

// Takes a snapshot of the widgets and changes nothing. The values of a switched-off group are
// copied too; the group flag beside them tells whether they apply. It reads widgets and therefore
// belongs on the GUI thread.
SSeriesLoadOptions HDRRAWDevelopmentWindow::loadOptions() const {
    SSeriesLoadOptions o;
    o.m_dScalePercent = m_pScaleSpinBox->value();
    o.m_iScaleMethod = m_pScaleComboBox->currentIndex();
    o.m_bRAWjpgprvlum = m_pRAWjpgprvlumCheckBox->isChecked();
    o.m_bRAWNormalize = m_pRAWNormalizeCheckBox->isChecked();
    o.m_bRAWOptimize = m_pRAWOptimizeCheckBox->isChecked();
    o.m_bDenoiseGroup = m_pDenoiseGroupBox->isChecked();
    o.m_iDenoiseQuality = denoiseQuality();
    o.m_fDenoiseSlider = m_pDenoiseSlider->GetRelValue();
    o.m_bDenoiseDark = m_pDenoiseDarkCheckBox->isChecked();
    o.m_bDenoiseHotPixel = m_pDenoiseHotPixelCheckBox->isChecked();
    o.m_bOptimizeGroup = m_pOptimizeGroupBox->isChecked();
    o.m_bOptimizeExposure = m_pOptimizeExposureCheckBox->isChecked();
    o.m_bOptimizeDarkGrey = m_pOptimizeDarkGreyCheckBox->isChecked();
    o.m_bWhiteBalanceGroup = m_pWhiteBalanceGroupBox->isChecked();
    // Taken from the member and not from the number box, because the box cannot express the
    // automatic setting.
    o.m_fColorTemperature = m_fWhiteBalanceTemperature;
    o.m_bColorspaceGroup = m_pColorspaceGroupBox->isChecked();
    o.m_iColorspaceIndex = m_pColorspaceComboBox->currentIndex();
    o.m_bAlignmentGroup = m_pAlignmentGroupBox->isChecked();
    o.m_bAlignDisplacement = m_pAlignmentDisplacementCheckBox->isChecked();
    o.m_bAlignRotate = m_pAlignmentRotateCheckBox->isChecked();
    o.m_bAlignZoom = m_pAlignmentZoomCheckBox->isChecked();
    o.m_bAlignDetail = m_pAlignmentDetailCheckBox->isChecked();
    o.m_bAlignMicroDetails = m_pAlignmentMicroDetailsCheckBox->isChecked();
    // Sliders are read through GetRelValue, the same figure that sliderKey writes to the ini file.
    o.m_fAlignSearchRadius = m_pAlignmentSearchRadiusSlider->GetRelValue();
    o.m_fAlignAccuracy = m_pAlignmentPrecisionSlider->GetRelValue();
    o.m_bAlignAutoCrop = m_pAlignmentAutoCropCheckBox->isChecked();
    o.m_iAlignInterpolation = m_pAlignmentReduceArtifactsComboBox->currentIndex();
    o.m_bAlignGenetic = m_pAlignmentAlignGeneticCheckBox->isChecked();
    o.m_iAlignmentQuality = alignmentQuality();
    o.m_bDeGhostGroup = m_pDeGhostGroupBox->isChecked();
    o.m_bDeGhostLocal = m_pDeGhostLocalCheckBox->isChecked();
    o.m_fDeGhostSlider = m_pDeGhostSlider->GetRelValue();
    o.m_fDeGhostGradientSlider = m_pDeGhostGradientSlider->GetRelValue();
    o.m_fDeGhostGradientMinimumSlider = m_pDeGhostGradientMinimumSlider->GetRelValue();
    o.m_fDeGhostBlendSlider = m_pDeGhostBlendSlider->GetRelValue();
    return o;
}

// The store is replaced as a whole on the GUI thread; loaders and workers read it, never a widget.
void HDRRAWDevelopmentWindow::publishLoadOptions() {
    // While the constructor runs, defaults and loaded values pass through the widgets one after
    // another. Without this check readers could pick up defaults before the saved values have
    // replaced them.
    if (!m_bConstructed) return;
    SeriesLoadOptions() = loadOptions();
}

// ---- Slots ----------------------------------------------------------------------------------

void HDRRAWDevelopmentWindow::imageTypeClicked() {
    // Clears the other buttons and leaves the clicked one as Qt has toggled it. A second click on
    // the active type therefore switches it off, and selectedImageType returns 0.
    QObject* from = sender();
    for (GUI::CPushButton* b : m_pTypButton)
        if (b != from) b->setChecked(false);
}

void HDRRAWDevelopmentWindow::denoiseQualityClicked() {
    // Clears all three and then checks the sender, so a click on the active button cannot leave
    // the choice empty. The toggles in between publish intermediate states; the last call
    // publishes the final one.
    for (QPushButton* b : m_pDenoiseQualityButton) b->setChecked(false);
    if (auto* b = qobject_cast<QPushButton*>(sender())) b->setChecked(true);
    publishLoadOptions();
}

void HDRRAWDevelopmentWindow::alignQualityClicked() {
    QPushButton* from = qobject_cast<QPushButton*>(sender());
    // Qt toggles the button before clicked arrives, so isChecked is true only if this click has
    // switched the top level on. A click on the level that is already active unchecks it first and
    // brings no warning; the code below checks it again.
    if (from && from == m_pAlignmentQualityButton[4] && from->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Achtung: Lange Berechnungszeit"),
                          tr("Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten."), QString(), tr("Ok"));
        box.setStyleSheet(Wide() ? "QPushButton{min-width:80px; min-height: 30px}"
                                 : "QPushButton{min-width:50px; min-height: 20px}");
        GUI::ExecMessageBox(box);
    }
    // As with the de-noise quality, clearing all and re-checking the sender keeps exactly one
    // level selected after a click.
    for (QPushButton* b : m_pAlignmentQualityButton) b->setChecked(false);
    if (from) from->setChecked(true);
    publishLoadOptions();
}

void HDRRAWDevelopmentWindow::alignmentAlgorithmSelected() {
    // The genetic option can be used when at least one of the five corrections is on. Disabling it
    // keeps its check mark, which loadOptions still reports.
    m_pAlignmentAlignGeneticCheckBox->setEnabled(
        m_pAlignmentDisplacementCheckBox->isChecked() || m_pAlignmentRotateCheckBox->isChecked() ||
        m_pAlignmentZoomCheckBox->isChecked() || m_pAlignmentDetailCheckBox->isChecked() ||
        m_pAlignmentMicroDetailsCheckBox->isChecked());
}

void HDRRAWDevelopmentWindow::updateLocalComboState() {
    // The group has to count here too: an explicitly disabled child stays disabled when Qt
    // re-enables the contents of the group, so the state is worked out again whenever either check
    // mark changes.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostGroupBox->isChecked() && m_pDeGhostLocalCheckBox->isChecked());
}

void HDRRAWDevelopmentWindow::deGhostLocalClicked() { updateLocalComboState(); }

SDeGhostControls HDRRAWDevelopmentWindow::deGhostControls() const {
    // The initialisers are matched by position, so their order has to follow the members of
    // SDeGhostControls. The struct carries pointers to the live widgets, which lets the read and
    // write helpers work on this dialog directly.
    return {m_pDeGhostGroupBox,       m_pDeGhostLocalCheckBox,    m_pDeGhostLocalComboBox,
            m_pDeGhostBlendSlider,    m_pDeGhostSlider,           m_pDeGhostPanoramaCheckBox,
            m_pDeGhostGradientButton, m_pDeGhostGradientSlider,   m_pDeGhostGradientMinimumSlider};
}

SDeGhostValues HDRRAWDevelopmentWindow::deGhostValues() const { return ReadDeGhostControls(deGhostControls()); }

void HDRRAWDevelopmentWindow::setDeGhostValues() {
    SDeGhostValues dock;
    // If the host has no values to give, the dialog stays untouched and nothing is published. This
    // is the opposite direction to CopyDeGhostValuesToOperatorDock.
    if (!m_Host.OperatorDockDeGhostValues(dock)) return;
    WriteDeGhostControls(deGhostControls(), dock);
    publishLoadOptions();
}

void HDRRAWDevelopmentWindow::confirmClicked() {
    // The one place that writes the panorama flag back to the engine. A change that is not
    // confirmed is lost, because showEvent sets the box from the engine again.
    MP_UI_SetDeGhostPanorama(m_pDeGhostPanoramaCheckBox->isChecked() ? 1 : 0);
    // Has to be set before close(): a visible QDialog closes through reject(), so the result code
    // does not tell a confirmation from a cancel, and listeners to closed() run before close()
    // returns.
    m_bConfirmed = true;
    m_Host.CopyDeGhostValuesToOperatorDock();
    close();
}

void HDRRAWDevelopmentWindow::showEvent(QShowEvent* event) {
    GUI::IMainWindowServices* services = GUI::MainWindowServices();
    // Saved before the text is replaced below, so done() can put it back. Without main window
    // services the saved text is empty and the dock is left alone.
    m_sSavedInfoText = services ? services->InfoDockHtml() : QString();
    // Resets the answer of the previous showing, since the same window can be shown again.
    m_bConfirmed = false;
    if (services)
        services->SetInfoDockText(tr("HDRRAWDevelopmentWindow lumora Topic") + tr("HDRRAWDevelopmentWindow lumora") +
                                  tr("HDRRAWDevelopmentWindow AllowScaling") +
                                  tr("HDRRAWDevelopmentWindow Exif-Orientation"));
    // The engine value may have changed while the window was closed. It also takes precedence over
    // the panorama state loaded from the ini file.
    m_pDeGhostPanoramaCheckBox->setChecked(MP_UI_GetDeGhostPanorama() == 1);
    HDRInfoDialog::showEvent(event);
}

void HDRRAWDevelopmentWindow::done(int r) {
    // Accepting and rejecting both arrive here, so the text is restored and the settings are saved
    // whether or not the user confirmed.
    if (GUI::IMainWindowServices* services = GUI::MainWindowServices()) services->SetInfoDockText(m_sSavedInfoText);
    HDRInfoDialog::done(r);
    saveSettings("rawdev");
    m_Host.CopyDeGhostValuesToOperatorDock();
    publishLoadOptions();
    // Emitted last, so listeners find the file written and the load options up to date.
    emit closed();
}

// ---- White-balance picker -----------------------------------------------------------------

void HDRRAWDevelopmentWindow::setWhiteBalanceTemperature(f32 t) {
    // The position of the temperature on the strip: 1000 K gives 0, 8750 K gives 0.5 and 16500 K
    // gives 1. The automatic value -1 gives about -0.065, a position outside the strip.
    const float r = (t - 1000.0f) / 15500.0f;
    std::vector<u32> pixels(100 * 30);
    // The renderer fills the pixels and also returns the temperature to keep. Callers therefore
    // continue with the member and not with the value they passed in.
    m_fWhiteBalanceTemperature = MP_UI_RenderWhiteBalanceSwatch(pixels.data(), 100, 30, 100, 1000.0f, 16500.0f, r);
    // The image uses the pixel buffer without copying it, so the buffer has to live until the
    // pixmap is made. The 400 is the row length in bytes, 100 pixels of 4 bytes each.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), 100, 30, 400, QImage::Format_ARGB32);
    ThreadSafePixmap pixmap(&image);
    m_pWhiteBalanceLabel->setPixmap(pixmap.pixmap());
    publishLoadOptions();
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(int row) {
    // Ignores -1, which the list sends when it has no current row, and the hidden last row.
    // Without the second check, selecting that row from the other two slots would overwrite the
    // temperature just chosen with its placeholder 0.
    if (row < 0 || row >= m_pWhiteBalanceListWidget->count() - 1) return;
    setWhiteBalanceTemperature(float(m_pWhiteBalanceListWidget->item(row)->data(Qt::UserRole).toInt()));
    m_pWhiteBalanceSpinBox->setValue(int(m_fWhiteBalanceTemperature));
    // Has to follow setValue: a changed number fires valueChanged, whose slot sets the plain
    // visible style and would undo the hidden text of the automatic row.
    m_pWhiteBalanceSpinBox->setStyleSheet(resolved(row == 0 ? kSpinBoxAutomatic : kSpinBoxKelvin));
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(f32 value) {
    // A drag past the ends of the strip delivers values outside the range: x = -41 on 410 pixels
    // gives -550 K, which becomes 1000 K.
    setWhiteBalanceTemperature(std::clamp(value, 1000.0f, 16500.0f));
    // Moves the selection to the hidden row. The list then calls the row overload, which returns
    // at once for that row, so the two overloads do not chase each other.
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
    m_pWhiteBalanceSpinBox->setValue(int(m_fWhiteBalanceTemperature));
}

void HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated() {
    // Takes the number as the box holds it, then clears the preset highlight in the same way as a
    // click on the strip.
    setWhiteBalanceTemperature(float(m_pWhiteBalanceSpinBox->value()));
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
}

void HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged() { m_pWhiteBalanceSpinBox->setStyleSheet(kSpinBoxVisible); }

// ---- Load options store ---------------------------------------------------------------------

// Without a folder of the program's (a dialog of its own) the per-user folder of the desktop.
QString HDRRAWDevelopmentWindow::settingsFolder() const {
    const QString folder = m_Services.UserSettingsPath();
    return folder.isEmpty() ? GetUserSettingsFolder() : folder;
}

void HDRRAWDevelopmentWindow::applyMTBSize() {
    // Sets the middle size first and then replaces it for the first or last entry, so index 1 and
    // an empty selection both end at 4, while index 2 ends at 6.
    MP_UI_SetAlignMTBSize(4);
    const int index = m_pAlignmentMTBsizeComboBox->currentIndex();
    if (index == 0) MP_UI_SetAlignMTBSize(2);
    if (index == 2) MP_UI_SetAlignMTBSize(6);
}

namespace {

// One key of the store: how to read it from the dialog and how to set it back. A setter returns
// false for a value outside the control's range, which is then left as it is.
struct SStoreKey {
    // The key is the name in the ini file. Renaming it makes existing files lose that setting,
    // since an unknown key is skipped and the default stays.
    QString key;
    std::function<QVariant()> get;
    std::function<bool(const QVariant&)> set;
};

// The lambdas keep the bare widget pointer, so a key must not outlive the dialog. Ini values come
// back as text, where QVariant takes an empty string, "0" and "false" as false and other text as
// true.
SStoreKey boolKey(const QString& key, QAbstractButton* b) {
    return {key, [b] { return QVariant(b->isChecked()); }, [b](const QVariant& v) {
                b->setChecked(v.toBool());
                return true;
            }};
}
// Needed beside boolKey because QGroupBox does not derive from QAbstractButton, although it has
// the same check functions.
SStoreKey groupKey(const QString& key, QGroupBox* g) {
    return {key, [g] { return QVariant(g->isChecked()); }, [g](const QVariant& v) {
                g->setChecked(v.toBool());
                return true;
            }};
}
SStoreKey comboKey(const QString& key, QComboBox* c) {
    return {key, [c] { return QVariant(c->currentIndex()); }, [c](const QVariant& v) {
                bool ok = false;
                const int i = v.toInt(&ok);
                // Rejects text that is not a number as well as indices the list does not have,
                // such as 7 in the three-entry MTB box. The current selection then stays.
                if (!ok || i < 0 || i >= c->count()) return false;
                c->setCurrentIndex(i);
                return true;
            }};
}
SStoreKey sliderKey(const QString& key, HDRSlider* s) {
    return {key, [s] { return QVariant(float(s->GetRelValue())); }, [s](const QVariant& v) {
                s->SetRelValue(v.toFloat());
                return true;
            }};
}

// The single list behind saving and loading, so a control added here is handled in both
// directions. The colour temperature is not a key; a new window starts with the automatic preset
// from defaultClicked.
std::vector<SStoreKey> storeKeys(HDRRAWDevelopmentWindow* w) {
    std::vector<SStoreKey> k;
    // Key names count from 1 while the array counts from 0, here and for the quality and gradient
    // buttons below.
    for (int i = 0; i < 9; ++i) k.push_back(boolKey(QString("Typ%1Button").arg(i + 1), w->m_pTypButton[i]));
    k.push_back(groupKey("m_pColorspaceGroupBox", w->m_pColorspaceGroupBox));
    k.push_back(comboKey("m_pColorspaceComboBox", w->m_pColorspaceComboBox));
    k.push_back(boolKey("m_pOrientationCheckBox", w->m_pOrientationCheckBox));
    k.push_back(boolKey("m_pRAWjpgprvlumCheckBox", w->m_pRAWjpgprvlumCheckBox));
    k.push_back(boolKey("m_pRAWOptimizeCheckBox", w->m_pRAWOptimizeCheckBox));
    k.push_back(boolKey("m_pRAWNormalizeCheckBox", w->m_pRAWNormalizeCheckBox));
    QDoubleSpinBox* scale = w->m_pScaleSpinBox;
    k.push_back({"m_pScaleSpinBox", [scale] { return QVariant(scale->value()); }, [scale](const QVariant& v) {
                     bool ok = false;
                     const double d = v.toDouble(&ok);
                     // Checked by hand because setValue would silently pull an outside value to
                     // the nearest limit: a saved 950 is refused and the default 100 stays. The
                     // negated form also refuses NaN, for which both comparisons are false.
                     if (!ok || !(d >= scale->minimum() && d <= scale->maximum())) return false;
                     scale->setValue(d);
                     return true;
                 }});
    k.push_back(comboKey("m_pScaleComboBox", w->m_pScaleComboBox));
    k.push_back(groupKey("m_pWhiteBalanceGroupBox", w->m_pWhiteBalanceGroupBox));
    k.push_back(groupKey("m_pDenoiseGroupBox", w->m_pDenoiseGroupBox));
    for (int i = 0; i < 3; ++i)
        k.push_back(boolKey(QString("m_pDenoiseQualityButton%1").arg(i + 1), w->m_pDenoiseQualityButton[i]));
    k.push_back(sliderKey("m_pDenoiseSlider", w->m_pDenoiseSlider));
    k.push_back(boolKey("m_pDenoiseDarkCheckBox", w->m_pDenoiseDarkCheckBox));
    k.push_back(boolKey("m_pDenoiseHotPixelCheckBox", w->m_pDenoiseHotPixelCheckBox));
    k.push_back(groupKey("m_pOptimizeGroupBox", w->m_pOptimizeGroupBox));
    k.push_back(boolKey("m_pOptimizeExposureCheckBox", w->m_pOptimizeExposureCheckBox));
    k.push_back(boolKey("m_pOptimizeDarkGreyCheckBox", w->m_pOptimizeDarkGreyCheckBox));
    k.push_back(boolKey("m_pOptimizeLightsCheckBox", w->m_pOptimizeLightsCheckBox));
    k.push_back(boolKey("m_pOptimizeUseSensorDataCheckBox", w->m_pOptimizeUseSensorDataCheckBox));
    k.push_back(groupKey("m_pAlignmentGroupBox", w->m_pAlignmentGroupBox));
    for (int i = 0; i < 5; ++i)
        k.push_back(boolKey(QString("m_pAlignmentQualityButton%1").arg(i + 1), w->m_pAlignmentQualityButton[i]));
    k.push_back(comboKey("m_pAlignmentMTBsizeComboBox", w->m_pAlignmentMTBsizeComboBox));
    k.push_back(boolKey("m_pAlignmentAutoCropCheckBox", w->m_pAlignmentAutoCropCheckBox));
    k.push_back(comboKey("m_pAlignmentReduceArtifactsComboBox", w->m_pAlignmentReduceArtifactsComboBox));
    k.push_back(boolKey("m_pAlignmentDisplacementCheckBox", w->m_pAlignmentDisplacementCheckBox));
    k.push_back(boolKey("m_pAlignmentRotateCheckBox", w->m_pAlignmentRotateCheckBox));
    k.push_back(boolKey("m_pAlignmentZoomCheckBox", w->m_pAlignmentZoomCheckBox));
    k.push_back(boolKey("m_pAlignmentDetailCheckBox", w->m_pAlignmentDetailCheckBox));
    k.push_back(boolKey("m_pAlignmentMicroDetailsCheckBox", w->m_pAlignmentMicroDetailsCheckBox));
    k.push_back(boolKey("m_pAlignmentAlignGeneticCheckBox", w->m_pAlignmentAlignGeneticCheckBox));
    k.push_back(groupKey("m_pDeGhostGroupBox", w->m_pDeGhostGroupBox));
    k.push_back(boolKey("m_pDeGhostLocalCheckBox", w->m_pDeGhostLocalCheckBox));
    k.push_back(comboKey("m_pDeGhostLocalComboBox", w->m_pDeGhostLocalComboBox));
    k.push_back(sliderKey("m_pDeGhostBlendSlider", w->m_pDeGhostBlendSlider));
    k.push_back(sliderKey("m_pDeGhostSlider", w->m_pDeGhostSlider));
    k.push_back(boolKey("m_pDeGhostPanoramaCheckBox", w->m_pDeGhostPanoramaCheckBox));
    for (int i = 0; i < 8; ++i)
        k.push_back(boolKey(QString("m_pDeGhostGradientButton%1").arg(i + 1), w->m_pDeGhostGradientButton[i]));
    k.push_back(sliderKey("m_pDeGhostGradientSlider", w->m_pDeGhostGradientSlider));
    k.push_back(sliderKey("m_pDeGhostGradientMinimumSlider", w->m_pDeGhostGradientMinimumSlider));
    k.push_back(boolKey("m_pShowAgainCheckBox", w->m_pShowAgainCheckBox));
    return k;
}

}  // namespace

// Written into a temporary file beside the store, then renamed over it.
void HDRRAWDevelopmentWindow::saveSettings(const QString& name) {
    // The parts are simply joined, so the folder has to end with a separator.
    const QString path = settingsFolder() + name + ".ini";
    const QString temporary = path + ".tmp";
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSettings reads an existing file and keeps its keys, so a leftover temporary file would
    // carry old entries into the new store.
    QFile::remove(temporary);
    bool written = false;
    {
        // The inner block ends the life of the QSettings object before the rename, so it can
        // neither hold nor write the temporary file afterwards.
        QSettings settings(temporary, QSettings::IniFormat);
        for (const SStoreKey& k : storeKeys(this)) {
            settings.setValue(k.key, k.get());
            // Saving is also the moment when a changed MTB size reaches the engine; changing the
            // box alone does not pass it on.
            if (k.key == QLatin1String("m_pAlignmentMTBsizeComboBox")) applyMTBSize();
        }
        settings.sync();
        // Write errors show up in the status once sync() has pushed the values to disk, so it is
        // read after that call.
        written = settings.status() == QSettings::NoError;
    }
    // If writing failed, the replacement is not attempted and the previous store keeps its
    // contents. In either failure case the temporary file is removed.
    if (!written || !IniReplaceFile(temporary, path)) {
        std::cout << "rawdev: could not write " << path.toStdString() << std::endl;
        QFile::remove(temporary);
    }
}

void HDRRAWDevelopmentWindow::loadSettings(const QString& name) {
    const QString path = settingsFolder() + name + ".ini";
    // A missing file is normal, for example on the first start, and leaves the current values
    // without a message.
    if (QFileInfo::exists(path)) {
        QSettings settings(path, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError) {
            std::cout << "rawdev: " << path.toStdString() << " is damaged, the defaults stay" << std::endl;
        } else {
            for (const SStoreKey& k : storeKeys(this)) {
                // A file without this key leaves the control as it is, so older files keep working
                // after new keys are added.
                if (!settings.contains(k.key)) continue;
                if (!k.set(settings.value(k.key)))
                    std::cout << "rawdev: value of " << k.key.toStdString() << " out of range, ignored" << std::endl;
            }
        }
    }
    // Runs even without a file, so the engine gets the size that matches the box in any case.
    applyMTBSize();
    // The setters above do not emit clicked, so the combo box state has to be worked out here.
    updateLocalComboState();
    publishLoadOptions();
}

// Used by the button, by the constructor as the base for loading, and by resetToDefaults. It
// changes the dialog and the published options but writes no file. The panorama box is left alone
// because its value comes from the engine.
void HDRRAWDevelopmentWindow::defaultClicked() {
    m_pScaleSpinBox->setValue(100.0);
    m_pScaleComboBox->setCurrentIndex(4);
    m_pDeGhostBlendSlider->ResetToDefault();
    m_pShowAgainCheckBox->setChecked(false);
    m_pOrientationCheckBox->setChecked(false);
    m_pRAWjpgprvlumCheckBox->setChecked(true);
    m_pRAWOptimizeCheckBox->setChecked(true);
    m_pRAWNormalizeCheckBox->setChecked(false);
    // Index 1 means size 4. The engine learns of it at the next applyMTBSize call, when settings
    // are loaded or saved.
    m_pAlignmentMTBsizeComboBox->setCurrentIndex(1);
    for (GUI::CPushButton* b : m_pDeGhostGradientButton) b->setChecked(false);
    m_pDeGhostGradientSlider->ResetToDefault();
    m_pDeGhostGradientMinimumSlider->ResetToDefault();
    for (GUI::CPushButton* b : m_pTypButton) b->setChecked(false);
    m_pColorspaceGroupBox->setChecked(false);
    m_pColorspaceComboBox->setCurrentIndex(1);
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceListWidget->setCurrentRow(0);
    // Called explicitly because setCurrentRow sends no signal when row 0 is already current. The
    // temperature, swatch and text style would then keep their previous state.
    whiteBalanceSelected(0);
    m_pDenoiseQualityButton[0]->setChecked(true);
    m_pDenoiseQualityButton[1]->setChecked(false);
    m_pDenoiseQualityButton[2]->setChecked(false);
    m_pDenoiseGroupBox->setChecked(false);
    m_pDenoiseSlider->ResetToDefault();
    m_pDenoiseDarkCheckBox->setChecked(true);
    m_pDenoiseHotPixelCheckBox->setChecked(false);
    m_pOptimizeGroupBox->setChecked(false);
    m_pOptimizeExposureCheckBox->setChecked(true);
    m_pOptimizeDarkGreyCheckBox->setChecked(false);
    m_pOptimizeLightsCheckBox->setChecked(false);
    m_pOptimizeUseSensorDataCheckBox->setChecked(true);
    m_pAlignmentGroupBox->setChecked(false);
    // Checks level 1 and clears the others in one pass, so exactly one quality is selected
    // afterwards.
    for (int i = 0; i < 5; ++i) m_pAlignmentQualityButton[i]->setChecked(i == 1);
    for (QCheckBox* b : {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
                         m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox})
        b->setChecked(false);
    m_pAlignmentPrecisionSlider->ResetToDefault();
    m_pAlignmentSearchRadiusSlider->ResetToDefault();
    m_pAlignmentAlignGeneticCheckBox->setChecked(false);
    m_pAlignmentAutoCropCheckBox->setChecked(false);
    m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(0);
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostSlider->ResetToDefault();
    // Both enabled states are worked out again because the assignments above may have sent no
    // signal: setChecked never emits clicked, and toggled stays silent when the state does not
    // change.
    updateLocalComboState();
    alignmentAlgorithmSelected();
    publishLoadOptions();
}

// Goes further than the default button: it also writes the defaults to the ini file, which passes
// the MTB size to the engine, and has the host copy the de-ghost values. The defaults have to be
// set first, as the other two steps use the current state.
void HDRRAWDevelopmentWindow::resetToDefaults() {
    defaultClicked();
    saveSettings("rawdev");
    m_Host.CopyDeGhostValuesToOperatorDock();
}
