/*
 * Times reading an experiment archive through ExperimentFile over zip storage, querying its fields
 * in a fixed order. The archive is built once, on first use, into a temporary folder, so each
 * timed iteration only opens and reads it. Each iteration opens the archive and reads the
 * experiment fields. It then reads the chamber list, barcode and program id of each chip, and the
 * status, ids, flags and images of each chamber.
 */
#include "libzavcore/experimentfile.h"
#include "libzavcore/zipstorage.h"

#include "support/tempfolder.h"
#include "support/zavdatabuilder.h"

#include <benchmark/benchmark.h>

using namespace Korvan::LibZavCore::IO;
using Korvan::TestSupport::ZavDataBuilder;

namespace {

// Three chips of sixteen chambers, each chamber with its details, results, four channel images,
// a mask and raw files: about two thousand entries, as a full run gives.
const std::filesystem::path& threeChipArchive()
{
    // Static, so the folder and the archive in it outlive every benchmark call that reads the
    // path.
    static Korvan::TestSupport::TempFolder folder;
    // Built on the first call only; static local initialisation makes the lambda run once even if
    // several threads ask at the same time.
    static const auto path = [] {
        ZavDataBuilder builder;
        builder.experiment({{"chip_type", "VaskoV2"}, {"file_version", 3}, {"author", "bench"}});
        const auto image = ZavDataBuilder::png(16, 16, 128);
        const auto mask = ZavDataBuilder::png(16, 16, 255);
        const nlohmann::json flag = {{"name", "focus"}, {"value", "ok"}, {"color", "Green"}};
        // Three chips times sixteen chambers gives 48 chambers, each with 4 channel images, 1 mask
        // and 30 CSV files, so 48 × 35 = 1680 files besides the details and results.
        for (std::uint64_t chip : {0u, 1u, 2u}) {
            builder.chip(chip, {{"barcode", "B" + std::to_string(chip)}});
            // Rows A to H times columns 1 and 2 give sixteen chambers per chip, ids A1 to H2.
            for (char row = 'A'; row <= 'H'; ++row)
                for (int column = 1; column <= 2; ++column) {
                    const std::string id = std::string(1, row) + std::to_string(column);
                    builder.chamber(chip, id, {{"sample_id", 1}, {"program_id", 1}, {"pooling_id", 2}, {"assay_id", 1}});
                    // Two identical flags, so chamberFlags has a list of two entries to parse for
                    // every chamber.
                    builder.chamberResults(chip, id, {{"status", "Analyzed"}, {"general_flag", "Green"}, {"flags", {flag, flag}}});
                    for (int channel = 0; channel < 4; ++channel)
                        builder.chamberFile(chip, id, id + "_CH_" + std::to_string(channel) + ".png", image);
                    builder.chamberFile(chip, id, id + "_MASK.png", mask);
                    // Thirty tiny CSV files per chamber raise the entry count without adding much
                    // data to read.
                    for (int extra = 0; extra < 30; ++extra)
                        builder.chamberFile(chip, id, "droplets_" + std::to_string(extra) + ".csv", "x,y\n1,2\n");
                }
        }
        const auto file = folder.file("bench.zavdata");
        builder.write(file);
        return file;
    }();
    return path;
}

void readArchiveInImportOrder(benchmark::State& state)
{
    // Taken before the timing loop so the one-time build of the archive is not timed.
    const auto& path = threeChipArchive();
    for (auto _ : state) {
        // Opened anew in each iteration, so opening the archive is part of what is timed.
        ExperimentFile file(std::make_unique<ZipStorage>(path.wstring()));
        benchmark::DoNotOptimize(file.fileVersion());
        benchmark::DoNotOptimize(file.chipType());
        benchmark::DoNotOptimize(file.author());
        // value() is taken without a check; the built archive holds three chips.
        const auto chips = file.chips().value();
        for (const auto& chip : chips) {
            const auto chambers = file.chambers(chip).value();
            benchmark::DoNotOptimize(file.chipBarcode(chip));
            benchmark::DoNotOptimize(file.chipProgramId(chip));
            for (const auto& chamber : chambers) {
                // DoNotOptimize on each result keeps the compiler from dropping queries whose
                // values go unused.
                benchmark::DoNotOptimize(file.chamberStatus(chamber));
                benchmark::DoNotOptimize(file.chamberProgramId(chamber));
                benchmark::DoNotOptimize(file.chamberPoolingId(chamber));
                benchmark::DoNotOptimize(file.chamberGeneralFlag(chamber));
                benchmark::DoNotOptimize(file.chamberFlags(chamber));
                benchmark::DoNotOptimize(file.chamberSampleId(chamber));
                benchmark::DoNotOptimize(file.chamberImages(chamber));
                benchmark::DoNotOptimize(file.chamberAssayId(chamber));
            }
        }
    }
}
// Reported in milliseconds, since one iteration reads every chamber of all three chips.
BENCHMARK(readArchiveInImportOrder)->Unit(benchmark::kMillisecond);

} // namespace
