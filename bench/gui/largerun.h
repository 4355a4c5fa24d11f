#pragma once

// What the benchmarks of the real main window share.

#include <cstddef>
#include <filesystem>

namespace Korvan::Bench {

// The large run archive of the window benchmarks: 96 chambers (six chips of sixteen, "A1" to
// "H2") of 20,000 clustered droplets over six channels, experiment "Large run".
inline constexpr std::size_t largeRunChips = 6;
inline constexpr std::size_t largeRunChambersPerChip = 16;
inline constexpr std::size_t largeRunDroplets = 20000;

// Written once, by a child process, so call it before the application exists.
const std::filesystem::path& largeRunArchive();
// The same run with electronic records, for the regulated edition.
const std::filesystem::path& largeRegulatedRunArchive();

// What a main window needs in a benchmark: the widget application, the shell's meta types and
// resources, and the research edition's services (set up once per process). False when the
// services could not be set up.
bool setUpShell();

// With KORVAN_BENCH_TRACE set, the log goes to the console with its trace lines (the plots'
// redraw times among them), and the benchmarks log every stall over 20 ms where it ends: what
// precedes a stall line is what the stall was made of.
bool traceStalls();

} // namespace Korvan::Bench
