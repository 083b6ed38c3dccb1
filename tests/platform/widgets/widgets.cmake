cheques_test(test_platform_widgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgets.cpp LIBS platform_widgets)
# Full stacks for the leak check, so that lsan.supp can tell Qt's own leak when a slot throws on
# purpose from one of ours (Qt's libraries keep no frame pointers for the fast unwinder).
set_property(TEST test_platform_widgets PROPERTY ENVIRONMENT_MODIFICATION
             "ASAN_OPTIONS=set:detect_leaks=1:fast_unwind_on_malloc=0")
