cheques_test(test_platform_os SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_os.cpp LIBS platform_os)
