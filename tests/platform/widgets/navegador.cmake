# The record navigator over a record set of a scratch database.
cheques_test(test_platform_navegador SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Navegador.cpp
             LIBS platform_widgets platform_db)
