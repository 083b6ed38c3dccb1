# The accounts' rules on a data file with the real schema: totals, balances, codes, the delete of an
# account, the movement filter's SQL and formula, the statement's running balances, the interval.
if(TARGET accounts AND TARGET data)
  cheques_test(test_accounts_contas SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Contas.cpp
               LIBS accounts data shell_services platform_widgets platform_db)
endif()
