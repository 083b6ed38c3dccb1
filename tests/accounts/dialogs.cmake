# The date-interval and movement filter dialogs, driven offscreen.
if(TARGET accounts)
  cheques_test(test_accounts_dialogos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Dialogos.cpp
               LIBS accounts shell_services platform_widgets platform_db)
endif()
