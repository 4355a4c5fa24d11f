#include "datasetfixture.h"

#include "liblumetqt/experimentdataset.h"
#include "liblumetqt/export/resultstable.h"
#include "liblumetqt/export/xlsxwritter.h"

#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

namespace {

using Korvan::LibLumetQt::IO::XlsxWritter;

// A workbook of 100,000 rows of 20 columns (texts, counts, reals and percentages) built and saved.
void BM_WorkbookBuildAndSave(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    Korvan::TestSupport::TempFolder folder;
    XlsxWritter::Header header;
    for (int c = 0; c < 20; ++c)
        header.push_back(L"Column" + std::to_wstring(c));
    for (auto _ : state) {
        XlsxWritter writer(folder.file("bench.xlsx").wstring());
        auto sheet = writer.addSheet(L"Results", header);
        XlsxWritter::Row row(20);
        for (std::size_t r = 0; r < rows; ++r) {
            row[0] = L"C1-A" + std::to_wstring(r % 96);
            row[1] = L"Sample";
            for (std::size_t c = 2; c < 8; ++c)
                row[c] = static_cast<std::uint64_t>(r * c);
            for (std::size_t c = 8; c < 18; ++c)
                row[c] = static_cast<double>(r) / static_cast<double>(c);
            row[18] = XlsxWritter::Percentage{12.5};
            row[19] = std::numeric_limits<double>::quiet_NaN();
            sheet.addRow(row);
        }
        writer.save();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_WorkbookBuildAndSave)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The "Results" table of 96 chambers and 16 populations; the statistics are computed beforehand.
void BM_ResultsTable(benchmark::State& state)
{
    KorvanBench::ensureApplication();
    const auto dataSet = KorvanBench::loadedDataSet(96, 2'000, 4, 16);
    for (auto _ : state) {
        auto table = Korvan::LibLumetQt::IO::resultsTable(*dataSet);
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_ResultsTable)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
