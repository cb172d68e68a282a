// The terms of the way back from hue, saturation and value by sector, for lane code that picks
// them by the sector number with one permute per term.
#pragma once

// Each channel of the six-sector form is (1 - x S) V with x = 0 for V, 1 for p, f for q and 1 - f
// for t (the same operations: x S is S x, 1 - 0 S is 1, 1 V is V and 1 S is S). x = a + b f with
// a, b of the channel and sector: 0 + 0 f = +-0 and 1 + 0 f = 1 (f finite), 0 + 1 f = f up to the
// sign of a zero (1 - 0 S is 1 either way), 1 + (-1) f = 1 - f; b f is exact (b is 0, 1 or -1), so
// a fused a + b f rounds as the sum does. Rows: a of red, green and blue, then b of red, green and
// blue. Columns: sectors 0..5, then 6 again sector 0 (a hue of a whole turn, for forms that take
// it as sector 0) and 7 again sector 5 (the form's "any other" sector, for forms that send every
// sector number past 5 there). None holds where a saturation is NaN (the definition keeps V in
// the channels that take it) or f is not finite.
alignas(64) inline const float MP_HsvSectorTerms[6][16] = {
    {0, 0, 1, 1, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 0},
    {0, 1, 0, 0, -1, 0, 0, 0}, {-1, 0, 0, 1, 0, 0, -1, 0}, {0, 0, -1, 0, 0, 1, 0, 1}};

