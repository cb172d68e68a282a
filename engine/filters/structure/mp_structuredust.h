// Dust keeps its scaled stamps between runs (a re-render with unchanged table inputs skips
// making them again).
#pragma once

// Frees the kept stamps; the next dust run makes them again. Called with the scratch buffers
// (under the engine guard, between runs).
void MP_StructureDustReleaseTables();
