// Tables and small rules of the exposure pre-processing.
#pragma once

// RGB-to-XYZ matrix (nine values, row by row) of colour space 0..23 of the load options'
// colour-space list; entry 0 for any other index.
const float* ColorSpaceMatrix(int index);
// XYZ (D50) to sRGB.
const float* XYZToSRGBMatrix();
// The white-balance scale mirrored about 6484.7 K for 1000 <= kelvin < 16500; any other value
// (automatic below 0) unchanged.
float MapWhiteBalanceTemperature(float kelvin);
