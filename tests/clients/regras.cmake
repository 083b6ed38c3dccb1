# The client rules without a window: checks, row values, codes, notes stamp, photograph sizes,
# picker paths and bars, report range.
if(TARGET clients AND TARGET data)
  cheques_test(test_clients_regras SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Regras.cpp
               LIBS clients data shell_services platform_widgets platform_db)
endif()
