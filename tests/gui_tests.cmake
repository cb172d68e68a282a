# Tests of the GUI library and of the application layers (headless, offscreen platform).
if(TARGET lumora_series)
  lumora_test_folder(series lumora_series Qt6::Test)
endif()
if(NOT LUMORA_SCOPE STREQUAL "all")
  return()
endif()
lumora_test_folder(gui lumora_gui Qt6::Test)
lumora_test_folder(app lumora_appcore Qt6::Test)
lumora_test_folder(mainwindow lumora_mainwindow Qt6::Test)
foreach(folder postprocessing docks modules)
  lumora_test_folder(${folder} lumora_mainwindow Qt6::Test)
endforeach()
# The start-up tests run the program itself; the translation tests compile catalogues.
if(TARGET app_tests AND TARGET lumora)
  add_dependencies(app_tests lumora)
  find_program(LUMORA_LRELEASE lrelease HINTS /usr/lib/qt6/bin)
  target_compile_definitions(app_tests PRIVATE LUMORA_PROGRAM="$<TARGET_FILE:lumora>"
                                               LUMORA_LRELEASE="${LUMORA_LRELEASE}")
endif()
# The main-window tests run in the folder of the shipped program files; one of them starts the
# program itself.
if(TARGET mainwindow_tests)
  target_compile_definitions(mainwindow_tests PRIVATE LUMORA_PROGRAM_FILES="${CMAKE_SOURCE_DIR}/resources/program")
  if(TARGET lumora)
    add_dependencies(mainwindow_tests lumora)
    target_compile_definitions(mainwindow_tests PRIVATE LUMORA_PROGRAM="$<TARGET_FILE:lumora>")
  endif()
endif()
