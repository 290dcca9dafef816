# Parameter intake of the real-time processor base (the engine's area).
halvex_add_test(halvex_vst_parameter_intake_test LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/parameter_intake_test.cpp
  LIBS hx_vst3)
target_include_directories(halvex_vst_parameter_intake_test PRIVATE
  ${CMAKE_SOURCE_DIR}/source ${CMAKE_SOURCE_DIR}/tests)
