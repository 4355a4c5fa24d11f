/*
 * Times three export paths: building and saving a 20-column workbook, building the "Results" table
 * from a random data set, and writing droplet-level CSV files into a temporary folder. Each
 * benchmark builds its input before the timed loop, so only the export itself is measured. The
 * droplet-level benchmark also counts the lines it wrote, with timing paused so that the count
 * stays out of the measured time.
 */
#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/dropletlevelwriter.h"
#include "liblumetqt/export/resultstable.h"
#include "liblumetqt/export/xlsxwritter.h"

#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Korvan::LibLumetQt::IO::XlsxWritter;

// A workbook of 100,000 rows of 20 columns (texts, counts, reals and percentages) built and saved.
void BM_WorkbookBuildAndSave(benchmark::State& state)
{
    // The row count comes from the benchmark argument, 100,000 as registered below.
    const auto rows = static_cast<std::size_t>(state.range(0));
    Korvan::TestSupport::TempFolder folder;
    XlsxWritter::Header header;
    for (int c = 0; c < 20; ++c)
        header.push_back(L"Column" + std::to_wstring(c));
    for (auto _ : state) {
        // Each iteration builds a fresh writer on the same path, so every pass repeats the whole
        // build and save.
        XlsxWritter writer(folder.file("bench.xlsx").wstring());
        auto sheet = writer.addSheet(L"Results", header);
        // One row is reused for every addRow; all 20 columns are reassigned on each pass, so no
        // value from the previous row is carried over.
        XlsxWritter::Row row(20);
        for (std::size_t r = 0; r < rows; ++r) {
            row[0] = L"C1-A" + std::to_wstring(r % 96);
            row[1] = L"Sample";
            for (std::size_t c = 2; c < 8; ++c)
                row[c] = static_cast<std::uint64_t>(r * c);
            for (std::size_t c = 8; c < 18; ++c)
                row[c] = static_cast<double>(r) / static_cast<double>(c);
            row[18] = XlsxWritter::Percentage{12.5};
            // Every row ends in a NaN, so the writer meets a non-finite real in every row.
            row[19] = std::numeric_limits<double>::quiet_NaN();
            sheet.addRow(row);
        }
        writer.save();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// Only one build and save per run; real time is used because the work includes writing the file.
BENCHMARK(BM_WorkbookBuildAndSave)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The "Results" table of 96 chambers and 16 populations; the statistics are computed beforehand.
void BM_ResultsTable(benchmark::State& state)
{
    const auto dataSet = Korvan::TestSupport::randomDataSet(96, 2'000, 4, 16);
    for (auto _ : state) {
        auto table = Korvan::LibLumetQt::IO::resultsTable(*dataSet);
        // Keeping the rows' data alive stops the built table from being optimised away.
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_ResultsTable)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// Droplet-level files of 12 chambers of 50,000 droplets in 5 channels with 4 populations, raw and
// compensated: about 6 million CSV lines into a temporary folder.
void BM_DropletLevelFiles(benchmark::State& state)
{
    const auto dataSet = Korvan::TestSupport::randomDataSet(12, 50'000, 5, 4);
    dataSet->setCompensationName(L"bench");
    Korvan::TestSupport::TempFolder folder;
    const QDir directory(QString::fromStdString(folder.path().string()));
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto written = Korvan::LibLumetQt::IO::writeDropletLevelFiles(*dataSet, directory);
        // Counting the written lines reads every file back, which must stay out of the measured
        // time.
        state.PauseTiming();
        // Reset on each pass, so the counter reports the lines of one iteration rather than a
        // running total.
        lines = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(written.absolutePath().toStdString())) {
            if (entry.is_regular_file()) {
                std::ifstream file(entry.path());
                // Each file counts its newlines less one; a file with 3 newlines adds 2.
                lines += static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(file), {}, '\n')) - 1;
            }
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    // A rate counter: the lines of all iterations divided by the elapsed time.
    state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DropletLevelFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
