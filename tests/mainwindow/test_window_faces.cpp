// The main window's faces: every shown button of its docks has an icon of the program's theme or a
// text, and in French no label, text button or combo box of the docks (both modes of the
// post-processing dock), the tool bars and the options window is narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QImage>
#include <QTranslator>

#include "lumora_build_paths.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"
#include "virtual_x_rerun.h"

using namespace MainWindowTest;

namespace {

bool ShowsAFace(const QAbstractButton* button) {
    if (!button->text().trimmed().isEmpty()) return true;
    const QIcon icon = button->icon();
    return !icon.isNull() && !icon.pixmap(QSize(16, 16)).isNull();
}

QString Path(const QObject* object) {
    QString path;
    for (; object; object = object->parent())
        path = QString::fromLatin1(object->metaObject()->className()) + "(" + object->objectName() + ")/" + path;
    return path;
}

}  // namespace

TEST(WindowFaces, EveryButtonOfTheDocksShowsAnIconOrAText) {
    ClearSettingsFolder();
    auto window = NewMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int checked = 0;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
        for (QAbstractButton* button : dock->findChildren<QAbstractButton*>()) {
            // Hidden on purpose, or a dock title's float and close buttons, which the style draws.
            if (button->isHidden() || button->inherits("QDockWidgetTitleButton")) continue;
            ++checked;
            EXPECT_TRUE(ShowsAFace(button)) << "blank: " << Path(button).toStdString() << " tooltip "
                                            << button->toolTip().left(60).toStdString();
        }
    }
    EXPECT_GT(checked, 50);
    CloseAndDestroy(window);
}

namespace {

// The width a text needs in a widget's font (the mnemonic's "&" not counted).
int TextWidth(const QWidget* widget, QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x1f"));
    text.remove('&');
    text.replace(QLatin1String("\x1f"), QLatin1String("&"));
    return widget->fontMetrics().horizontalAdvance(text);
}

// A visible sibling drawn over part of `widget` (a layout squeezed below its minimum).
const QWidget* Covering(const QWidget* widget) {
    if (!widget->parentWidget()) return nullptr;
    for (const QObject* object : widget->parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (sibling && sibling != widget && sibling->isVisible() && !sibling->isWindow() &&
            sibling->geometry().intersects(widget->geometry()) && !sibling->testAttribute(Qt::WA_TransparentForMouseEvents))
            return sibling;
    }
    return nullptr;
}

// The horizontal room a push button's frame and padding take in its style.
int ButtonPadding(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), button).width();
}

// The visible labels and text buttons of `root` that are narrower than their text or partly covered.
QStringList ClippedTexts(QWidget* root) {
    QStringList clipped;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            continue;
        const int needed = TextWidth(label, label->text()) + 2 * label->margin();
        if (label->contentsRect().width() < needed)
            clipped << QString("label \"%1\" %2 < %3").arg(label->text()).arg(label->contentsRect().width()).arg(needed);
        else if (const QWidget* over = Covering(label))
            clipped << QString("label \"%1\" covered by %2").arg(label->text(), over->metaObject()->className());
    }
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->text().trimmed().isEmpty()) continue;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int needed = TextWidth(button, button->text()) + icon + ButtonPadding(button);
        if (button->width() < needed)
            clipped << QString("button \"%1\" %2 < %3").arg(button->text()).arg(button->width()).arg(needed);
    }
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (!combo->isVisible() || combo->isEditable() || combo->currentText().isEmpty()) continue;
        // The room the style leaves for the current text (the frame and the arrow taken off).
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int icon = combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4;
        const int needed = TextWidth(combo, combo->currentText()) + icon;
        if (field.width() < needed)
            clipped << QString("combo box \"%1\" %2 < %3").arg(combo->currentText()).arg(field.width()).arg(needed);
    }
    return clipped;
}

}  // namespace

namespace {

constexpr const char* kWidthTest = "WindowFaces.InFrenchNoLabelOrButtonOfTheDocksIsNarrowerThanItsText";

// The check itself, under the xcb platform: the real fonts and the program's style sheet decide the widths.
void CheckFrenchWidthsOnX() {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString(LUMORA_TRANSLATIONS_DIR) + "/translation_fr_FR"));
    QCoreApplication::installTranslator(&translator);
    ClearSettingsFolder();
    auto window = NewMainWindow();
    window->resize(1920, 1080);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // With a picture open, as the docks are seen at work.
    QTemporaryDir folder;
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(120, 140, 170));
    ASSERT_TRUE(picture.save(folder.filePath("photo.png")));
    window->loadImage(folder.filePath("photo.png"));
    QTest::qWait(200);
    QStringList clipped;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible()) clipped << ClippedTexts(dock);
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->isVisible()) clipped << ClippedTexts(bar);
    // The post-processing dock's expert mode: the operator lists and the stack.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == QLatin1String("Expert")) {
            button->click();
            QTest::qWait(100);
            for (QDockWidget* dock : window->findChildren<QDockWidget*>())
                if (dock->isVisible()) clipped << ClippedTexts(dock);
            break;
        }
    // The options window's buttons and pages.
    auto* options = window->findChild<QWidget*>("options_window");
    if (options) {
        options->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(options));
        QTest::qWait(50);
        clipped << ClippedTexts(options);
        options->hide();
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
    CloseAndDestroy(window);
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace

// Under the offscreen platform the test runs itself again on a virtual X server; skipped where
// none is installed.
TEST(WindowFaces, InFrenchNoLabelOrButtonOfTheDocksIsNarrowerThanItsText) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        CheckFrenchWidthsOnX();
        return;
    }
    const VirtualXRun run = RerunOnVirtualX(kWidthTest, "1920x1080x24");
    if (!run.skip.empty()) GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << run.output.toStdString();
}
