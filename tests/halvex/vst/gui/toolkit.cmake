# The editor toolkit's core: properties, float images, embedded files and the
# resource cache.
halvex_add_test(toolkit_float_image_test LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/float_rgba_image_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gdiplus_environment.cpp
  LIBS halvex_vst_gui)
halvex_add_test(toolkit_properties_test LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/properties_test.cpp
  LIBS halvex_vst_gui halvex_test_json)

if(TARGET orvanto_resources)
  halvex_add_test(toolkit_embedded_files_test LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/embedded_files_test.cpp
    LIBS halvex_vst_gui)
  target_compile_definitions(toolkit_embedded_files_test PRIVATE
    HALVEX_RESOURCE_MANIFEST="${HALVEX_RESOURCE_MANIFEST}")
endif()

if(TARGET hx_gdiplus AND TARGET orvanto_resources)
  halvex_add_test(toolkit_resource_cache_test LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/resource_cache_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gdiplus_environment.cpp
    LIBS halvex_vst_gui)
  # The generic sans-serif family is found through fontconfig, whose start-up
  # keeps a block of its configuration for good.
  set_property(TEST toolkit_resource_cache_test APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/fontconfig.supp")
endif()
