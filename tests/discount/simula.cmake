# The simulation window driven offscreen on a data folder with the real schema, and its reports.
if(TARGET discount AND TARGET data)
  cheques_test(test_discount_simula SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmSimula.cpp
               LIBS discount data shell_services platform_report platform_widgets platform_db)
  target_include_directories(test_discount_simula PRIVATE ${CMAKE_SOURCE_DIR}/tests/cheques)
endif()
