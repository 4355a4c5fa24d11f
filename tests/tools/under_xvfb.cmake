# cmake -DTEST=<gtest program> -DFILTER=<gtest filter> -P under_xvfb.cmake
# Runs the tests under a private X server with Mesa's software OpenGL. Prints "SKIPPED (no X server)"
# (which the ctest entry maps to a skip) when no X server can be started here; a test that GoogleTest
# skips prints "[  SKIPPED ]", which must not turn the failures of the others into a skip.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIPPED (no X server): xvfb-run is not installed")
  return()
endif()
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
          ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 ${TEST} --gtest_filter=${FILTER}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(errors)
  message("${errors}")
endif()
if(NOT result EQUAL 0)
  if(NOT output MATCHES "\\[==========\\]")
    if(errors MATCHES "Xvfb failed to start|could not connect to display")
      message("SKIPPED (no X server): none started")
      return()
    endif()
  endif()
  message(FATAL_ERROR "the tests under Xvfb failed (exit ${result})")
endif()
