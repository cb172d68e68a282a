# The application: GUI library (gui/), application library (everything else) and the program.
set(LUMORA_QT_PCH <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

file(GLOB_RECURSE GUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/gui/*.cpp ${CMAKE_SOURCE_DIR}/gui/*.h)
file(GLOB_RECURSE RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.qrc)
add_library(lumora_gui STATIC ${GUI_SOURCES} ${RESOURCE_FILES})
target_include_directories(lumora_gui PUBLIC ${CMAKE_SOURCE_DIR}/gui)
target_link_libraries(lumora_gui PUBLIC lumora_engine Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(lumora_gui PRIVATE ${LUMORA_QT_PCH})

set(APP_FOLDERS app mainwindow series postprocessing docks modules)
set(APP_SOURCES "")
foreach(folder ${APP_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  list(APPEND APP_SOURCES ${folder_sources})
endforeach()
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/tools/")
if(APP_SOURCES)
  add_library(lumora_app STATIC ${APP_SOURCES})
  target_include_directories(lumora_app PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(lumora_app PUBLIC lumora_gui Qt6::Xml Qt6::Network Qt6::PrintSupport Qt6::Concurrent)
  target_precompile_headers(lumora_app PRIVATE ${LUMORA_QT_PCH})
  # The RAW library's camera list (the supported RAW cameras window).
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw)
  target_link_libraries(lumora_app PRIVATE PkgConfig::LIBRAW)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(lumora ${CMAKE_SOURCE_DIR}/app/main.cpp)
  target_link_libraries(lumora PRIVATE lumora_app)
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
  target_link_libraries(lumora-imagedecode PRIVATE lumora_engine)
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

# The translation files and their pipeline.
include(${CMAKE_SOURCE_DIR}/cmake/LumoraTranslations.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/LumoraTextures.cmake)
