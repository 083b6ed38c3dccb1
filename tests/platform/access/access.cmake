cheques_test(test_platform_access SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ControleAcesso.cpp LIBS platform_access)
