# Paths of this checkout and build that a program needs at run time (the test programs' artefact
# folder, shipped program files and the programs they start; the benchmarks' texture set).
# They are no compile definitions holding the path: an absolute path on the command line of every
# test batch made a clone in another folder miss the compiler cache for all of them. Instead
# lumora_build_path(target NAME value) writes one small source, build_paths/<target>_<NAME>.cpp,
# whose function lumora_path_NAME() returns the value (the one file that differs between clones,
# compiled on its own and without the target's precompiled header, whose loading cost some two
# CPU-seconds for a file that misses the cache in every clone), and defines NAME for the target's
# sources as a call of that function.
# The sources that use NAME include lumora_build_paths.h (cmake/build_paths/), which declares it:
# a new name is added there. The value may hold generator expressions ($<TARGET_FILE:...>).
function(lumora_build_path target name value)
  set(file ${CMAKE_BINARY_DIR}/build_paths/${target}_${name}.cpp)
  file(GENERATE OUTPUT ${file} CONTENT
    "// Written by the build: ${name} of ${target}.\n#include \"lumora_build_paths.h\"\n\nconst char* lumora_path_${name}() { return R\"lumora_path(${value})lumora_path\"; }\n")
  target_sources(${target} PRIVATE ${file})
  set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON
    SKIP_PRECOMPILE_HEADERS ON)
  target_compile_definitions(${target} PRIVATE "${name}=lumora_path_${name}()")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/build_paths)
endfunction()
