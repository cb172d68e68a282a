# The application: GUI library (gui/), the application layers below and the program.
set(LUMORA_QT_PCH <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

file(GLOB_RECURSE GUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/gui/*.cpp ${CMAKE_SOURCE_DIR}/gui/*.h)
file(GLOB_RECURSE RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.qrc)
if(NOT LUMORA_SCOPE STREQUAL "all")
  # The main window's pictures and the preset pictures are loaded by the main window and the
  # modules alone, which the series scope does not build: their resource sources (about 1.1 MB of
  # files as byte arrays, instrumented in the sanitizer builds) would be compiled, never linked.
  list(FILTER RESOURCE_FILES EXCLUDE REGEX "/resources/(mainwindow|preset_pictures)\\.qrc$")
endif()
# The resource files in a library of their own: their generated sources are byte arrays that include
# no header, and in the GUI library each of them loaded the precompiled Qt headers: 5 to 13
# CPU-seconds a file, where the byte arrays alone take 0.1 to 2. The objects are linked where
# Q_INIT_RESOURCE names them.
add_library(lumora_resources STATIC ${RESOURCE_FILES})
set_target_properties(lumora_resources PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
add_library(lumora_gui STATIC ${GUI_SOURCES})
target_include_directories(lumora_gui PUBLIC ${CMAKE_SOURCE_DIR}/gui)
target_link_libraries(lumora_gui PUBLIC lumora_engine lumora_resources Qt6::Core Qt6::Gui Qt6::Widgets)
# The precompiled Qt headers (all of QtCore, QtGui and QtWidgets) only where the whole application
# is built. In the series scope (the sanitizer builds) the GUI library, the application core and
# the series are a dozen batches: loading the instrumented header cost each batch about as much as
# parsing the Qt headers it includes itself, on top of the header's own 35 CPU-seconds (the series'
# empty moc batch: 10.7 CPU-seconds with the header, 0.2 without).
set(LUMORA_QT_PCH_USED OFF)
if(LUMORA_SCOPE STREQUAL "all")
  set(LUMORA_QT_PCH_USED ON)
  target_precompile_headers(lumora_gui PRIVATE ${LUMORA_QT_PCH})
endif()
lumora_unity(lumora_gui)

# The application in layers, each linking only the ones below it (CMake refuses a cycle):
#   lumora_appcore     app/         application object, state, progress, image loading, projects
#   lumora_series      series/      exposure series: loading, alignment, merge
#   lumora_postprocessing postprocessing/  the post-processing recipe, run, presets and result
#   lumora_mainwindow  mainwindow/  the main window (and the GUI folders still to come)
# A lower layer reaches a higher one only through an interface it declares itself (GUI services,
# SetRecoverySaver), never through its headers.
function(lumora_app_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;LINK" ${ARGN})
  set(sources "")
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
    list(APPEND sources ${folder_sources})
  endforeach()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  # The GUI library's precompiled Qt headers: the same headers and flags, built once (some 45
  # CPU-seconds per copy).
  if(LUMORA_QT_PCH_USED)
    target_precompile_headers(${target} REUSE_FROM lumora_gui)
  endif()
  lumora_unity(${target})
endfunction()

lumora_app_library(lumora_appcore FOLDERS app EXCLUDE "/app/main\\.cpp$" "/app/tools/"
  LINK lumora_gui Qt6::Xml Qt6::Network Qt6::Concurrent)
lumora_app_library(lumora_series FOLDERS series LINK lumora_appcore)
if(NOT LUMORA_SCOPE STREQUAL "all")
  return()
endif()
# The post-processing recipe, its run, preset file and cached result, with the dock members
# that belong to it; what it needs of the dock and the modules comes through its hook table.
lumora_app_library(lumora_postprocessing FOLDERS postprocessing LINK lumora_series)
lumora_app_library(lumora_mainwindow FOLDERS mainwindow docks modules
  LINK lumora_postprocessing lumora_series lumora_appcore Qt6::PrintSupport)
# The HDR operator dock and the RAW windows have file-local helpers of the names other files use,
# and the RAW library's integer types clash with FreeImage's.
lumora_unity(lumora_mainwindow ${CMAKE_SOURCE_DIR}/mainwindow/hdr_main_window_stores.cpp
  ${CMAKE_SOURCE_DIR}/docks/hdr_operator_dock.cpp ${CMAKE_SOURCE_DIR}/modules/raw/hdr_rawdev_window.cpp
  ${CMAKE_SOURCE_DIR}/modules/raw/hdr_rawformat_window.cpp)
# The RAW library's camera list (the supported RAW cameras window).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw)
target_link_libraries(lumora_mainwindow PRIVATE PkgConfig::LIBRAW)
# The whole application under its former name.
add_library(lumora_app INTERFACE)
target_link_libraries(lumora_app INTERFACE lumora_mainwindow)

if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(lumora ${CMAKE_SOURCE_DIR}/app/main.cpp)
  target_link_libraries(lumora PRIVATE lumora_mainwindow)
endif()

# The OpenCL probe that start-up runs: a small program of its own next to the application.
if(EXISTS ${CMAKE_SOURCE_DIR}/app/tools/oclprobe.cpp)
  find_path(LUMORA_OPENCL_INCLUDE_DIR CL/cl.h REQUIRED)
  add_executable(lumora-oclprobe ${CMAKE_SOURCE_DIR}/app/tools/oclprobe.cpp)
  target_include_directories(lumora-oclprobe PRIVATE ${LUMORA_OPENCL_INCLUDE_DIR})
  target_link_libraries(lumora-oclprobe PRIVATE Qt6::Core)
  if(TARGET lumora)
    add_dependencies(lumora lumora-oclprobe)
  endif()
endif()

# The image decoder process: outside image files are decoded there, next to the program.
if(EXISTS ${CMAKE_SOURCE_DIR}/app/tools/imagedecode.cpp)
  add_executable(lumora-imagedecode ${CMAKE_SOURCE_DIR}/app/tools/imagedecode.cpp)
  target_link_libraries(lumora-imagedecode PRIVATE lumora_engine ${CMAKE_DL_LIBS})
  # Its FreeImage allocation functions stand in front of the library's (see the source).
  target_link_options(lumora-imagedecode PRIVATE "LINKER:--export-dynamic-symbol=FreeImage_Allocate*")
  if(TARGET lumora)
    add_dependencies(lumora lumora-imagedecode)
  endif()
endif()

# Files the program reads from its own folder (shipped settings and pictures) lie next to it.
file(GLOB_RECURSE LUMORA_PROGRAM_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources/program
  ${CMAKE_SOURCE_DIR}/resources/program/*)
foreach(program_file ${LUMORA_PROGRAM_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/resources/program/${program_file} ${CMAKE_BINARY_DIR}/${program_file} COPYONLY)
endforeach()

# The video frame extractor is looked for as "ffmpeg/ffmpeg" in the program folder: a link to the
# installed program (scripts/install-deps.sh installs it).
find_program(LUMORA_FFMPEG ffmpeg)
if(LUMORA_FFMPEG)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/ffmpeg)
  file(CREATE_LINK ${LUMORA_FFMPEG} ${CMAKE_BINARY_DIR}/ffmpeg/ffmpeg SYMBOLIC)
else()
  message(STATUS "ffmpeg not found: videos cannot be opened as image sequences")
endif()

# The translation files and their pipeline.
include(${CMAKE_SOURCE_DIR}/cmake/LumoraTranslations.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/LumoraTextures.cmake)
