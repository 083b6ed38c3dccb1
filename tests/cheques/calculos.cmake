# The cheque calculations: real due date, interest, IOF, net value and the rate from a typed net.
if(TARGET cheques_register)
  cheques_test(test_cheques_calculos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChequeCalculos.cpp
               LIBS cheques_register platform_db)
endif()
