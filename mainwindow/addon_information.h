// The description of one installed add-on as its package file states it.
#pragma once

#include <QString>

struct SAddonInformation {
    bool accepted = false;
    QString name;
    bool textures_2d = false;
    bool textures_3d = false;
    bool textures_lum = false;
    bool textures_li = false;
    bool textures_nat = false;
    bool textures_cd0 = false;
    bool textures_cd2 = false;
    QString ppxml;
    QString settings;
    QString textures;
    QString xml;
    QString presets;
    int addonversion = -1;
    int family = -1;
    int majorversion = -1;
    int minorversion = -1;
    int buildversion = -1;
    int hash = 0;
    int status = 0;

    // Not accepted, strings empty, flags off, versions -1, hash and status 0.
    void Reset() { *this = SAddonInformation(); }
};

constexpr int kAddonSlotCount = 128;

// Reads an add-on's package description (its "[Addon]" keys) into info; info is reset first and
// keeps the reset values for a missing file or missing keys.
void ReadAddonInformation(const QString& path, SAddonInformation& info);
