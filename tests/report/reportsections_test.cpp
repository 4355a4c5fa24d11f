/*
 * Exercises the real ReportSections on a report fixture. Whole reports are written on a worker
 * thread while the Qt event loop runs, and their text is read back through the pdftools helpers.
 * The failures that must stop the export with a "Cannot export pdf:" message and leave no file
 * behind are checked as well. The builders behind the tables, ChipGrids and ResultTables, are also
 * inspected block by block. Images come from a ChamberImageExport callback the tests replace: it
 * writes plots into the folder it is given, and that folder must be gone afterwards. A golden text
 * file pins the whole layout, with time stamps masked.
 */
#include "report/chipgrids.h"
#include "report/pdfreport.h"
#include "report/reportsections.h"

#include "support/reportfixture.h"

#include "libpdfgenerator/pdfdocument.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/experiment.h"

#include "libutils/runtimeerror.h"

#include "support/datasetfixtures.h"
#include "support/experimentfixtures.h"
#include "support/pdftools.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include "support/scopedtimezone.h"
#include "support/streamcapture.h"

#include "libutils/log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <locale>
#include <map>
#include <regex>
#include <set>
#include <tuple>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Korvan;
using LibPdfGenerator::PdfDocument;
using Tarnwell::ChipGrids;
using Tarnwell::PdfReport;
using Tarnwell::PdfReportSettings;
using Tarnwell::ReportSections;
namespace fs = std::filesystem;

namespace {

using TimeZone = Korvan::TestSupport::ScopedTimeZone;

// Goes through QString so messages with non-ASCII characters print readably in test output.
std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// The number of images on each page (from 1), as pdfimages lists them.
std::map<int, int> imagesPerPage(const fs::path& file)
{
    std::map<int, int> pages;
    // The first two lines pdfimages prints are its column header and a rule, so counting starts at
    // the third; error output is discarded, and an empty map comes back when no pipe opens.
    const std::string command = "pdfimages -list '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return pages;
    char line[512];
    int lineNumber = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        if (++lineNumber <= 2)
            continue;
        int page = 0;
        // The first number of each listed image is its page, so each image adds one to its page.
        if (std::sscanf(line, "%d", &page) == 1)
            ++pages[page];
    }
    ::pclose(pipe);
    return pages;
}

// Counts occurrences that do not overlap: after a match the search goes on past its end, so
// count("aaa", "aa") is 1.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// What follows the label on its line of the laid-out text, without the spaces around it.
std::string valueAfter(const std::string& text, const std::string& label)
{
    const auto at = text.find(label);
    if (at == std::string::npos)
        return "<no " + label + ">";
    // On the last line end is npos, and the length then wraps to a huge value that substr limits
    // to the rest of the text.
    const auto end = text.find('\n', at);
    std::string rest = text.substr(at + label.size(), end - at - label.size());
    rest.erase(0, rest.find_first_not_of(' '));
    // A rest made only of spaces becomes empty: the first erase removes everything, and npos + 1
    // is 0 for the second.
    rest.erase(rest.find_last_not_of(' ') + 1);
    return rest;
}

LibPdfGenerator::PdfTableCell textCell(const std::wstring& text)
{
    LibPdfGenerator::PdfTableCell cell;
    cell.text = text;
    return cell;
}

class ReportSectionsTest : public ::testing::Test
{
protected:
    // The stub user is logged in before each test, so generate fails only for the data faults the
    // tests set up.
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        path = folder.file("report.pdf");
        stub.logIn(LibElectronicRecords::User{L"akowalska", L"Anna Kowalska", {}, L"Operator"});
    }

    void load(const TestSupport::ReportFixtureOptions& options = {})
    {
        // Replaces whatever experiment the data set held with a fresh fixture built from the
        // options.
        dataSet.loadExperiment(TestSupport::reportFixture(options));
    }

    // The text of a document holding the block tables, each written as the report's sections
    // write theirs.
    std::string blockTablesText(const std::vector<LibPdfGenerator::PdfBlockTableData>& tables)
    {
        // The default fixture is loaded so that only the given tables differ; the document is
        // saved and destroyed in its scope before the text is read.
        load();
        ReportSections sections(dataSet, imageExport);
        {
            PdfDocument document(path.wstring(), 72, 72, 72, 72, L"a", L"t", LibPdfGenerator::PdfPageSize::A4,
                                 LibPdfGenerator::PdfOrientation::Portrait);
            for (const auto& table : tables)
                sections.addBlockTable(document, table);
            document.save();
        }
        return TestSupport::pdfText(path);
    }

    // Writes the report on a worker thread while this thread runs the event loop, as the
    // application does; the message of the failure, or "" on success.
    std::wstring generate(PdfReportSettings settings = {true, false})
    {
        auto sections = std::make_unique<ReportSections>(dataSet, imageExport);
        PdfReport report(dataSet, std::move(sections), settings, L"LP950 Quellan System Analysis Software");
        // This thread keeps processing events while the worker writes the report, so a section
        // that needs the main thread can still get it.
        return TestSupport::runBesideEventLoop([&]() -> std::wstring {
            try {
                report.generate(path.wstring());
            } catch (const LibUtils::RuntimeError& error) {
                return error.message();
            }
            return {};
        });
    }

    // Logged in during SetUp, so each test here begins with a current user.
    LibElectronicRecords::Testing::InstalledStub stub{true};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::TempFolder folder;
    fs::path path;
    // Empty by default; a test assigns its callback before it builds ReportSections or calls
    // generate.
    Tarnwell::ChamberImageExport imageExport;
};

TEST_F(ReportSectionsTest, SignedFixtureReadsAsExpected)
{
    // A fixed time zone makes the signature and audit times print with a +01:00 offset on every
    // machine.
    const TimeZone zone("Europe/Paris");
    load();
    ASSERT_EQ(generate(), L"");
    EXPECT_EQ(TestSupport::pdfInfoField(path, "Title"), "LP950 Quellan System Analysis Software experiment report");
    // To look at the pages: KORVAN_REPORT_COPY=/some/file.pdf.
    if (const char* copy = std::getenv("KORVAN_REPORT_COPY"))
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    const std::string text = TestSupport::pdfText(path);

    EXPECT_NE(text.find("LP950 Quellan System Analysis Software experiment report"), std::string::npos);
    EXPECT_NE(text.find("User and software traceability information"), std::string::npos);
    for (const char* row : {"Signature operator, date and time", "Signature meaning", "Scan operator, date and time",
                            "Report generation operator, date and time"})
        EXPECT_EQ(count(text, row), 1u) << row;
    // The software version row of the scan and the one of the report generation both end in this
    // text.
    EXPECT_EQ(count(text, " software version"), 2u);
    EXPECT_NE(text.find("Anna Kowalska (1970-01-01T01:00:00+01:00)"), std::string::npos) << text;
    // The scan time is printed with no UTC offset, unlike the signature time.
    EXPECT_NE(text.find("scanner.op (2026-01-02T03:04:05)"), std::string::npos);
    EXPECT_NE(text.find("2.4.1.3"), std::string::npos);

    EXPECT_NE(text.find("Number of analyzed chambers"), std::string::npos);
    // valueAfter reads the value cell that stands beside its label on the same laid-out line.
    EXPECT_EQ(valueAfter(text, "Number of analyzed chambers"), "8");
    EXPECT_EQ(valueAfter(text, "Number of analyzed samples"), "4");
    EXPECT_EQ(valueAfter(text, "Standard experiment"), "n.a.");
    EXPECT_EQ(valueAfter(text, "Thresholding type"), "Lines");
    EXPECT_EQ(valueAfter(text, "Thresholding scope"), "Common for all chambers");
    EXPECT_EQ(valueAfter(text, "Chip type"), "lumbra");

    EXPECT_NE(text.find("Reading Program"), std::string::npos);
    const std::string channel2 = valueAfter(text, "F2");
    EXPECT_EQ(channel2.rfind("T2 ", 0), 0u) << channel2;
    EXPECT_EQ(channel2.substr(channel2.size() - 4), " 200");

    EXPECT_NE(text.find("Thermocycling program"), std::string::npos);
    EXPECT_NE(text.find("Protocol tag: PROTO3"), std::string::npos);
    EXPECT_NE(text.find("Protocol name: Standard"), std::string::npos);
    EXPECT_NE(text.find("Altitude profile: Low"), std::string::npos);
    EXPECT_NE(text.find("x40"), std::string::npos);
    EXPECT_NE(text.find("Protocol tag: FAST"), std::string::npos);
    // Exactly one protocol of the fixture has no partition, release or thermocycling program, and
    // only it prints this line.
    EXPECT_EQ(count(text, "The program does not contain partition/release nor thermocycling steps"), 1u);

    EXPECT_NE(text.find("Chip Layout"), std::string::npos);
    EXPECT_NE(text.find("A1 (1)"), std::string::npos);
    EXPECT_NE(text.find("B2 (2)"), std::string::npos);
    // The empty positions of the second holder are still named in the layout.
    for (const char* empty : {"A4", "A5", "A6"})
        EXPECT_NE(text.find(empty), std::string::npos) << empty;

    EXPECT_NE(text.find("Audit trail"), std::string::npos);
    EXPECT_NE(text.find("[Timestamp] by Username:"), std::string::npos);
    // Audit entries print in the chosen time zone, one minute apart, under the header line.
    EXPECT_NE(text.find("[1970-01-01T01:00:00+01:00] by akowalska:"), std::string::npos);
    EXPECT_NE(text.find("[1970-01-01T01:01:00+01:00] by akowalska:"), std::string::npos);
    EXPECT_NE(text.find("Change number 2"), std::string::npos);
}

TEST_F(ReportSectionsTest, WithoutSignatureNothingIsWrittenAndAnOlderReportStays)
{
    load({.signature = false});
    // A missing signature stops the export before any file is created.
    EXPECT_EQ(generate(), L"Cannot export pdf: no signature");
    EXPECT_FALSE(fs::exists(path));
    TestSupport::writeFile(path, "older report");
    EXPECT_EQ(generate(), L"Cannot export pdf: no signature");
    EXPECT_EQ(TestSupport::readFile(path), "older report");
    // Only the older report is left in the folder: the refusal leaves no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(ReportSectionsTest, BadChamberNamesFailWithOurOwnMessage)
{
    // An empty name, two letters, and a letter followed by more digits than fit in a number; the
    // message quotes each name as given.
    for (const std::wstring name : {L"", L"AB", L"A1234567890123456789012345"}) {
        SCOPED_TRACE(utf8(name));
        auto options = TestSupport::ReportFixtureOptions{};
        // Only the name of chamber 7 is replaced; the other chambers keep the fixture's names.
        options.chamberNames[7] = name;
        load(options);
        const std::wstring message = generate();
        EXPECT_EQ(message.rfind(L"Cannot export pdf: the chamber name \"" + name + L"\" is not a chip position", 0), 0u)
            << utf8(message);
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(ReportSectionsTest, ChannelWithoutExposureFailsWithOurOwnMessage)
{
    auto loaded = TestSupport::reportFixture();
    // Removing channel 2's exposure time must fail with a message naming that channel.
    loaded.experiment.channelValues().exposureTimes.erase(2);
    dataSet.loadExperiment(std::move(loaded));
    EXPECT_EQ(generate(), L"Cannot export pdf: channel 2 has no exposure time");
}

// The lines of the thermocycling section for every combination of programs, through the real writer.
TEST_F(ReportSectionsTest, ProtocolLinesForEveryCombinationOfPrograms)
{
    const std::string none = "The program does not contain partition/release nor thermocycling steps";
    const std::string loopNote = "A loop inside a loop of this program is not shown.";
    // steps runs one step once; inner, a three-times loop, sits inside the forty-times loop of
    // nested, which makes the loop-inside-a-loop case.
    const LibZavCore::ThermalStepList steps{{LibZavCore::ThermalStep{95.0, 15, 2.5}}, 1};
    const LibZavCore::ThermalStepList inner{{LibZavCore::ThermalStep{72.0, 30, 2.0}}, 3};
    const LibZavCore::ThermalStepList nested{{LibZavCore::ThermalStepList{{LibZavCore::ThermalStep{95.0, 15, 2.5}, inner}, 40}}, 1};
    struct Row
    {
        const char* name;
        bool partition;
        bool release;
        std::optional<LibZavCore::ThermalStepList> thermocycling;
        bool altitudeLine;
        bool noStepsLine;
        std::vector<std::string> shown;
        bool loopNoteShown;
    };
    // Columns: whether the partition, release and thermocycling programs are set, whether the
    // altitude line and the no-steps line must appear, texts that must show, and whether the
    // nested-loop note must appear. The altitude line follows a partition or release program, and
    // the no-steps line shows whenever both are missing, even with thermocycling steps.
    const std::vector<Row> rows{
        {"no program", false, false, std::nullopt, false, true, {}, false},
        {"thermocycling only", false, false, steps, false, true, {"95"}, false},
        {"partition only", true, false, std::nullopt, true, false, {}, false},
        {"release and thermocycling", false, true, steps, true, false, {"95"}, false},
        {"loop inside a loop", true, true, nested, true, false, {"95", "x40"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto loaded = TestSupport::reportFixture();
        auto protocol = LibZavCore::Protocol::create();
        if (row.partition)
            protocol->setPartitionProgram(LibZavCore::PartitionProgram{});
        if (row.release)
            protocol->setReleaseProgram(LibZavCore::PartitionProgram{});
        if (row.thermocycling)
            protocol->setThermocyclingProgram(*row.thermocycling);
        LibLumetQt::Data::Protocols protocols;
        protocols.emplace(LibLumetQt::Data::ProtocolKey(3), std::move(protocol));
        // The experiment's protocols are replaced by this single protocol for every row.
        loaded.experiment.setProtocols(std::move(protocols));
        dataSet.loadExperiment(std::move(loaded));
        ASSERT_EQ(generate(), L"");
        const std::string text = TestSupport::pdfText(path);
        EXPECT_NE(text.find("Protocol tag: PROTO3"), std::string::npos);
        EXPECT_EQ(text.find("Altitude profile") != std::string::npos, row.altitudeLine);
        EXPECT_EQ(count(text, none), row.noStepsLine ? 1u : 0u);
        for (const auto& shown : row.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown;
        EXPECT_EQ(count(text, loopNote), row.loopNoteShown ? 1u : 0u);
        // Each row must still be followed by the chip layout, so the thermocycling writer never
        // ends the report early.
        EXPECT_NE(text.find("Chip Layout"), std::string::npos); // the report goes on
    }
}

TEST_F(ReportSectionsTest, LongTextsCostNoReportAndTheirCutShows)
{
    auto loaded = TestSupport::reportFixture();
    std::wstring comment;
    // A 5000-character comment, with a marker after it, is longer than one page can show.
    while (comment.size() < 5000)
        comment += L"Reviewed against the plate map and the run notes, all wells accepted. ";
    comment.resize(5000);
    loaded.experiment.regulatoryData() =
        LibElectronicRecords::RegulatoryData(LibElectronicRecords::Signature{L"Anna Kowalska", 0, comment + L"END-OF-COMMENT"}, {});
    // The sample name of chamber 0 becomes 301 characters long.
    loaded.experiment.chamber(LibLumet::Index(0)).sampleName = std::wstring(300, L's') + L"Z";
    dataSet.loadExperiment(std::move(loaded));

    // Console output is captured so that the warning about a cell taller than a page can be
    // counted; the log sinks are removed before the assertions, so later tests write nothing into
    // the capture.
    TestSupport::StreamCapture console(std::cout);
    LibUtils::initConsoleLogging();
    const std::wstring outcome = generate({true, true});
    LibUtils::removeLogSinks();
    ASSERT_EQ(outcome, L"");
    const std::string text = TestSupport::pdfText(path);
    EXPECT_NE(text.find("Reviewed against the plate map"), std::string::npos);
    EXPECT_NE(text.find("Result Table"), std::string::npos) << "the sections after the comment are written";
    // A comment longer than a page is cut visibly, with an ellipsis; the sample name fits whole.
    EXPECT_EQ(text.find("END-OF-COMMENT"), std::string::npos);
    EXPECT_NE(text.find("\u2026"), std::string::npos);
    EXPECT_NE(text.find(std::string(20, 's')), std::string::npos);
    // Exactly one warning is logged for the cut comment.
    EXPECT_EQ(count(console.text(), "taller than a whole page"), 1u) << console.text();
    // Cutting the comment is not reported as a table cut short.
    EXPECT_EQ(text.find("The table continues beyond what this report can show."), std::string::npos);
}

TEST_F(ReportSectionsTest, ABlockTableCutByADataErrorSaysSoInTheReport)
{
    using LibPdfGenerator::PdfTableBlock;
    // The second table has an empty row between two filled ones: drawing stops at the empty row,
    // so "never" is left out and one note says the table continues.
    const std::string text = blockTablesText({{{PdfTableBlock::cell(textCell(L"whole"))}},
                                              {{PdfTableBlock::cell(textCell(L"drawn"))}, {}, {PdfTableBlock::cell(textCell(L"never"))}}});
    EXPECT_NE(text.find("whole"), std::string::npos);
    EXPECT_NE(text.find("drawn"), std::string::npos);
    EXPECT_EQ(text.find("never"), std::string::npos);
    EXPECT_EQ(count(text, "The table continues beyond what this report can show."), 1u);
}

TEST_F(ReportSectionsTest, ABlockTableRowTooTallForAPageIsLeftOutAloneAndSaysSo)
{
    using LibPdfGenerator::PdfTableBlock;
    // One grid block of 150 rows makes a row taller than an A4 page; only that row is left out,
    // and the note for it appears once.
    const std::vector<PdfTableBlock::Cells> grid(150, PdfTableBlock::Cells{textCell(L"g")});
    const std::string text = blockTablesText({{{PdfTableBlock::cell(textCell(L"drawn"))},
                                               {PdfTableBlock::grid(grid)},
                                               {PdfTableBlock::cell(textCell(L"after"))}}});
    EXPECT_NE(text.find("drawn"), std::string::npos);
    EXPECT_NE(text.find("after"), std::string::npos);
    EXPECT_EQ(count(text, "Rows of this table taller than a page are not shown."), 1u);
    EXPECT_EQ(text.find("The table continues beyond what this report can show."), std::string::npos);
}

TEST_F(ReportSectionsTest, ChipPositionZeroHasNoProtocolColumn)
{
    auto loaded = TestSupport::reportFixture();
    // Chamber 6 is moved to chip position 0 and given a chip id that appears nowhere else.
    loaded.experiment.chamber(LibLumet::Index(6)).infos.chipPosition = 0;
    loaded.experiment.chamber(LibLumet::Index(6)).chipId = L"CZERO";
    dataSet.loadExperiment(std::move(loaded));
    ASSERT_EQ(generate(), L"");
    const std::string all = TestSupport::pdfText(path);
    // Only the text before the post processing setup is searched, which covers the chip layout and
    // the protocol tables.
    const std::string text = all.substr(0, all.find("Post Processing setup"));
    // The chip layout still names the chip; the protocol table of holder 1 does not.
    EXPECT_EQ(count(text, "CZERO"), 1u) << text;
}

// Three images a third of the usable height high fill one page.
TEST_F(ReportSectionsTest, ThreeDotPlotsGoOnOnePageAndTheirFolderGoes)
{
    load();
    QString given;
    QList<LibLumet::Index> asked;
    // The export must run off the main thread; it records the folder and the chambers asked for,
    // then writes three 300 × 200 images into a Dotplot2D subfolder and returns that subfolder.
    imageExport = [&](const QList<LibLumet::Index>& chambers, const QString& directory) {
        EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread());
        given = directory;
        asked = chambers;
        const QString plots = directory + QStringLiteral("Dotplot2D");
        QDir().mkpath(plots);
        QImage image(300, 200, QImage::Format_RGB32);
        for (int n = 0; n < 3; ++n) {
            image.fill(QColor::fromHsv(n * 100, 200, 200));
            image.save(plots + QStringLiteral("/plot%1.png").arg(n));
        }
        return std::set<QString>{plots};
    };
    ReportSections sections(dataSet, imageExport);
    // The document is written on a worker while this thread processes events every 5 ms until the
    // worker is done.
    auto done = std::async(std::launch::async, [&] {
        PdfDocument document(path.wstring(), 72, 72, 72, 72, L"a", L"t", LibPdfGenerator::PdfPageSize::A4,
                             LibPdfGenerator::PdfOrientation::Portrait);
        sections.addPoolingImages(document, LibLumetQt::PoolingIndex(1));
        document.save();
        return document.pageCount();
    });
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // Three images a third of the usable height each still fit on the first page.
    EXPECT_EQ(done.get(), 1);
    EXPECT_EQ(imagesPerPage(path), (std::map<int, int>{{1, 3}}));
    // Pooling 1 asks for the images of chambers 3, 4 and 5.
    EXPECT_EQ(asked, (QList<LibLumet::Index>{LibLumet::Index(3), LibLumet::Index(4), LibLumet::Index(5)}));
    ASSERT_FALSE(given.isEmpty());
    // The folder given ends with a separator, so names are appended to it directly, and it no
    // longer exists once the images are placed.
    EXPECT_TRUE(given.endsWith(QDir::separator()));
    EXPECT_FALSE(QDir(given).exists());
}

TEST_F(ReportSectionsTest, AFailingExportFailsClearlyAndLeavesNoFolder)
{
    load();
    QString given;
    // The export creates a subfolder and then throws; the error gains the export prefix, and the
    // folder is still removed.
    imageExport = [&](const QList<LibLumet::Index>&, const QString& directory) -> std::set<QString> {
        given = directory;
        QDir().mkpath(directory + QStringLiteral("Dotplot2D"));
        throw LibUtils::RuntimeError(L"plot page gone");
    };
    ReportSections sections(dataSet, imageExport);
    PdfDocument document(path.wstring(), 72, 72, 72, 72, L"a", L"t", LibPdfGenerator::PdfPageSize::A4,
                         LibPdfGenerator::PdfOrientation::Portrait);
    try {
        sections.addChamberImages(document, {LibLumet::Index(0)});
        // Reached only when addChamberImages returns without an error.
        ADD_FAILURE() << "no error";
    } catch (const LibUtils::RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Cannot export pdf: plot page gone");
    }
    ASSERT_FALSE(given.isEmpty());
    EXPECT_FALSE(QDir(given).exists());
}

TEST_F(ReportSectionsTest, NoExportPlacesNothing)
{
    load();
    // With an empty export callback, no image is placed and the cursor does not move.
    ReportSections sections(dataSet, {});
    PdfDocument document(path.wstring(), 72, 72, 72, 72, L"a", L"t", LibPdfGenerator::PdfPageSize::A4,
                         LibPdfGenerator::PdfOrientation::Portrait);
    const double before = document.cursorY();
    sections.addChamberImages(document, {LibLumet::Index(0)});
    EXPECT_EQ(document.cursorY(), before);
}

class ChipGridsTest : public ReportSectionsTest
{
protected:
    // Reloads the fixture with the given chip type and builds new sections; the returned reference
    // lives in sections, so it is valid until the next call.
    const ChipGrids& grids(std::optional<std::int32_t> chipType)
    {
        TestSupport::ReportFixtureOptions options;
        options.chipType = chipType;
        load(options);
        sections = std::make_unique<ReportSections>(dataSet, Tarnwell::ChamberImageExport{});
        return sections->grids();
    }

    static std::wstring text(const LibPdfGenerator::PdfTableBlock& block)
    {
        // std::get throws std::bad_variant_access when the block is not a single cell.
        return std::get<LibPdfGenerator::PdfTableBlock::SingleCell>(block.content).text;
    }

    std::unique_ptr<ReportSections> sections;
};

TEST_F(ChipGridsTest, GridPositionNames)
{
    const ChipGrids::PositionName a3{L"A", 3};
    // The column number grows with the holder: with no type or type 1, A3 in holder 2 becomes A9,
    // that is 3 + 6 × (2 − 1); type 0 steps by 3, giving A6, and holder 1 keeps A3.
    EXPECT_EQ(grids(std::nullopt).gridPositionName(a3, 2), L"A9");
    EXPECT_EQ(grids(1).gridPositionName(a3, 2), L"A9");
    EXPECT_EQ(grids(0).gridPositionName(a3, 2), L"A6");
    EXPECT_EQ(grids(0).gridPositionName(a3, 1), L"A3");
    // No position gives no name, and chip type 3 has no grid at all.
    EXPECT_EQ(grids(0).gridPositionName(std::nullopt, 1), std::nullopt);
    EXPECT_EQ(grids(3).gridPositionName(a3, 2), std::nullopt);
}

TEST_F(ChipGridsTest, LumbraHoldersShowChambersAndExperimentWideNames)
{
    const auto& g = grids(0);
    // Holders 1 and 2; holder 2 carries one chip, and its two other ids stay empty.
    EXPECT_EQ(g.holderNumbers(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(g.chipIdsOfHolder(1), (std::array<std::wstring, 3>{L"C1", L"C2", L"C3"}));
    EXPECT_EQ(g.chipIdsOfHolder(2), (std::array<std::wstring, 3>{L"C4", L"", L""}));

    // Type 0 gives four rows of three; a cell holding a chamber shows the name, then a bracketed
    // number when there is one, then the sample on a new line, while an unused position such as D2
    // shows only its name.
    const auto first = g.chipLayoutRows(1, g.chipIdsOfHolder(1));
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(first[0].size(), 3u);
    EXPECT_EQ(text(first[0][0]), L"A1 (1)\nS1");
    EXPECT_EQ(text(first[0][1]), L"A2 (2)\nS5");
    EXPECT_EQ(text(first[0][2]), L"A3\nS7");
    EXPECT_EQ(text(first[3][1]), L"D2");

    const auto second = g.chipLayoutRows(2, g.chipIdsOfHolder(2));
    // Holder 2 continues the experiment-wide names from A4 instead of starting again at A1.
    EXPECT_EQ(text(second[0][0]), L"A4");
    EXPECT_EQ(text(second[0][1]), L"A5");
    EXPECT_EQ(text(second[0][2]), L"A6");
    EXPECT_EQ(text(second[1][0]), L"B1\nS8");
}

TEST_F(ChipGridsTest, TirsoHoldersHaveEightRowsOfSix)
{
    const auto& g = grids(1);
    const auto rows = g.chipLayoutRows(1, g.chipIdsOfHolder(1));
    // Type 1 holders have eight rows of six, and the last cell of holder 1 is H2.
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 6u);
    EXPECT_EQ(text(rows[0][0]), L"A1 (1)\nS1");
    EXPECT_EQ(text(rows[7][5]), L"H2");
}

TEST_F(ChipGridsTest, UnsupportedChipTypeHasHeaderRowsOnly)
{
    const auto& g = grids(3);
    // An unsupported chip type gives no rows, yet the report still generates with its Chip Layout
    // title.
    EXPECT_TRUE(g.chipLayoutRows(1, g.chipIdsOfHolder(1)).empty());
    EXPECT_EQ(generate(), L"");
    EXPECT_NE(TestSupport::pdfText(path).find("Chip Layout"), std::string::npos);
}

TEST_F(ChipGridsTest, SplitChamberPosition)
{
    // A letter alone has no number and gives nullopt; text after the digits is ignored; a second
    // letter or an overflowing number throws RuntimeError.
    EXPECT_EQ(ChipGrids::splitChamberPosition(L"A"), std::nullopt);
    EXPECT_EQ(ChipGrids::splitChamberPosition(L"D12"), (ChipGrids::PositionName{L"D", 12}));
    EXPECT_EQ(ChipGrids::splitChamberPosition(L"B7x"), (ChipGrids::PositionName{L"B", 7}));
    EXPECT_THROW(ChipGrids::splitChamberPosition(L"AB"), LibUtils::RuntimeError);
    EXPECT_THROW(ChipGrids::splitChamberPosition(L"A99999999999999999999999999"), LibUtils::RuntimeError);
}

} // namespace

namespace {

using LibLumetQt::PostProcessors::Cnv;
using LibLumetQt::PostProcessors::CnvAdditionalData;
using LibLumetQt::PostProcessors::Gex;
using LibLumetQt::PostProcessors::LinkageAnalysis;
using LibLumetQt::PostProcessors::Target;
using LibPdfGenerator::PdfTableBlock;
using Population = LibLumetQt::Population::Index;

// P0 against P1 without a reference copy number, P1 against P0 with 2.
Cnv twoCnvTargets()
{
    Cnv cnv;
    cnv.targets.push_back(Target<CnvAdditionalData>{{Population(1), std::nullopt}, QColor(), Population(0)});
    cnv.targets.push_back(Target<CnvAdditionalData>{{Population(0), 2.0}, QColor(), Population(1)});
    return cnv;
}

// Texts of a single cell or of a cell column, one per line; any other block kind gives an empty
// vector.
std::vector<std::wstring> texts(const PdfTableBlock& block)
{
    std::vector<std::wstring> lines;
    if (block.kind() == PdfTableBlock::SingleCell)
        lines.push_back(std::get<PdfTableBlock::SingleCell>(block.content).text);
    if (block.kind() == PdfTableBlock::CellColumn) {
        for (const auto& cell : std::get<PdfTableBlock::CellColumn>(block.content))
            lines.push_back(cell.text);
    }
    return lines;
}

// The page (from 1) whose text holds the part, 0 when none.
int pageWith(const fs::path& file, const std::string& part)
{
    // Page count from the page sizes, then the text of each page in turn.
    const int pages = static_cast<int>(TestSupport::pdfPageSizes(file).size());
    for (int page = 1; page <= pages; ++page) {
        if (TestSupport::pdfText(file, page).find(part) != std::string::npos)
            return page;
    }
    return 0;
}

class ResultSectionsTest : public ReportSectionsTest
{
protected:
    // New sections on every call, so the tables follow the data set's current post processor; the
    // reference is valid until the next call.
    const Tarnwell::ResultTables& tables()
    {
        sections = std::make_unique<ReportSections>(dataSet, Tarnwell::ChamberImageExport{});
        return sections->tables();
    }

    std::unique_ptr<ReportSections> sections;
};

TEST_F(ResultSectionsTest, HeaderRows)
{
    load();
    // With arguments 100, 3 and 80, the second row's first block spans 3 × 100 = 300 points, and
    // the last block of both rows is 80 points wide.
    const auto quality = tables().qualityIndicatorsHeader(100.0, 3, 80.0);
    ASSERT_EQ(quality.size(), 2u);
    ASSERT_EQ(quality[0].size(), 6u);
    ASSERT_EQ(quality[1].size(), 6u);
    EXPECT_EQ(quality[1][0].width, 300.0);
    EXPECT_EQ(texts(quality[1][0]), std::vector<std::wstring>{L""});
    EXPECT_EQ(quality[0][5].width, 80.0);
    EXPECT_EQ(quality[1][5].width, 80.0);
    EXPECT_EQ(texts(quality[0][3]), std::vector<std::wstring>{L"Nb Analyzable\nDroplets"});

    // The first two blocks take the given widths, and the last one has no width of its own.
    const auto result = tables().resultTableHeader(150.0, 150.0);
    ASSERT_EQ(result.size(), 10u);
    EXPECT_EQ(texts(result[0]), std::vector<std::wstring>{L""});
    EXPECT_EQ(result[0].width, 150.0);
    EXPECT_EQ(texts(result[1]), std::vector<std::wstring>{L"Population"});
    EXPECT_EQ(result[1].width, 150.0);
    EXPECT_EQ(texts(result[9]), std::vector<std::wstring>{L"Relative\nUncertainty\n(%)"});
    EXPECT_FALSE(result[9].width);

    dataSet.experiment().setPostProcessor(Gex{});
    const auto gex = tables().postProcessingResultHeader(150.0, 150.0);
    ASSERT_EQ(gex.size(), 6u);
    EXPECT_EQ(texts(gex[3]), std::vector<std::wstring>{L"GEX min)"});
}

TEST_F(ResultSectionsTest, PooledLabels)
{
    TestSupport::ReportFixtureOptions options;
    options.poolings = {{0, 2}};
    load(options);
    dataSet.experiment().chamber(LibLumet::Index(0)).validity = 1;
    dataSet.experiment().chamber(LibLumet::Index(2)).validity = 2;
    // Chamber 2 belongs to pooling 1, so its label is a 10-point strip in the header colour beside
    // a 140-point text block: 150 − 10.
    const auto pooled = tables().chamberLabelBlocks(LibLumet::Index(2), 150.0);
    ASSERT_EQ(pooled.size(), 2u);
    EXPECT_EQ(pooled[0].width, 10.0);
    EXPECT_EQ(std::get<PdfTableBlock::SingleCell>(pooled[0].content).background, Tarnwell::ReportCells::tableHeaderColor);
    EXPECT_EQ(pooled[1].width, 140.0);
    EXPECT_EQ(texts(pooled[1]), std::vector<std::wstring>{L"C1-C1\nS3\nPooling ID: 1\nValidity: Invalid\nProtocol tag: PROTO3"});

    const auto alone = tables().chamberLabelBlocks(LibLumet::Index(6), 150.0);
    ASSERT_EQ(alone.size(), 1u);
    // Chamber 6 is not pooled, so it gets one block, and its protocol tag stays empty.
    EXPECT_EQ(texts(alone[0]), std::vector<std::wstring>{L"C3-A3\nS7\nValidity: Undefined\nProtocol tag: "});

    // The pooling label counts its chambers and takes the sample and protocol tag of its first
    // chamber.
    const auto pooling = tables().poolingLabelBlocks(150.0, LibLumet::Index(0), 0);
    EXPECT_EQ(texts(pooling[0]),
              std::vector<std::wstring>{L"Pooling ID: 1 (2 chambers)\nS1\nValidity: Undefined\nProtocol tag: PROTO3"});
    // No separability for a pooling.
    const auto values = tables().poolingResultBlocks(LibLumet::Index(0), 150.0, 0);
    ASSERT_EQ(values.size(), 9u);
    EXPECT_EQ(texts(values[5]), (std::vector<std::wstring>{L"n.a.", L"n.a."}));
}

TEST_F(ResultSectionsTest, LinkageOverThreeChannelsHasEightLinesPerBlock)
{
    load();
    dataSet.experiment().setPostProcessor(LinkageAnalysis{{0, 2, 4}});
    // Three channels give nine blocks of eight lines each: the first block is 150 wide and starts
    // with Total Fragment, and the blocks from index 5 on show "-".
    const auto row = tables().chamberPostProcessingBlocks(LibLumet::Index(7), 150.0);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0].width, 150.0);
    for (std::size_t block = 0; block < row.size(); ++block) {
        SCOPED_TRACE(block);
        const auto lines = texts(row[block]);
        ASSERT_EQ(lines.size(), 8u);
        if (block == 0) {
            EXPECT_EQ(lines[0], L"Total Fragment");
        }
        if (block >= 5) {
            EXPECT_EQ(lines[0], L"-");
        }
    }
    // A pooling row has the same nine blocks as a chamber row.
    const auto pooled = tables().poolingPostProcessingBlocks(150.0, 1);
    EXPECT_EQ(pooled.size(), 9u);
}

TEST_F(ResultSectionsTest, CnvReferenceCopyNumbersEverywhereAndUnderACommaLocale)
{
    load();
    dataSet.experiment().setPostProcessor(twoCnvTargets());
    const auto row = tables().chamberPostProcessingBlocks(LibLumet::Index(0), 150.0);
    ASSERT_EQ(row.size(), 6u);
    // The first target has no reference copy number and shows n.a.; the second shows 2.
    EXPECT_EQ(texts(row[1]), (std::vector<std::wstring>{L"n.a.", L"2"}));

    // The global C++ locale becomes the classic one with a default numpunct facet, while Qt's
    // default is German; fixed numbers must still use a point, 1.000000 and not 1,000000.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new std::numpunct<wchar_t>()));
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::wstring message = generate({false, true});
    QLocale::setDefault(previousQt);
    std::locale::global(previous);
    ASSERT_EQ(message, L"");
    const std::string text = TestSupport::pdfText(path);
    EXPECT_NE(text.find("1.000000"), std::string::npos);
    EXPECT_NE(text.find("2.000000"), std::string::npos);
    EXPECT_EQ(text.find("1,000000"), std::string::npos);
    const int chamber = pageWith(path, "Chamber Post Processing Result");
    ASSERT_GT(chamber, 0);
    const std::string page = TestSupport::pdfText(path, chamber);
    // The chamber post processing page lists each target's reference copy number beside its label.
    EXPECT_EQ(valueAfter(page, "CNV (P0 / P1) / CN Ref"), "n.a.");
    EXPECT_EQ(valueAfter(page, "CNV (P1 / P0) / CN Ref"), "2");
}

TEST_F(ResultSectionsTest, ATargetOfARemovedPopulationShowsNotAvailable)
{
    load();
    Cnv cnv = twoCnvTargets();
    // The first target points at a removed population: its block shows n.a., and the whole report
    // still generates.
    cnv.targets[0].target = LibLumetQt::PostProcessors::removedPopulation;
    dataSet.experiment().setPostProcessor(cnv);
    const auto row = tables().chamberPostProcessingBlocks(LibLumet::Index(0), 150.0);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(texts(row[2])[0], L"n.a.");
    EXPECT_EQ(generate({true, true}), L"");
}

TEST_F(ResultSectionsTest, WideTablesOnLandscapePagesThenPortraitAgain)
{
    load();
    dataSet.experiment().setPostProcessor(twoCnvTargets());
    ASSERT_EQ(generate({true, true}), L"");
    if (const char* copy = std::getenv("KORVAN_REPORT_COPY"))
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    const auto sizes = TestSupport::pdfPageSizes(path);
    for (const char* title : {"Quality Indicators", "Result Table", "Post Processing Result Table"}) {
        SCOPED_TRACE(title);
        // The newline keeps a title from matching a line where it continues, so the search finds
        // the heading itself.
        const int page = pageWith(path, std::string(title) + "\n");
        ASSERT_GT(page, 0);
        EXPECT_NEAR(sizes[static_cast<std::size_t>(page - 1)].width, 842, 1);
    }
    const int chamberReport = pageWith(path, "Pooling sample Name");
    ASSERT_GT(chamberReport, 0);
    // The page before the first chamber report is still landscape, and every page from the chamber
    // reports on is portrait.
    EXPECT_NEAR(sizes[static_cast<std::size_t>(chamberReport - 2)].width, 842, 1);
    for (std::size_t page = static_cast<std::size_t>(chamberReport - 1); page < sizes.size(); ++page)
        EXPECT_NEAR(sizes[page].width, 595, 1) << page;
}

TEST_F(ResultSectionsTest, WithoutPostProcessingNothingOfItIsWritten)
{
    load();
    ASSERT_EQ(generate({true, true}), L"");
    if (const char* copy = std::getenv("KORVAN_REPORT_COPY"))
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    const std::string text = TestSupport::pdfText(path);
    EXPECT_NE(text.find("No post processing set."), std::string::npos);
    // Neither the table nor the chamber post processing heading appears without a post processor.
    EXPECT_EQ(text.find("Post Processing Result Table"), std::string::npos);
    EXPECT_EQ(text.find("Post Processing Result\n"), std::string::npos);
    // The last landscape page is the end of the result table: no empty page for the missing table.
    const auto sizes = TestSupport::pdfPageSizes(path);
    const int chamberReport = pageWith(path, "Pooling sample Name");
    ASSERT_GT(chamberReport, 1);
    // The page before the chamber reports is landscape and holds the last chamber row, C4-B1.
    EXPECT_NEAR(sizes[static_cast<std::size_t>(chamberReport - 2)].width, 842, 1);
    EXPECT_NE(TestSupport::pdfText(path, chamberReport - 1).find("C4-B1"), std::string::npos);
    // Without dot plots no page stays empty.
    for (int page = 1; page <= static_cast<int>(sizes.size()); ++page) {
        const std::string content = TestSupport::pdfText(path, page);
        EXPECT_GT(content.size() - content.find("Page " + std::to_string(page)), 0u);
        const auto header = content.find("experiment report");
        const auto footer = content.find("For Research Use Only");
        ASSERT_NE(header, std::string::npos);
        ASSERT_NE(footer, std::string::npos);
        // Between the report title in the header and the footer line there must be text other than
        // spaces and newlines; 17 is the length of "experiment report".
        EXPECT_NE(content.substr(header + 17, footer - header - 17).find_first_not_of(" \n"), std::string::npos) << page;
    }
}

TEST_F(ResultSectionsTest, PoolingRowComesBeforeItsFirstChamber)
{
    TestSupport::ReportFixtureOptions options;
    options.poolings = {{0, 2}};
    load(options);
    ASSERT_EQ(generate(), L"");
    const int page = pageWith(path, "Result Table\n");
    const std::string text = TestSupport::pdfText(path, page);
    const auto pooling = text.find("Pooling ID: 1 (2 chambers)");
    const auto k1 = text.find("C1-A1");
    const auto k2 = text.find("C1-B1");
    const auto k3 = text.find("C1-C1");
    ASSERT_NE(pooling, std::string::npos);
    EXPECT_LT(pooling, k1);
    EXPECT_LT(k1, k2);
    EXPECT_LT(k2, k3);
    // The pooling row comes once, before its member chambers, and the chambers follow in the order
    // A1, B1, C1.
    EXPECT_EQ(count(text, "Pooling ID: 1 (2 chambers)"), 1u);
}

TEST_F(ResultSectionsTest, ChamberReportPagesAndDetails)
{
    TestSupport::ReportFixtureOptions options;
    options.poolings = {{1, 3}};
    auto loaded = TestSupport::reportFixture(options);
    auto& first = loaded.experiment.chamber(LibLumet::Index(0)).channelData;
    // Channel indices start at 0 while the labels start at Channel_1: index 0 is Channel_1 with
    // 0.123456, index 2 is Channel_3 with 2, and index 4 is Channel_5 with a changed sample type.
    first.at(0).dilutionFactor = 0.123456;
    first.at(2).dilutionFactor = 2.0;
    first.at(4).sampleType = 3;
    dataSet.loadExperiment(std::move(loaded));
    ASSERT_EQ(generate({false, true}), L"");

    const std::string text = TestSupport::pdfText(path);
    // Pooling 1, holding chambers 1 and 3, gets a single details page, placed after unpooled
    // chamber A1 and before its members B1 and D1.
    EXPECT_EQ(count(text, "Pooling sample details"), 1u);
    const auto poolingPages = text.find("Pooling sample Name");
    const auto k2 = text.find("C1-B1_S2");
    const auto k4 = text.find("C1-D1_S4");
    ASSERT_NE(poolingPages, std::string::npos);
    EXPECT_LT(text.find("C1-A1_S1"), poolingPages);
    EXPECT_LT(poolingPages, k2);
    EXPECT_LT(k2, k4);

    const std::string unpooled = TestSupport::pdfText(path, pageWith(path, "C1-A1_S1"));
    EXPECT_EQ(valueAfter(unpooled, "Pooling id"), "n.a.");
    // 0.123456 rounds to five decimals, 0.12346; 2.0 is written as 2.
    EXPECT_EQ(valueAfter(unpooled, "Channel_1 / dilution"), "0.12346");
    EXPECT_EQ(valueAfter(unpooled, "Channel_3 / dilution"), "2");
    EXPECT_EQ(valueAfter(unpooled, "Channel_5 / reference concentration"), "n.a.");
    // Channel_5, whose sample type was changed, has three rows, while Channel_1 has two.
    EXPECT_EQ(count(unpooled, "Channel_1 / "), 2u);
    EXPECT_EQ(count(unpooled, "Channel_5 / "), 3u);
    EXPECT_EQ(valueAfter(unpooled, "Validity"), "Undefined");
    EXPECT_EQ(valueAfter(unpooled, "P0 / number of positive droplets"), "2");

    const std::string pooled = TestSupport::pdfText(path, pageWith(path, "C1-B1_S2"));
    EXPECT_EQ(valueAfter(pooled, "Pooling id"), "1");
    // Without a post processor no chamber post processing section appears.
    EXPECT_EQ(text.find("Chamber Post Processing Result"), std::string::npos);
}

TEST_F(ResultSectionsTest, AChannelMissingFromAChamberFailsTheReport)
{
    auto loaded = TestSupport::reportFixture();
    loaded.experiment.chamber(LibLumet::Index(5)).channelData.erase(4);
    dataSet.loadExperiment(std::move(loaded));
    TestSupport::writeFile(path, "older report");
    // A channel missing from chamber 5 fails the whole report, and the older file keeps its
    // content.
    EXPECT_EQ(generate({false, true}), L"Cannot export pdf: channel 4 cannot be retrieved");
    EXPECT_EQ(TestSupport::readFile(path), "older report");
}

} // namespace

namespace {

// pdfimages' list of the images: (page, width, height) of each, in page order.
std::multiset<std::tuple<int, int, int>> imageSet(const fs::path& file)
{
    std::multiset<std::tuple<int, int, int>> images;
    const std::string command = "pdfimages -list '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return images;
    char line[512];
    int lineNumber = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        int page = 0, number = 0, width = 0, height = 0;
        char type[32];
        // Data lines come after the two header lines: page, image number, type, width and height;
        // %31s keeps the type within its 32-byte buffer.
        if (++lineNumber > 2 && std::sscanf(line, "%d %d %31s %d %d", &page, &number, type, &width, &height) == 5)
            images.emplace(page, width, height);
    }
    ::pclose(pipe);
    return images;
}

// Every local time stamp "2024-03-05T14:07:09+01:00" becomes "<time>".
std::string maskTimes(std::string text)
{
    // Compiled once; the pattern matches stamps with an offset only, so stamps without one stay in
    // the text.
    static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    return std::regex_replace(text, stamp, "<time>");
}

// The whole text of a regulated report with chamber report and audit trail. To accept a change
// of layout on purpose: KORVAN_UPDATE_GOLDEN=1 rewrites the golden file.
TEST_F(ResultSectionsTest, GoldenTextOfAWholeReport)
{
    // UTC makes the stamps that the mask does not match the same on every machine.
    const TimeZone zone("UTC");
    load();
    dataSet.experiment().setPostProcessor(twoCnvTargets());
    imageExport = [](const QList<LibLumet::Index>&, const QString& directory) {
        const QString plots = directory + QStringLiteral("Dotplot2D");
        QDir().mkpath(plots);
        for (int n = 0; n < 3; ++n) {
            // Widths 300, 310 and 320 tell the three plots apart in the image list.
            QImage image(300 + 10 * n, 200, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(n * 100, 200, 200));
            image.save(plots + QStringLiteral("/plot%1.png").arg(n));
        }
        return std::set<QString>{plots};
    };
    ASSERT_EQ(generate({true, true}), L"");
    if (const char* copy = std::getenv("KORVAN_REPORT_COPY"))
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    const std::string text = maskTimes(TestSupport::pdfText(path));
    const fs::path golden = fs::path(KORVAN_TEST_DATA_DIR) / "golden_report.txt";
    // With the variable set, the golden file is rewritten from this run, so the comparison that
    // follows cannot fail.
    if (std::getenv("KORVAN_UPDATE_GOLDEN"))
        TestSupport::writeFile(golden, text);
    EXPECT_EQ(text, TestSupport::readFile(golden));

    // Three plots for each of the two poolings and the eight chambers; the two header pictures
    // and the footer of every page come besides.
    std::map<std::pair<int, int>, int> plots;
    // The page is ignored; the plots are counted by their width and height.
    for (const auto& [page, width, height] : imageSet(path)) {
        if (height == 200)
            ++plots[{width, height}];
    }
    EXPECT_EQ(plots, (std::map<std::pair<int, int>, int>{{{300, 200}, 10}, {{310, 200}, 10}, {{320, 200}, 10}}));
}

} // namespace

namespace {

TEST_F(ReportSectionsTest, AnExperimentWithoutChambersIsRefusedWithAMessage)
{
    // An experiment with a signature but no chambers, so the missing chambers are the only reason
    // to refuse it.
    auto experiment = TestSupport::experimentOver({0, 2});
    experiment.regulatoryData() =
        LibElectronicRecords::RegulatoryData(LibElectronicRecords::Signature{L"Anna Kowalska", 0, L"Approval"}, {});
    dataSet.loadExperiment(LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {}));
    EXPECT_EQ(generate(), L"Cannot export pdf: the experiment has no chamber");
    EXPECT_FALSE(fs::exists(path));
}

} // namespace

namespace {

// The background of the cells of one row's value blocks: white, or the shading grey.
std::set<std::tuple<double, double, double>> valueBackgrounds(const std::vector<PdfTableBlock>& row)
{
    std::set<std::tuple<double, double, double>> colours;
    for (const auto& block : row) {
        // Only column blocks hold values; single cells such as labels and pooling strips are
        // skipped.
        if (block.kind() != PdfTableBlock::CellColumn)
            continue;
        for (const auto& cell : std::get<PdfTableBlock::CellColumn>(block.content))
            colours.emplace(cell.background.red, cell.background.green, cell.background.blue);
    }
    return colours;
}

TEST_F(ResultSectionsTest, ResultRowsPutAPoolingBeforeItsFirstChamberAndAlternateTheShading)
{
    TestSupport::ReportFixtureOptions options;
    options.poolings = {{0, 2}};
    load(options);
    // tables() is called here only to create sections.
    tables();
    const auto table = sections->resultTable();
    // Header, pooling, then the eight chambers.
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(texts(table[1][0])[0].rfind(L"Pooling ID: 1 (2 chambers)", 0), 0u);
    // The chamber label sits in block 0 or 1: pooled chambers, here A1 and C1, begin with the
    // pooling strip, while B1 does not.
    EXPECT_EQ(texts(table[2][1])[0].rfind(L"C1-A1", 0), 0u);
    EXPECT_EQ(texts(table[3][0])[0].rfind(L"C1-B1", 0), 0u);
    EXPECT_EQ(texts(table[4][1])[0].rfind(L"C1-C1", 0), 0u);
    const auto& grey = Tarnwell::ReportCells::shadingGrey;
    const auto& white = Tarnwell::ReportCells::whiteColor;
    for (std::size_t row = 1; row < table.size(); ++row) {
        SCOPED_TRACE(row);
        // Counting from row 1, odd rows are white and even rows grey, and the pooling row counts
        // like any other.
        const auto expected = row % 2 == 1 ? white : grey;
        EXPECT_EQ(valueBackgrounds(table[row]),
                  (std::set<std::tuple<double, double, double>>{{expected.red, expected.green, expected.blue}}));
    }
    // The header keeps its grey.
    EXPECT_EQ(std::get<PdfTableBlock::SingleCell>(table[0][1].content).background, Tarnwell::ReportCells::tableHeaderColor);
}

} // namespace
