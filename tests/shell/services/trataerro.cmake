cheques_test(test_services_trataerro SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TrataErro.cpp LIBS shell_services)
