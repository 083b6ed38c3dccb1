# The client reports dialog on a fixture of 120 clients: range, order, kinds, refusals, search,
# with each report's PDF read back.
if(TARGET clients AND TARGET data)
  cheques_test(test_clients_relatorios SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmRelClientes.cpp
               LIBS clients data shell_services platform_report platform_widgets platform_db)
endif()
