/*
 * Hands out menu letters in two rounds per menu: entries whose own letter is still free claim it
 * first, then the remaining ones choose from what is left. Each menu level has its own set of used
 * letters, and sub-menus are handled by recursion. Letters are compared in lower case. Assigning
 * again is harmless, since letters that are already unique are kept.
 */
#include "gui_mnemonics.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QShortcut>

namespace {

// Position in `text` of the character after the mnemonic's "&", or -1.
qsizetype MnemonicPosition(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // Skips both halves of a literal ampersand, so "R&&D &Tools" yields 6, the position of the
        // T.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace()) return i + 1;
    }
    return -1;
}

bool MnemonicCandidate(QChar c) { return c.isLetterOrNumber(); }

// Picks the position (in `text`, which has no mnemonic) for a new mnemonic: a free character
// starting a word first, then any free letter or digit; -1 when every one is taken.
qsizetype FreeMnemonicPosition(const QString& text, const QSet<QChar>& used) {
    // With s taken, "Save As" gives 5, the word start A. With a taken as well, the first pass
    // finds nothing and the second returns 2, the v.
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '&') {  // "&&", a literal ampersand
                ++i;
                continue;
            }
            const QChar c = text[i];
            if (!MnemonicCandidate(c) || used.contains(c.toLower())) continue;
            const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
            if (pass == 1 || wordStart) return i;
        }
    }
    return -1;
}

QString WithoutMnemonicMark(const QString& text) {
    const qsizetype at = MnemonicPosition(text);
    if (at < 0) return text;
    QString plain = text;
    plain.remove(at - 1, 1);
    return plain;
}

void AssignOver(const QList<QAction*>& actions) {
    QSet<QChar> used;
    QList<QAction*> pending;
    for (QAction* action : actions) {
        if (action->isSeparator() || GUI::WithoutMnemonic(action->text()).trimmed().isEmpty()) continue;
        const QChar own = GUI::MnemonicOf(action->text());
        if (!own.isNull() && !used.contains(own))
            used.insert(own);
        else
            pending.append(action);
    }
    // Starts only when every existing letter is known, so a new one cannot take a letter that a
    // later entry brings along. "&Open", "&Options" and "Print" become "&Open", "O&ptions" and
    // "P&rint". If nothing is free, the entry ends up without a mark.
    for (QAction* action : pending) {
        QString text = WithoutMnemonicMark(action->text());
        const qsizetype at = FreeMnemonicPosition(text, used);
        if (at >= 0) {
            used.insert(text[at].toLower());
            text.insert(at, QLatin1Char('&'));
        }
        if (text != action->text()) action->setText(text);
    }
}

}  // namespace

namespace GUI {

QChar MnemonicOf(const QString& text) {
    const qsizetype at = MnemonicPosition(text);
    return at < 0 ? QChar() : text[at].toLower();
}

QString WithoutMnemonic(const QString& text) {
    QString plain = WithoutMnemonicMark(text);
    // Comes after the mark is removed; the other way round "A&&B" would shrink to "AB".
    plain.replace(QLatin1String("&&"), QLatin1String("&"));
    return plain;
}

void AssignMnemonics(QMenu* menu) {
    if (!menu) return;
    AssignOver(menu->actions());
    for (QAction* action : menu->actions())
        if (action->menu() && action->menu() != menu) AssignMnemonics(action->menu());
}

void AssignMnemonics(QMenuBar* bar) {
    if (!bar) return;
    AssignOver(bar->actions());
    for (QAction* action : bar->actions()) AssignMnemonics(action->menu());
}

void KeepMnemonics(QMenuBar* bar) {
    if (!bar) return;
    AssignMnemonics(bar);
    for (QAction* action : bar->actions()) {
        QMenu* menu = action->menu();
        if (!menu) continue;
        // Covers the menus present now; one added to the bar later gets no connection.
        QObject::connect(menu, &QMenu::aboutToShow, bar, [menu] { AssignMnemonics(menu); });
    }
    // The bar must already sit in its window. Call this once per bar: a second F10 shortcut in the
    // same window would make the key ambiguous.
    QWidget* window = bar->window();
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setObjectName(QStringLiteral("menuBarF10Shortcut"));
    QPointer<QMenuBar> guarded(bar);
    QObject::connect(f10, &QShortcut::activated, bar, [guarded] {
        if (!guarded || !guarded->isVisible()) return;
        for (QAction* action : guarded->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                guarded->setActiveAction(action);  // opens its menu
                return;
            }
        }
    });
}

}  // namespace GUI
