// Opens a web address or a local file with the desktop's handler for it. The program starts
// "xdg-open" detached with the address as its only argument (never through a shell, so the text
// cannot become a command). Tests replace the launcher and record the calls.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace GUI {

// Starts the desktop handler for `url`; false when it could not be started (or the address is
// empty or invalid).
bool OpenWithDesktop(const QUrl& url);
// The local file `path` as a file address.
bool OpenLocalFileWithDesktop(const QString& path);

// Replaces the launcher (program, arguments) -> started; null restores "xdg-open".
using DesktopLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetDesktopLauncher(DesktopLauncher launcher);

}  // namespace GUI
