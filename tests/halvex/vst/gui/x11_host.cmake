# The editor in a host's X11 window, under a private Xvfb the test starts.
if(TARGET hx_gdiplus AND TARGET orvanto_resources AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  halvex_add_test(toolkit_x11_host_test LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11_host_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/gdiplus_environment.cpp
    LIBS halvex_vst_gui hx_vst3_hosting halvex_test_xvfb halvex_test_x11_input)
  set_property(TEST toolkit_x11_host_test APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/fontconfig.supp")
endif()
