# The edit-controller base, its parameter objects and container.
halvex_add_test(hx_vst3_edit_controller_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_controller_test.cpp
  LIBS hx_vst3 hx_vst3_hosting)
target_include_directories(hx_vst3_edit_controller_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/controller)
