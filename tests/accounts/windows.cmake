# The accounts register and the movements window driven offscreen on a data folder with the real
# schema, and the typical request through the cheque register into the movements window.
if(TARGET accounts AND TARGET data)
  foreach(pair "contastipos;frmContasTipos" "contasfluxo;frmContasFluxo")
    list(GET pair 0 name)
    list(GET pair 1 file)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_${file}.cpp)
      cheques_test(test_accounts_${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${file}.cpp
                   LIBS accounts data shell_services platform_report platform_widgets platform_db)
    endif()
  endforeach()
endif()
