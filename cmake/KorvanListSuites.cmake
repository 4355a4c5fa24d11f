# Included by ctest (see KorvanSuiteTests.cmake) with KORVAN_SUITE_EXECUTABLE, KORVAN_SUITE_CTEST_FILE
# and KORVAN_SUITE_PROPERTIES set: writes one add_test per suite the executable lists.
execute_process(COMMAND "${KORVAN_SUITE_EXECUTABLE}" --gtest_list_tests
                TIMEOUT 60 OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${KORVAN_SUITE_EXECUTABLE} failed (${result}):\n${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(properties "")
foreach(item IN LISTS KORVAN_SUITE_PROPERTIES)
  string(APPEND properties " [==[${item}]==]")
endforeach()
set(script "")
foreach(line IN LISTS lines)
  # A suite is an unindented line "<suite>." (a typed suite adds "  # TypeParam = ..."); the
  # indented lines below it are its cases.
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script "add_test([==[${suite}]==] [==[${KORVAN_SUITE_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
    if(KORVAN_SUITE_PROPERTIES)
      string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES${properties})\n")
    endif()
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
  endif()
endforeach()
file(WRITE "${KORVAN_SUITE_CTEST_FILE}" "${script}")
