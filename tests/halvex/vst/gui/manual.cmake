# The manual opener: the table written into a new private folder, the page
# handed to the shell. The test drives our Win32 stand-in's files, locale and
# shell (POSIX only).
if(NOT HALVEX_WINDOWS)
  halvex_add_test(toolkit_manual_opener_test LABEL "toolkit;posix"
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/manual_opener_test.cpp
    LIBS halvex_vst_gui)
endif()
