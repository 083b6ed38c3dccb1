# The cheque register open on a damaged data file, repaired from the error reporter's question.
if(TARGET cheques_register AND TARGET data)
  cheques_test(test_cheques_repair SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ReparoRegistro.cpp
               LIBS cheques_register data shell_services platform_db)
endif()
