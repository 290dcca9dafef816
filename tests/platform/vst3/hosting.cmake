# The host side on Linux: the run loop our hosts give editor views.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  halvex_add_test(hx_vst3_run_loop_test LABEL platform
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_loop_test.cpp
    LIBS hx_vst3_hosting)
endif()
