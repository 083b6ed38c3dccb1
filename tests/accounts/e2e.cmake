# The typical request end to end: a cheque settled in the cheque register, then its credit in the
# movements window, reconciled and printed, then gone when the cheque is open again.
if(TARGET accounts AND TARGET cheques_register AND TARGET data)
  cheques_test(test_accounts_pedido SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PedidoTipico.cpp
               LIBS accounts cheques_register data shell_services platform_report platform_widgets platform_db)
endif()
