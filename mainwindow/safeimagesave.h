// Saving a FreeImage bitmap so that a failed or interrupted write never destroys the file that
// is already there: the image goes into a new file beside the target, is flushed to the disk
// and only then renamed onto the target name.
#pragma once

#include <FreeImage.h>

#include <QString>
#include <functional>

// Writes the bitmap in the given format and flags under the target name. False, with no file
// left behind and an existing target untouched, when the target is a folder or a file that may
// not be written, its folder cannot take a new file, FreeImage fails or any write, the flush or
// the rename fails (a full disk among them). A replaced file's permissions are kept; a symbolic
// link keeps pointing at the file, which is replaced.
// progress, when given, hears the share 0..1 of the file written so far (estimated from the
// uncompressed image, so it may stop short of 1), about 32 times a file.
bool SaveBitmapReplacing(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const QString& target, int flags,
                         const std::function<void(float share)>& progress = {});

// Why the last SaveBitmapReplacing on this thread failed: the system's error number (EACCES and
// EROFS for a file or folder that may not be written, ENOSPC for a full disk, EISDIR, ...), -1
// when FreeImage refused the image without a system error, 0 after a success.
int LastBitmapSaveError();

// Test seam: from now on every SaveBitmapReplacing fails with this error number, either when it
// creates its new file (atCreate) or at the first write into it, as a read-only folder or a full
// disk would make it fail. 0 ends the fault.
void SetBitmapSaveFault(int errorNumber, bool atCreate);

// The same into an already open file descriptor (the file is written from its current
// position; the descriptor stays open). False when FreeImage or a write fails. Exposed for tests
// of full devices.
bool SaveBitmapToDescriptor(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int fd, int flags);
