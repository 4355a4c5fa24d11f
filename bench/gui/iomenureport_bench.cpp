// The PDF report of the I/O menu over 96 chambers, run in the background the way the menu runs it:
// the GUI thread keeps a 1 ms timer going and the longest gap between two of its ticks is reported
// as the event-loop stall (target under 100 ms). The report body here is a stand-in of text lines
// per chamber and population: the stall depends on what the GUI thread does, not on the body.
#include "home/iomenuprocessor.h"
#include "home/singlefileexporter.h"
#include "shell/plotexporter.h"

#include "report/pdfreportsections.h"

#include "libpdfgenerator/pdfdocument.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/randomdataset.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using namespace Korvan;

class LineSections : public Tarnwell::PdfReportSections
{
public:
    explicit LineSections(std::size_t chambers, std::size_t populations)
        : m_chambers(chambers)
        , m_populations(populations)
    {
    }

    void writeTraceabilitySection(LibPdfGenerator::PdfDocument& d, const std::wstring& user) override { d.addText(L"User " + user); }
    void writeSetupSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Setup"); }
    void writeReadingProgramSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Reading"); }
    void writeThermocyclingSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Cycling"); }
    void writeChipLayoutSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Layout"); }
    void writePostProcessingSetupSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"PP"); }
    void writeQualityIndicatorsSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Quality"); }
    void writeResultTableSection(LibPdfGenerator::PdfDocument& d) override
    {
        for (std::size_t chamber = 0; chamber < m_chambers; ++chamber) {
            for (std::size_t population = 0; population < m_populations; ++population)
                d.addText(L"Chamber " + std::to_wstring(chamber) + L" population " + std::to_wstring(population) + L": 1234.5 cp/uL");
        }
    }
    void writePostProcessingResultSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"PP results"); }
    void writeChamberReports(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Chambers"); }
    void writeAuditTrailSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Audit"); }

private:
    std::size_t m_chambers;
    std::size_t m_populations;
};

void BM_IoMenuReportOf96ChambersStall(benchmark::State& state)
{
    TestSupport::ensureWidgetApplication();
    auto dataSet = TestSupport::randomDataSet(96, 2000, 3, 8);
    LibElectronicRecords::Testing::InstalledStub services(false);
    services.logIn(LibElectronicRecords::User{L"bench", L"Bench User", {}, L"Analyst"});
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::TempFolder folder;
    dataSet->experiment().name = L"Bench";
    Gui::PlotExporter plotExporter(dataSet.get());
    QWidget window;
    Gui::IoMenuProcessor processor(dataSet.get(), &plotExporter, &window);
    processor.fileExporter().setReportSectionsFactory([] { return std::make_unique<LineSections>(96, 8); });

    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        QEventLoop loop;
        QObject::connect(&processor, &Gui::IoMenuProcessor::releaseFreezeGui, &loop, &QEventLoop::quit);
        dialogs.queueFile(QString::fromStdString(folder.file("bench.pdf").string()));
        sinceTick.start();
        ticker.start();
        processor.ioPdfReportSave({false, false});
        loop.exec();
        ticker.stop();
        QCoreApplication::processEvents();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_IoMenuReportOf96ChambersStall)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
