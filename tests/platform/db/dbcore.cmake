cheques_test(tst_db_database SOURCES tst_database.cpp LIBS platform_db)
cheques_test(tst_db_dialect SOURCES tst_dialect.cpp LIBS platform_db)
cheques_test(tst_db_currency SOURCES tst_currency.cpp LIBS platform_db)
cheques_test(tst_db_maintenance SOURCES tst_maintenance.cpp LIBS platform_db)
