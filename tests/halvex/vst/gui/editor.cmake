# The editor frame, its style sheet and context menu, and the widgets. They
# draw and dispatch through our VSTGUI layer, which needs the GDI+ layer.
if(TARGET hx_gdiplus AND TARGET orvanto_resources)
  halvex_add_test(toolkit_editor_test LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_frame_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/context_menu_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/style_sheet_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/gdiplus_environment.cpp
    LIBS halvex_vst_gui halvex_test_executable_name)
  halvex_add_test(toolkit_widgets_test LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/editor_preview_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/gdiplus_environment.cpp
    LIBS halvex_vst_gui halvex_test_json)
  # Labels looking up installed fonts reach fontconfig's own start-up leak.
  set_property(TEST toolkit_editor_test toolkit_widgets_test APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/fontconfig.supp")
endif()
