#pragma once
// The paths of this checkout and build that a test program or benchmark uses at run time: the
// artefact folder, the shipped program files, the programs and tools it starts, the drawn texture
// set, the shared input files. The build writes each into one small source of the program that
// needs it (cmake/LumoraBuildPaths.cmake) and defines its name (LUMORA_TEST_OUTPUT_DIR, ...) for
// that program's sources as a call of the function below: use the names, and test a name with
// #ifdef where a program may lack it. The large test sources thus compile to the same text
// wherever the checkout lies, and a clone in another folder hits the compiler cache.
const char* lumora_path_LUMORA_TEST_OUTPUT_DIR();
const char* lumora_path_LUMORA_HOSTILE_FIXTURES_DIR();
const char* lumora_path_LUMORA_PROGRAM_FILES();
const char* lumora_path_LUMORA_PROGRAM();
const char* lumora_path_LUMORA_LRELEASE();
const char* lumora_path_LUMORA_LUPDATE();
const char* lumora_path_LUMORA_IMAGEDECODE();
const char* lumora_path_LUMORA_TRANSLATIONS_DIR();
const char* lumora_path_LUMORA_TRANSLATION_SOURCES();
const char* lumora_path_LUMORA_SCREEN_GRAB();
const char* lumora_path_LUMORA_TRANSLATION_CHECK();
const char* lumora_path_LUMORA_TEXTURE_DIR();
const char* lumora_path_LUMORA_TEXTURE_GENERATOR();
