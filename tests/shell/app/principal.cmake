cheques_test(tst_principal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_principal.cpp LIBS shell_app)
