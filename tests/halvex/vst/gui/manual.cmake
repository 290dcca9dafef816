# The manual opener: the table written into a new private folder, the page
# handed to the shell.
halvex_add_test(toolkit_manual_opener_test LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manual_opener_test.cpp
  LIBS halvex_vst_gui)
