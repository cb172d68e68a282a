/*
 * Builds the virtual detail controls and keeps presets, category buttons and eight value sliders
 * consistent with each other. A preset row fills the buttons and sliders, while a manual change of
 * either puts the preset box back to its first row. The checked categories decide whether the
 * effect is active, and with it which controls are visible. User changes leave the panel as
 * signals in a fixed order: stop the preview generation, report the change, invalidate the
 * previews. The index order of valueSlider ties together the preset values, the getter and the
 * project keys.
 */
#include "postprocessing/panels/pp_virtualdetail_panel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_util.h"
#include "postprocessing/panels/pp_protect_list.h"


// Each row holds an id, a text, a category mask and eight relative values. Bit k of the mask
// belongs to category button k, so 0x22 in row 6 means bits 1 and 5, Landscape and Flower. The
// values follow valueSlider: strength, grey, red, yellow, green, cyan, blue, purple. Row 0 stands
// for the user's own settings and is not applied; its values equal the slider default 0.5. The ids
// also steer virtualDetailSeparatorAfter, so inserting a row means adjusting both.
const PPVirtualDetailPreset PPVirtualDetailPresets[kPPVirtualDetailPresets] = {
    {0, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Benutzer"), 0x00, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {1, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Gering"), 0x02, {0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0, 0.25f}},
    {2, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Stark"), 0x02, {0.5f, 0.4f, 0.4f, 0.5f, 0.5f, 0, 0, 0.5f}},
    {3, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Intensiv"), 0x02, {0.5f, 0.6f, 0.75f, 0.8f, 0.75f, 0, 0, 0.75f}},
    {4, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Berge"), 0x40, {0.6f, 0.5f, 0.5f, 0.4f, 0.35f, 0.25f, 0.25f, 0.5f}},
    {5, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Blumen"), 0x20, {0.5f, 0.25f, 0.55f, 0.45f, 0.25f, 0, 0, 0.55f}},
    {6, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Landschaft - Tropisch"), 0x22, {0.45f, 0.2f, 0.4f, 0.6f, 0.6f, 0.1f, 0.1f, 0.25f}},
    {7, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - Gering"), 0x10, {0.5f, 0.25f, 0.25f, 0.25f, 0.1f, 0.1f, 0.1f, 0.1f}},
    {8, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - Stark"), 0x10, {0.5f, 0.5f, 0.4f, 0.4f, 0.2f, 0.2f, 0.2f, 0.2f}},
    {9, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - Intensiv"), 0x10, {0.5f, 0.7f, 0.6f, 0.6f, 0.3f, 0.3f, 0.3f, 0.3f}},
    {10, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - vorwiegend Beton"), 0x10, {0.5f, 0.6f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
    {11, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Architektur - vorwiegend Holz"), 0x10, {0.5f, 0.2f, 0.6f, 0.6f, 0.1f, 0.1f, 0.1f, 0.1f}},
    {12, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Gering"), 0x01, {0.5f, 0.1f, 0.3f, 0.2f, 0, 0, 0, 0.15f}},
    {13, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Stark"), 0x01, {0.5f, 0.15f, 0.5f, 0.4f, 0, 0, 0, 0.2f}},
    {14, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Intensiv"), 0x01, {0.5f, 0.25f, 0.65f, 0.5f, 0, 0, 0, 0.3f}},
    {15, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Haustiere"), 0x08, {0.5f, 0.25f, 0.5f, 0.4f, 0.35f, 0, 0, 0.1f}},
    {16, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Portrait - Wildtiere"), 0x08, {0.5f, 0.5f, 0.65f, 0.5f, 0.05f, 0.1f, 0.1f, 0.15f}},
    {17, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Technologie - Gering"), 0x04, {0.5f, 0.3f, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.15f}},
    {18, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Technologie - Stark"), 0x04, {0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0.4f, 0.4f, 0.3f}},
    {19, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Technologie - Intensiv"), 0x04, {0.5f, 0.65f, 0.3f, 0.3f, 0.3f, 0.55f, 0.55f, 0.45f}},
    {20, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - Gering"), 0x80, {0.5f, 0.4f, 0.1f, 0.05f, 0.05f, 0.05f, 0.1f, 0.15f}},
    {21, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - Stark"), 0x80, {0.5f, 0.6f, 0.25f, 0.1f, 0.1f, 0.1f, 0.2f, 0.25f}},
    {22, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - Intensiv"), 0x80, {0.5f, 0.75f, 0.4f, 0.2f, 0.2f, 0.2f, 0.3f, 0.35f}},
    {23, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - vergilbtes Papier"), 0x80, {0.5f, 0.65f, 0.15f, 0.9f, 0, 0.1f, 0.1f, 0.15f}},
    {24, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Preset: Dokumente - altes Dokument"), 0x80, {0.5f, 0.85f, 0.75f, 0.7f, 0, 0, 0, 0}},
};

namespace {

// Category buttons: tooltip text, icon, row and position in it.
struct VirtualDetailCategory {
    // Translation key, looked up when the button is built.
    const char* tip;
    const char* icon;
    // Row 0 or 1 and column 0 to 3 on the screen, independent of the index in the table.
    int row;
    int column;
};
// The index in this table is the bit number in the category mask and the number in the project
// keys, so rows must not be reordered to move a button; row and column do that. Architecture, for
// example, is index 4 and bit 0x10 but sits at the start of the second line. Each of the eight
// positions must occur exactly once.
const VirtualDetailCategory kVirtualDetailCategories[kPPVirtualDetailCategories] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type01 Portrait"), "VD_mat01_Portrait", 1, 2},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type02 Landscape"), "VD_mat02_landscape", 0, 0},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type03 Technic"), "VD_mat03_technic", 1, 1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type04 Animal"), "VD_mat04_animal", 0, 3},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type05 Architecture"), "VD_mat05_architecture", 1, 0},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type06 Flower"), "VD_mat06_flower", 0, 1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type07 Mountain"), "VD_mat07_mountain", 0, 2},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "VD Type08 Dokument"), "VD_mat08_document", 1, 3},
};

// The combo rows: a separator after row 0 and after the last preset of each group.
bool virtualDetailSeparatorAfter(int id) { return id == 0 || id == 6 || id == 11 || id == 16 || id == 19; }

}  // namespace

// Creates all widgets first and calls resetVirtualDetail last, since that function touches every
// one of them without null checks.
PPVirtualDetailPanel::PPVirtualDetailPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    // Selects the larger fixed heights and fonts used throughout the constructor.
    const bool tall = PPPanel::isTall(screenWidth);
    setTitle(QCoreApplication::translate("HDRPostProcessingDockWidget", "Virtual Detail"));
    setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Area")));
    // The same value as minimum and maximum keeps the panel at a fixed width.
    setMinimumWidth(PPPanel::panelWidth(screenWidth));
    setMaximumWidth(PPPanel::panelWidth(screenWidth));
    auto* layout = new QVBoxLayout(this);

    auto* firstRow = new QHBoxLayout();
    m_pVirtualDetailResetButton = new GUI::CPushButton(QIcon::fromTheme("ResetVirtualDetail"), QString(), this);
    m_pVirtualDetailResetButton->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip VirtualDetail Reset")));
    m_pVirtualDetailResetButton->setCheckable(false);
    m_pVirtualDetailResetButton->setFlat(true);
    m_pVirtualDetailResetButton->setFixedSize(18, tall ? 22 : 18);
    connect(m_pVirtualDetailResetButton, &QPushButton::clicked, this, &PPVirtualDetailPanel::virtualDetailResetButtonClicked);
    m_pVirtualDetailComboBox = new GUI::CComboBox(this, true);
    m_pVirtualDetailComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip VirtualDetail ComboBox")));
    // The id is stored as item data because separators take up rows of their own. Id 1 lies at row
    // 2 and id 7, behind two separators, at row 9, so a row number cannot be used as an id.
    for (const PPVirtualDetailPreset& p : PPVirtualDetailPresets) {
        m_pVirtualDetailComboBox->addItem(PPPanel::dockText(p.text), p.id);
        if (virtualDetailSeparatorAfter(p.id)) m_pVirtualDetailComboBox->insertSeparator(m_pVirtualDetailComboBox->count());
    }
    m_pVirtualDetailComboBox->setCurrentIndex(0);
    m_pVirtualDetailComboBox->setMaxVisibleItems(40);
    m_pVirtualDetailComboBox->setStyleSheet(tall ? QStringLiteral("font: 16px;") : QStringLiteral("font: 13px;"));
    m_pVirtualDetailComboBox->setFixedHeight(tall ? 32 : 24);
    // Connected after filling. Adding the first item already changes the current index, and the
    // slot would then use category buttons and sliders that are not built yet.
    connect(m_pVirtualDetailComboBox, &QComboBox::currentIndexChanged, this, &PPVirtualDetailPanel::virtualDetailComboBoxChanged);
    firstRow->addWidget(m_pVirtualDetailResetButton);
    firstRow->addWidget(m_pVirtualDetailComboBox, 1);
    layout->addLayout(firstRow);

    QHBoxLayout* catRows[2] = {new QHBoxLayout(), new QHBoxLayout()};
    // The buttons are created in bit order but must enter the layouts in screen order, so they are
    // parked here by row and column first.
    GUI::CPushButton* placed[2][4] = {};
    for (int k = 0; k < kPPVirtualDetailCategories; ++k) {
        const VirtualDetailCategory& c = kVirtualDetailCategories[k];
        auto* b = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(c.icon)), QString(), this);
        // Joins the text of the category with a hint that is the same for all eight buttons.
        b->setToolTip(QStringLiteral("<H4><p>") + PPPanel::dockText(c.tip) + QStringLiteral("<br/><br/>") +
                      QCoreApplication::translate("HDRPostProcessingDockWidget", "Tooltip VD Material Button") +
                      QStringLiteral("</p></H4><p></p>"));
        // The buttons are independent of each other: several categories can be on together and are
        // combined in the mask.
        b->setCheckable(true);
        b->setChecked(false);
        b->setFlat(true);
        b->setFixedHeight(tall ? 40 : 32);
        // Uses clicked, which setChecked does not emit, so presets, reset and project loading can
        // set the buttons without being taken for a manual change.
        connect(b, &QPushButton::clicked, this, &PPVirtualDetailPanel::virtualDetailCatButtonClicked);
        m_pVirtualDetailCatButton[k] = b;
        placed[c.row][c.column] = b;
    }
    for (int r = 0; r < 2; ++r) {
        // Adding from left to right fixes the columns. A position left empty in the table would
        // hand a null pointer to the layout.
        for (GUI::CPushButton* b : placed[r]) catRows[r]->addWidget(b);
        layout->addLayout(catRows[r]);
    }

    // The scale ends at 200 percent, while the seven colour sliders below end at 100.
    m_pVirtualDetailStrengthSlider = PPPanel::makeSlider(this, QCoreApplication::translate("HDRPostProcessingDockWidget", "Stärke"), QStringLiteral("-"),
                                                QStringLiteral("+"), QStringLiteral("%"), 0, 200,
                                                QStringLiteral("stop:0 #0f0f0f, stop:1.0 #efefef"));
    m_pVirtualDetailStrengthSlider->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Strength Slider")));
    layout->addWidget(m_pVirtualDetailStrengthSlider);

    // Heading of a section. The results are kept in members because updateVirtualDetailControls
    // hides them together with their section.
    const auto sectionLabel = [&](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setStyleSheet(QStringLiteral("font: 16px; font-weight: bold;"));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // An empty label serves as the gap, since a widget can be hidden with its section when the
    // effect is off.
    const auto spacer = [&] {
        auto* label = new QLabel(this);
        label->setFixedHeight(16);
        return label;
    };
    m_pVirtualDetailProtectSpacer = spacer();
    layout->addWidget(m_pVirtualDetailProtectSpacer);
    m_pVirtualDetailProtectLabel = sectionLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "VD: Bereiche schützen"));
    layout->addWidget(m_pVirtualDetailProtectLabel);
    m_pVirtualDetailProtectComboBox = new GUI::CComboBox(this, true);
    m_pVirtualDetailProtectComboBox->setToolTip(PPPanel::tooltip(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip VirtualDetailProtect Combobox")));
    // Filled before the connection below, so that adding the entries does not report a change.
    fillSharpenProtectMaskComboBox(m_pVirtualDetailProtectComboBox);
    m_pVirtualDetailProtectComboBox->setFixedHeight(tall ? 32 : 26);
    connect(m_pVirtualDetailProtectComboBox, &QComboBox::currentIndexChanged, this,
            &PPVirtualDetailPanel::virtualDetailProtectComboBoxChanged);
    layout->addWidget(m_pVirtualDetailProtectComboBox);
    m_pVirtualDetailColorSpacer = spacer();
    layout->addWidget(m_pVirtualDetailColorSpacer);
    m_pVirtualDetailColorLabel = sectionLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "VD: Farbtone maskieren"));
    layout->addWidget(m_pVirtualDetailColorLabel);

    // Pairs each slider member with its texts through the address of the member, so one loop can
    // create all seven. The order sets the order on the screen and follows entries 1 to 7 of
    // valueSlider.
    const struct {
        HDRSlider** member;
        QString caption;
        const char* gradient;
        const char* tip;
    } colours[7] = {
        {&m_pVirtualDetailGreySlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Grau"), "stop:0 #4f4f4f, stop:1.0 #afafaf",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Grey Slider")},
        {&m_pVirtualDetailRedSlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Rot"), "stop:0 #4f2f2f, stop:1.0 #bf7f7f",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Red Slider")},
        {&m_pVirtualDetailYellowSlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Gelb"), "stop:0 #4f4f2f, stop:1.0 #bfbf7f",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Yellow Slider")},
        {&m_pVirtualDetailGreenSlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Grün"), "stop:0 #2f4f2f, stop:1.0 #7fbf7f",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Green Slider")},
        {&m_pVirtualDetailCyanSlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Cyan"), "stop:0 #2f4f4f, stop:1.0 #7fbfbf",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Cyan Slider")},
        {&m_pVirtualDetailBlueSlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Blau"), "stop:0 #2f2f4f, stop:1.0 #7f7fbf",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Blue Slider")},
        {&m_pVirtualDetailPurpleSlider, QCoreApplication::translate("HDRPostProcessingDockWidget", "Violett"), "stop:0 #4f2f4f, stop:1.0 #bf7fbf",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip VirtualDetail Purple Slider")},
    };
    for (const auto& c : colours) {
        *c.member = PPPanel::makeSlider(this, c.caption, QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), 0, 100,
                               QString::fromLatin1(c.gradient));
        (*c.member)->setToolTip(PPPanel::tooltip(c.tip));
        layout->addWidget(*c.member);
    }
    // Runs after all eight sliders exist. The start value is set before the connection, and the
    // default is the value ResetToDefault returns to later.
    for (int i = 0; i < kPPVirtualDetailValues; ++i) {
        HDRSlider* s = valueSlider(i);
        s->SetDefaultRel(0.5f);
        s->SetRelValueNoSignal(0.5f);
        connect(s, &HDRSlider::valueUpdated, this, &PPVirtualDetailPanel::virtualDetailSliderChanged);
    }

    // Brings the panel into its inactive state: no category is checked, so everything below the
    // category buttons gets hidden.
    resetVirtualDetail();
}

// The one place that defines which index means which slider. Preset values, getVirtualDetailValues
// and kVirtualDetailSliderKeys rely on this order, so a change here has to be made there too. An
// index outside the range gives null; the loops in this panel stay within it.
HDRSlider* PPVirtualDetailPanel::valueSlider(int i) const {
    HDRSlider* const sliders[kPPVirtualDetailValues] = {
        m_pVirtualDetailStrengthSlider, m_pVirtualDetailGreySlider, m_pVirtualDetailRedSlider,
        m_pVirtualDetailYellowSlider,   m_pVirtualDetailGreenSlider, m_pVirtualDetailCyanSlider,
        m_pVirtualDetailBlueSlider,     m_pVirtualDetailPurpleSlider};
    return i >= 0 && i < kPPVirtualDetailValues ? sliders[i] : nullptr;
}

// One checked category is enough. Slider values and the protection choice alone do not make the
// effect active.
bool PPVirtualDetailPanel::isVirtualDetailActive() const { return getVirtualDetailCategories() != 0; }

// Builds the mask in the form the preset table uses. With Landscape (k = 1) and Flower (k = 5)
// checked, the result is 0x02 | 0x20 = 0x22; with none checked it is 0.
int PPVirtualDetailPanel::getVirtualDetailCategories() const {
    int bits = 0;
    for (int k = 0; k < kPPVirtualDetailCategories; ++k)
        if (m_pVirtualDetailCatButton[k]->isChecked()) bits |= 1 << k;
    return bits;
}

// Writes the relative slider values. Callers may pass null for a value they do not need. The
// parameters must stay in valueSlider order, since they are matched by index; violet is the purple
// slider.
void PPVirtualDetailPanel::getVirtualDetailValues(float* strength, float* grey, float* red, float* yellow, float* green,
                                                  float* cyan, float* blue, float* violet) const {
    float* const out[kPPVirtualDetailValues] = {strength, grey, red, yellow, green, cyan, blue, violet};
    for (int i = 0; i < kPPVirtualDetailValues; ++i)
        if (out[i]) *out[i] = valueSlider(i)->GetRelValue();
}

// Returns the data stored with the entry, not its row. Without a current entry the empty variant
// converts to 0.
int PPVirtualDetailPanel::virtualDetailProtectType() const {
    return m_pVirtualDetailProtectComboBox->currentData(Qt::UserRole).toInt();
}

// Derives visibility from the checked categories, so it has to run after each change of the
// buttons. The preset box and the category buttons remain visible, because they are the way to
// switch the effect on.
void PPVirtualDetailPanel::updateVirtualDetailControls() {
    const bool on = isVirtualDetailActive();
    m_pVirtualDetailResetButton->setEnabled(on);
    // The element type is spelled out because the list mixes labels and a combo box, from which no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pVirtualDetailProtectSpacer, m_pVirtualDetailProtectLabel,
                                                      m_pVirtualDetailProtectComboBox, m_pVirtualDetailColorSpacer,
                                                      m_pVirtualDetailColorLabel})
        w->setVisible(on);
    for (int i = 0; i < kPPVirtualDetailValues; ++i) valueSlider(i)->setVisible(on);
}

// Clears presets, categories, protection and values. It emits none of the panel's own signals
// directly; virtualDetailResetButtonClicked adds them around the call.
void PPVirtualDetailPanel::resetVirtualDetail() {
    m_pVirtualDetailComboBox->SetCurrentIndex(0, true);
    for (GUI::CPushButton* b : m_pVirtualDetailCatButton) b->setChecked(false);
    m_pVirtualDetailProtectComboBox->SetCurrentIndex(0, true);
    for (int i = 0; i < kPPVirtualDetailValues; ++i) valueSlider(i)->ResetToDefault();
    // Comes last because it reads the category buttons, which must already be unchecked for the
    // controls to be hidden.
    updateVirtualDetailControls();
}

// Shared ending of the manual changes. Running preview work is stopped before the change is
// announced, and the controls are updated before receivers of changed() look at the panel. The
// previews are invalidated last.
void PPVirtualDetailPanel::changeSequence() {
    emit stopPreviewGeneration();
    updateVirtualDetailControls();
    emit changed();
    emit invalidatePreviews(true);
}

// Applies the chosen preset to the category buttons and sliders. The protection box is not part of
// a preset and keeps its entry.
void PPVirtualDetailPanel::virtualDetailComboBoxChanged(int index) {
    emit stopPreviewGeneration();
    // Row 0 is the user entry and -1 means no selection; both leave buttons and sliders as they
    // are. This matters because manual changes put the box back to row 0 and must keep their
    // values.
    if (index > 0) {
        // The row number counts separators, so the id has to come from the item data. Row 7, for
        // example, carries id 6.
        const int id = m_pVirtualDetailComboBox->currentData(Qt::UserRole).toInt();
        for (const PPVirtualDetailPreset& p : PPVirtualDetailPresets) {
            // Id 0 is excluded as well, since a row without data also converts to 0 and must not
            // load the user row's values.
            if (p.id != id || id == 0) continue;
            // Shifts the bit of category k to the lowest place. For 0x22 the buttons 1 and 5
            // become checked and the other six unchecked.
            for (int k = 0; k < kPPVirtualDetailCategories; ++k) m_pVirtualDetailCatButton[k]->setChecked((p.categories >> k) & 1u);
            // Set without signals. Otherwise the first slider would run
            // virtualDetailSliderChanged, which puts the preset box back to row 0 while the preset
            // is still being applied.
            for (int i = 0; i < kPPVirtualDetailValues; ++i) valueSlider(i)->SetRelValueNoSignal(p.values[i]);
        }
    }
    updateVirtualDetailControls();
    emit changed();
    emit invalidatePreviews(true);
}

// After a manual change the values no longer match the named preset, so the box goes back to the
// user entry. The clicked button has already toggled, so changeSequence sees the new categories.
void PPVirtualDetailPanel::virtualDetailCatButtonClicked() {
    m_pVirtualDetailComboBox->SetCurrentIndex(0, true);
    changeSequence();
}

// Moving a slider departs from the preset in the same way as a category click, so it takes the
// same path.
void PPVirtualDetailPanel::virtualDetailSliderChanged() { virtualDetailCatButtonClicked(); }

// Leaves the preset box alone, because the protection is not stored in the presets and a change of
// it does not contradict the selected one.
void PPVirtualDetailPanel::virtualDetailProtectComboBoxChanged(int) { changeSequence(); }

// Uses the same signal order as changeSequence but resets in between, after the preview generation
// was told to stop and before the change is reported.
void PPVirtualDetailPanel::virtualDetailResetButtonClicked() {
    emit stopPreviewGeneration();
    resetVirtualDetail();
    emit changed();
    emit invalidatePreviews(true);
}

namespace {
// Project keys in the order of valueSlider. They are stored in project files, so renaming one
// would leave the value in existing projects unread, and swapping two would exchange their
// sliders.
const char* const kVirtualDetailSliderKeys[kPPVirtualDetailValues] = {
    "m_pVirtualDetailStrengthSlider", "m_pVirtualDetailGreySlider", "m_pVirtualDetailRedSlider",
    "m_pVirtualDetailYellowSlider",   "m_pVirtualDetailGreenSlider", "m_pVirtualDetailCyanSlider",
    "m_pVirtualDetailBlueSlider",     "m_pVirtualDetailPurpleSlider"};
}  // namespace

// Stores the two boxes, the category buttons under keys numbered from 1 (category index 0 becomes
// "m_pVirtualDetailCat1Button") and the relative slider values. Any key changed here has to be
// changed in loadProjectState as well.
void PPVirtualDetailPanel::saveProjectState(QSettings& settings) const {
    PPPanel::saveRow(settings, QStringLiteral("m_pVirtualDetailComboBox"), m_pVirtualDetailComboBox);
    PPPanel::saveRow(settings, QStringLiteral("m_pVirtualDetailProtectComboBox"), m_pVirtualDetailProtectComboBox);
    for (int k = 0; k < kPPVirtualDetailCategories; ++k)
        PPPanel::saveChecked(settings, QStringLiteral("m_pVirtualDetailCat%1Button").arg(k + 1), m_pVirtualDetailCatButton[k]);
    for (int i = 0; i < kPPVirtualDetailValues; ++i)
        PPPanel::saveRel(settings, QString::fromLatin1(kVirtualDetailSliderKeys[i]), valueSlider(i));
    // This button is not checkable, and loadProjectState does not read the key back; its enabled
    // state follows from the categories.
    PPPanel::saveChecked(settings, QStringLiteral("m_pVirtualDetailResetButton"), m_pVirtualDetailResetButton);
}

// The boxes are read before the buttons and sliders, so the individually stored categories and
// values are applied after the preset row and have the last word. The function emits none of the
// three preview and change signals itself.
void PPVirtualDetailPanel::loadProjectState(const QSettings& settings) {
    PPPanel::loadRow(settings, QStringLiteral("m_pVirtualDetailComboBox"), m_pVirtualDetailComboBox);
    PPPanel::loadRow(settings, QStringLiteral("m_pVirtualDetailProtectComboBox"), m_pVirtualDetailProtectComboBox);
    for (int k = 0; k < kPPVirtualDetailCategories; ++k)
        PPPanel::loadChecked(settings, QStringLiteral("m_pVirtualDetailCat%1Button").arg(k + 1), m_pVirtualDetailCatButton[k]);
    for (int i = 0; i < kPPVirtualDetailValues; ++i)
        PPPanel::loadRel(settings, QString::fromLatin1(kVirtualDetailSliderKeys[i]), valueSlider(i));
    // Needed after the buttons are loaded, because visibility is not stored but derived from them.
    // A project without checked categories therefore opens with the sliders hidden.
    updateVirtualDetailControls();
}
