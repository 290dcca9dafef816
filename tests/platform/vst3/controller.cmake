# The edit-controller base, its parameter objects and container.
halvex_add_test(hx_vst3_edit_controller_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_controller_test.cpp
  LIBS hx_vst3 hx_vst3_hosting halvex_test_host)
