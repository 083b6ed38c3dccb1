# The whole program from its main window: every menu item and toolbar button opens its window.
if(TARGET shell_app AND TARGET data)
  cheques_test(tst_programa SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_programa.cpp LIBS shell_app data)
endif()
