cheques_test(tst_db_numbertext SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_numbertext.cpp LIBS platform_db)
