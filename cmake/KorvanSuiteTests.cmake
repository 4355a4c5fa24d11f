# korvan_add_suite_tests(<target> [PROPERTIES <name> <value>...])
# One ctest entry per GoogleTest suite of a test executable, named after the suite and run as
# --gtest_filter=<suite>.*: the cases of a suite share one process (and one QApplication) instead
# of starting one each. A failure still names its case in the output. The suites are listed just
# before the tests run, as with gtest_discover_tests(... DISCOVERY_MODE PRE_TEST), so that a new
# suite needs no reconfigure.
function(korvan_add_suite_tests target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(executable "$<TARGET_FILE:${target}>")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[${executable}]==])
  if(NOT EXISTS [==[${ctest_file}]==] OR [==[${executable}]==] IS_NEWER_THAN [==[${ctest_file}]==]
     OR [==[${include_file}]==] IS_NEWER_THAN [==[${ctest_file}]==]
     OR [==[${CMAKE_SOURCE_DIR}/cmake/KorvanListSuites.cmake]==] IS_NEWER_THAN [==[${ctest_file}]==])
    set(KORVAN_SUITE_EXECUTABLE [==[${executable}]==])
    set(KORVAN_SUITE_CTEST_FILE [==[${ctest_file}]==])
    set(KORVAN_SUITE_PROPERTIES [==[${ARG_PROPERTIES}]==])
    include([==[${CMAKE_SOURCE_DIR}/cmake/KorvanListSuites.cmake]==])
  endif()
  include([==[${ctest_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
