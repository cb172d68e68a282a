// Micro-structure keeps its column tables and a buffer for its texture greens between runs.
#pragma once

// Frees what micro-structure keeps between runs (part of the engine's scratch memory).
void MP_MicroStructureReleaseTables();
