# The configuration dialog, driven offscreen on a data file with the CONFIG table.
cheques_test(test_app_config SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmConfig.cpp LIBS shell_app)
