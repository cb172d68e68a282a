# Tests of the GUI library and of the application (headless, offscreen platform).
lumora_test_folder(gui lumora_gui Qt6::Test)
if(TARGET lumora_app)
  lumora_test_folder(app lumora_app Qt6::Test)
  foreach(folder mainwindow series postprocessing docks modules)
    lumora_test_folder(${folder} lumora_app Qt6::Test)
  endforeach()
endif()
# The start-up tests run the program itself; the translation tests compile catalogues.
if(TARGET app_tests AND TARGET lumora)
  add_dependencies(app_tests lumora)
  find_program(LUMORA_LRELEASE lrelease HINTS /usr/lib/qt6/bin)
  target_compile_definitions(app_tests PRIVATE LUMORA_PROGRAM="$<TARGET_FILE:lumora>"
                                               LUMORA_LRELEASE="${LUMORA_LRELEASE}")
endif()
# The image decoder process is tested from the application tests.
foreach(target app_tests mainwindow_tests)
  if(TARGET ${target} AND TARGET lumora-imagedecode)
    add_dependencies(${target} lumora-imagedecode)
    target_compile_definitions(${target} PRIVATE LUMORA_IMAGEDECODE="$<TARGET_FILE:lumora-imagedecode>")
  endif()
endforeach()
# The main-window tests run in the folder of the shipped program files; one of them starts the
# program itself.
if(TARGET mainwindow_tests)
  target_compile_definitions(mainwindow_tests PRIVATE LUMORA_PROGRAM_FILES="${CMAKE_SOURCE_DIR}/resources/program")
  if(TARGET lumora)
    add_dependencies(mainwindow_tests lumora)
    target_compile_definitions(mainwindow_tests PRIVATE LUMORA_PROGRAM="$<TARGET_FILE:lumora>")
  endif()
endif()
