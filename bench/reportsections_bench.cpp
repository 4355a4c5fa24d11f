#include "report/reportcells.h"
#include "report/reportsections.h"

#include "libpdfgenerator/pdfdocument.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "support/datasetfixtures.h"
#include "support/reportfixture.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

// Run with QT_QPA_PLATFORM=offscreen: the report's font choice needs a GUI application.
namespace {

using namespace Korvan;

// The audit trail of a long-lived regulated experiment: should grow linearly with the entries.
void BM_AuditTrailSection(benchmark::State& state)
{
    TestSupport::ensureGuiApplication();
    TestSupport::ReportFixtureOptions options;
    options.auditEntries = static_cast<std::size_t>(state.range(0));
    LibElectronicRecords::Testing::InstalledStub stub{true};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    dataSet.loadExperiment(TestSupport::reportFixture(options));
    TestSupport::TempFolder folder;
    int pages = 0;
    for (auto _ : state) {
        Tarnwell::ReportSections sections(dataSet, {});
        LibPdfGenerator::PdfDocument document(folder.file("audit.pdf").wstring(), 72, 72, 72, 72, L"a", L"t",
                                              LibPdfGenerator::PdfPageSize::A4, LibPdfGenerator::PdfOrientation::Portrait);
        sections.writeAuditTrailSection(document);
        pages = document.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AuditTrailSection)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The value cells of the wide tables of 96 chambers x 8 populations, ten columns each, with a
// fresh font-family cache: the family choice is the expensive part.
void BM_ValueCells96x8(benchmark::State& state)
{
    TestSupport::ensureGuiApplication();
    for (auto _ : state) {
        Tarnwell::ReportCells cells;
        for (int chamber = 0; chamber < 96; ++chamber) {
            for (int population = 0; population < 8; ++population) {
                for (int column = 0; column < 10; ++column) {
                    const std::wstring text = std::to_wstring((chamber * 8 + population) * 10 + column) + L".5 cp/\u03bcL";
                    benchmark::DoNotOptimize(cells.makeValueCell(text));
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 96 * 8 * 10);
}
BENCHMARK(BM_ValueCells96x8)->Unit(benchmark::kMillisecond);

} // namespace
