# Tests of the GUI library and of the application layers (headless, offscreen platform).
if(TARGET lumora_series)
  lumora_test_folder(series lumora_series Qt6::Test)
  # Their fixtures share names (kWidth, kHeight).
  set_target_properties(series_tests PROPERTIES UNITY_BUILD OFF)
endif()
if(NOT LUMORA_SCOPE STREQUAL "all")
  return()
endif()
lumora_test_folder(gui lumora_gui Qt6::Test)
lumora_test_folder(app lumora_appcore Qt6::Test)
lumora_unity(app_tests ${CMAKE_CURRENT_SOURCE_DIR}/app/test_desktop_registration.cpp)
lumora_test_folder(mainwindow lumora_mainwindow Qt6::Test)
foreach(folder postprocessing docks modules)
  lumora_test_folder(${folder} lumora_mainwindow Qt6::Test)
endforeach()
# The start-up tests run the program itself; the translation tests compile catalogues.
if(TARGET app_tests AND TARGET lumora)
  add_dependencies(app_tests lumora)
  find_program(LUMORA_LRELEASE lrelease HINTS /usr/lib/qt6/bin)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/test_startup.cpp TARGET_DIRECTORY app_tests
    PROPERTIES COMPILE_DEFINITIONS LUMORA_PROGRAM="$<TARGET_FILE:lumora>")
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/test_app_state.cpp TARGET_DIRECTORY app_tests
    PROPERTIES COMPILE_DEFINITIONS LUMORA_LRELEASE="${LUMORA_LRELEASE}")
endif()
# The main-window tests run in the folder of the shipped program files; one of them starts the
# program itself.
if(TARGET mainwindow_tests)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/mainwindow/mainwindow_test_env.cpp TARGET_DIRECTORY
    mainwindow_tests PROPERTIES COMPILE_DEFINITIONS LUMORA_PROGRAM_FILES="${CMAKE_SOURCE_DIR}/resources/program")
  if(TARGET lumora)
    add_dependencies(mainwindow_tests lumora)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/mainwindow/test_program.cpp TARGET_DIRECTORY
      mainwindow_tests PROPERTIES COMPILE_DEFINITIONS LUMORA_PROGRAM="$<TARGET_FILE:lumora>")
  endif()
endif()
