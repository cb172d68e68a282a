// Folder work of project files and undo points: names derived from a project path, and copying
// and removing folder trees. Symbolic links met inside a tree are never followed: a copy leaves
// them out and a removal deletes the link itself, never what it points to.
#pragma once

#include <QString>
#include <functional>

namespace ProjectFolders {

// The names formed from a project file path (the separator is always "/").
struct SProjectNames {
    QString folder;      // up to, not including, the last "/"
    QString fileName;    // after the last "/"
    QString base;        // the file name up to its last "." (the whole name without ".")
    QString dataFolder;  // folder + "/" + base + ".lumoradata"
};
SProjectNames NamesFromPath(const QString& projectPath);

// Copies the tree below source into destination (created with missing parents). With override an
// existing target file is replaced; without, it is a failure. A failure marks the result false
// and the copy goes on with the other entries. False when the source is not a folder.
bool CopyDir(const QString& source, const QString& destination, bool override);
// Removes the folder and everything below it; true when it does not exist. Stops at the first
// entry that cannot be removed and returns false, leaving the rest in place.
bool RemoveDir(const QString& dirName);
// Deletes the files directly inside the folder; subfolders and their contents stay. True when
// the folder does not exist or every file went; false at the first failed delete.
bool RemoveAllFilesInDir(const QString& dirName);

// Removes the folder as RemoveDir does, on a thread of its own: the caller goes on at once. A
// removal of the same folder that is still running is waited for first.
void RemoveDirLater(const QString& dirName);
// Waits until the background removal of the folder has finished (at once when there is none).
void WaitForRemoval(const QString& dirName);
// Waits for every background removal (before the program ends).
void WaitForAllRemovals();
// How many background removals have not been waited for yet.
int PendingRemovals();
// Test seam: called on the removal's thread with the folder before it is removed (empty: none).
void SetRemovalHook(std::function<void(const QString&)> hook);

}  // namespace ProjectFolders
