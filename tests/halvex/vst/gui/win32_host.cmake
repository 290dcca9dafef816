# The editor in a host's HWND, under Wine on the virtual display the Windows
# tests run on.
if(TARGET hx_gdiplus AND TARGET orvanto_resources AND HALVEX_WINDOWS)
  halvex_add_test(toolkit_win32_host_test LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_host_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gdiplus_environment.cpp
    LIBS halvex_vst_gui hx_vst3_hosting)
  # One virtual desktop for all Windows tests: the window tests take turns
  # on it, so that one's windows and synthetic input never meet another's.
  set_tests_properties(toolkit_win32_host_test PROPERTIES RESOURCE_LOCK wine_desktop)
endif()
