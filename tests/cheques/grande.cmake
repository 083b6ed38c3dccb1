# The cheque register on a list longer than a grid's first page, the user acting before it is all read.
if(TARGET cheques_register AND TARGET data)
  cheques_test(test_cheques_register_grande SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegistroGrande.cpp
               LIBS cheques_register data shell_services platform_widgets platform_db)
endif()
