# Stand-alone receipts: the amount and month in words, codes and checks, the register and its entry
# dialog driven offscreen on the real schema, and the receipt printed to PDF and read back.
if(TARGET mailing AND TARGET data)
  cheques_test(test_mailing_recibos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Recibos.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/Apoio.h
               LIBS mailing data shell_services platform_report platform_widgets platform_db)
endif()
