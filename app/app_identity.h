// The program's identity and the folders every part of it takes for granted.
#pragma once

#include <QString>

class QSettings;

namespace AppIdentity {

constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 33;
constexpr int kVersionBuild = 3822;
constexpr int kVersionFamily = 6;
constexpr int kVersionVersion = 3;

inline const char* kOrganisationName = "Trelwick";

// "4.33.3822" as the start-up log writes it.
QString VersionText();
// "V4.33.03822" as the fatal-error box writes it.
QString VersionTextLong();
// The single-instance key: "LUMORA_QUORVANE_%1_%2_38D54FE3" with 4 and 3.
QString SingleInstanceKey();

// True when the program version a stored file carries ("VersionMajor", "VersionMinor",
// "VersionBuild"; a missing key counts as 0) is valid and not newer than `newest` (the parts
// combined as (major * 100 + minor) * 100000 + build). A part that is no whole number or lies
// outside its range (major and build 0..99999, minor 0..99) makes the version invalid, so that no
// value can overflow the comparison.
bool StoredVersionFits(const QSettings& settings, long long newest);
// This program's version in that combined form.
constexpr long long kVersionNumber = (static_cast<long long>(kVersionMajor) * 100 + kVersionMinor) * 100000 + kVersionBuild;

}  // namespace AppIdentity

// The per-user settings folder with its trailing "/": the home folder + "/Lumora 4 Pro/".
QString GetUserSettingsFolder();
