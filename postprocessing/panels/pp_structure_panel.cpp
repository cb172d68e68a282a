/*
 * Builds the controls of the structure assistant and turns each user action on them into one
 * complete set of structure settings for the tiles. A static table gives, per type, the captions,
 * gradients and colours that setStructureType puts on four shared sliders. The widgets themselves
 * are the current state: the type is read back from the checked button, the weights from the
 * sliders, and only colours and remembered weights live in arrays. Each user action therefore
 * updates the widgets first, then calls sendStructure, then asks the host to recompute.
 */
#include "postprocessing/panels/pp_structure_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QSettings>
#include <QVBoxLayout>

#include "gui_buttons.h"
#include "gui_style.h"
#include "hdrslider.h"

namespace {


// Looks a table text up at run time. The context string has to equal the one in the
// QT_TRANSLATE_NOOP marks, because those only mark the literals for extraction and leave them
// untranslated; with another context the raw key would be shown.
QString structureText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

// One content class of a type, shown on one of the four weight sliders.
struct StructureClass {
    const char* name;
    const char* gradientEnd;  // null: the gradient stays as it is
    // Sent to the tiles with the weights. It is separate from the slider gradient and often
    // differs from it, for example 0x1fdf1f beside "#7fdf7f".
    int colour;
};
// One row of the type table: the look of the type button and the four classes its sliders stand
// for.
struct StructureType {
    // Null for type 0, whose button is built with the text "-" and so does not read this field.
    const char* icon;
    const char* tooltip;
    StructureClass cls[4];
};

// The row index is the type number that is sent to the tiles and written to the project, so the
// order must stay. threeClassType also depends on it: rows 8 to 10 are those whose fourth class is
// named "leer" and gets no visible slider.
const StructureType kStructureTypes[PPStructurePanel::kTypeCount] = {
    {nullptr, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ keiner"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff}}},
    {"StrukturTyp_01_Wiese", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Landschaft"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Nebel"), "#dfdfdf", 0xdfdfdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_02_Altstadt", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Altstadt"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "#7f7fdf", 0x1f1fdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Holz/Steine"), "#dfaf7f", 0xdfaf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Beton/Wolken"), "#dfdfdf", 0xdfdfdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_03_Strand", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Strand"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand"), "#dfbf7f", 0xdfbf1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wasser/Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Gischt"), "#dfdfdf", 0xdfdfdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_04_Blume", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Blumen"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "#7f7fdf", 0x1f1fdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blüten"), "#df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_05_Wald", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wald"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "grünes Laub"), "#7fdf7f", 0x1fdf1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Herbstlaub"), "#df9f7f", 0xdf5f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "#7f7fdf", 0x1f1fdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_06_Wuste", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wüste"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand/Steine"), "#dfaf7f", 0xdf8f1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "#7f7fdf", 0x1f1fdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_07_Schneeberg", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schneeberge"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schnee/Wolken"), "#dfdfdf", 0xdfdfdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}}},
    {"StrukturTyp_08_Sharpness", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schärfe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hohe Schärfe"), "#df7f7f", 0xdf1f1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "mittlere Schärfe"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "geringe Schärfe"), "#7f7fdf", 0x1f1fdf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "#dfdfdf", 0x0f0f0f}}},
    {"StrukturTyp_09_Luminanz", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Helligkeit"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichter"), "#dfdf7f", 0xdfdf7f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Mitteltöne"), "#bfbfbf", 0xbfbfbf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schatten"), "#7f7fdf", 0x1f1f7f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "#dfdfdf", 0x0f0f0f}}},
    {"StrukturTyp_10_Saturation", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Farbe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "kräftige Farbe"), "#df7f7f", 0xdf1f1f}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "normale Farbe"), "#afaf5f", 0xdfdf7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gringe Farbe"), "#afafaf", 0xafafaf}, {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "#dfdfdf", 0x0f0f0f}}},
};

// Types whose fourth class has no slider of its own (its value is still sent).
bool threeClassType(int type) { return type >= 8 && type <= 10; }

}  // namespace

// Creates every widget in the state that belongs to type 0: its button checked, the other controls
// disabled or hidden. Nothing is sent to the tiles here.
PPStructurePanel::PPStructurePanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    // The recovery table has no initialiser in the class, so it is filled here. The value 1 equals
    // the start value of the weight sliders, so the first visit to a type shows full weights.
    for (auto& entry : m_fStructureRecover)
        for (float& v : entry) v = 1.0f;
    // From a screen width of 3840 on, the buttons get larger fixed heights.
    const bool tall = screenWidth >= 3840;
    const int extra = PPPanel::screenExtra(screenWidth);
    setTitle(structureText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Struktur-Assistent")));
    setToolTip(PPPanelToolTip(structureText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur-Assistent"))));
    // Equal minimum and maximum pin the width, so long captions cannot widen the panel.
    setMinimumWidth(254 + extra);
    setMaximumWidth(254 + extra);
    auto* layout = new QVBoxLayout(this);

    // Builds one type button and files it under its type number. All eleven entries must be filled
    // before setStructureType or structureType runs, since both walk the whole array without a
    // null check.
    auto typeButton = [&](int type) {
        const StructureType& t = kStructureTypes[type];
        auto* button = type == 0 ? new GUI::CPushButton(structureText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "-")), this)
                                 : new GUI::CPushButton(QIcon::fromTheme(QLatin1String(t.icon)), QString(), this);
        button->setToolTip(PPPanelToolTip(structureText(t.tooltip)));
        button->setCheckable(true);
        if (type == 0)
            button->setFixedSize(20, tall ? 28 : 22);
        else
            button->setFixedHeight(tall ? 32 : 22);
        // The clicked signal comes from user clicks and not from setChecked, so setStructureType
        // can change the buttons without entering this slot again.
        connect(button, &QPushButton::clicked, this, &PPStructurePanel::structureTypButtonClicked);
        m_pStructureTypButton[type] = button;
        return button;
    };

    auto* firstRow = new QHBoxLayout();
    firstRow->setAlignment(Qt::AlignVCenter);
    firstRow->addWidget(typeButton(0));
    // Checked directly and not through setStructureType(0), which would reach for sliders and
    // separators that do not exist yet at this point.
    m_pStructureTypButton[0]->setChecked(true);
    for (int type = 1; type <= 5; ++type) firstRow->addWidget(typeButton(type));
    m_pStructureShowButton = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("StructureShowDetection")), QString(), this);
    m_pStructureShowButton->setToolTip(PPPanelToolTip(structureText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur anzeigen"))));
    m_pStructureShowButton->setCheckable(true);
    m_pStructureShowButton->setFixedSize(20, tall ? 28 : 22);
    // Stays disabled while type 0 is active; setStructureType enables it for the other types.
    m_pStructureShowButton->setEnabled(false);
    // Shares the slot of the type buttons. The slot tells the two cases apart by the sender.
    connect(m_pStructureShowButton, &QPushButton::clicked, this, &PPStructurePanel::structureTypButtonClicked);
    firstRow->addWidget(m_pStructureShowButton);
    layout->addLayout(firstRow);

    auto* secondRow = new QHBoxLayout();
    secondRow->setAlignment(Qt::AlignBottom);
    // Common construction of the two buttons that set all weights at once. They are not checkable
    // and start disabled, as type 0 requires.
    auto setValueButton = [&](const char* tooltip) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("StrukturSetValue")), QString(), this);
        button->setToolTip(PPPanelToolTip(structureText(tooltip)));
        button->setFixedSize(20, tall ? 24 : 18);
        button->setEnabled(false);
        return button;
    };
    m_pStructureZeroButton = setValueButton(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Zero"));
    connect(m_pStructureZeroButton, &QPushButton::clicked, this, &PPStructurePanel::structureTypToZeroButtonClicked);
    secondRow->addWidget(m_pStructureZeroButton);
    for (int type = 6; type <= 10; ++type) secondRow->addWidget(typeButton(type));
    m_pStructureFullButton = setValueButton(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Full"));
    connect(m_pStructureFullButton, &QPushButton::clicked, this, &PPStructurePanel::structureTypToFullButtonClicked);
    secondRow->addWidget(m_pStructureFullButton);
    layout->addLayout(secondRow);

    // Thin line, 2 pixels high, that starts hidden because type 0 shows neither lines nor sliders.
    auto separator = [&]() {
        auto* line = new QWidget(this);
        line->setStyleSheet(GUI::ResolveStyleTokens(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;")));
        line->setFixedHeight(2);
        line->hide();
        return line;
    };
    // Builds a slider with a 0 to 100 percent scale, hidden at first. The weight sliders and the
    // smoothing slider all report to structureSliderChanged.
    auto slider = [&](const QString& caption, const QString& gradient, const char* tooltip) {
        auto* s = new HDRSlider(this, caption, QStringLiteral("0%"), QStringLiteral("100%"), QStringLiteral("%"), 0, 100,
                                10, 1, false, gradient, false, 1);
        s->setToolTip(PPPanelToolTip(structureText(tooltip)));
        s->slider()->setKeyInterval(400.0);
        connect(s, &HDRSlider::valueUpdated, this, &PPStructurePanel::structureSliderChanged);
        s->hide();
        return s;
    };
    m_pStructureSeparator[0] = separator();
    layout->addWidget(m_pStructureSeparator[0]);
    // The loop variable is a reference to the pointer, so the assignment fills the member array
    // itself.
    for (HDRSlider*& s : m_pStructureSlider) {
        s = slider(QStringLiteral(" "), QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Slider"));
        // Must be the variant without a signal: the slider is already connected, and
        // structureSliderChanged would read the other sliders while their pointers are still null.
        s->SetRelValueNoSignal(1.0f);
        layout->addWidget(s);
    }
    m_pStructureSeparator[1] = separator();
    layout->addWidget(m_pStructureSeparator[1]);
    m_pStructureSmoothSlider = slider(
        structureText(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Glättung")),
        QStringLiteral("stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
                       "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, "
                       "stop:1 #3f3f3f"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Glättung Slider"));
    // The start value and the default are set separately; both are 0.25, the value loadProject
    // also uses.
    m_pStructureSmoothSlider->SetRelValueNoSignal(0.25f);
    m_pStructureSmoothSlider->SetDefaultRel(0.25f);
    layout->addWidget(m_pStructureSmoothSlider);
    hide();
}

// Since no button group makes the type buttons exclusive, this clears all of them and then checks
// one. Weights, smoothing and recovery table are left alone, so the caller has to load the weights
// that belong to n.
void PPStructurePanel::setStructureType(int n) {
    for (GUI::CPushButton* button : m_pStructureTypButton) button->setChecked(false);
    if (n < 0 || n >= kTypeCount) return;
    const StructureType& t = kStructureTypes[n];
    const bool on = n != 0;
    // The show button is about to be disabled. Left checked, it could no longer be switched off by
    // the user and its state would still be sent.
    if (!on) m_pStructureShowButton->setChecked(false);
    for (GUI::CPushButton* button : {m_pStructureShowButton, m_pStructureZeroButton, m_pStructureFullButton})
        button->setEnabled(on);
    m_pStructureTypButton[n]->setChecked(true);
    for (QWidget* line : m_pStructureSeparator) line->setVisible(on);
    m_pStructureSmoothSlider->setVisible(on);
    for (int c = 0; c < 4; ++c) {
        // For types 8 to 10 the fourth slider is hidden but keeps its value; for type 0 all four
        // are hidden. Example: n = 9 shows sliders 0 to 2 and hides slider 3.
        m_pStructureSlider[c]->setVisible(on && !(c == 3 && threeClassType(n)));
        m_pStructureSlider[c]->SetLabelText(structureText(t.cls[c].name));
        // Only row 0 has null here. Its sliders are hidden, so the gradient left over from the
        // previous type is not seen.
        if (t.cls[c].gradientEnd)
            m_pStructureSlider[c]->SetGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 ") + QLatin1String(t.cls[c].gradientEnd));
        // Kept for the next sendStructure, which is why the type must be applied before the
        // settings are sent.
        m_iStructureColor[c] = t.cls[c].colour;
    }
}

// Scans downwards, so the highest checked type wins when two are checked. That happens during a
// click: with 5 active and 2 just clicked the result is 5, and the click handler must find the
// clicked button itself.
int PPStructurePanel::structureType() const {
    for (int type = kTypeCount - 1; type >= 0; --type)
        if (m_pStructureTypButton[type]->isChecked()) return type;
    return 0;
}

// Changes the widgets alone: the recovery table is not updated and nothing is sent, both of which
// remain with the caller.
void PPStructurePanel::setStructureSliders(float smoothing, float weight1, float weight2, float weight3, float weight4) {
    const float weights[4] = {weight1, weight2, weight3, weight4};
    m_pStructureSmoothSlider->SetRelValueNoSignal(smoothing);
    for (int c = 0; c < 4; ++c) m_pStructureSlider[c]->SetRelValueNoSignal(weights[c]);
}

// Copies the four weights into the row of the given type, which must lie in 0 to kTypeCount - 1.
// The smoothing value is not remembered per type.
void PPStructurePanel::storeWeights(int type) {
    for (int c = 0; c < 4; ++c) m_fStructureRecover[type][c] = m_pStructureSlider[c]->GetRelValue();
}

// Reads weights, smoothing and show state from the widgets and the colours from the last applied
// type, so all of them must be up to date before the call. The type is a parameter because the
// caller has already determined it.
void PPStructurePanel::sendStructure(int type) {
    PPSetStructureForAll(host.tiles(), type, m_pStructureSmoothSlider->GetRelValue(), m_pStructureSlider[0]->GetRelValue(),
                         m_pStructureSlider[1]->GetRelValue(), m_pStructureSlider[2]->GetRelValue(),
                         m_pStructureSlider[3]->GetRelValue(), m_pStructureShowButton->isChecked(), m_iStructureColor[0],
                         m_iStructureColor[1], m_iStructureColor[2], m_iStructureColor[3]);
}

// A type button or the show button was clicked; the clicked button has already toggled.
void PPStructurePanel::structureTypButtonClicked() {
    // Valid while the slot runs from a signal. A direct call yields null, which matches no type
    // button and is handled like a click on the show button.
    QObject* clicked = sender();
    const int current = structureType();
    int previous = -1;
    int clickedType = -1;
    // Separates the clicked button from the one that was active before. With type 3 active and 7
    // clicked, both are checked now: clickedType becomes 7 and previous 3. A click on the show
    // button leaves clickedType at -1 and finds the active type as previous.
    for (int type = 0; type < kTypeCount; ++type) {
        if (m_pStructureTypButton[type] == clicked)
            clickedType = type;
        else if (m_pStructureTypButton[type]->isChecked())
            previous = type;
    }
    // No other type button is checked, as when the active one was clicked again and has just
    // unchecked itself; setStructureType checks it again below.
    if (previous < 0) previous = current;
    int chosen = current;
    // Skipped for the show button, which changes neither type nor weights but still has to send
    // its new state.
    if (clickedType >= 0) {
        // The sliders are shared by all types, so the old weights must be saved before the next
        // loop overwrites them with the row of the chosen type.
        storeWeights(previous);
        chosen = clickedType;
        for (int c = 0; c < 4; ++c) m_pStructureSlider[c]->SetRelValueNoSignal(m_fStructureRecover[chosen][c]);
        setStructureType(chosen);
    }
    sendStructure(chosen);
    // Read after setStructureType, because choosing type 0 switches the show button off. While the
    // structure is shown, the run is repeated without stopping or invalidating the previews.
    const bool showing = m_pStructureShowButton->isChecked();
    if (!showing) host.stopPreviews();
    host.recompute();
    if (!showing) host.invalidate();
}

// All four weights to one value, unless they all have it already; the recovery table stays.
void PPStructurePanel::setAllWeights(float value) {
    // For 0 any weight other than 0 counts as a change, otherwise any weight below the value. Full
    // on 1, 1, 0.8, 1 acts; on four ones it does nothing. A hidden fourth slider is included.
    bool changed = false;
    for (HDRSlider* s : m_pStructureSlider)
        if (value == 0.0f ? s->GetRelValue() != 0.0f : s->GetRelValue() < value) changed = true;
    if (!changed) return;
    // Set without signals, so four sliders cause one send and one recompute, and
    // structureSliderChanged does not store the new values in the recovery table.
    for (HDRSlider* s : m_pStructureSlider) s->SetRelValueNoSignal(value);
    sendStructure(structureType());
    host.stopPreviews();
    host.recompute();
    host.invalidate();
}

void PPStructurePanel::structureTypToZeroButtonClicked() { setAllWeights(0.0f); }
void PPStructurePanel::structureTypToFullButtonClicked() { setAllWeights(1.0f); }

// Runs for the weight sliders and the smoothing slider alike. The weights are stored at once, so
// the row of the active type follows each slider move.
void PPStructurePanel::structureSliderChanged() {
    const int type = structureType();
    storeWeights(type);
    sendStructure(type);
    host.stopPreviews();
    host.recompute();
    host.invalidate();
}

// Writes the current widget values and also the whole recovery table, because the current weights
// can differ from the row of the active type after the zero or full button.
void PPStructurePanel::writeProject(QSettings& settings) const {
    settings.setValue(QStringLiteral("PostProcessingDock/StructureDetectionTyp"), structureType());
    settings.setValue(QStringLiteral("PostProcessingDock/StructureDetectionValueSmooth"),
                      m_pStructureSmoothSlider->GetRelValue());
    for (int c = 0; c < 4; ++c)
        settings.setValue(QStringLiteral("PostProcessingDock/StructureDetectionValue%1").arg(c + 1),
                          m_pStructureSlider[c]->GetRelValue());
    // Types count from 0 and classes from 1 in the keys: m_fStructureRecover[3][0] goes to
    // "StructureDetectionRecoverTyp3/Value1". With eleven types this gives 44 entries.
    for (int d = 0; d < kTypeCount; ++d)
        for (int c = 0; c < 4; ++c)
            settings.setValue(QString::asprintf("PostProcessingDock/StructureDetectionRecoverTyp%d/Value%d", d, c + 1),
                              m_fStructureRecover[d][c]);
}

// Sets the widgets back without sending; the tiles learn of it through a later sendStructure.
void PPStructurePanel::loadProject() {
    setStructureType(0);
    setStructureSliders(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);
}
