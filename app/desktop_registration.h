// What the program leaves outside its own folders at every start: the project file type
// registered with the desktop, and the family install-information file through which the
// programs of the product family find each other.
#pragma once

#include <QString>

// Registration of a file type for the current user on a freedesktop.org desktop: a MIME type in
// the user's shared MIME database and a desktop entry of the program that opens it, both below
// the user's data folder ($XDG_DATA_HOME, by default ~/.local/share). Files are replaced
// atomically and only rewritten when their content changes.
class FileTypeRegistryHelper {
public:
    // Writes the MIME type (description, and the extension's pattern unless the extension
    // already belongs to another type) and the program's desktop entry; stops at the first
    // failure, which it describes in *error.
    bool RegisterFileType(const QString& progId, const QString& description, const QString& extension,
                          int iconIndex, QString* error);

    // The MIME type name for a ProgID: "Lumora Quorvane.Project" -> "application/x-lumora-quorvane-project".
    static QString MimeTypeName(const QString& progId);
    // The user's data folder.
    static QString DataHome();
    // One argument of a desktop entry's Exec key, quoted and escaped as the entry format asks.
    static QString ExecArgument(const QString& argument);
};

// Registers ".lumoraProject" as "Lumora Quorvane.Project"; a failure shows one warning box.
void RegisterProjectFileType();

// Writes "QuorvaneData/Lumora 4 Pro.ini" in the home folder.
void WriteFamilyInstallInfo();
