# The simulation's calculations, alone and as a chain that writes rows of SIMULA on the real schema.
if(TARGET discount AND TARGET data)
  cheques_test(test_discount_calculos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SimulaCalculos.cpp
               LIBS discount data shell_services platform_db)
  target_include_directories(test_discount_calculos PRIVATE ${CMAKE_SOURCE_DIR}/tests/cheques)
endif()
