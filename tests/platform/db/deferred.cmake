cheques_test(tst_db_deferred SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_deferred.cpp LIBS platform_db)
