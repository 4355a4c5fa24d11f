/*
 * Drives the I/O menu processor through scripted file and message dialogs. It covers loading and
 * saving of analysis (.lma), compensation (.lmm), plot settings (.lmp) and template (.lmx) files,
 * and PDF reports. Each test queues a path on m_dialogs, calls one io* method, then checks the
 * shown message, the file dialog request, the data set and, in the regulated fixture, the audit
 * messages added since a recorded count. Saved files are compared byte for byte with the file
 * exporter's own texts, and a failing save must leave any older file and the folder listing as
 * they were. Signal spies confirm that cancelled or failing loads emit no compensation, plot set
 * or freeze signal.
 */
#include "lp950shell/home/iomenufixture.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"

#include "support/datasetfixtures.h"
#include "support/filesizelimit.h"
#include "support/tempfolder.h"

#include <QSignalSpy>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace Korvan;
using TestSupport::IoMenuFixture;
using TestSupport::readFile;
using TestSupport::ScriptedDialogs;
using TestSupport::writeFile;
using Processor = Gui::IoMenuProcessor;
namespace fs = std::filesystem;

namespace {

// Pairs a trace label with a call on the processor, so one table can drive several tests.
struct Action
{
    const char* name;
    std::function<void(Processor&)> run;
};

// Built once as a function-local static, with one entry per menu action, eight in all; the PDF
// entry passes default-constructed report settings.
const std::vector<Action>& allActions()
{
    static const std::vector<Action> actions{
        {"lma load", [](Processor& p) { p.ioLmaLoad(); }},
        {"lma save", [](Processor& p) { p.ioLmaSave(); }},
        {"lmm load", [](Processor& p) { p.ioLmmLoad(); }},
        {"lmm save", [](Processor& p) { p.ioLmmSave(); }},
        {"lmp load", [](Processor& p) { p.ioLmpLoad(); }},
        {"lmp save", [](Processor& p) { p.ioLmpSave(); }},
        {"lmx save", [](Processor& p) { p.ioLmxSave(); }},
        {"pdf", [](Processor& p) { p.ioPdfReportSave({}); }},
    };
    return actions;
}

// Compares sizes first, so a mismatch returns false before any index is read; then each
// translation and each matrix entry must agree within an absolute 1e-9.
bool near(const LibLumet::Compensation& a, const LibLumet::Compensation& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a.translation(i) - b.translation(i)) > 1e-9)
            return false;
        for (std::size_t j = 0; j < a.size(); ++j) {
            if (std::abs(a.matrixValue(i, j) - b.matrixValue(i, j)) > 1e-9)
                return false;
        }
    }
    return true;
}

// No experiment is loaded at construction; tests that need one call loadRun() themselves.
class IoMenuResearch : public IoMenuFixture
{
};

// Built with IoMenuFixture(true) and a run loaded through loadRun(true); the tests using it are
// the ones that check audit messages.
class IoMenuRegulated : public IoMenuFixture
{
protected:
    IoMenuRegulated()
        : IoMenuFixture(true)
    {
        loadRun(true);
    }
};

} // namespace

// With no run loaded, each action must add exactly one NoExperiment message shown without a
// parent. The ASSERT_EQ ends the test on a missing message, so the next checks never read a stale
// one.
TEST_F(IoMenuResearch, WithoutAnExperimentEveryActionAsksForOneAndOpensNoDialog)
{
    for (const auto& action : allActions()) {
        SCOPED_TRACE(action.name);
        const std::size_t before = messageCount();
        action.run(*m_processor);
        ASSERT_EQ(messageCount(), before + 1);
        EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).message.kind, LibLumetGui::MessageKind::NoExperiment);
        EXPECT_EQ(lastMessage(), QStringLiteral("Please load an experiment to use this feature."));
        EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).parent, nullptr);
    }
    // Checked after the loop, so a file dialog from any single action fails the test.
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::File), 0U);
}

// Nothing is queued on m_dialogs, so every file dialog opened here is expected to end as a cancel.
TEST_F(IoMenuRegulated, ACancelledDialogChangesAndRecordsNothing)
{
    // Audit, signal and folder state are captured before any action, so a change made by any
    // cancelled action shows up below.
    const auto audit = auditMessages();
    QSignalSpy compensations(m_processor.get(), &Processor::newCompensation);
    QSignalSpy plotSets(m_processor.get(), &Processor::newPlotSets);
    QSignalSpy freezes(m_processor.get(), &Processor::askForFreezeGui);
    for (const auto& action : allActions()) {
        SCOPED_TRACE(action.name);
        action.run(*m_processor);
    }
    // One file dialog per action shows that each action passed its experiment check before being
    // cancelled.
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::File), allActions().size());
    EXPECT_EQ(messageCount(), 0U);
    EXPECT_EQ(auditMessages(), audit);
    EXPECT_FALSE(m_dataSet.isModified());
    EXPECT_EQ(compensations.count() + plotSets.count() + freezes.count(), 0);
    // An empty folder shows that no action wrote even a partial or temporary file.
    EXPECT_TRUE(fs::is_empty(m_folder.path()));
}

TEST_F(IoMenuResearch, DialogsProposeTheDefaultNamesWithTheirCaptionsAndFilters)
{
    // The proposed save names below come from the loaded run, named "Run 7"; only the compensation
    // save proposes the fixed name compensation.lmm.
    loadRun();
    struct Case
    {
        const char* name;
        std::function<void(Processor&)> run;
        QString caption, filter, proposed;
        LibLumetGui::FileRequest::Mode mode;
    };
    using Mode = LibLumetGui::FileRequest::Mode;
    const std::vector<Case> cases{
        {"lma load", [](Processor& p) { p.ioLmaLoad(); }, "Load .lma file", "Lumet Analysis file (*.lma)", "", Mode::Open},
        {"lma save", [](Processor& p) { p.ioLmaSave(); }, "Save .lma file", "Lumet Analysis file (*.lma)", "Run 7.lma", Mode::Save},
        {"lmm load", [](Processor& p) { p.ioLmmLoad(); }, "Load .lmm file", "Lumet Compensation file (*.lmm)", "", Mode::Open},
        {"lmm save", [](Processor& p) { p.ioLmmSave(); }, "Save .lmm file", "Lumet Compensation file (*.lmm)", "compensation.lmm", Mode::Save},
        {"lmp load", [](Processor& p) { p.ioLmpLoad(); }, "Load .lmp file", "Lumet Plot Settings file (*.lmp)", "", Mode::Open},
        {"lmp save", [](Processor& p) { p.ioLmpSave(); }, "Save .lmp file", "Lumet Plot Settings file (*.lmp)", "Run 7.lmp", Mode::Save},
        {"lmx save", [](Processor& p) { p.ioLmxSave(); }, "Save .lmx template file", "Lumet Template file (*.lmx)", "Run 7.lmx", Mode::Save},
        {"pdf", [](Processor& p) { p.ioPdfReportSave({}); }, "Save .pdf file", "Pdf files (*.pdf)", "Run 7.pdf", Mode::Save},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*m_processor);
        const auto& request = m_dialogs.last(ScriptedDialogs::Kind::File).file;
        EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::File).parent, &m_window);
        EXPECT_EQ(request.caption, c.caption);
        EXPECT_EQ(request.filter, c.filter);
        EXPECT_EQ(request.mode, c.mode);
        // Only save requests propose a name. request.directory holds the whole proposed path, so
        // only its tail after the last slash is compared, e.g. ".../Run 7.lma".
        if (c.mode == Mode::Save) {
            EXPECT_TRUE(request.directory.endsWith(QLatin1Char('/') + c.proposed)) << request.directory.toStdString();
        }
    }
}

TEST_F(IoMenuResearch, SavingThenLoadingAnalysisSettingsRestoresZoningPopulationsAndPostProcessing)
{
    loadRun();
    using namespace LibLumetQt::PostProcessors;
    using LibLumetQt::Population::Index;
    // A MAF post processor with one target makes the post-processing part of the file differ from
    // the default None, so its restoration can be seen.
    Maf maf;
    maf.targets.push_back(Target<MafAdditionalData>{{Index(0)}, QColor(Qt::green), Index(1)});
    m_dataSet.setPostProcessor(maf);
    const auto saved = m_dataSet.experiment().zoningAndPopulations();

    m_dialogs.queueFile(path("run.lma"));
    m_processor->ioLmaSave();
    ASSERT_EQ(messageCount(), 0U) << lastMessage().toStdString();
    // The file must hold exactly the exporter's analysis settings text, nothing added or
    // reformatted.
    EXPECT_EQ(readFile(m_folder.file("run.lma")), m_processor->fileExporter().analysisSettingsText());

    // Removing a population and clearing post-processing changes the state. The ASSERT_NE proves
    // the change took, so a matching reload cannot pass by doing nothing.
    m_dataSet.removePopulation(Index(1));
    m_dataSet.setPostProcessor(None{});
    ASSERT_NE(m_dataSet.experiment().zoningAndPopulations().populations, saved.populations);

    m_dialogs.queueFile(path("run.lma"));
    m_processor->ioLmaLoad();
    ASSERT_EQ(messageCount(), 0U) << lastMessage().toStdString();
    const auto loaded = m_dataSet.experiment().zoningAndPopulations();
    EXPECT_EQ(loaded.populations, saved.populations);
    EXPECT_EQ(loaded.zoning, saved.zoning);
    // Loading must set both the applied and the temporary post processor to the saved one.
    EXPECT_EQ(m_dataSet.postProcessorManager().appliedPostProcessor(), PostProcessor(maf));
    EXPECT_EQ(m_dataSet.temporaryPostProcessor(), PostProcessor(maf));
}

// A load that fails to parse still records two audit lines: the path with the raw file content,
// then the failure. The error dialog text is separate from both.
TEST_F(IoMenuRegulated, AnAnalysisFileThatIsNotJsonIsRecordedWithItsContentThenAsFailed)
{
    writeFile(m_folder.file("bad.lma"), "not json at all");
    const auto before = m_dataSet.experiment().zoningAndPopulations();
    const std::size_t count = auditMessages().size();
    m_dialogs.queueFile(path("bad.lma"));
    m_processor->ioLmaLoad();

    EXPECT_EQ(lastMessage(), QStringLiteral("Unable to load lma file : Invalid .lma file"));
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).message.kind, LibLumetGui::MessageKind::Error);
    const std::vector<std::wstring> expected{L"Loading .lma file: " + path("bad.lma").toStdWString() + L"\nContent: not json at all",
                                             L"Failed to load .lma file"};
    EXPECT_EQ(auditMessagesAfter(count), expected);
    // The failed load must leave the experiment's populations untouched.
    EXPECT_EQ(m_dataSet.experiment().zoningAndPopulations().populations, before.populations);
}

TEST_F(IoMenuResearch, BadAnalysisFilesLeaveTheExperimentAsItWas)
{
    loadRun();
    // A valid file written for other channels.
    LibLumetQt::Data::ExperimentDataSet otherSet;
    TestSupport::PatternChamber chamber;
    chamber.counts = {{0, 2}, {1, 2}};
    // A second data set loaded with a different pattern run gives a well-formed .lma whose
    // channels do not match the fixture's run.
    otherSet.loadExperiment(TestSupport::patternRun({chamber}, {0, 1}, {}));
    Gui::PlotExporter otherExporter(&otherSet);
    Gui::SingleFileExporter(&otherSet, &otherExporter).saveAnalysisConfigFile(path("other.lma"));

    struct Case
    {
        const char* file;
        QString message;
    };
    const std::vector<Case> cases{
        {"missing.lma", "Unable to load lma file : Unable to open file : " + path("missing.lma")},
        {"other.lma", "Unable to load lma file : Unable to load lma file, incoherent channels"},
    };
    // For a missing file and for a channel mismatch alike, populations stay as they were and the
    // data set is not marked modified.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto before = m_dataSet.experiment().zoningAndPopulations();
        m_dialogs.queueFile(path(c.file));
        m_processor->ioLmaLoad();
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(m_dataSet.experiment().zoningAndPopulations().populations, before.populations);
        EXPECT_FALSE(m_dataSet.isModified());
    }
}

TEST_F(IoMenuRegulated, ALoadedCompensationIsAnnouncedBeforeItIsRecorded)
{
    LibLumet::Compensation matrix(std::vector<double>{1, 0.1, 0, 0, 1, 0.2, 0, 0, 1, 5, 6, 7});
    // The file is written with a channel-to-exposure list. The announced name "matrixB" is the
    // file's base name without its extension.
    LibLumet::writeCompensationFile(path("matrixB.lmm").toStdWString(), matrix, {{0, 100}, {2, 200}, {4, 50}});
    const std::size_t count = auditMessages().size();
    std::size_t auditAtSignal = 0;
    LibLumet::CompensationWithName announced;
    // The handler notes the audit size at the moment of emission. Equal to the starting count, it
    // shows the signal fires before the audit entry is written.
    QObject::connect(m_processor.get(), &Processor::newCompensation, [&](const LibLumet::CompensationWithName& c) {
        announced = c;
        auditAtSignal = auditMessages().size();
    });
    m_dialogs.queueFile(path("matrixB.lmm"));
    m_processor->ioLmmLoad();

    ASSERT_EQ(messageCount(), 0U) << lastMessage().toStdString();
    EXPECT_EQ(announced.name, L"matrixB");
    EXPECT_TRUE(near(announced.compensation, matrix)) << LibLumet::compensationToJson(announced.compensation);
    EXPECT_EQ(auditAtSignal, count);
    const auto added = auditMessagesAfter(count);
    ASSERT_EQ(added.size(), 1U);
    // The single audit entry holds the path and the JSON of the compensation as announced, so what
    // is recorded matches what was handed on.
    EXPECT_EQ(added[0], L"Loading .lmm file: " + path("matrixB.lmm").toStdWString() + L"\nContent: "
                            + QString::fromStdString(LibLumet::compensationToJson(announced.compensation)).toStdWString());
}

TEST_F(IoMenuRegulated, AFailingCompensationFileRecordsAndAnnouncesNothing)
{
    writeFile(m_folder.file("broken.lmm"), "{\"rotation\": [1, 0]");
    writeFile(m_folder.file("square2.lmm"), R"({"rotation": [1, 0.5, 0, 1], "translation": [0, 0]})");
    const std::size_t count = auditMessages().size();
    QSignalSpy compensations(m_processor.get(), &Processor::newCompensation);
    // Three failures are tried: truncated JSON, a missing file, and a well-formed file that is
    // still refused. Each must show exactly one "Unable to load lmm file" message.
    for (const char* file : {"broken.lmm", "missing.lmm", "square2.lmm"}) {
        SCOPED_TRACE(file);
        const std::size_t messages = messageCount();
        m_dialogs.queueFile(path(file));
        m_processor->ioLmmLoad();
        ASSERT_EQ(messageCount(), messages + 1);
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Unable to load lmm file : "))) << lastMessage().toStdString();
    }
    // Unlike a failing .lma load, no failing .lmm load may emit newCompensation or add any audit
    // entry.
    EXPECT_EQ(compensations.count(), 0);
    EXPECT_EQ(auditMessages().size(), count);
}

TEST_F(IoMenuRegulated, PlotSettingsLoadReplacesThePagesOrRecordsOnlyTheFailure)
{
    // good.lmp holds the current pages plus a second histogram page. foreign.lmp also changes the
    // first page and adds a dot plot page, so it parses but then fails to apply.
    auto pages = m_dataSet.plotSets();
    pages.histograms.resize(2);
    pages.histograms[1][{0, 0}].channel = 4;
    writeFile(m_folder.file("good.lmp"), LibLumetQt::IO::writePlotSettings(pages));
    writeFile(m_folder.file("bad.lmp"), "[1, 2");
    auto foreign = pages;
    foreign.histograms[0][{1, 1}].channel = 4;
    foreign.dotplots2D.resize(1);
    foreign.dotplots2D[0][{0, 0}] = LibLumetQt::Data::Dotplot2DSet{std::nullopt, 0, 9};
    writeFile(m_folder.file("foreign.lmp"), LibLumetQt::IO::writePlotSettings(foreign));
    QSignalSpy refreshed(m_processor.get(), &Processor::newPlotSets);

    const auto original = m_dataSet.plotSets();
    const std::wstring failed = L"New plot sets failed to be applied to the experiment.";
    struct Case
    {
        const char* file;
        // A valid file is recorded before it is applied.
        bool recordedAsLoading;
    };
    // Only foreign.lmp parses, so only it gets the "Loading lmp file" line before the failure
    // line; the other two record the failure alone.
    for (const Case c : {Case{"bad.lmp", false}, Case{"foreign.lmp", true}, Case{"missing.lmp", false}}) {
        SCOPED_TRACE(c.file);
        const std::size_t count = auditMessages().size();
        m_dialogs.queueFile(path(c.file));
        m_processor->ioLmpLoad();
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Unable to load lmp file : "))) << lastMessage().toStdString();
        const auto added = auditMessagesAfter(count);
        ASSERT_EQ(added.size(), c.recordedAsLoading ? 2U : 1U);
        EXPECT_EQ(added.back(), failed);
        if (c.recordedAsLoading) {
            EXPECT_TRUE(added.front().starts_with(L"Loading lmp file: "));
        }
        // After each failure the pages are exactly the originals and the data set is not modified.
        EXPECT_EQ(m_dataSet.plotSets(), original);
        EXPECT_FALSE(m_dataSet.isModified());
    }
    // missing.lmp ran last in the loop, so the last message carries its open error.
    EXPECT_EQ(lastMessage(), "Unable to load lmp file : Unable to open file : " + path("missing.lmp"));
    EXPECT_EQ(refreshed.count(), 0);

    const std::size_t count = auditMessages().size();
    const std::size_t messages = messageCount();
    // A good load shows no message, emits newPlotSets once and records one entry with the path and
    // the content.
    m_dialogs.queueFile(path("good.lmp"));
    m_processor->ioLmpLoad();
    EXPECT_EQ(messageCount(), messages);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(m_dataSet.plotSets(), pages);
    const auto added = auditMessagesAfter(count);
    ASSERT_EQ(added.size(), 1U);
    EXPECT_TRUE(added[0].starts_with(L"Loading lmp file: " + path("good.lmp").toStdWString() + L"\nContent: "));
}

TEST_F(IoMenuResearch, SavedSettingsFilesHoldTheWritersTexts)
{
    loadRun();
    // A compensation with an off-diagonal 0.1 is applied first, so the .lmm text has a
    // non-identity matrix to write.
    m_dataSet.setCompensation({L"spill", LibLumet::Compensation(std::vector<double>{1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})});
    m_dialogs.queueFile(path("a.lmm"));
    m_processor->ioLmmSave();
    m_dialogs.queueFile(path("a.lmp"));
    m_processor->ioLmpSave();
    ASSERT_EQ(messageCount(), 0U) << lastMessage().toStdString();

    const auto& exporter = m_processor->fileExporter();
    EXPECT_EQ(readFile(m_folder.file("a.lmm")), exporter.compensationText());
    // The saved compensation text must carry the is_normalized flag set to true.
    EXPECT_NE(exporter.compensationText().find("\"is_normalized\":true"), std::string::npos) << exporter.compensationText();
    EXPECT_EQ(readFile(m_folder.file("a.lmp")), exporter.plotSettingsText());
    // The normalised file reads back as the applied matrix.
    const auto back = LibLumet::loadCompensationWithName(path("a.lmm").toStdWString(), {{0, 100}, {2, 200}, {4, 50}});
    EXPECT_TRUE(near(back.compensation, m_dataSet.pipeline().compensation().compensation));
}

TEST_F(IoMenuResearch, AFailedSaveShowsWhyAndLeavesTheOldFileWhole)
{
    loadRun();
    m_dataSet.setCompensation({L"spill", LibLumet::Compensation(std::vector<double>{1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})});
    writeFile(m_folder.file("old.lmm"), "an older matrix");
    // A channel scanned for 0 ms cannot normalise the matrix: the text fails before the file is touched.
    m_dataSet.experiment().channelValues().exposureTimes[2] = 0;
    // The save fails while its text is built, so the older content must survive unchanged.
    m_dialogs.queueFile(path("old.lmm"));
    m_processor->ioLmmSave();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Unable to save lmm file : "))) << lastMessage().toStdString();
    EXPECT_EQ(readFile(m_folder.file("old.lmm")), "an older matrix");

    // A folder in the target's place, and a folder that does not exist.
    fs::create_directory(m_folder.file("taken.lma"));
    m_dialogs.queueFile(path("taken.lma"));
    m_processor->ioLmaSave();
    EXPECT_EQ(lastMessage(), "Unable to save lma file : Unable to open file : " + path("taken.lma"));
    // The blocking directory must still be a directory after the failed save.
    EXPECT_TRUE(fs::is_directory(m_folder.file("taken.lma")));
    // The parent folder "nowhere" does not exist, and the failing save must not create it.
    m_dialogs.queueFile(path("nowhere/run.lmp"));
    m_processor->ioLmpSave();
    EXPECT_EQ(lastMessage(), "Unable to save lmp file : Unable to open file : " + path("nowhere/run.lmp"));

    // The sorted listing shows that none of the three failures left a temporary or partial file
    // behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.lmm", "taken.lma"}));
}

TEST_F(IoMenuResearch, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    loadRun();
    writeFile(m_folder.file("run.lma"), "an older analysis");
    // The limit is half the text's size, so the write starts and is cut off partway. The assertion
    // keeps the text large enough for a half-way cut to stop a real write.
    const std::size_t size = m_processor->fileExporter().analysisSettingsText().size();
    ASSERT_GT(size, 200U);
    {
        // The limit holds only inside this block. If it cannot be lowered, the test is skipped
        // rather than failed.
        TestSupport::FileSizeLimit limit(size / 2);
        if (!limit.isSet())
            GTEST_SKIP() << "the file size limit cannot be lowered here";
        m_dialogs.queueFile(path("run.lma"));
        m_processor->ioLmaSave();
    }
    // The cut-off save reports an open failure, keeps the old text, and leaves exactly one entry
    // in the folder.
    EXPECT_EQ(lastMessage(), "Unable to save lma file : Unable to open file : " + path("run.lma"));
    EXPECT_EQ(readFile(m_folder.file("run.lma")), "an older analysis");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 1);
}
