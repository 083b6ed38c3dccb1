cheques_test(test_platform_errorlog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegistroErros.cpp LIBS platform_errorlog)
