# The quick-search dialog, driven offscreen on a small client table.
cheques_test(test_services_busca SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmBusca.cpp LIBS shell_services)
