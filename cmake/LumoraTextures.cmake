# The program's textures: a small host program draws every file of the texture list into the
# program folder's "textures/" at build time (the images are never committed). The stamp
# stands for the whole set; a changed generator or texture list draws it again.
find_package(Threads REQUIRED)
add_executable(lumora-make-textures ${CMAKE_SOURCE_DIR}/resources/tools/make_textures.cpp)
target_link_libraries(lumora-make-textures PRIVATE FreeImage::FreeImage Threads::Threads)
target_compile_options(lumora-make-textures PRIVATE -O3)
set_target_properties(lumora-make-textures PROPERTIES AUTOMOC OFF AUTORCC OFF)

set(LUMORA_TEXTURE_DIR ${CMAKE_BINARY_DIR}/textures)
set(LUMORA_TEXTURE_STAMP ${LUMORA_TEXTURE_DIR}/.generated)
# A drawn set is kept beside the compiler cache ("lumora-textures") under the generator's key:
# its source, the compiler and flags it is built with and the FreeImage library that writes the
# files. A fresh build folder copies it instead of drawing it again (LumoraTextureCache.cmake).
option(LUMORA_TEXTURE_CACHE "Keep drawn textures in a cache folder for other build folders" ON)
set(LUMORA_TEXTURE_CACHE_DIR "")
if(LUMORA_TEXTURE_CACHE AND LUMORA_MOC_CACHE_DIR)
  get_filename_component(LUMORA_TEXTURE_CACHE_DIR ${LUMORA_MOC_CACHE_DIR} DIRECTORY)
  set(LUMORA_TEXTURE_CACHE_DIR ${LUMORA_TEXTURE_CACHE_DIR}/lumora-textures)
endif()
file(SHA256 ${CMAKE_SOURCE_DIR}/resources/tools/make_textures.cpp lumora_texture_source_sha)
file(REAL_PATH ${FREEIMAGE_LIBRARY} lumora_freeimage_file)
file(SHA256 ${lumora_freeimage_file} lumora_freeimage_sha)
string(TOUPPER "${CMAKE_BUILD_TYPE}" lumora_texture_config)
get_directory_property(lumora_texture_options COMPILE_OPTIONS)
string(SHA256 LUMORA_TEXTURE_KEY "${lumora_texture_source_sha} ${lumora_freeimage_sha} \
${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS} \
${CMAKE_CXX_FLAGS_${lumora_texture_config}} ${lumora_texture_options} -O3")
add_custom_command(OUTPUT ${LUMORA_TEXTURE_STAMP}
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:lumora-make-textures> -DOUT=${LUMORA_TEXTURE_DIR}
    -DCACHE=${LUMORA_TEXTURE_CACHE_DIR} -DKEY=${LUMORA_TEXTURE_KEY}
    -P ${CMAKE_CURRENT_LIST_DIR}/LumoraTextureCache.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${LUMORA_TEXTURE_STAMP}
  DEPENDS lumora-make-textures ${CMAKE_CURRENT_LIST_DIR}/LumoraTextureCache.cmake
  COMMENT "Drawing the program's textures"
  VERBATIM)
add_custom_target(lumora-textures ALL DEPENDS ${LUMORA_TEXTURE_STAMP})
if(TARGET lumora)
  add_dependencies(lumora lumora-textures)
endif()
