# The read-only look of boxes and the browse face of a record window's frames.
cheques_test(test_platform_leitura SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Leitura.cpp LIBS platform_widgets)
