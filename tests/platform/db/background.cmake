cheques_test(tst_db_background SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_background.cpp LIBS platform_db)
