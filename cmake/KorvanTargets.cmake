# korvan_library(<name> [PUBLIC <targets>...] [PRIVATE <targets>...])
# A static library made of every source below the calling folder. Headers are reached as
# "<folder>/<file>.h" through the parent include directory (lib/).
function(korvan_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
  if(NOT sources MATCHES "\\.cpp")
    # A library folder that has no code yet still gives its target, so that users can link it.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// This library has no sources yet.\n")
    list(APPEND sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

include(KorvanSuiteTests)

# korvan_sanitizer_suppressions(<target>): in the sanitizer build, the leak checker of a test program
# passes over the known leaks inside third-party libraries (tests/sanitizer/leaksuppressions.cpp).
function(korvan_sanitizer_suppressions target)
  if(KORVAN_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizer/leaksuppressions.cpp)
  endif()
endfunction()

# korvan_test_suite(<library>): one GoogleTest executable for tests/<library>/; ctest runs it one
# GoogleTest suite per entry (see KorvanSuiteTests.cmake).
function(korvan_test_suite lib)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${lib}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${lib}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${lib})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${lib} ${ARG_LIBS} testsupport GTest::gmock GTest::gtest_main Qt5::Test)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # Fixture files live beside the tests; the folder is compiled in, so a test runs from anywhere.
  target_compile_definitions(${target} PRIVATE KORVAN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${lib}/data")
  korvan_sanitizer_suppressions(${target})
  korvan_add_suite_tests(${target} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
