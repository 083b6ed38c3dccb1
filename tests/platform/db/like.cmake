# A typed text turned into a LIKE pattern that matches only itself.
cheques_test(tst_db_likeliteral SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_likeliteral.cpp LIBS platform_db)
