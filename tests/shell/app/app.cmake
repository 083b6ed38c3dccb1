cheques_test(tst_inicio SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_inicio.cpp LIBS shell_app)
