/*
 * Runs PDF report generation through the I/O menu processor with report sections that each write
 * one line. The set-up section first runs an injected action, which lets a test make the report
 * throw, stall until the GUI thread answers, or block on a call into the GUI thread. runReport
 * queues a target path, requests the report and waits for it to end. Tests then check freeze and
 * release signals, the audit entry, the shown message and the opened URL. A failed report must
 * leave an older file and no extra files.
 */
#include "lp950shell/home/iomenufixture.h"

#include "report/pdfreportsections.h"

#include "libpdfgenerator/pdfdocument.h"

#include "libutils/runtimeerror.h"

#include "support/tempfolder.h"

#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>

using namespace Korvan;
using TestSupport::IoMenuFixture;
using TestSupport::readFile;
using TestSupport::ScriptedDialogs;
using TestSupport::writeFile;
using Processor = Gui::IoMenuProcessor;
namespace fs = std::filesystem;

namespace {

// One line per section; the set-up section runs the given action first.
class LineSections : public Tarnwell::PdfReportSections
{
public:
    // The action is optional; with an empty one the set-up section only writes its line.
    explicit LineSections(std::function<void()> setUp = {})
        : m_setUp(std::move(setUp))
    {
    }

    void writeTraceabilitySection(LibPdfGenerator::PdfDocument& d, const std::wstring& user) override { d.addText(L"User " + user); }
    // The action runs before the line is added, so a throwing action stops the report at this
    // section.
    void writeSetupSection(LibPdfGenerator::PdfDocument& d) override
    {
        if (m_setUp)
            m_setUp();
        d.addText(L"Setup");
    }
    void writeReadingProgramSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Reading"); }
    void writeThermocyclingSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Cycling"); }
    void writeChipLayoutSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Layout"); }
    void writePostProcessingSetupSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"PP"); }
    void writeQualityIndicatorsSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Quality"); }
    void writeResultTableSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Results"); }
    void writePostProcessingResultSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"PP results"); }
    void writeChamberReports(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Chambers"); }
    void writeAuditTrailSection(LibPdfGenerator::PdfDocument& d) override { d.addText(L"Audit"); }

private:
    std::function<void()> m_setUp;
};

class PdfReportRun : public IoMenuFixture
{
protected:
    PdfReportRun()
        : IoMenuFixture(true)
    {
        loadRun(true);
    }

    void useSections(std::function<void()> setUp = {})
    {
        // The factory copies setUp into every sections object it makes, so each report run uses
        // the same action.
        m_processor->fileExporter().setReportSectionsFactory(
            [setUp] { return std::make_unique<LineSections>(setUp); });
    }

    // Asks for the report at the path and waits for its end.
    void runReport(const QString& target)
    {
        m_dialogs.queueFile(target);
        m_processor->ioPdfReportSave({true, false});
        m_processor->waitForReport();
    }

    // Collects URLs the processor asks to open, so tests can check that a finished report is
    // opened and a failed one is not.
    TestSupport::UrlCatcher m_urls;
};

} // namespace

TEST_F(PdfReportRun, ASuccessfulReportIsRecordedAnnouncedAndOpened)
{
    useSections();
    QSignalSpy freezes(m_processor.get(), &Processor::askForFreezeGui);
    QSignalSpy releases(m_processor.get(), &Processor::releaseFreezeGui);
    const std::size_t count = auditMessages().size();
    runReport(path("Run 7.pdf"));

    // Exactly one freeze and one release surround the run.
    EXPECT_EQ(freezes.count(), 1);
    EXPECT_EQ(releases.count(), 1);
    // The written file must start with the PDF header bytes.
    EXPECT_EQ(readFile(m_folder.file("Run 7.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(auditMessagesAfter(count),
              std::vector<std::wstring>{L"The PDF report of the experiment has been generated to: " + path("Run 7.pdf").toStdWString()});
    ASSERT_EQ(messageCount(), 1U);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).message.kind, LibLumetGui::MessageKind::Success);
    EXPECT_EQ(lastMessage(), QStringLiteral("The PDF report has been successfully generated."));
    // Only the generated file is opened, and only once.
    EXPECT_EQ(m_urls.opened, QList<QUrl>{QUrl::fromLocalFile(path("Run 7.pdf"))});
}

TEST_F(PdfReportRun, AFailingReportReleasesTheWindowShowsWhyAndKeepsTheOlderReport)
{
    struct Case
    {
        const char* name;
        std::function<void()> install;
        QString reason;
    };
    // The shown reason depends on where the failure comes from. A RuntimeError's text appears as
    // is, and another exception from a section gets a "Cannot export pdf: " prefix. An exception
    // thrown by the factory itself shows its own text, and an empty factory has a message of its
    // own.
    const std::vector<Case> cases{
        {"report error", [this] { useSections([] { throw LibUtils::RuntimeError(L"Cannot export pdf: channel 9 cannot be retrieved"); }); },
         "Cannot export pdf: channel 9 cannot be retrieved"},
        {"other exception in a section", [this] { useSections([] { throw std::logic_error("broken table"); }); },
         "Cannot export pdf: broken table"},
        {"exception outside the report", [this] {
             m_processor->fileExporter().setReportSectionsFactory(
                 []() -> std::unique_ptr<Tarnwell::PdfReportSections> { throw std::bad_alloc(); });
         },
         "std::bad_alloc"},
        {"no sections", [this] { m_processor->fileExporter().setReportSectionsFactory({}); },
         "Cannot export pdf: the report sections are not available in this build"},
    };
    // The older file's text must survive every failure in the loop.
    writeFile(m_folder.file("old.pdf"), "an older report");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.install();
        QSignalSpy releases(m_processor.get(), &Processor::releaseFreezeGui);
        const std::size_t count = auditMessages().size();
        runReport(path("old.pdf"));
        // Each failure still releases the window once and adds no audit entry.
        EXPECT_EQ(releases.count(), 1);
        EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).message.kind, LibLumetGui::MessageKind::Error);
        EXPECT_EQ(lastMessage(), "Unable to save pdf report file. Reported error: " + c.reason);
        EXPECT_EQ(auditMessages().size(), count);
        EXPECT_EQ(readFile(m_folder.file("old.pdf")), "an older report");
    }
    EXPECT_TRUE(m_urls.opened.isEmpty());
    // A single folder entry means no partial or temporary PDF was kept.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 1);
}

TEST_F(PdfReportRun, TheEventLoopRunsWhileTheReportIsWritten)
{
    // The report holds the set-up section until the GUI thread has handled a queued call.
    std::atomic<bool> guiAnswered = false;
    // Polls up to 500 times with 10 ms sleeps, about five seconds, so a stalled event loop delays
    // the report without hanging the test.
    useSections([&guiAnswered] {
        for (int i = 0; i < 500 && !guiAnswered; ++i)
            QThread::msleep(10);
    });
    m_dialogs.queueFile(path("live.pdf"));
    // Called without waiting; it must return while the report is still running.
    m_processor->ioPdfReportSave({});
    EXPECT_TRUE(m_processor->isReportRunning());
    // The queued call can only run if the GUI thread's event loop keeps turning during the report.
    // Once the flag is set, the set-up section stops polling.
    QMetaObject::invokeMethod(
        &m_window, [&guiAnswered] { guiAnswered = true; }, Qt::QueuedConnection);
    QSignalSpy releases(m_processor.get(), &Processor::releaseFreezeGui);
    // wait() runs the event loop for up to ten seconds, until the release arrives.
    ASSERT_TRUE(releases.wait(10000));
    EXPECT_TRUE(guiAnswered);
    EXPECT_EQ(lastMessage(), QStringLiteral("The PDF report has been successfully generated."));
}

TEST_F(PdfReportRun, WaitingForTheReportLetsItsWorkerCallTheWindowThread)
{
    // As the chamber pages' dot plots do: the worker waits for a call run on the GUI thread.
    std::atomic<bool> calledOnGuiThread = false;
    QThread* guiThread = QThread::currentThread();
    // A blocking queued call returns only after the GUI thread runs it. waitForReport must
    // therefore keep handling events, or this report would never finish.
    useSections([&] {
        QMetaObject::invokeMethod(
            &m_window, [&] { calledOnGuiThread = QThread::currentThread() == guiThread; },
            Qt::BlockingQueuedConnection);
    });
    runReport(path("called.pdf"));
    EXPECT_TRUE(calledOnGuiThread);
    // Once waitForReport returns, the processor must report that no report is running.
    EXPECT_FALSE(m_processor->isReportRunning());
    EXPECT_EQ(lastMessage(), QStringLiteral("The PDF report has been successfully generated."));
}
