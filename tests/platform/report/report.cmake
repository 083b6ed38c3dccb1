# The report engine: the formula language, then report files, rendering and the preview window.
if(TARGET platform_report)
  cheques_test(test_report_formula SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_formula.cpp ${CMAKE_CURRENT_LIST_DIR}/Fixture.cpp
               LIBS platform_report)
  cheques_test(test_report_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_engine.cpp ${CMAKE_CURRENT_LIST_DIR}/Fixture.cpp
               LIBS platform_report)
endif()
