# The editor-view side of the layer: plug view, plug frame, parameter finder,
# context menus.
halvex_add_test(hx_vst3_views_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/views_test.cpp
  LIBS hx_vst3)
