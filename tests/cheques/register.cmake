# The cheque register window driven offscreen on a data folder with the real schema, and its reports.
if(TARGET cheques_register AND TARGET data AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_frmChequesRecebidos.cpp)
  cheques_test(test_cheques_register SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmChequesRecebidos.cpp
               LIBS cheques_register data shell_services platform_report platform_widgets platform_db)
endif()
