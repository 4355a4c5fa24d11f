// The PDF report of the I/O menu in the real main window over the large run archive (96 chambers of
// 20,000 droplets over six channels), with the chamber reports and their 2D dot plots and the
// audit trail, run in the background the way the EXPORT section asks for it. The iteration time is
// the whole report, from the request to the window's release; the GUI thread keeps a 1 ms timer
// going and the longest gap between two of its ticks is reported as the event-loop stall
// ("longest_stall_ms", target under 100 ms), with when it began after the request
// ("longest_stall_at_ms") and how many gaps passed 100 ms ("stalls_over_100ms"), so that a stall
// can be told from the report's start, a chamber's pictures or its end. With KORVAN_BENCH_TRACE
// set, every stall over 20 ms is logged where it ends.
//
// Argument 1 is the application's own report. Argument 0 draws and writes each chamber's dot plots
// in one blocking call to the window's thread, as the report did before, for comparison.
#include "home/iomenuprocessor.h"
#include "pages/export/singlefileexporter.h"
#include "report/reportsections.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "visualization/dotplot2dwidget.h"

#include "largerun.h"

#include "guisupport/scripteddialogs.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include "liblumetgui/shell/filenamehelpers.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/regulatorydata.h"

#include "libutils/log.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <qwt_plot_renderer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>

namespace Korvan::Bench {

// Keeps the written report away from the desktop's PDF viewer.
class ReportOpener : public QObject
{
    Q_OBJECT

public:
    ReportOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~ReportOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public slots:
    void open(const QUrl&) {}
};

} // namespace Korvan::Bench

namespace {

using namespace Korvan;

// The report's dot plots the former way: each chamber's in one blocking call, drawn and written on
// the window's thread.
bool drawEachChamberInOneCall(Gui::MainWindow& window, QwtPlotRenderer& renderer)
{
    auto* page = window.findChild<Gui::Dotplot2dWidget*>();
    if (page == nullptr)
        return false;
    auto* dataSet = window.dataSet();
    window.ioMenuProcessor()->fileExporter().setReportSectionsFactory([&window, &renderer, page, dataSet] {
        Tarnwell::ChamberImageExport images = [&window, &renderer, page,
                                               dataSet](const QList<LibLumet::Index>& chambers, const QString& folder) {
            std::set<QString> written;
            QMetaObject::invokeMethod(
                &window,
                [&] {
                    written.insert(page->exportChamberImages(&renderer, chambers, folder + QDir::separator(),
                                                             Gui::exportFileBaseName(dataSet, chambers)));
                },
                Qt::BlockingQueuedConnection);
            return written;
        };
        return std::make_unique<Tarnwell::ReportSections>(*dataSet, std::move(images));
    });
    return true;
}

void BM_IoMenuReportOf96ChambersStall(benchmark::State& state)
{
    const QString archive = QString::fromStdString(Bench::largeRunArchive().string());
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    if (!Bench::setUpShell()) {
        state.SkipWithError("no research-edition service");
        return;
    }
    // The report names its author: someone is logged in.
    LibElectronicRecords::Testing::InstalledStub users(false);
    users.logIn(LibElectronicRecords::User{L"bench", L"Bench User", {}, L"Analyst"});
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::TempFolder folder;
    Bench::ReportOpener opener;

    Gui::MainWindow window;
    window.resize(1600, 1000);
    window.show();
    window.openExperiment(archive);
    window.centralScreen()->waitForTask();
    QApplication::processEvents();
    if (window.dataSet()->chamberCount() != Bench::largeRunChips * Bench::largeRunChambersPerChip) {
        state.SkipWithError("the archive did not open");
        return;
    }
    // A report is offered for a signed experiment only.
    auto& records = window.dataSet()->experiment().regulatoryData();
    records = LibElectronicRecords::RegulatoryData(LibElectronicRecords::Signature{L"Bench User", 0, L"Approval"},
                                                   records ? records->auditTrail()
                                                           : std::vector<LibElectronicRecords::AuditTrailEntry>{});
    QwtPlotRenderer renderer;
    if (state.range(0) == 0 && !drawEachChamberInOneCall(window, renderer)) {
        state.SkipWithError("no 2D dot-plot page");
        return;
    }
    const QString target = QString::fromStdString(folder.file("report.pdf").string());

    qint64 longest = 0;
    qint64 longestAt = 0;
    std::size_t over100 = 0;
    for (auto _ : state) {
        QElapsedTimer sinceStart;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.restart();
            if (Bench::traceStalls() && gap > 20)
                LibUtils::log(L"Event loop stalled " + std::to_wstring(gap) + L"ms", LibUtils::Severity::info);
            if (gap > 100)
                ++over100;
            if (gap > longest) {
                longest = gap;
                longestAt = sinceStart.elapsed() - gap;
            }
        });
        QEventLoop loop;
        // Queued: the loop quits once the processor has handled the report's end.
        QObject::connect(window.ioMenuProcessor(), &Gui::IoMenuProcessor::releaseFreezeGui, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        dialogs.queueFile(target);
        sinceStart.start();
        sinceTick.start();
        ticker.start();
        window.ioMenuProcessor()->ioPdfReportSave(Tarnwell::PdfReportSettings{true, true});
        loop.exec();
        ticker.stop();
    }
    if (dialogs.count(TestSupport::ScriptedDialogs::Kind::Message) != static_cast<std::size_t>(state.iterations()) ||
        dialogs.last(TestSupport::ScriptedDialogs::Kind::Message).message.kind != LibLumetGui::MessageKind::Success) {
        state.SkipWithError("the report failed");
        return;
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
    state.counters["longest_stall_at_ms"] = static_cast<double>(longestAt);
    state.counters["stalls_over_100ms"] = static_cast<double>(over100);
    state.counters["report_kB"] = static_cast<double>(QFileInfo(target).size()) / 1024.0;
    window.dataSet()->setModified(false);
}
BENCHMARK(BM_IoMenuReportOf96ChambersStall)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace

#include "iomenureport_bench.moc"
