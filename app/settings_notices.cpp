/*
 * Collects notices about settings files by kind in one static state and turns them into at most
 * one text a kind until Reset. Report logs and queues; TakePending builds the texts, empties the
 * queues and marks those kinds as shown; ShowPending puts the texts in a box. CheckFolderWritable
 * feeds the same queue.
 */
#include "settings_notices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>
#include <iostream>

namespace SettingsNotices {

namespace {

struct SState {
    QStringList files[eKindCount];  // recorded, not shown yet
    bool shown[eKindCount] = {};
};

SState& State() {
    static SState state;
    return state;
}

QString Text(EKind kind, const QStringList& files) {
    const QString list = files.join(QStringLiteral(", "));
    if (kind == eDefaultsUsed)
        return QCoreApplication::translate("SettingsNotices",
                                           "Einstellungsdateien waren beschädigt oder zu groß und wurden beiseitegelegt "
                                           "(%1). Für sie gelten die Standardeinstellungen.")
            .arg(list);
    return QCoreApplication::translate("SettingsNotices",
                                       "Die Einstellungen können nicht gespeichert werden: in \"%1\" kann nicht "
                                       "geschrieben werden. Änderungen gelten nur bis zum Programmende.")
        .arg(list);
}

}  // namespace

void Report(EKind kind, const QString& file) {
    if (kind < 0 || kind >= eKindCount) return;
    SState& state = State();
    std::cout << "SettingsNotices -> " << (kind == eDefaultsUsed ? "defaults used for " : "cannot save ")
              << file.toStdString() << std::endl;
    // Checked after logging, so a late or repeated report still reaches the log. Until the kind is
    // shown, further files join its one text, each file once.
    if (state.shown[kind] || state.files[kind].contains(file)) return;
    state.files[kind].append(file);
}

QStringList TakePending() {
    SState& state = State();
    QStringList texts;
    for (int kind = 0; kind < eKindCount; ++kind) {
        if (state.files[kind].isEmpty()) continue;
        texts.append(Text(EKind(kind), state.files[kind]));
        state.files[kind].clear();
        state.shown[kind] = true;
    }
    return texts;
}

void ShowPending(QWidget* parent) {
    const QStringList texts = TakePending();
    if (texts.isEmpty()) return;
    // On the heap because show() returns at once and the box must outlive this function;
    // WA_DeleteOnClose frees it.
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("SettingsNotices", "Einstellungen"),
                                texts.join(QStringLiteral("\n\n")), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

bool CheckFolderWritable(const QString& folder) {
    bool writable = QFileInfo(folder).isDir();
    if (writable) {
        // Creating a real file is the test, since permission bits can mislead, on a read-only
        // mount for example. QTemporaryFile replaces the X's to get a unique name and deletes the
        // file when probe goes out of scope.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
        writable = probe.open();
    }
    if (!writable) Report(eCannotSave, QDir::toNativeSeparators(folder));
    return writable;
}

void Reset() { State() = SState(); }

}  // namespace SettingsNotices
