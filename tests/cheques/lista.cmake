# The cheque list builder: list and total queries, report formula and filter caption.
if(TARGET cheques_register)
  cheques_test(test_cheques_lista SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChequeLista.cpp
               LIBS cheques_register shell_services platform_report platform_db)
endif()
