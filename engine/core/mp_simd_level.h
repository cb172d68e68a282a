// The widest vector instruction set a kernel may use: what the processor offers, limited by
// MP_SimdLevelLimit (tests lower it to compare the vector paths with the scalar one).
#pragma once

enum class MP_SimdLevel { Scalar = 0, AVX2 = 1, AVX512 = 2 };

extern MP_SimdLevel MP_SimdLevelLimit;

// Whether the processor has AVX-512 F, BW, VL and DQ (what every 16-lane loop of the engine
// needs), asked once.
bool MP_CpuHasAVX512();

// min(what the processor supports, MP_SimdLevelLimit). AVX-512 means F, BW, VL and DQ.
// A result above Scalar raises the vector-path flag below.
MP_SimdLevel MP_SimdLevelInUse();

// The vector-path flag: raised by every choice of a vector path (a level above Scalar from
// MP_SimdLevelInUse, the frame's AVX2 row selection, the baseline SSE2 rows through
// MP_FrameVectorPathsEnabled and where they run, the vector builds of the lane code), once per
// band, row or lane-group call and never per sample; after the first raise it is only read.
// Tests clear it, run at the Scalar level and check that no vector path was chosen.
void MP_NoteVectorPath();
bool MP_VectorPathTaken();
void MP_ClearVectorPathTaken();

// The one-lane flag: raised by every run of the one-lane build of a lane header (the lane code at
// the Scalar level, mp_lanes_builds.h), once per band call. Tests clear it and check that a
// Scalar run reached the lane rows through that build.
void MP_NoteOneLaneBuild();
bool MP_OneLaneBuildTaken();
void MP_ClearOneLaneBuildTaken();
