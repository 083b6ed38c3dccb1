cheques_test(test_platform_utilities SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Utilitarios.cpp LIBS platform_utilities)
