// A home of the test program's own below a temporary folder, so that no test reads or writes the
// user's settings: HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR (owner only), and on request TMPDIR
// and XDG_DATA_HOME. The caller keeps the returned folder for the program's lifetime.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline QTemporaryDir* MakePrivateHome(bool ownTemp = false, bool ownData = false) {
    auto* folder = new QTemporaryDir();
    const QString root = folder->path();
    const auto place = [&root](const char* variable, const char* sub) {
        QDir(root).mkpath(QLatin1String(sub));
        qputenv(variable, QFile::encodeName(root + QLatin1Char('/') + QLatin1String(sub)));
    };
    place("HOME", "home");
    if (ownTemp) place("TMPDIR", "tmp");
    if (ownData) place("XDG_DATA_HOME", "data");
    place("XDG_CONFIG_HOME", "config");
    place("XDG_RUNTIME_DIR", "runtime");
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}
