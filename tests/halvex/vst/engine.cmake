# Parameter intake of the real-time processor base (the engine's area).
halvex_add_test(halvex_vst_parameter_intake_test LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/parameter_intake_test.cpp
  LIBS halvex_vst orvanto_test_host_block)
