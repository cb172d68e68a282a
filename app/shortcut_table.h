// Keyboard shortcuts read from the shipped "settings/shortcuts.ini": one section per window, one
// key per action. Every sequence handed out is registered for the shortcut overview.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QVector>

class QSettings;
class QShortcut;
class QWidget;

struct SShortcutAction {
    QString m_sName;
    QVector<QKeySequence> m_Sequences;
};

struct SShortcutGroup {
    QString m_sName;
    QVector<SShortcutAction*> m_Actions;
};

class CShortcutTable {
public:
    explicit CShortcutTable(const QString& iniPath);
    ~CShortcutTable();
    CShortcutTable(const CShortcutTable&) = delete;
    CShortcutTable& operator=(const CShortcutTable&) = delete;

    void SetGroup(const QString& group);
    // Variant 1 adds Shift, variant 2 adds Ctrl (not to standard keys); empty when there is no entry.
    QKeySequence ReadShortcut(const QString& action, int variant);
    // A window shortcut for the entry, owned by parent; null without a sequence.
    QShortcut* CreateShortcut(QWidget* parent, const QString& action, int variant);
    int GetShortcutCount(const QString& group, const QString& action) const;
    QKeySequence GetShortcut(const QString& group, const QString& action, int index) const;
    void Register(const QString& action, const QKeySequence& sequence);
    void ClearRegistry();

private:
    const SShortcutAction* findAction(const QString& group, const QString& action) const;

    QSettings* m_pSettings = nullptr;
    QString m_sGroup;
    QVector<SShortcutGroup*> m_Registry;
};
