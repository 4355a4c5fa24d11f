# The translation catalogues. Each catalogue collects the texts of a set of source folders; the
# build runs lupdate over them into the catalogue's .ts files in the source tree (so a text added
# to the code shows up there as unfinished) and compiles the .ts files to .qm files.
#
# lupdate runs without source locations and without obsolete entries: a catalogue changes only when
# a text changes, never because a line moved, and the result depends on the sources alone.

# korvan_translation_catalogue(<prefix> FOLDERS <folder>... [EXCLUDE <regex>])
# Defines, for the languages of KORVAN_LANGUAGES, the rules that keep
# src/translations/<prefix>_<language>.ts current and compile it to <prefix>_<language>.qm, and
# appends the .qm files to KORVAN_TRANSLATION_FILES; the global property KORVAN_CATALOGUES gathers
# "<prefix>|<list file>" for the check that the catalogues are complete.
set(KORVAN_LANGUAGES en zh)
set(KORVAN_TRANSLATIONS_DIR ${CMAKE_SOURCE_DIR}/src/translations)
set(KORVAN_LUPDATE_OPTIONS -silent -locations none -no-obsolete -I ${CMAKE_SOURCE_DIR}/src -I ${CMAKE_SOURCE_DIR}/lib)

function(korvan_translation_catalogue prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "FOLDERS")
  set(sources "")
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  list(SORT sources)
  # A list file keeps the command line short and the order of the files fixed.
  set(list_file ${CMAKE_BINARY_DIR}/translations/${prefix}_sources.lst)
  list(JOIN sources "\n" list_text)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${list_text}\n")

  foreach(language IN LISTS KORVAN_LANGUAGES)
    set(ts ${KORVAN_TRANSLATIONS_DIR}/${prefix}_${language}.ts)
    set(qm ${CMAKE_BINARY_DIR}/translations/${prefix}_${language}.qm)
    add_custom_command(
      OUTPUT ${qm}
      COMMAND Qt5::lupdate ${KORVAN_LUPDATE_OPTIONS} @${list_file} -ts ${ts}
      COMMAND Qt5::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${sources} ${list_file} ${ts}
      COMMENT "Updating and compiling ${prefix}_${language}"
      VERBATIM)
    list(APPEND KORVAN_TRANSLATION_FILES ${qm})
  endforeach()
  set(KORVAN_TRANSLATION_FILES ${KORVAN_TRANSLATION_FILES} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY KORVAN_CATALOGUES "${prefix}|${list_file}")
endfunction()
