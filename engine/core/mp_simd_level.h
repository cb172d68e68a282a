// The widest vector instruction set a kernel may use: what the processor offers, limited by
// MP_SimdLevelLimit (tests lower it to compare the vector paths with the scalar one).
#pragma once

enum class MP_SimdLevel { Scalar = 0, AVX2 = 1, AVX512 = 2 };

extern MP_SimdLevel MP_SimdLevelLimit;

// Whether the processor has AVX-512 F, BW, VL and DQ (what every 16-lane loop of the engine
// needs), asked once.
bool MP_CpuHasAVX512();

// min(what the processor supports, MP_SimdLevelLimit). AVX-512 means F, BW, VL and DQ.
MP_SimdLevel MP_SimdLevelInUse();
