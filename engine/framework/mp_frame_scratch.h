// Storage that a filter keeps between its runs (tables made for one picture size and setting) is
// scratch memory like the frame's output blocks, and MP_UI_ReleaseScratchBuffer frees both. The
// engine's buffers know no filter: each filter registers the routine that frees its storage, and
// the release runs every registered routine.
#pragma once

typedef void (*MP_FrameScratchRelease)();

// Registers `release`; a routine registered before is not added again, so a driver may register
// at every run. A filter registers before it first allocates what it keeps: a registration made by
// a static initialiser would be dropped with its object file whenever the linker leaves the file
// out of a program. Safe from any thread. Returns false only when the table of releases is full
// (the storage is then kept until the process ends).
bool MP_FrameRegisterScratchRelease(MP_FrameScratchRelease release);

// Frees the frame's output blocks of the levels not running (MP_FrameReleaseBuffers), then runs
// every registered release in the order of registration. The caller holds the engine guard, so no
// driver is running while the storage goes.
void MP_FrameReleaseScratch();
