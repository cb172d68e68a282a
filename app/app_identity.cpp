#include "app_identity.h"

#include <QDir>

namespace AppIdentity {

QString VersionText() { return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild); }

QString VersionTextLong() {
    return QStringLiteral("V%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild, 5, 10, QChar('0'));
}

QString SingleInstanceKey() { return QStringLiteral("LUMORA_QUORVANE_%1_%2_38D54FE3").arg(4).arg(3); }

}  // namespace AppIdentity

QString GetUserSettingsFolder() { return QDir::homePath() + "/" + "Lumora" + " 4 Pro" + "/"; }
