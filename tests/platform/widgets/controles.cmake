# The button, caption and date-box factory of the windows.
cheques_test(test_platform_controles SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Controles.cpp
             LIBS platform_widgets test_support)
