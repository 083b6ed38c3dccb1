# Saving, editing, settling and deleting cheques, on a data file with the real schema: the rules
# alone, then the register window driven as a user drives it.
if(TARGET cheques_register AND TARGET data)
  cheques_test(test_cheques_gravacao SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChequeGravacao.cpp
               LIBS cheques_register data shell_services platform_widgets platform_db)
  cheques_test(test_cheques_liquidacao SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmChequesLiquidacao.cpp
               LIBS cheques_register data shell_services platform_report platform_widgets platform_db)
endif()
