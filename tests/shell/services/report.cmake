# One-statement SQL and report printing through the main window's report control.
if(TARGET shell_services)
  cheques_test(test_services_relatorio SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_relatorio.cpp LIBS shell_services)
endif()
