cheques_test(test_platform_widgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgets.cpp LIBS platform_widgets)
