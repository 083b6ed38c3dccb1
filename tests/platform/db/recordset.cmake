cheques_test(tst_recordset SOURCES tst_recordset.cpp LIBS platform_db Qt6::Widgets)
