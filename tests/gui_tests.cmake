# Tests of the GUI library and of the application layers (headless, offscreen platform).
if(TARGET lumora_series)
  lumora_test_folder(series lumora_series Qt6::Test)
endif()
if(NOT LUMORA_SCOPE STREQUAL "all")
  return()
endif()
lumora_test_folder(gui lumora_gui Qt6::Test)
lumora_test_folder(app lumora_appcore Qt6::Test)
lumora_unity(app_tests ${CMAKE_CURRENT_SOURCE_DIR}/app/test_desktop_registration.cpp)
lumora_test_folder(mainwindow lumora_mainwindow Qt6::Test)
lumora_test_folder(postprocessing lumora_postprocessing Qt6::Test)
foreach(folder docks modules)
  lumora_test_folder(${folder} lumora_mainwindow Qt6::Test)
endforeach()
# The RAW library's integer types clash with FreeImage's.
lumora_unity(modules_tests ${CMAKE_CURRENT_SOURCE_DIR}/modules/raw/test_rawformat_window.cpp)
if(TARGET docks_tests)
  # The shipped program files (system presets) of this checkout. The paths of the checkout and the
# build reach the tests through lumora_build_path (cmake/LumoraBuildPaths.cmake), not as compile
# definitions: the test batches then hit the compiler cache from a clone in any folder.
  lumora_build_path(docks_tests LUMORA_PROGRAM_FILES ${CMAKE_SOURCE_DIR}/resources/program)
  # The docks' texts are checked against the translation files and their compiled catalogues.
  lumora_build_path(docks_tests LUMORA_TRANSLATION_SOURCES ${CMAKE_SOURCE_DIR}/resources/translations)
endif()
# The start-up tests run the program itself; the translation tests compile catalogues.
if(TARGET app_tests AND TARGET lumora)
  add_dependencies(app_tests lumora)
  find_program(LUMORA_LRELEASE lrelease HINTS /usr/lib/qt6/bin)
  lumora_build_path(app_tests LUMORA_PROGRAM $<TARGET_FILE:lumora>)
  lumora_build_path(app_tests LUMORA_LRELEASE "${LUMORA_LRELEASE}")
endif()
# The image decoder process is tested from the application tests.
foreach(target app_tests mainwindow_tests)
  if(TARGET ${target} AND TARGET lumora-imagedecode)
    add_dependencies(${target} lumora-imagedecode)
    lumora_build_path(${target} LUMORA_IMAGEDECODE $<TARGET_FILE:lumora-imagedecode>)
  endif()
endforeach()
# The main-window tests run in the folder of the shipped program files; one of them starts the
# program itself.
if(TARGET mainwindow_tests)
  lumora_build_path(mainwindow_tests LUMORA_PROGRAM_FILES ${CMAKE_SOURCE_DIR}/resources/program)
  if(TARGET lumora)
    add_dependencies(mainwindow_tests lumora)
    lumora_build_path(mainwindow_tests LUMORA_PROGRAM $<TARGET_FILE:lumora>)
  endif()
endif()
# Every text of the sources has a finished translation in every translation file, with the
# placeholders and accelerators of its source.
if(TARGET lumora-translation-check)
  add_test(NAME translations_complete
           COMMAND lumora-translation-check --complete --lupdate $<TARGET_FILE:Qt6::lupdate>
                   --sources ${CMAKE_BINARY_DIR}/translated_sources.lst ${LUMORA_TS_FILES})
endif()
# The translation tests read the compiled translation files of the program folder; the language
# tests photograph the real program on a virtual X server with a small screen-grab tool.
if(TARGET lumora_lrelease)
  foreach(target mainwindow_tests app_tests docks_tests)
    if(TARGET ${target})
      add_dependencies(${target} lumora_lrelease)
      lumora_build_path(${target} LUMORA_TRANSLATIONS_DIR ${CMAKE_BINARY_DIR}/translations)
    endif()
  endforeach()
endif()
if(TARGET app_tests)
  add_executable(lumora-screen-grab ${CMAKE_CURRENT_SOURCE_DIR}/tools/screen_grab.cpp)
  target_link_libraries(lumora-screen-grab PRIVATE Qt6::Gui)
  add_dependencies(app_tests lumora-screen-grab)
  lumora_build_path(app_tests LUMORA_SCREEN_GRAB $<TARGET_FILE:lumora-screen-grab>)
endif()
if(TARGET app_tests AND TARGET lumora-translation-check)
  add_dependencies(app_tests lumora-translation-check)
  lumora_build_path(app_tests LUMORA_TRANSLATION_CHECK $<TARGET_FILE:lumora-translation-check>)
  lumora_build_path(app_tests LUMORA_LUPDATE $<TARGET_FILE:Qt6::lupdate>)
endif()
# The texture tests read the drawn texture set and run its generator.
if(TARGET mainwindow_tests AND TARGET lumora-textures)
  add_dependencies(mainwindow_tests lumora-textures)
  lumora_build_path(mainwindow_tests LUMORA_TEXTURE_DIR ${LUMORA_TEXTURE_DIR})
  lumora_build_path(mainwindow_tests LUMORA_TEXTURE_GENERATOR $<TARGET_FILE:lumora-make-textures>)
endif()
