/*
 * Turns entries of a shortcuts ini file into key sequences and remembers them by group and action.
 * SetGroup must come before reading, since the group is both the ini section and the registry
 * name. ReadShortcut parses an entry and registers the result, and CreateShortcut builds on it.
 * The Get methods look only in the registry, so they know nothing of an action until it has been
 * read or registered.
 */
#include "shortcut_table.h"

#include <QFile>
#include <QSettings>
#include <QShortcut>
#include <QWidget>
#include <iostream>

#include "ini_files.h"

namespace {

// The standard keys by name; their enumerators are 1..65 in this order.
const char* const kStandardKeyNames[] = {
    "HelpContents", "WhatsThis", "Open", "Close", "Save", "New", "Delete", "Cut", "Copy", "Paste", "Undo",
    "Redo", "Back", "Forward", "Refresh", "ZoomIn", "ZoomOut", "Print", "AddTab", "NextChild", "PreviousChild",
    "Find", "FindNext", "FindPrevious", "Replace", "SelectAll", "Bold", "Italic", "Underline", "MoveToNextChar",
    "MoveToPreviousChar", "MoveToNextWord", "MoveToPreviousWord", "MoveToNextLine", "MoveToPreviousLine",
    "MoveToNextPage", "MoveToPreviousPage", "MoveToStartOfLine", "MoveToEndOfLine", "MoveToStartOfBlock",
    "MoveToEndOfBlock", "MoveToStartOfDocument", "MoveToEndOfDocument", "SelectNextChar", "SelectPreviousChar",
    "SelectNextWord", "SelectPreviousWord", "SelectNextLine", "SelectPreviousLine", "SelectNextPage",
    "SelectPreviousPage", "SelectStartOfLine", "SelectEndOfLine", "SelectStartOfBlock", "SelectEndOfBlock",
    "SelectStartOfDocument", "SelectEndOfDocument", "DeleteStartOfWord", "DeleteEndOfWord", "DeleteEndOfLine",
    "InsertParagraphSeparator", "InsertLineSeparator", "SaveAs", "Preferences", "Quit",
};
// Guards the count and not the order: a name moved within the list still compiles and maps to the
// wrong key.
static_assert(sizeof(kStandardKeyNames) / sizeof(kStandardKeyNames[0]) == 65);

QKeySequence::StandardKey StandardKeyByName(const QString& name) {
    for (int i = 0; i < 65; ++i) {
        // The position plus one is the enumerator: "Open" at index 2 gives 3, QKeySequence::Open.
        if (name == QLatin1String(kStandardKeyNames[i])) return QKeySequence::StandardKey(i + 1);
    }
    return QKeySequence::UnknownKey;
}

int KeyByName(const QString& name) {
    static const struct {
        const char* name;
        int key;
    } keys[] = {
        {"Key_Left", Qt::Key_Left},   {"Key_Right", Qt::Key_Right}, {"Key_Up", Qt::Key_Up},
        {"Key_Down", Qt::Key_Down},   {"Key_Plus", Qt::Key_Plus},   {"Key_Minus", Qt::Key_Minus},
        {"Key_Space", Qt::Key_Space}, {"Key_Enter", Qt::Key_Enter},
    };
    for (const auto& k : keys) {
        if (name == QLatin1String(k.name)) return k.key;
    }
    return 0;
}

}  // namespace

CShortcutTable::CShortcutTable(const QString& iniPath) : m_pSettings(new QSettings(iniPath, QSettings::IniFormat)) {
    if (!IniIsReadable(*m_pSettings)) {
        std::cout << "CShortcutTable::CShortcutTable() -> shortcuts.ini unreadable, no shortcuts" << std::endl;
        delete m_pSettings;
        // With no settings object ReadShortcut returns empty sequences, while Register and the
        // registry queries go on working.
        m_pSettings = nullptr;
    }
}

CShortcutTable::~CShortcutTable() {
    ClearRegistry();
    delete m_pSettings;
}

void CShortcutTable::SetGroup(const QString& group) { m_sGroup = group; }

QKeySequence CShortcutTable::ReadShortcut(const QString& action, int variant) {
    QKeySequence result;
    if (m_sGroup.isEmpty() || !m_pSettings) return result;
    const QString key = QStringLiteral("%1/%2").arg(m_sGroup, action);
    if (!m_pSettings->contains(key)) return result;
    const QString text = m_pSettings->value(key).toString();
    // An unquoted entry with a comma arrives from QSettings as a string list, whose toString() is
    // empty, so it ends here too; quotes keep a multi-key sequence whole.
    if (text.isEmpty()) return result;

    if (text.startsWith("QKeySequence::")) {
        // 14 is the length of "QKeySequence::", so "QKeySequence::Copy" looks up "Copy". An
        // unknown name gives UnknownKey, which makes an empty sequence.
        result = QKeySequence(StandardKeyByName(text.mid(14)));
    } else if (text.startsWith("Qt::")) {
        const int k = KeyByName(text.mid(4));
        if (k != 0) {
            if (variant == 1) result = QKeySequence(k | Qt::SHIFT);
            else if (variant == 2) result = QKeySequence(k | Qt::CTRL);
            else result = QKeySequence(k);
        }
    } else if (variant == 1) {
        // A lone modifier prints in portable form as "Shift+", so the entry "Z" becomes "Shift+Z"
        // before it is parsed. PortableText keeps the entries independent of the user's language.
        result = QKeySequence::fromString(QKeySequence(Qt::SHIFT).toString(QKeySequence::PortableText) + text,
                                          QKeySequence::PortableText);
    } else if (variant == 2) {
        result = QKeySequence::fromString(QKeySequence(Qt::CTRL).toString(QKeySequence::PortableText) + text,
                                          QKeySequence::PortableText);
    } else {
        result = QKeySequence::fromString(text, QKeySequence::PortableText);
    }
    // Register drops an empty sequence, so an unknown key name leaves no record.
    Register(action, result);
    return result;
}

QShortcut* CShortcutTable::CreateShortcut(QWidget* parent, const QString& action, int variant) {
    const QKeySequence sequence = ReadShortcut(action, variant);
    if (sequence.isEmpty()) return nullptr;
    auto* shortcut = new QShortcut(sequence, parent);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

const SShortcutAction* CShortcutTable::findAction(const QString& group, const QString& action) const {
    for (const SShortcutGroup* g : m_Registry) {
        if (g->m_sName != group) continue;
        for (const SShortcutAction* a : g->m_Actions) {
            if (a->m_sName == action) return a;
        }
        // Register keeps one record for each group name, so no later group can match.
        return nullptr;
    }
    return nullptr;
}

int CShortcutTable::GetShortcutCount(const QString& group, const QString& action) const {
    const SShortcutAction* a = findAction(group, action);
    return a ? int(a->m_Sequences.size()) : 0;
}

QKeySequence CShortcutTable::GetShortcut(const QString& group, const QString& action, int index) const {
    const SShortcutAction* a = findAction(group, action);
    if (!a || index < 0 || index >= a->m_Sequences.size()) return QKeySequence();
    return a->m_Sequences.at(index);
}

// One action collects the sequences of its variants: reading an entry "Qt::Key_Left" with variants
// 0, 1 and 2 leaves Left, Shift+Left and Ctrl+Left in one record, in that order, and reading it
// again adds nothing.
void CShortcutTable::Register(const QString& action, const QKeySequence& sequence) {
    if (m_sGroup.isEmpty() || action.isEmpty() || sequence.isEmpty()) return;
    SShortcutGroup* group = nullptr;
    for (SShortcutGroup* g : m_Registry) {
        if (g->m_sName == m_sGroup) {
            group = g;
            break;
        }
    }
    if (!group) {
        group = new SShortcutGroup{m_sGroup, {}};
        m_Registry.append(group);
    }
    SShortcutAction* record = nullptr;
    for (SShortcutAction* a : group->m_Actions) {
        if (a->m_sName == action) {
            record = a;
            break;
        }
    }
    if (!record) {
        record = new SShortcutAction{action, {}};
        group->m_Actions.append(record);
    }
    if (!record->m_Sequences.contains(sequence)) record->m_Sequences.append(sequence);
}

void CShortcutTable::ClearRegistry() {
    for (SShortcutGroup* group : m_Registry) {
        // The vectors hold plain pointers and the table owns what they point to: first the
        // actions, then their group. Clearing the list afterwards leaves no dangling pointers, and
        // the table can be filled again.
        qDeleteAll(group->m_Actions);
        delete group;
    }
    m_Registry.clear();
}
