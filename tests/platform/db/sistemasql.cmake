# The system's own SQL texts on the schema the upgrade builds: needs the data layer for that schema.
if(TARGET data)
  cheques_test(tst_db_sistemasql SOURCES tst_sistemasql.cpp LIBS data)
endif()
