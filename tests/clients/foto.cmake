# The photograph picker over a folder of pictures: lists, preview, bars, view modes, buttons, drives.
if(TARGET clients AND TARGET data)
  cheques_test(test_clients_foto SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmBusca_Foto.cpp
               LIBS clients data shell_services platform_widgets platform_db)
endif()
