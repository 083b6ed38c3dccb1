# The register's dialogs: account chooser, cheque filter and CMC7 reader, driven offscreen.
if(TARGET cheques_register)
  foreach(pair "escolhaconta;frmEscolhaConta" "filtrocheques;frmFiltroCheques" "cmc;frmCMC")
    list(GET pair 0 name)
    list(GET pair 1 file)
    cheques_test(test_cheques_${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${file}.cpp
                 LIBS cheques_register shell_services platform_widgets platform_db)
  endforeach()
endif()
