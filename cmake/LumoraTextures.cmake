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
add_custom_command(OUTPUT ${LUMORA_TEXTURE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_TEXTURE_DIR}
  COMMAND lumora-make-textures ${LUMORA_TEXTURE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${LUMORA_TEXTURE_STAMP}
  DEPENDS lumora-make-textures
  COMMENT "Drawing the program's textures"
  VERBATIM)
add_custom_target(lumora-textures ALL DEPENDS ${LUMORA_TEXTURE_STAMP})
if(TARGET lumora)
  add_dependencies(lumora lumora-textures)
endif()
