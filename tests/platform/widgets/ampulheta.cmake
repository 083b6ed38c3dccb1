# The hourglass every command shows.
cheques_test(test_platform_ampulheta SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Ampulheta.cpp LIBS platform_widgets)
