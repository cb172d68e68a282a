// The gradient, grain and HDR style preset pickers: their layout, pictures and texts, the position
// a button press records, closing without a choice, and the text sizes of large screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "core/mp_settings.h"
#include "gui/gui_buttons.h"
#include "docks/hdr_postprocessing_dock.h"
#include "modules/auxiliary/preset_pickers.h"

namespace {

// Runs the picker modally as its callers do; `act` runs once it is shown. Returns the chosen
// position read after the dialog has closed, or -100 when `act` left it open.
int PickRun(CPresetPickerDialog& picker, const std::function<void()>& act) {
    // Written by the safety timer's lambda through a reference, which stays valid because exec()
    // returns before the function ends.
    bool leftOpen = false;
    QTimer action, safety;
    action.setSingleShot(true);
    safety.setSingleShot(true);
    QObject::connect(&action, &QTimer::timeout, act);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        // The timer may fire after the dialog has closed but before exec() returns, and such a run
        // must not count as left open.
        if (!picker.isVisible()) return;
        leftOpen = true;
        picker.reject();
    });
    // Both timers are started before exec(), which blocks until the dialog closes; they fire
    // inside its event loop. The zero interval runs `act` on an early pass of that loop.
    action.start(0);
    safety.start(5000);
    picker.exec();
    // -1 is a valid answer, meaning no choice, so a dialog that had to be forced shut needs a
    // value of its own.
    return leftOpen ? -100 : picker.chosenIndex();
}

// What one picker should look like. A null `question` means the picker has neither a question
// label nor name labels. `perRow` is the number of buttons in a full row, and the last row may be
// shorter, as with the five styles in rows of three.
struct PickKind {
    const char* name;
    // A factory instead of a finished dialog: the table is a static object, and widgets can't be
    // built before the QApplication exists. The caller owns the returned dialog.
    std::function<CPresetPickerDialog*()> make;
    const char* title;
    int count;
    QSize buttonSize;
    // Filled with the position plus one, so position 0 of the gradient picker looks for
    // "Gradient01" and position 55 for "Gradient56".
    const char* iconFormat;
    const char* question;
    int perRow;
};

// The order matters: APressedButtonIsTheChosenPosition addresses these rows by index, 0 for
// gradient, 1 for grain and 2 for style.
const PickKind kPickKinds[] = {
    {"gradient", [] { return new HDRGradientWindow(); }, "Select a Gradient Preset", 56, QSize(92, 92), "Gradient%02d",
     nullptr, 8},
    {"grain", [] { return new HDRGrainDefaultWindow(); }, "Select a GrainDefault Preset", 2, QSize(504, 384),
     "graindefault_%02d", "Welchen GrainDefault-Stil bevorzugen Sie?", 2},
    {"style", [] { return new HDRTMStyleWindow(); }, "Select a TMStyle Preset", 5, QSize(370, 250), "TMStyle%02d",
     "Welchen HDR-Stil bevorzugen Sie?", 3},
};

}  // namespace

TEST(PresetPickers, ButtonsPicturesAndTextsOfEachPicker) {
    for (const PickKind& kind : kPickKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CPresetPickerDialog> picker(kind.make());
        EXPECT_EQ(picker->windowTitle(), QLatin1String(kind.title));
        EXPECT_EQ(picker->chosenIndex(), -1);
        // An assertion that ends the test, since the loops below use the count to index the
        // buttons.
        ASSERT_EQ(picker->presetCount(), kind.count);
        for (int i = 0; i < kind.count; ++i) {
            GUI::CPushButton* b = picker->presetButton(i);
            const QString icon = QString::asprintf(kind.iconFormat, i + 1);
            EXPECT_EQ(b->size(), kind.buttonSize) << i;
            EXPECT_TRUE(QIcon::hasThemeIcon(icon)) << icon.toStdString();
            // The picture is drawn at the button's icon size.
            EXPECT_EQ(QImage(":/icons/silk/pictures/" + icon + ".png").size(), b->iconSize()) << icon.toStdString();
            EXPECT_FALSE(b->icon().pixmap(b->iconSize()).isNull()) << icon.toStdString();
            // Only the markup around the text is checked here for each button; the wording of some
            // of them is compared at the end of the test.
            EXPECT_TRUE(b->toolTip().startsWith(QLatin1String("<H4><p>"))) << i;
            EXPECT_TRUE(b->toolTip().endsWith(QLatin1String("</p></H4><p></p>"))) << i;
        }
        if (kind.question) {
            ASSERT_NE(picker->questionLabel(), nullptr);
            EXPECT_EQ(picker->questionLabel()->text(), QString::fromUtf8(kind.question));
            for (int i = 0; i < kind.count; ++i) ASSERT_NE(picker->nameLabel(i), nullptr) << i;
            // One position past the last label has to give null, not another widget.
            EXPECT_EQ(picker->nameLabel(kind.count), nullptr);
        } else {
            EXPECT_EQ(picker->questionLabel(), nullptr);
            EXPECT_EQ(picker->nameLabel(0), nullptr);
        }
        // Rows of perRow buttons: a row starts under the first button of the one before.
        picker->show();
        // Geometry is read below, so pending show and layout events are handled first.
        QApplication::processEvents();
        for (int i = 1; i < kind.count; ++i) {
            const QRect a = picker->presetButton(i - 1)->geometry(), b = picker->presetButton(i)->geometry();
            // With 8 per row, button 8 starts a row: its left edge must equal that of button 0 and
            // it must lie below button 7. Button 9 must share the top of button 8 and lie to its
            // right.
            if (i % kind.perRow == 0) {
                EXPECT_EQ(b.left(), picker->presetButton(i - kind.perRow)->geometry().left()) << i;
                // QRect::bottom() is the last row of pixels inside the rectangle, so a greater top
                // means that the two buttons don't overlap.
                EXPECT_GT(b.top(), a.bottom()) << i;
            } else {
                EXPECT_EQ(b.top(), a.top()) << i;
                EXPECT_GT(b.left(), a.right()) << i;
            }
        }
        picker->hide();
    }
    HDRGradientWindow gradient;
    EXPECT_EQ(gradient.closeButton()->text(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(gradient.closeButton()->size(), QSize(106, 34));
    EXPECT_EQ(gradient.presetButton(0)->toolTip(), QString("<H4><p>Tooltip GradientButtonPreset auswählen</p></H4><p></p>"));
    HDRGrainDefaultWindow grain;
    EXPECT_TRUE(grain.presetButton(0)->toolTip().contains(QString::fromUtf8("GrainDefaultButton inaktiv auswählen")));
    EXPECT_TRUE(grain.presetButton(1)->toolTip().contains(QString::fromUtf8("GrainDefaultButton aktiv auswählen")));
    EXPECT_EQ(grain.nameLabel(1)->text(), QLatin1String("GrainDefault 2 Name"));
    HDRTMStyleWindow style;
    EXPECT_EQ(style.nameLabel(4)->text(), QLatin1String("TMStyle 5 Name"));
}

TEST(PresetPickers, APressedButtonIsTheChosenPosition) {
    // `kind` indexes kPickKinds. The cases take the first and last position of each picker, plus
    // 14 from inside the gradient grid.
    const struct {
        int kind, button;
    } cases[] = {{0, 0}, {0, 14}, {0, 55}, {1, 0}, {1, 1}, {2, 0}, {2, 4}};
    for (const auto& c : cases) {
        std::unique_ptr<CPresetPickerDialog> picker(kPickKinds[c.kind].make());
        EXPECT_EQ(PickRun(*picker, [&] { picker->presetButton(c.button)->click(); }), c.button)
            << kPickKinds[c.kind].name << " " << c.button;
        EXPECT_FALSE(picker->isVisible());
    }
    // The seventh button of the second row of the gradient picker, found on the screen.
    HDRGradientWindow gradient;
    gradient.show();
    QApplication::processEvents();
    const int firstRowTop = gradient.presetButton(0)->geometry().top();
    // Both map levels sort by their key, so iterating goes from top to bottom and from left to
    // right, whatever the order of insertion. Buttons of one row must have exactly the same top,
    // or the row would split and the count of rows below would be wrong.
    std::map<int, std::map<int, GUI::CPushButton*>> rows;  // top -> left -> button
    for (int i = 0; i < gradient.presetCount(); ++i) {
        const QRect g = gradient.presetButton(i)->geometry();
        rows[g.top()][g.left()] = gradient.presetButton(i);
    }
    gradient.hide();
    // 56 buttons in rows of 8 give 7 rows.
    ASSERT_EQ(rows.size(), 7u);
    auto secondRow = std::next(rows.begin());
    ASSERT_GT(secondRow->first, firstRowTop);
    ASSERT_EQ(secondRow->second.size(), 8u);
    // Six steps from the first button of the second row: 8 + 6 = 14, the position expected below.
    GUI::CPushButton* seventhOfSecondRow = std::next(secondRow->second.begin(), 6)->second;
    EXPECT_EQ(PickRun(gradient, [&] { seventhOfSecondRow->click(); }), 14);
}

TEST(PresetPickers, ClosingWithoutAChoiceGivesMinusOne) {
    for (const PickKind& kind : kPickKinds) {
        std::unique_ptr<CPresetPickerDialog> picker(kind.make());
        // Position 1 exists in each picker, even in the grain picker with its two buttons. The
        // same dialog object runs four times, so a choice left over from the run before would show
        // up as 1 instead of -1.
        ASSERT_EQ(PickRun(*picker, [&] { picker->presetButton(1)->click(); }), 1) << kind.name;
        // Chosen the time before, then closed with the window's close button.
        EXPECT_EQ(PickRun(*picker, [&] { picker->close(); }), -1) << kind.name;
        EXPECT_EQ(PickRun(*picker, [&] { picker->presetButton(1)->click(); }), 1) << kind.name;
        EXPECT_EQ(PickRun(*picker, [&] { picker->reject(); }), -1) << kind.name;
    }
    HDRGradientWindow gradient;
    ASSERT_EQ(PickRun(gradient, [&] { gradient.presetButton(3)->click(); }), 3);
    EXPECT_EQ(PickRun(gradient, [&] { gradient.closeButton()->click(); }), -1);
    // "Schließen" itself leaves the position as it is while the dialog is open.
    EXPECT_EQ(PickRun(gradient,
                      [&] {
                          gradient.presetButton(5)->click();
                          // Called directly after a press in the same run; it must not turn the
                          // recorded 5 back into -1.
                          gradient.confirmClicked();
                      }),
              5);
}

TEST(PresetPickers, TextSizesFollowTheScreenWidth) {
    // The screen size is shared by the whole test program. It is put back at the end, which is
    // reached even after a failed check because the loop uses EXPECT and not ASSERT.
    const int oldWidth = MP_UI_GetScreenWidth(), oldHeight = MP_UI_GetScreenHeight();
    const struct {
        int width;
        const char* grainQuestion;
        const char* grainName;
        const char* styleQuestion;
        const char* styleName;
    } cases[] = {
        {1920, "QLabel { font: bold 18px; }", "QLabel { font: bold 15px; }", "QLabel { font: bold 16px; }",
         "QLabel { font: bold 14px; }"},
        {3839, "QLabel { font: bold 18px; }", "QLabel { font: bold 15px; }", "QLabel { font: bold 16px; }",
         "QLabel { font: bold 14px; }"},
        {3840, "QLabel { font: bold 24px; }", "QLabel { font: bold 20px; }", "QLabel { font: bold 24px; }",
         "QLabel { font: bold 20px; }"},
    };
    for (const auto& c : cases) {
        // Has to come before the two dialogs are built, as their style sheets are read without
        // showing them. The height stays at 1080, so the width alone makes the difference; 3839
        // and 3840 are the two sides of the step.
        MP_SetFixedSettings(4, c.width, 1080);
        HDRGrainDefaultWindow grain;
        HDRTMStyleWindow style;
        EXPECT_EQ(grain.questionLabel()->styleSheet(), QLatin1String(c.grainQuestion)) << c.width;
        EXPECT_EQ(grain.nameLabel(0)->styleSheet(), QLatin1String(c.grainName)) << c.width;
        EXPECT_EQ(style.questionLabel()->styleSheet(), QLatin1String(c.styleQuestion)) << c.width;
        EXPECT_EQ(style.nameLabel(2)->styleSheet(), QLatin1String(c.styleName)) << c.width;
    }
    MP_SetFixedSettings(4, oldWidth, oldHeight);
}

TEST(PresetPickers, GradientPicturesShowTheDocksPresetsInOrder) {
    // Each picture is light where its preset adds the filter and dark where it takes it away:
    // near the region's centre against the picture's point farthest from it.
    for (int i = 0; i < 56; ++i) {
        const float* preset = HDRPostProcessingDockWidget::gradientPreset(i);
        ASSERT_NE(preset, nullptr) << i;
        const QImage picture(QString::asprintf(":/icons/silk/pictures/Gradient%02d.png", i + 1));
        // The coordinates below are worked out for 84 x 84 pixels, so another size ends the test
        // before a pixel is read.
        ASSERT_EQ(picture.size(), QSize(84, 84)) << i;
        // Entries 6 and 7 are the centre as fractions of the picture. 0.25 gives pixel 21, and 1.0
        // would give 84, one past the edge, so it is clamped to 83.
        const int cx = std::clamp(int(preset[6] * 84), 0, 83), cy = std::clamp(int(preset[7] * 84), 0, 83);
        // The sample lies 10 pixels from the centre towards the far side: 21 becomes 31 and 83
        // becomes 73. A centre on the border is thus still sampled inside the picture.
        const int nx = std::clamp(cx + (cx < 42 ? 10 : -10), 0, 83), ny = std::clamp(cy + (cy < 42 ? 10 : -10), 0, 83);
        // Takes the opposite side on each axis, 5 pixels in from the border. Even a centre at 42
        // is 37 pixels away from its far point at 5.
        const int fx = cx < 42 ? 78 : 5, fy = cy < 42 ? 78 : 5;
        const int nearGrey = qGray(picture.pixel(nx, ny)), farGrey = qGray(picture.pixel(fx, fy));
        // Entry 0 is 1.0 for a preset that adds. The greys must differ by more than 20 of 255 in
        // the right direction, so a far grey of 100 needs at least 121 near the centre.
        if (preset[0] == 1.0f)
            EXPECT_GT(nearGrey, farGrey + 20) << "preset " << i;
        else
            EXPECT_LT(nearGrey + 20, farGrey) << "preset " << i;
    }
}
