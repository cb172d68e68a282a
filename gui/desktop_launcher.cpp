#include "desktop_launcher.h"

#include <QProcess>
#include <QStringList>

namespace GUI {

namespace {

DesktopLauncher& LauncherSlot() {
    static DesktopLauncher launcher;
    return launcher;
}

bool StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace

void SetDesktopLauncher(DesktopLauncher launcher) { LauncherSlot() = std::move(launcher); }

bool OpenWithDesktop(const QUrl& url) {
    if (url.isEmpty() || !url.isValid()) return false;
    // The encoded form: a local file with blanks or a '#' in its name stays one address.
    const QStringList arguments{QString::fromUtf8(url.toEncoded())};
    const QString program = QStringLiteral("xdg-open");
    return LauncherSlot() ? LauncherSlot()(program, arguments) : StartDetached(program, arguments);
}

bool OpenLocalFileWithDesktop(const QString& path) {
    if (path.isEmpty()) return false;
    return OpenWithDesktop(QUrl::fromLocalFile(path));
}

}  // namespace GUI
