// Renders a panel made of the widget layer in the default style and keeps it as a PNG artefact.
#include <gtest/gtest.h>

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QTest>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_slider.h"
#include "gui_style.h"
#include "gui_test_support.h"
#include "gui_widgets.h"
#include "hdrcollapsible.h"
#include "hdrslider.h"

namespace {

// The part of an application style sheet a panel needs, written with the style tokens.
const char* const kPanelStyle = R"(
QWidget { background-color: #STYLE_BACKGROUND; color: #STYLE_TEXTCOLOR; font-family: "DejaVu Sans"; font-size: 12px; }
QFrame#GlobalFrame { background-color: #STYLE_BACKGROUND+1; border: 1px solid #STYLE_BORDERCOLOR; }
QGroupBox { background-color: #STYLE_BACKGROUND+2; border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS; margin-top: 2px; }
QGroupBox QWidget, QFrame#LocalFrame QWidget { background-color: transparent; }
QLabel { background: transparent; }
QSlider { background: transparent; }
QSlider::groove:horizontal { height: 4px; background: #STYLE_BACKGROUND+5; border: 1px solid #STYLE_BORDERCOLOR; border-radius: 2px; }
QSlider::handle:horizontal { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_TEXTCOLOR+1, stop:1 #STYLE_TEXTCOLOR-8); border: 1px solid #STYLE_BORDERCOLOR; width: 8px; margin: -4px 0; border-radius: 4px; }
QSpinBox, QDoubleSpinBox, QLineEdit { background-color: #STYLE_BACKGROUND; border: 1px solid #STYLE_BORDERCOLOR+3; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; selection-background-color: #STYLE_MAINCOLOR; padding: 0px 2px; }
QComboBox { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+4, stop:1 #STYLE_BACKGROUND+3); border: 1px solid #STYLE_BORDERCOLOR+3; border-radius: STYLE_BORDERRADIUS-1; padding: 1px 6px; color: #STYLE_TEXTCOLOR+1; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox::down-arrow { image: url(:/icons/silk/16x16/CollapsableArrowDown.png); width: 10px; height: 10px; }
QPushButton { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+4, stop:1 #STYLE_BACKGROUND+3); border: 1px solid #STYLE_BORDERCOLOR+3; border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; padding: 4px 10px; min-height: 18px; }
QPushButton:checked { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_MAINCOLOR+3, stop:1 #STYLE_MAINCOLOR); border: 1px solid #STYLE_MAINCOLOR+5; }
QCheckBox { spacing: 6px; background: transparent; }
QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #STYLE_BORDERCOLOR+3; background: #STYLE_BACKGROUND; }
QCheckBox::indicator:checked { background: #STYLE_SELECTCOLOR; }
)";

// Sets the value before the slider joins the section and puts a spacer after each one. The
// returned pointer lets the caller adjust the slider further, as the saturation slider does with
// its default.
HDRSlider* AddSlider(HDRCollapsible* section, const QString& caption, const QString& left, const QString& right,
                     const QString& gradient, float rel) {
    auto* slider = new HDRSlider(section, caption, left, right, "%", 0, 100, 5, 1, false, gradient, false, 1);
    slider->SetRelValue(rel);
    section->addWidget(slider, true, true);
    section->addSpacer(6, true, true);
    return slider;
}

// Share of pixels that differ clearly from the most common colour, and the number of colours.
void MeasureImage(const QImage& image, double& contentShare, int& colours) {
    // Keys are whole pixel values, so two shades one step apart count as two colours. Gradients
    // and smoothed text edges therefore push the colour count up quickly.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    // Strict comparison means that on a tie the first colour met in hash order wins, and that
    // order is unspecified. A panel with one dominant background does not depend on it.
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int content = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Only brightness is compared, so a pixel with another hue but a similar grey value is
            // not content. With a background grey of 34, a pixel needs a grey of 75 or more to
            // count.
            const QRgb p = image.pixel(x, y);
            if (std::abs(qGray(p) - qGray(background)) > 40) ++content;
        }
    // The cast keeps this from being an integer division, which would give 0 for nearly every
    // picture. The image must have at least one pixel, as its area is the divisor.
    contentShare = static_cast<double>(content) / (image.width() * image.height());
    colours = static_cast<int>(counts.size());
}

// Builds the panel from top to bottom, shows it, grabs it once and then checks coarse figures from
// MeasureImage instead of comparing with a stored picture. Small differences in fonts or rendering
// therefore do not fail the test.
TEST(Screenshot, PanelInDefaultStyle) {
    GUI::InitWidgetResources();
    // The panel lives on the stack and its child widgets go with it, which is why the plain new
    // calls below have no matching delete.
    GUI::CGlobalSectionFrame panel;
    panel.setFocusPolicy(Qt::StrongFocus);
    // Expressions such as #STYLE_BACKGROUND+1 mean nothing to Qt's style sheet parser, so they
    // must be turned into real colours and sizes before the sheet is set.
    panel.setStyleSheet(GUI::ResolveStyleTokens(QLatin1String(kPanelStyle)));
    // Only the width is fixed; the height comes from the layout once adjustSize has run.
    panel.setFixedWidth(342);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* search = new GUI::CLineEdit(GUI::CLineEdit::eCLEAR_BUTTON, "LineeditSearch", &panel);
    search->setPlaceholderText("Filter suchen");
    search->setText("Detail");
    layout->addWidget(search);

    auto* tone = new HDRCollapsible(&panel);
    tone->setTitle("Tonwerte");
    AddSlider(tone, "Belichtung", "dunkel", "hell",
              "stop:0 #101010, stop:1 #e8e8e8", 0.62f);
    AddSlider(tone, "Kontrast", "weich", "hart", " ", 0.45f);
    auto* saturation = AddSlider(tone, "Sättigung", "grau", "bunt",
                                 "stop:0 #808080, stop:0.5 #a08060, stop:1 #e04020", 0.7f);
    // The default of 50 differs from the relative value of 0.7 set above, so this slider stands
    // away from its default.
    saturation->SetDefault(50);
    tone->addWidget(new GUI::CLine(tone), true, true);
    auto* composite = new GUI::CSlider(tone, "Radius", "1", "250", "px", 1, 250, 30);
    // The value 80 lies well below the default in the middle of the range 1 to 250. The handle
    // colour applies only while a default is enabled and the value differs from it, so all three
    // settings are needed for the green handle.
    composite->SetValue(80, true);
    composite->SetDefaultEnabled(true);
    composite->SetDefaultValueRel(0.5f);
    composite->SetHandleColor(QColor(0x59, 0xb0, 0x2f));
    tone->addWidget(composite, true, true);
    layout->addWidget(tone);

    auto* colour = new HDRCollapsible(&panel);
    colour->setTitle("Farbe");
    colour->setChanged(true);
    // This frame carries the object name LocalFrame, which the panel style uses to make the
    // widgets inside it transparent.
    auto* local = new GUI::CLocalSectionFrame(colour);
    auto* grid = new QGridLayout(local);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel("Zielfarbe", local), 0, 0);
    auto* element = new GUI::CColorElement(0, true, local);
    element->SetColor(QColor(214, 128, 64));
    grid->addWidget(element, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Modus", local), 1, 0);
    auto* combo = new GUI::CComboBox(local, true);
    combo->addItems({"Weiche Kanten", "Harte Kanten", "Luminanz"});
    grid->addWidget(combo, 1, 1);
    auto* check = new GUI::CCheckBox("Hauttöne schützen", local);
    check->SetChecked(true, true);
    // The check box spans both grid columns, as it has no separate label.
    grid->addWidget(check, 2, 0, 1, 2);
    colour->addWidget(local, true, true);
    layout->addWidget(colour);

    auto* export_ = new HDRCollapsible(&panel);
    export_->setTitle("Export");
    auto* hidden = new QLabel("Format", export_);
    export_->addWidget(hidden, true, true);
    // Collapsed once its content is in place, so the picture also contains a closed section.
    export_->setExpanded(false);
    layout->addWidget(export_);

    auto* views = new QHBoxLayout();
    views->setSpacing(0);
    // Declared after the panel and so destroyed before it, while the buttons it refers to still
    // exist.
    GUI::CButtonGroup group(false);
    const char* names[] = {"Vorher", "Nachher", "Geteilt"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new GUI::CPushButton(names[i], &panel);
        b->setCheckable(true);
        group.AddButton(b, i);
        views->addWidget(b);
    }
    // Ids are the loop indices, so 1 selects "Nachher" and gives one button the look of the
    // :checked rule.
    group.SetChecked(1, true);
    layout->addLayout(views);

    auto* actions = new QHBoxLayout();
    auto* reset = new GUI::CPushButton("Zurücksetzen", &panel);
    auto* apply = new GUI::CPushButton(QIcon::fromTheme("help"), "Anwenden", &panel);
    apply->ApplyHighlightStyle();
    actions->addWidget(reset);
    actions->addStretch();
    actions->addWidget(apply);
    layout->addLayout(actions);
    // Takes up spare height below the buttons, so the rows above are not pulled apart.
    layout->addStretch();

    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Done after show, when the style sheet has been applied and the size hints include its
    // paddings and borders.
    panel.adjustSize();
    // With the focus on the panel itself, no text cursor in the search field ends up in the
    // picture.
    panel.setFocus();
    // Runs the event loop briefly so that pending layout and paint events are handled before the
    // grab.
    QTest::qWait(50);

    // RGB32 has no varying alpha, so MeasureImage counts pixels as different only when their
    // colours differ.
    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = TestSupport::ArtifactFolder() + "/widget_panel.png";
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    ASSERT_TRUE(QFile::exists(path));

    double contentShare = 0.0;
    int colours = 0;
    MeasureImage(image, contentShare, colours);
    // A blank picture would have one colour and a content share of 0. At 342 by 300 pixels, a
    // share of 0.02 stands for about 2050 pixels that stand out from the background.
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 300);
    EXPECT_GT(colours, 50);
    EXPECT_GT(contentShare, 0.02);
    // Dark style: the background is darker than the text.
    EXPECT_LT(qGray(image.pixel(2, image.height() - 3)), 80);
}

}  // namespace
