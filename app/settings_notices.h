// What the user is told about the program's own settings files, once per run: a file that was
// damaged or too large and was set aside (defaults are used instead), and a settings folder that
// cannot be written (changed settings are not kept). Readers and writers report; the main window
// shows what was reported once it is on screen, and every report is logged as well.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace SettingsNotices {

enum EKind { eDefaultsUsed = 0, eCannotSave = 1, eKindCount };

// Records a notice; `file` names the settings file (or folder) it is about. A kind already shown
// in this run is not recorded again.
void Report(EKind kind, const QString& file);
// The texts of the notices recorded and not shown yet, one a kind; they count as shown from here.
QStringList TakePending();
// Shows the pending notices in one message box beside `parent` (not modal: the start goes on).
void ShowPending(QWidget* parent);
// Reports eCannotSave when no file can be created in `folder`; true when one can.
bool CheckFolderWritable(const QString& folder);
// Forgets every notice (tests).
void Reset();

}  // namespace SettingsNotices
