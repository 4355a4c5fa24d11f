# Precompiled headers: the standard library, Qt, Boost and GoogleTest headers that most files of a
# target include are parsed once per target rather than once per file, which was more than half of
# each file's compile time. Only headers from outside the project are listed, so that editing our own
# headers never rebuilds a precompiled header. Off with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON.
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
# libraries' Boost headers) or widgets; test executables add GoogleTest and QtTest (and the Boost
# headers, which the test support brings). Targets not built in this configuration are skipped.
function(korvan_precompile kind)
  set(headers ${korvan_pch_std} ${korvan_pch_core})
  if(kind STREQUAL "gui" OR kind STREQUAL "widgets")
    list(APPEND headers ${korvan_pch_gui} ${korvan_pch_boost})
  endif()
  if(kind STREQUAL "widgets")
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
  endforeach()
endfunction()

korvan_precompile(core libutils libhttpclient libelectronicrecords libpdfgenerator
                  test_libutils test_libhttpclient test_libelectronicrecords test_libpdfgenerator)
korvan_precompile(gui libzavcore liblumetqt report testsupport threedee korvan_bench
                  test_libzavcore test_liblumetqt test_report test_threedee)
korvan_precompile(widgets liblumetgui guitools zoningeditor lp950shell korvan_screens korvan_gui_bench
                  test_liblumetgui test_guitools test_zoningeditor test_lp950shell)
