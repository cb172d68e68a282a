# Tests of the GUI library and of the application (headless, offscreen platform).
lumora_test_folder(gui lumora_gui Qt6::Test)
if(TARGET lumora_app)
  lumora_test_folder(app lumora_app Qt6::Test)
  foreach(folder mainwindow series postprocessing docks modules)
    lumora_test_folder(${folder} lumora_app Qt6::Test)
  endforeach()
endif()
