# Component, audio-effect and bus bases of the layer as a host drives them.
halvex_add_test(hx_vst3_component_test LABEL platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/component_test.cpp
  LIBS hx_vst3 hx_vst3_hosting)
