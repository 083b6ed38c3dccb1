# The holiday table and its entry dialog, driven offscreen on the real schema; the cheque register's
# real due date read through the holidays entered there.
if(TARGET mailing AND TARGET data AND TARGET cheques_register)
  cheques_test(test_mailing_feriados SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Feriados.cpp
                                             ${CMAKE_CURRENT_LIST_DIR}/Apoio.h
               LIBS mailing cheques_register data shell_services platform_report platform_widgets platform_db)
endif()
