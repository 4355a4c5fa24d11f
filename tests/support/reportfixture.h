#pragma once

#include "liblumetqt/io/loadedexperiment.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// A signed lumbra run "Fixture" over channels 0, 2, 4 (fluorophores F0.., targets T0.., exposures
// 100, 200, 300 ms) with eight chambers:
//   holder 1: chip C1 (position 1) A1, B1, C1, D1; chip C2 (position 2) A2, B2; chip C3 (position 3) A3
//   holder 2: chip C4 (position 4) B1
// poolings {0, 1, 2} and {3, 4, 5} (by default); populations P0 (first channel positive) and P1
// (second channel positive); samples S1..S8; reading details of scanner "LP950" SN "SN-17",
// operator "scanner.op" at "2026-01-02T03:04:05"; protocol key 3 (no tag, name "Standard", a
// partition program and a thermocycling program of one step and a loop x40) used by the chambers
// of C1 and C4, protocol key 5 (tag "FAST", no program) used by C2; signature by "Anna Kowalska"
// dated 0 for "Approval"; two audit entries.
struct ReportFixtureOptions
{
    std::optional<std::int32_t> chipType = 0;
    std::vector<std::wstring> chamberNames{L"A1", L"B1", L"C1", L"D1", L"A2", L"B2", L"A3", L"B1"};
    bool signature = true;
    std::size_t auditEntries = 2;
    std::vector<std::vector<std::size_t>> poolings{{0, 1, 2}, {3, 4, 5}};
};

LibLumetQt::IO::LoadedExperiment reportFixture(const ReportFixtureOptions& options = {});

// Runs the work on another thread while this thread runs its event loop, as the application runs
// the report beside the window, and gives the work's result.
std::wstring runBesideEventLoop(const std::function<std::wstring()>& work);

} // namespace Korvan::TestSupport
