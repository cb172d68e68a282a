/*
 * Turns the version constants into display text, checks the version in a settings file against a
 * given limit, and builds the single-instance key and the settings folder path. StoredVersionFits
 * combines the three stored parts after StoredVersionPart has accepted each of them.
 */
#include "app_identity.h"

#include <QDir>
#include <QSettings>

namespace AppIdentity {

QString VersionText() { return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild); }

QString VersionTextLong() {
    return QStringLiteral("V%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild, 5, 10, QChar('0'));
}

namespace {

bool StoredVersionPart(const QSettings& settings, const char* key, long long highest, long long* part) {
    *part = 0;
    if (!settings.contains(QLatin1String(key))) return true;
    bool ok = false;
    *part = settings.value(QLatin1String(key)).toString().trimmed().toLongLong(&ok);
    return ok && *part >= 0 && *part <= highest;
}

}  // namespace

bool StoredVersionFits(const QSettings& settings, long long newest) {
    long long major = 0, minor = 0, build = 0;
    if (!StoredVersionPart(settings, "VersionMajor", 99999, &major) ||
        !StoredVersionPart(settings, "VersionMinor", 99, &minor) ||
        !StoredVersionPart(settings, "VersionBuild", 99999, &build))
        return false;
    // Minor takes two decimal digits and build five, so 4.33.3822 becomes 43303822 and comparing
    // the numbers compares the versions.
    return (major * 100 + minor) * 100000 + build <= newest;
}

QString SingleInstanceKey() { return QStringLiteral("LUMORA_QUORVANE_%1_%2_38D54FE3").arg(4).arg(3); }

}  // namespace AppIdentity

QString GetUserSettingsFolder() { return QDir::homePath() + "/" + "Lumora" + " 4 Pro" + "/"; }
