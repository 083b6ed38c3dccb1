# The client register window driven offscreen on a data folder with the real schema: entry,
# checks, close box, navigation, delete, search, reports, photograph, and a cheque of the register
# for a client created there.
if(TARGET clients AND TARGET data AND TARGET cheques_register)
  cheques_test(test_clients_cadastro SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmClientes.cpp
               LIBS clients cheques_register data shell_services platform_report platform_widgets platform_db)
endif()
