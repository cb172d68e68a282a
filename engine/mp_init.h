// Engine start-up and release.
#pragma once

// Brings the engine into its working state once per process: thread count clamped to 1..64,
// screen size, start-up values of every setting, empty buffers and slots, lookup tables.
void MP_Init(const char* texturePath, int threads, int screenWidth, int screenHeight);
// Frees what the engine holds at the end of the process.
void MP_Release();
// The texture folder given to MP_Init.
const char* MP_GetTexturePath();
