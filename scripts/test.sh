#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

build=${KORVAN_BUILD_DIR:-build}
jobs=$(nproc)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

# Line tables only: backtraces keep file and line, the build is much cheaper. A developer's own
# -DKORVAN_DEBUG_INFO=full in KORVAN_CMAKE_ARGS comes later and wins.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_TEST_SERVICES=ON -DKORVAN_REGULATED_EDITION=OFF -DKORVAN_DEBUG_INFO=lines ${KORVAN_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# install-deps.sh generated every locale the tests set: a test that cannot set one fails here
# instead of skipping, so that this run never passes having tested nothing.
export KORVAN_REQUIRE_LOCALES=1
cd "$build"
# Under a decimal comma: a number written or read through the process locale fails a test.
LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j "$jobs" --timeout 600

# The suites that write files, exports, reports, logs and audit records once more under a locale
# whose digits are not ASCII: a date or number written through the process locale (or Qt's system
# locale) fails them there. RunLocale checks that the locale exists, else they would run under C.
writers=(
  CsvWriterTest DropletLevelTest DropletLevelCoordinatesTest ExportPathsTest ExportTablesTest ExporterTest
  PostProcessingExportTest ResultsCellsTest XlsxWritterTest
  ChamberRecord ExperimentFileTest ExperimentFileResearchTest ExperimentSaverTest SaveFile SettingsFileIo
  LmaDocument LmxWriter LmxTemplateSave PlotSettingsFile CompensationFile ZavDataImport ZavDataRoad
  FormatTimestamp PdfReportTest ReportSectionsTest ResultSectionsTest ReportCellsTest PdfDocumentTest
  LogTest NumberText DateTime RegulatoryDataFile RegulatoryDataAuditTrail RunLocale
  ExportWidgetTest ExperimentFiles SideFiles ReportPanelTest SignaturePageTest
)
pattern="(^|/)($(IFS='|'; echo "${writers[*]}"))\$"
LC_ALL=fa_IR.UTF-8 ctest --output-on-failure -j "$jobs" --timeout 600 -R "$pattern"

# --- The program a user starts ------------------------------------------------------------------
# run.sh reuses this folder with the test services switched off: the program it builds there must
# refuse the test switches. It is built here as the regulated edition, which keeps that edition
# compiling; only the few files that depend on either choice are compiled again.
cd "$root"
KORVAN_BUILD_DIR="$build" KORVAN_RUN_BUILD_ONLY=1 \
  KORVAN_CMAKE_ARGS="${KORVAN_CMAKE_ARGS:-} -DKORVAN_REGULATED_EDITION=ON" bash "$root/scripts/run.sh"
bash "$root/scripts/check-no-test-services.sh" "$build/src/LP950Analysis"
