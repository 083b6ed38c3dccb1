# One-statement SQL and report printing through the main window's report control.
# The shipped layouts are also printed on the schema the upgrade builds.
if(TARGET shell_services AND TARGET data)
  cheques_test(test_services_relatorio SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_relatorio.cpp LIBS shell_services data)
endif()
