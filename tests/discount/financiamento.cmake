# The financing calculator: the instalment formula as a table of cases, and the window offscreen.
if(TARGET discount)
  cheques_test(test_discount_financiamento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmCalculosFin.cpp
               LIBS discount shell_services platform_widgets)
endif()
