cheques_test(test_platform_backup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CopiaSeguranca.cpp LIBS platform_backup)
