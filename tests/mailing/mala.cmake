# The mailing list: its window, filter dialog and report driven offscreen on the real schema, and the
# label file checked byte for byte with the print command started through a fake lp.
if(TARGET mailing AND TARGET data)
  cheques_test(test_mailing_mala SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MalaDireta.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/Apoio.h
               LIBS mailing data shell_services platform_report platform_widgets platform_db)
endif()
