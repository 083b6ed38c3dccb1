# The shared routines of the shell: pure rules first, then those on the windows and the database.
if(TARGET shell_services)
  cheques_test(test_services_modulo SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Tessar.cpp LIBS shell_services)
  cheques_test(test_services_extenso SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Extenso.cpp LIBS shell_services)
  cheques_test(test_services_documentos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Documentos.cpp LIBS shell_services)
  cheques_test(test_services_rotinas SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Rotinas.cpp LIBS shell_services)
  cheques_test(test_services_feriados SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Feriados.cpp LIBS shell_services)
endif()
