// Keyboard mnemonics of menus: every entry of a menu bar and of each menu gets an "&" letter that
// no other entry of the same menu has, and F10 opens the menu bar. Translations may set their
// own mnemonics; an entry without one, or whose letter is taken already, gets the first free
// letter that starts a word, else any free letter or digit.
#pragma once

#include <QChar>
#include <QString>

class QMenu;
class QMenuBar;

namespace GUI {

// The mnemonic character of a text in lower case ("&Datei" -> 'd', "A&&B" -> none), or a null QChar.
QChar MnemonicOf(const QString& text);
// The text as shown: the mnemonic's "&" removed, "&&" read as "&".
QString WithoutMnemonic(const QString& text);

// Gives the entries of `menu` and of its sub-menus unique mnemonics.
void AssignMnemonics(QMenu* menu);
// Gives the titles of `bar` unique mnemonics and does the same for each of its menus.
void AssignMnemonics(QMenuBar* bar);
// Assigns now, again whenever one of the bar's menus opens (entries named at run time, texts
// changed later), and lets F10 in the bar's window open its first menu.
void KeepMnemonics(QMenuBar* bar);

}  // namespace GUI
