// Tone curves: what the rows chose, for tests.
#pragma once

// Whether the kept gain tables of the last tone curve run are the ones the AVX-512 rows compute
// in registers instead of reading them: checked entry by entry after each fill of the tables, at
// the first run on the AVX-512 level (false before that check, and where any entry differed).
bool MP_GradationGainsComputed();
