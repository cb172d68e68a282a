// Tone curves: what the rows chose, for tests.
#pragma once

// Whether the kept gain table of the last tone curve run (one curve, or three equal per-channel
// curves) is the one the AVX-512 rows compute in registers instead of reading it: checked entry by
// entry after each fill of the table, at the first run on the AVX-512 level (false before that
// check, where any entry differed, and for per-channel curves of their own).
bool MP_GradationGainsComputed();
