# Checks that the translation catalogues of one prefix are complete against the sources: each .ts
# file is copied, lupdate brings the copy up to date from the sources (as the build does), and the
# copy may then hold no unfinished or empty translation. A text added to the code without its
# translation, or a catalogue that was never updated, fails here.
#
# -DLUPDATE=<lupdate> -DPREFIX=<prefix> -DLIST=<file list> -DTS_DIR=<folder of the .ts files>
# -DWORK=<scratch folder> -DLANGUAGES=<en;zh> -DOPTIONS=<lupdate options>
foreach(variable LUPDATE PREFIX LIST TS_DIR WORK LANGUAGES)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(failures "")
foreach(language IN LISTS LANGUAGES)
  set(name ${PREFIX}_${language}.ts)
  if(NOT EXISTS ${TS_DIR}/${name})
    string(APPEND failures "${name}: missing\n")
    continue()
  endif()
  file(MAKE_DIRECTORY ${WORK})
  file(COPY_FILE ${TS_DIR}/${name} ${WORK}/${name})
  # Relative names in the list are taken from the list's folder.
  get_filename_component(list_dir ${LIST} DIRECTORY)
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${LIST} -ts ${WORK}/${name} WORKING_DIRECTORY ${list_dir}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
  endif()
  file(READ ${WORK}/${name} text)
  string(REGEX MATCHALL "<message[ >]" messages "${text}")
  list(LENGTH messages total)
  if(total EQUAL 0)
    string(APPEND failures "${name}: no message at all\n")
  endif()
  # Every message that lupdate added or left open, with its source text for the report.
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?(<extracomment>[^<]*</extracomment>[^<]*)?<translation type=\"unfinished\"" open "${text}")
  string(REGEX MATCHALL "<translation></translation>|<numerusform></numerusform>" empty "${text}")
  string(REGEX MATCHALL "type=\"unfinished\"" unfinished "${text}")
  list(LENGTH unfinished open_count)
  list(LENGTH empty empty_count)
  message(STATUS "${name}: ${total} messages, ${open_count} unfinished, ${empty_count} empty")
  if(open_count GREATER 0 OR empty_count GREATER 0)
    string(APPEND failures "${name}: ${open_count} unfinished and ${empty_count} empty of ${total} messages\n")
    foreach(entry IN LISTS open)
      string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
      string(APPEND failures "    unfinished: ${source}\n")
    endforeach()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Incomplete translation catalogues:\n${failures}")
endif()
