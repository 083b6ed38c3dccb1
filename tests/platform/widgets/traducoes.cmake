# Qt's own dialogs under the program's application object (its own main).
cheques_test(test_platform_traducoes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Traducoes.cpp LIBS platform_widgets)
