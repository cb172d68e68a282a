/*
 * Builds the three preset pickers from one shared routine: each constructor describes its grid in
 * an SLayout, build() turns that into rows of picture buttons, and the constructor then connects
 * those buttons to its own slot. A press goes through that slot to takeSender(), which records the
 * button's position and closes the dialog. The position is reset on showing, not on closing, so it
 * can still be read once exec() has returned.
 */
#include "modules/auxiliary/preset_pickers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/mp_settings.h"
#include "gui/gui_buttons.h"
#include "gui/gui_common.h"

// The pictures of the pickers' buttons lie in the icon theme, in a resource file of their own.
static void InitPresetPicturesResource() { Q_INIT_RESOURCE(preset_pictures); }

namespace {

constexpr const char* kPickerLargeQuestionStyle = "QLabel { font: bold 24px; }";
constexpr const char* kPickerLargeNameStyle = "QLabel { font: bold 20px; }";

// QT_TRANSLATE_NOOP only marks the text for translation and leaves the source string in the table;
// build() does the lookup. The context named here has to equal SLayout::context, otherwise the
// lookup finds nothing and the source text appears.
const char* const kPickerGradientTooltips[] = {QT_TRANSLATE_NOOP("HDRGradientWindow", "Tooltip GradientButtonPreset auswählen")};

const char* const kPickerGrainNames[] = {QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "GrainDefault 1 Name"),
                                   QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "GrainDefault 2 Name")};
const char* const kPickerGrainTooltips[] = {
    QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "Tooltip GrainDefaultButton inaktiv auswählen"),
    QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "Tooltip GrainDefaultButton aktiv auswählen")};

const char* const kPickerStyleNames[] = {QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 1 Name"),
                                   QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 2 Name"),
                                   QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 3 Name"),
                                   QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 4 Name"),
                                   QT_TRANSLATE_NOOP("HDRTMStyleWindow", "TMStyle 5 Name")};
const char* const kPickerStyleTooltips[] = {QT_TRANSLATE_NOOP("HDRTMStyleWindow", "Tooltip TMStyleButtonPreset auswählen")};

}  // namespace

// ---- CPresetPickerDialog ------------------------------------------------------------------------

CPresetPickerDialog::CPresetPickerDialog(QWidget* parent) : HDRInfoDialog(parent) {
    // The static initialiser runs once, with the first picker made. It has to come before build(),
    // which fetches the button icons from the theme.
    static const bool resourcesReady = (InitPresetPicturesResource(), true);
    (void)resourcesReady;
}

CPresetPickerDialog::~CPresetPickerDialog() = default;

// Call it once per dialog, before connecting the buttons or adding widgets below them, since it
// creates both m_lButtons and m_pPickerLayout.
void CPresetPickerDialog::build(const SLayout& layout) {
    const bool large = MP_UI_GetScreenWidth() >= 3840;
    // tr() would look the texts up under this base class's context, so the context of the concrete
    // picker is passed explicitly.
    const auto text = [&](const char* source) { return QCoreApplication::translate(layout.context, source); };
    m_pPickerLayout = new QVBoxLayout();
    m_pMainLayout->addLayout(m_pPickerLayout);
    if (layout.question) {
        m_pQuestionLabel = new QLabel(text(layout.question), this);
        m_pQuestionLabel->setStyleSheet(QLatin1String(large ? kPickerLargeQuestionStyle : layout.questionStyle));
        m_pPickerLayout->addWidget(m_pQuestionLabel);
        m_pPickerLayout->addSpacing(10);
    }
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < layout.count; ++i) {
        // A new row starts at each multiple of perRow, which must not be 0. With 5 presets and 3
        // per row, rows begin at i = 0 and i = 3 and hold three and two buttons.
        if (i % layout.perRow == 0) {
            row = new QHBoxLayout();
            row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_pPickerLayout->addLayout(row);
        }
        // Icon numbers start at 1 while positions start at 0: position 0 of the gradients takes
        // "Gradient01" and position 55 takes "Gradient56". The format must consume exactly one
        // int.
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QString::asprintf(layout.iconFormat, i + 1)), QString(), this);
        button->setFixedSize(layout.buttonSize);
        button->setIconSize(layout.iconSize);
        // With a tooltipCount above 1 the table is indexed by preset and needs an entry for each;
        // otherwise all buttons share entry 0.
        button->setToolTip(GUI::ToolTipText(text(layout.tooltips[layout.tooltipCount > 1 ? i : 0])));
        // The order of appending defines the index that takeSender() reports.
        m_lButtons.append(button);
        if (layout.question && layout.names) {
            auto* cell = new QVBoxLayout();
            auto* name = new QLabel(text(layout.names[i]), this);
            name->setStyleSheet(QLatin1String(large ? kPickerLargeNameStyle : layout.nameStyle));
            m_lNameLabels.append(name);
            cell->addWidget(name);
            cell->addWidget(button);
            row->addLayout(cell);
        } else {
            row->addWidget(button);
        }
    }
}

// Matches by pointer, so a sender that is not a preset button, or a null one, leaves the position
// at -1 and still closes. Since close() is used here as for a plain dismissal, callers tell a
// choice by chosenIndex() and not by the result of exec().
void CPresetPickerDialog::takeSender(QObject* sender) {
    for (int i = 0; i < m_lButtons.size(); ++i) {
        if (m_lButtons[i] == sender) {
            m_iSelected = i;
            break;
        }
    }
    close();
}

void CPresetPickerDialog::showEvent(QShowEvent* event) {
    // A picker object can be run repeatedly; without this reset, closing it without a choice would
    // report the preset of the previous run.
    m_iSelected = -1;
    QDialog::showEvent(event);
}

void CPresetPickerDialog::done(int r) { QDialog::done(r); }

// ---- HDRGradientWindow --------------------------------------------------------------------------

HDRGradientWindow::HDRGradientWindow(QWidget* parent) : CPresetPickerDialog(parent) {
    setWindowTitle(tr("Select a Gradient Preset"));
    // 56 presets at 8 per row give 7 rows. The null question suppresses the name labels too, so
    // the null names and styles are not used.
    build(SLayout{"HDRGradientWindow", 56, 8, QSize(92, 92), QSize(84, 84), "Gradient%02d", nullptr, nullptr,
                  kPickerGradientTooltips, 1, nullptr, nullptr});
    for (GUI::CPushButton* button : m_lButtons)
        connect(button, &QPushButton::clicked, this, &HDRGradientWindow::gradientButtonClicked);
    m_pCloseButton = new GUI::CPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(GUI::ToolTipText(tr("Fenster schließen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRGradientWindow::confirmClicked);
    m_pPickerLayout->addSpacing(10);
    // The close button joins the layout but not m_lButtons, so it neither counts as a preset nor
    // can become the chosen position.
    m_pPickerLayout->addWidget(m_pCloseButton, 0, Qt::AlignRight);
}

HDRGradientWindow::~HDRGradientWindow() = default;

void HDRGradientWindow::gradientButtonClicked() { takeSender(sender()); }

// The position is still -1 from showEvent() at this point, which the caller reads as no choice.
void HDRGradientWindow::confirmClicked() { close(); }

// ---- HDRGrainDefaultWindow ----------------------------------------------------------------------

HDRGrainDefaultWindow::HDRGrainDefaultWindow(QWidget* parent) : CPresetPickerDialog(parent) {
    setWindowTitle(tr("Select a GrainDefault Preset"));
    // Two tooltips are given for two presets, so each button gets its own, unlike the other
    // pickers with their single shared text.
    build(SLayout{"HDRGrainDefaultWindow", 2, 2, QSize(504, 384), QSize(496, 376), "graindefault_%02d",
                  QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "Welchen GrainDefault-Stil bevorzugen Sie?"), kPickerGrainNames,
                  kPickerGrainTooltips, 2, "QLabel { font: bold 18px; }", "QLabel { font: bold 15px; }"});
    for (GUI::CPushButton* button : m_lButtons)
        connect(button, &QPushButton::clicked, this, &HDRGrainDefaultWindow::graindefaultButtonClicked);
}

HDRGrainDefaultWindow::~HDRGrainDefaultWindow() = default;

void HDRGrainDefaultWindow::graindefaultButtonClicked() { takeSender(sender()); }

// ---- HDRTMStyleWindow ---------------------------------------------------------------------------

HDRTMStyleWindow::HDRTMStyleWindow(QWidget* parent) : CPresetPickerDialog(parent) {
    setWindowTitle(tr("Select a TMStyle Preset"));
    build(SLayout{"HDRTMStyleWindow", 5, 3, QSize(370, 250), QSize(362, 242), "TMStyle%02d",
                  QT_TRANSLATE_NOOP("HDRTMStyleWindow", "Welchen HDR-Stil bevorzugen Sie?"), kPickerStyleNames,
                  kPickerStyleTooltips, 1, "QLabel { font: bold 16px; }", "QLabel { font: bold 14px; }"});
    for (GUI::CPushButton* button : m_lButtons)
        connect(button, &QPushButton::clicked, this, &HDRTMStyleWindow::tmstyleButtonClicked);
}

HDRTMStyleWindow::~HDRTMStyleWindow() = default;

// sender() is only meaningful while a signal is being delivered to this object, so it is read here
// in the slot itself and handed on.
void HDRTMStyleWindow::tmstyleButtonClicked() { takeSender(sender()); }
