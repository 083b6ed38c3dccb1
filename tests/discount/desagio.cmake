# The discount window driven offscreen on a fixture with the real schema: marks, total, CHE003, confirmation.
if(TARGET discount AND TARGET data AND TARGET cheques_register)
  cheques_test(test_discount_desagio SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmDesagio.cpp
               LIBS cheques_register discount data shell_services platform_report platform_widgets platform_db)
  target_include_directories(test_discount_desagio PRIVATE ${CMAKE_SOURCE_DIR}/tests/cheques)
endif()
