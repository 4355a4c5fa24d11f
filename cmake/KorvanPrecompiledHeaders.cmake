# Precompiled headers: the standard library, Qt, Boost and GoogleTest headers that most files of a
# target include are parsed once rather than once per file, which was more than half of each file's
# compile time. Only headers from outside the project are listed, so that editing our own headers
# never rebuilds a precompiled header. A precompiled header takes 100-330 MB on disk, so only the
# targets with many files have one. Off with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON.
set(korvan_pch_std <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map> <memory> <optional>
    <stdexcept> <string> <utility> <vector>)
set(korvan_pch_core <QObject> <QString> <QStringList> <QList> <QCoreApplication>)
set(korvan_pch_gui <QColor> <QImage>)
# What the public headers of libzavcore and liblumetqt bring into every file above them: more than
# half of the headers a typical test file reads.
set(korvan_pch_boost <boost/filesystem/path.hpp> <boost/property_tree/ptree.hpp> <boost/signals2/signal.hpp>)
set(korvan_pch_widgets <QWidget> <QApplication> <QLabel> <QPushButton> <QBoxLayout>)
set(korvan_pch_tests <gtest/gtest.h> <QTest> <QSignalSpy>)

# korvan_precompile(<kind> <targets>...): kind is core, gui (Qt GUI without widgets, and the
# libraries' Boost headers), widgets, or shell (widgets for users of the shell library, whose Qwt
# series store copy must come first); a test executable adds GoogleTest and QtTest. Test
# executables cannot share one: each compiles in its own fixture folder, a macro GCC checks.
# Targets not built in this configuration are skipped.
function(korvan_precompile kind)
  set(headers "")
  if(kind STREQUAL "shell" AND KORVAN_QWT_SERIES_STORE_FIX)
    list(APPEND headers "${KORVAN_QWT_SERIES_STORE_FIX}")
  endif()
  list(APPEND headers ${korvan_pch_std} ${korvan_pch_core})
  if(NOT kind STREQUAL "core")
    list(APPEND headers ${korvan_pch_gui} ${korvan_pch_boost})
  endif()
  if(kind STREQUAL "widgets" OR kind STREQUAL "shell")
    list(APPEND headers ${korvan_pch_widgets})
  endif()
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(target_headers ${headers})
    if(target MATCHES "^test_")
      list(APPEND target_headers ${korvan_pch_boost} ${korvan_pch_tests})
      list(REMOVE_DUPLICATES target_headers)
    endif()
    target_precompile_headers(${target} PRIVATE ${target_headers})
    set_target_properties(${target} PROPERTIES KORVAN_PRECOMPILED ON)
  endforeach()
endfunction()

# The targets of more than ten files.
korvan_precompile(core libutils libelectronicrecords test_libutils)
korvan_precompile(gui libzavcore liblumetqt testsupport test_liblumetqt test_libzavcore)
korvan_precompile(widgets liblumetgui test_liblumetgui)
korvan_precompile(shell lp950shell korvan_screens test_lp950shell)
