/*
 * Fills an add-on record from an INI file. The record is reset first, then a key present in the
 * file overwrites its one field through one of three small helpers, for text, flags and numbers.
 * The fields accepted and status are not read here and stay at their reset values.
 */
#include "addon_information.h"

#include <QFile>
#include <QSettings>

void ReadAddonInformation(const QString& path, SAddonInformation& info) {
    // Comes before the check for the file, so a record used earlier for another add-on keeps none
    // of its old values.
    info.Reset();
    if (!QFile::exists(path)) return;
    QSettings settings(path, QSettings::IniFormat);
    auto text = [&](const char* key, QString& field) {
        if (settings.contains(key)) field = settings.value(key).toString();
    };
    auto flag = [&](const char* key, bool& field) {
        if (settings.contains(key)) field = settings.value(key).toBool();
    };
    // Without the contains test a missing version key would read as 0 and replace the -1 that
    // marks it as not given.
    auto number = [&](const char* key, int& field) {
        if (settings.contains(key)) field = settings.value(key).toInt();
    };
    text("Addon/name", info.name);
    flag("Addon/textures_2d", info.textures_2d);
    flag("Addon/textures_3d", info.textures_3d);
    flag("Addon/textures_lum", info.textures_lum);
    flag("Addon/textures_li", info.textures_li);
    flag("Addon/textures_nat", info.textures_nat);
    flag("Addon/textures_cd0", info.textures_cd0);
    flag("Addon/textures_cd2", info.textures_cd2);
    text("Addon/ppxml", info.ppxml);
    text("Addon/settings", info.settings);
    text("Addon/textures", info.textures);
    text("Addon/xml", info.xml);
    text("Addon/presets", info.presets);
    number("Addon/hash", info.hash);
    number("Addon/addonversion", info.addonversion);
    number("Addon/family", info.family);
    number("Addon/majorversion", info.majorversion);
    number("Addon/minorversion", info.minorversion);
    number("Addon/buildversion", info.buildversion);
}
