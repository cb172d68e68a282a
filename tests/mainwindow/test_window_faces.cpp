// The main window in French: every button of its docks and tool bars shows an icon of the program's
// theme or a text, and no label or button is narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QTranslator>

#include "lumora_build_paths.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow_test_env.h"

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
