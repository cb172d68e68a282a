// Menu mnemonics: a translation's own letter is kept while it is free, the others get the first
// free letter starting a word (else any free letter or digit), and F10 opens the menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "gui_mnemonics.h"

namespace {

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

}  // namespace

TEST(Mnemonics, MnemonicOfAndTheShownText) {
    const struct {
        const char* text;
        QChar mnemonic;
        const char* shown;
    } cases[] = {
        {"&Datei", 'd', "Datei"},       {"E&xtras", 'x', "Extras"},  {"Schwarz && Weiß", QChar(), "Schwarz & Weiß"},
        {"A&&B &Cut", 'c', "A&B Cut"},  {"Ende &", QChar(), "Ende &"}, {"", QChar(), ""},
        {"É&dition", 'd', "Édition"},   {"&Über", QChar(0xfc), "Über"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(GUI::MnemonicOf(text), c.mnemonic) << c.text;
        EXPECT_EQ(GUI::WithoutMnemonic(text), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST(Mnemonics, EntriesGetFreeLettersAndKeepTheirOwnWhileFree) {
    QMenu menu;
    menu.addAction(QStringLiteral("Projekt &speichern"));
    menu.addAction(QStringLiteral("Projekt öffnen"));
    menu.addAction(QStringLiteral("Projekt laden"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Schließen"));  // its letter is taken: it gets another one
    menu.addAction(QStringLiteral("Rot && Grün"));
    menu.addAction(QStringLiteral("ppp"));
    menu.addAction(QStringLiteral("PP"));  // every letter taken
    QMenu* sub = menu.addMenu(QStringLiteral("Projekte"));
    sub->addAction(QStringLiteral("Projekt"));
    GUI::AssignMnemonics(&menu);
    EXPECT_EQ(Texts(menu), QStringList({"Projekt &speichern", "&Projekt öffnen", "Projekt &laden", "|", "S&chließen",
                                        "&Rot && Grün", "ppp", "PP", "Pr&ojekte"}));
    EXPECT_EQ(Texts(*sub), QStringList({"&Projekt"}));
    GUI::AssignMnemonics(&menu);  // a second pass changes nothing
    EXPECT_EQ(Texts(menu).at(4), "S&chließen");
}

// A window with the menus "Datei" and "Bearbeiten", shown and active, its centre focused.
struct SMenuWindow {
    QMainWindow window;
    QWidget* central = new QWidget(&window);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Datei"));
    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    SMenuWindow() {
        file->addAction(QStringLiteral("Öffnen"));
        edit->addAction(QStringLiteral("Rückgängig"));
        central->setFocusPolicy(Qt::StrongFocus);
        window.setCentralWidget(central);
        GUI::KeepMnemonics(window.menuBar());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        central->setFocus();
    }
    ~SMenuWindow() {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    static bool Opens(QMenu* menu) { return QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000); }
};

TEST(Mnemonics, AltLetterAndF10OpenTheMenus) {
    {
        SMenuWindow w;
        QTest::keyClick(w.central, Qt::Key_F10);
        EXPECT_TRUE(SMenuWindow::Opens(w.file));
    }
    {
        SMenuWindow w;
        QTest::keyClick(w.central, Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(SMenuWindow::Opens(w.edit));
    }
    {
        // A text changed later gets its letter when the menu opens again.
        SMenuWindow w;
        w.file->actions().at(0)->setText(QStringLiteral("Laden"));
        QTest::keyClick(w.central, Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(SMenuWindow::Opens(w.file));
        EXPECT_EQ(w.file->actions().at(0)->text(), "&Laden");
    }
}
