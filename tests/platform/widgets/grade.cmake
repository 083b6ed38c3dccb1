# The grid bound to a record set: its columns' least widths and its moves while the keys are read.
cheques_test(test_platform_grade SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Grade.cpp LIBS platform_widgets platform_db)
