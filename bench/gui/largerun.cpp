/*
 * Builds the large run archives that the window benchmarks open, and sets up the shell that those
 * benchmarks share. Each archive path is a function-local static. The archive is therefore written
 * by a child process only on the first call, into one temporary folder that both archives share
 * for the rest of the process. setUpShell and traceStalls likewise do their work on the first call
 * and return the kept outcome after that.
 */
#include "largerun.h"

#include "shell/metatypes.h"
#include "shell/startup.h"

#include "guisupport/widgetapplication.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"
#include "support/zavrunbuilder.h"

#include "liblumetqt/regulated/regulatorydataservice.h"

#include "libutils/log.h"

#include <QCoreApplication>

#include <cstdint>
#include <string>

namespace Korvan::Bench {

namespace {

// Written by a child process, so that the droplets never take the benchmark's own memory.
std::filesystem::path writeLargeRun(const TestSupport::TempFolder& folder, const char* name, bool withRecords)
{
    const auto file = folder.file(name);
    TestSupport::runInChildProcess([&file, withRecords] {
        TestSupport::ZavRunBuilder builder({{0, 120}, {1, 200}, {2, 250}, {3, 400}, {4, 300}, {5, 350}}, 3);
        builder.experimentField("std_experiment_name", "Large run");
        // The seed rises by one per chamber, so each chamber gets its own droplet pattern, while
        // the same seeds are used each time the archive is written.
        std::uint32_t seed = 1;
        for (std::uint64_t chip = 0; chip < largeRunChips; ++chip) {
            builder.chip(chip, "LARGE-" + std::to_string(chip + 1));
            for (std::size_t place = 0; place < largeRunChambersPerChip; ++place) {
                TestSupport::ZavChamber chamber;
                chamber.droplets = TestSupport::clusteredDroplets(
                    largeRunDroplets, {{0, 0.3}, {1, 0.2}, {2, 0.1}, {3, 0.5}, {4, 0.25}, {5, 0.05}}, seed++, 0.02);
                // Two chambers per letter: place 0 is "A1", 1 is "A2", 2 is "B1", and place 15 is
                // "H2".
                builder.chamber(chip, std::string(1, static_cast<char>('A' + place / 2)) + std::to_string(place % 2 + 1),
                                chamber);
            }
        }
        // Only the regulated archive carries this entry, with an empty audit trail.
        if (withRecords)
            builder.raw().entry("RegulatoryData.json", R"({"audit_trail": []})");
        builder.write(file);
    });
    return file;
}

TestSupport::TempFolder& archiveFolder()
{
    static TestSupport::TempFolder folder;
    return folder;
}

} // namespace

const std::filesystem::path& largeRunArchive()
{
    static const auto path = writeLargeRun(archiveFolder(), "large.zavdata", false);
    return path;
}

const std::filesystem::path& largeRegulatedRunArchive()
{
    static const auto path = writeLargeRun(archiveFolder(), "large-regulated.zavdata", true);
    return path;
}

bool setUpShell()
{
    TestSupport::ensureWidgetApplication();
    Gui::registerMetaTypes();
    Gui::initShellResources();
    // The static is initialised once, so if the first set-up fails, every later call returns false
    // without trying again.
    static const auto services =
        LibLumetQt::RegulatoryDataService::setUpRegulatoryService(false, {}, {}, QCoreApplication::instance());
    return static_cast<bool>(services);
}

bool traceStalls()
{
    // The environment is read once, so console logging is initialised at most once per process.
    static const bool trace = [] {
        const bool wanted = qEnvironmentVariableIsSet("KORVAN_BENCH_TRACE");
        if (wanted)
            LibUtils::initConsoleLogging();
        return wanted;
    }();
    return trace;
}

} // namespace Korvan::Bench
