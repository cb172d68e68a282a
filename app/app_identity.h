// The program's identity and the folders every part of it takes for granted.
#pragma once

#include <QString>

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

}  // namespace AppIdentity

// The per-user settings folder with its trailing "/": the home folder + "/Lumora 4 Pro/".
QString GetUserSettingsFolder();
