/*
 * Benchmarks parts of the PDF report built from a loaded experiment data set: the audit trail
 * section at 1,000 and 10,000 entries, value cells for 96 chambers by 8 populations by 10 columns,
 * and a whole report with chamber reports at 24 and 96 chambers. Each benchmark first makes sure a
 * GUI application exists. The whole report is generated on a worker thread while the benchmark
 * thread processes Qt events, because the plots are drawn through a blocking queued call to the
 * application object. Counters give pages, items per second, time per chamber and the share of
 * time spent drawing plots.
 */
#include "report/pdfreport.h"
#include "report/reportcells.h"
#include "report/reportsections.h"

#include "libpdfgenerator/pdfdocument.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/experiment.h"

#include "libelectronicrecords/regulatorydata.h"

#include "support/datasetfixtures.h"
#include "support/pdftools.h"
#include "support/reportfixture.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <future>
#include <memory>
#include <set>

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
        // A fresh sections object and document are made on each pass, so nothing laid out on an
        // earlier pass is reused.
        Tarnwell::ReportSections sections(dataSet, {});
        LibPdfGenerator::PdfDocument document(folder.file("audit.pdf").wstring(), 72, 72, 72, 72, L"a", L"t",
                                              LibPdfGenerator::PdfPageSize::A4, LibPdfGenerator::PdfOrientation::Portrait);
        sections.writeAuditTrailSection(document);
        pages = document.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    // Items are entries times iterations, so items per second show whether the time grows linearly
    // with the entries.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AuditTrailSection)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The value cells of the wide tables of 96 chambers x 8 populations, ten columns each, with a
// fresh font-family cache: the family choice is the expensive part.
void BM_ValueCells96x8(benchmark::State& state)
{
    TestSupport::ensureGuiApplication();
    for (auto _ : state) {
        // Constructed inside the loop so that every pass starts from an empty cache.
        Tarnwell::ReportCells cells;
        for (int chamber = 0; chamber < 96; ++chamber) {
            for (int population = 0; population < 8; ++population) {
                for (int column = 0; column < 10; ++column) {
                    // Each text is unique; e.g. chamber 1, population 2, column 3 gives (8+2)*10+3
                    // = 103, so "103.5 cp/μL".
                    const std::wstring text = std::to_wstring((chamber * 8 + population) * 10 + column) + L".5 cp/\u03bcL";
                    benchmark::DoNotOptimize(cells.makeValueCell(text));
                }
            }
        }
    }
    // That is 7,680 cells per iteration.
    state.SetItemsProcessed(state.iterations() * 96 * 8 * 10);
}
BENCHMARK(BM_ValueCells96x8)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A signed run of `chambers` chambers of 200 droplets, 8 populations, poolings of four.
LibLumetQt::IO::LoadedExperiment wideRun(std::size_t chambers)
{
    auto loaded = TestSupport::loadedRun(std::vector<TestSupport::ChamberCounts>(chambers, {40, 200}));
    auto& experiment = loaded.experiment;
    for (std::size_t c = 0; c < chambers; ++c) {
        auto& chamber = experiment.chamber(LibLumet::Index(c));
        chamber.chipId = L"C" + std::to_wstring(c / 16 + 1);
        // Chip ids change every 16 chambers, and chamber ids cycle A to H with 1 or 2; e.g. c=13
        // gives C1 and 'A'+13%8 = 'F' with 13%16/8+1 = 2, so F2.
        chamber.chamberId = std::wstring(1, static_cast<wchar_t>(L'A' + c % 8)) + std::to_wstring(c % 16 / 8 + 1);
        chamber.infos.chipType = LibLumet::ChipType::Tirso;
        // The holder changes every 48 chambers, so 96 chambers use holders 1 and 2.
        chamber.infos.holderPosition = c / 48 + 1;
        chamber.infos.chipPosition = c / 16 + 1;
    }
    // With 96 chambers, chambers/4 is 24, so the loop pools 0–3 through 20–23, six poolings; with
    // 24 chambers it makes one.
    for (std::size_t c = 0; c + 3 < chambers / 4; c += 4)
        experiment.addPooling({LibLumet::Index(c), LibLumet::Index(c + 1), LibLumet::Index(c + 2), LibLumet::Index(c + 3)});
    // Seven populations are added and named P1 to P7.
    for (int p = 1; p < 8; ++p)
        experiment.population(experiment.addPopulation()).name = QStringLiteral("P%1").arg(p);
    experiment.regulatoryData() =
        LibElectronicRecords::RegulatoryData(LibElectronicRecords::Signature{L"Anna Kowalska", 0, L"Approval"}, {});
    return loaded;
}

// Three dot plots per chamber list, drawn on the GUI thread as the plot pages do.
std::set<QString> renderOnGuiThread(const QList<LibLumet::Index>&, const QString& directory, double& imageSeconds)
{
    // The timing includes the wait for the application thread to take up the queued call.
    const auto start = std::chrono::steady_clock::now();
    const QString plots = directory + QStringLiteral("Dotplot2D");
    // The drawing runs on the application object's thread while the report thread blocks, so that
    // thread must be processing events or generation stalls.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            QDir().mkpath(plots);
            QImage image(600, 400, QImage::Format_RGB32);
            for (int n = 0; n < 3; ++n) {
                image.fill(Qt::white);
                QPainter painter(&image);
                for (int d = 0; d < 2000; ++d)
                    painter.drawPoint((d * 37 + n) % 600, (d * 91) % 400);
                painter.end();
                image.save(plots + QStringLiteral("/plot%1.png").arg(n));
            }
        },
        Qt::BlockingQueuedConnection);
    imageSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only the plot folder is returned.
    return {plots};
}

// A whole report with chamber reports: the time per chamber should not grow with the chambers.
void BM_WholeReportWithChamberReports(benchmark::State& state)
{
    TestSupport::ensureGuiApplication();
    LibElectronicRecords::Testing::InstalledStub stub{true};
    // A logged-in user is set for the report to use.
    stub.logIn(LibElectronicRecords::User{L"akowalska", L"Anna Kowalska", {}, L"Operator"});
    const auto chambers = static_cast<std::size_t>(state.range(0));
    LibLumetQt::Data::ExperimentDataSet dataSet;
    dataSet.loadExperiment(wideRun(chambers));
    TestSupport::TempFolder folder;
    const auto path = folder.file("report.pdf");
    double imageSeconds = 0.0;
    double totalSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Tarnwell::PdfReport report(dataSet,
                                   std::make_unique<Tarnwell::ReportSections>(
                                       dataSet,
                                       [&](const QList<LibLumet::Index>& list, const QString& directory) {
                                           return renderOnGuiThread(list, directory, imageSeconds);
                                       }),
                                   {false, true}, L"LP950 Analysis");
        auto done = std::async(std::launch::async, [&] { report.generate(path.wstring()); });
        // Polls every 2 ms, processing events in between, so that the queued plot drawing can run
        // on this thread.
        while (done.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
            QCoreApplication::processEvents();
        // get rethrows any exception thrown by generate.
        done.get();
        totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pages"] = static_cast<double>(TestSupport::pdfPageSizes(path).size());
    // E.g. 96 chambers, one iteration and 48 s in total give 500 ms per chamber.
    state.counters["ms_per_chamber"] = 1000.0 * totalSeconds / static_cast<double>(state.iterations() * chambers);
    // The guard avoids a division by zero when no time was measured.
    state.counters["image_share"] = totalSeconds > 0 ? imageSeconds / totalSeconds : 0.0;
}
BENCHMARK(BM_WholeReportWithChamberReports)->Arg(24)->Arg(96)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
