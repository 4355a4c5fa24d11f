/*
 * Drives PdfReport::generate with scripted sections that record which sections ran and can replace
 * any section's output with an action chosen by the test. The report's section order, page
 * orientations, metadata, footers and failure handling can then be checked without real report
 * content. The fixture loads a small run, logs the stub user in only when a test asks for it, and
 * turns a thrown RuntimeError into its message. Each test then reads the written file back through
 * the pdftools helpers: its page sizes, its info fields and the text of each page.
 */
#include "report/pdfreport.h"
#include "report/pdfreportsections.h"

#include "libpdfgenerator/pdfdocument.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/experiment.h"

#include "libutils/runtimeerror.h"

#include "support/datasetfixtures.h"
#include "support/pdftools.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Korvan;
using LibPdfGenerator::PdfDocument;
using LibPdfGenerator::PdfTableBlock;
using LibPdfGenerator::PdfTableCell;
using Tarnwell::PdfReport;
using Tarnwell::PdfReportSettings;
namespace fs = std::filesystem;

namespace {

// What the test's sections did, and what each should do instead of its default text.
struct Script
{
    // Section names in call order; tests compare this with the order they expect.
    std::vector<std::string> calls;
    // Keyed by section name; a present entry replaces that section's default output entirely, so
    // the action alone decides what the section draws or throws.
    std::map<std::string, std::function<void(PdfDocument&)>> actions;
};

// Only the text is set; every other member keeps the defaults of PdfTableCell.
PdfTableCell cell(const std::wstring& text)
{
    PdfTableCell c;
    c.text = text;
    return c;
}

// Plain sections: a title and a line each; the three wide tables on landscape pages.
class ScriptedSections : public Tarnwell::PdfReportSections
{
public:
    // The Script is held by reference, so it must outlive the sections and the report built on
    // them.
    explicit ScriptedSections(Script& script)
        : m_script(script)
    {
    }

    // The default text prints the user name that PdfReport passes in, so the first page shows
    // whether the logged-in user reached the sections.
    void writeTraceabilitySection(PdfDocument& d, const std::wstring& user) override
    {
        run("traceability", d, [&] { d.addText(L"Operator: " + user); });
    }
    void writeSetupSection(PdfDocument& d) override { text("setup", d); }
    void writeReadingProgramSection(PdfDocument& d) override { text("reading", d); }
    void writeThermocyclingSection(PdfDocument& d) override { text("thermocycling", d); }
    void writeChipLayoutSection(PdfDocument& d) override { text("chiplayout", d); }
    void writePostProcessingSetupSection(PdfDocument& d) override { text("ppsetup", d); }
    void writeQualityIndicatorsSection(PdfDocument& d) override { wide("quality", d); }
    void writeResultTableSection(PdfDocument& d) override { wide("results", d); }
    void writePostProcessingResultSection(PdfDocument& d) override { wide("ppresults", d); }
    void writeChamberReports(PdfDocument& d) override { text("chambers", d); }
    void writeAuditTrailSection(PdfDocument& d) override { text("audit", d); }

private:
    // The call is recorded before the action runs, so a section that throws is still listed in
    // calls.
    void run(const std::string& name, PdfDocument& d, const std::function<void()>& fallback)
    {
        m_script.calls.push_back(name);
        if (auto action = m_script.actions.find(name); action != m_script.actions.end())
            action->second(d);
        else
            fallback();
    }
    void text(const std::string& name, PdfDocument& d)
    {
        run(name, d, [&] {
            Tarnwell::addSectionTitle(d, L"Section " + QString::fromStdString(name).toStdWString());
            d.addText(L"Body of " + QString::fromStdString(name).toStdWString());
        });
    }
    // onLandscapePages gives these sections landscape pages; the block table has a 100-point cell
    // and a row of three cells beside it, and its result is discarded.
    void wide(const std::string& name, PdfDocument& d)
    {
        run(name, d, [&] {
            Tarnwell::onLandscapePages(d, [&] {
                Tarnwell::addSectionTitle(d, L"Section " + QString::fromStdString(name).toStdWString());
                (void)d.addBlockTable({{PdfTableBlock::cell(cell(L"Chamber"), 100.0),
                                        PdfTableBlock::row({cell(L"A1"), cell(L"A2"), cell(L"A3")})}});
            });
        });
    }

    Script& m_script;
};

class PdfReportTest : public ::testing::Test
{
protected:
    // Loads a small run and points path at report.pdf in the temporary folder; no user is logged
    // in until a test calls logIn.
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        dataSet.loadExperiment(TestSupport::loadedRun({{1, 10}, {2, 10}}));
        path = folder.file("report.pdf");
    }

    // The stub user's display name is what the report must show as author and in every footer.
    void logIn() { stub.logIn(LibElectronicRecords::User{L"akowalska", L"Anna Kowalska", {}, L"Operator"}); }

    // The message of the RuntimeError that generate throws, or "" when it succeeds.
    std::wstring generate(PdfReportSettings settings = {})
    {
        // A fresh report on every call, built on the fixture's Script, so calls keeps growing over
        // several generate calls unless the test resets the Script.
        PdfReport report(dataSet, std::make_unique<ScriptedSections>(script), settings, L"LP950 Analysis");
        try {
            report.generate(path.wstring());
        } catch (const LibUtils::RuntimeError& error) {
            return error.message();
        }
        return {};
    }

    // Names of the entries directly inside the temporary folder, used to prove that no temporary
    // file or folder survives generate.
    std::set<std::string> folderContent() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::TempFolder folder;
    fs::path path;
    Script script;
};

// Sections that default settings write, in order: ppresults follows only when a post processor is
// set, and chambers and audit only when the settings ask for them ({true, true} adds both).
const std::vector<std::string> bodyOrder{"traceability", "setup",      "reading", "thermocycling",
                                         "chiplayout",   "ppsetup",    "quality", "results"};

TEST_F(PdfReportTest, WithoutAUserNothingIsWrittenNorTouched)
{
    // Without a user, generate refuses before touching the target: no file appears, and an
    // existing file keeps its content.
    EXPECT_EQ(generate(), L"Cannot export pdf: no current user");
    EXPECT_FALSE(fs::exists(path));
    TestSupport::writeFile(path, "older report");
    EXPECT_EQ(generate(), L"Cannot export pdf: no current user");
    EXPECT_EQ(TestSupport::readFile(path), "older report");
    // No section runs when the user check fails.
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(PdfReportTest, BodyOnlyEndsOnTheLandscapePageOfTheLastTable)
{
    logIn();
    ASSERT_EQ(generate(), L"");
    EXPECT_EQ(script.calls, bodyOrder);

    EXPECT_EQ(TestSupport::pdfInfoField(path, "Title"), "LP950 Analysis experiment report");
    EXPECT_EQ(TestSupport::pdfInfoField(path, "Author"), "Anna Kowalska");
    const auto sizes = TestSupport::pdfPageSizes(path);
    // A4 portrait is 595 points wide and landscape 842; the document ends on the landscape page of
    // the last wide table, with no portrait page after it.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[0].width, 595, 1.0);
    EXPECT_NEAR(sizes[1].width, 842, 1.0);
    EXPECT_NEAR(sizes[2].width, 842, 1.0);
    const std::string first = TestSupport::pdfText(path, 1);
    // Neither this label nor the title comes from the scripted sections, so PdfReport itself
    // writes them.
    EXPECT_NE(first.find("Experiment name"), std::string::npos);
    EXPECT_NE(first.find("Operator: Anna Kowalska"), std::string::npos);
}

TEST_F(PdfReportTest, ChamberReportsAndAuditTrailStartOnPortraitPages)
{
    logIn();
    // {true, true} adds the chamber reports and the audit trail after the body.
    ASSERT_EQ(generate({true, true}), L"");
    std::vector<std::string> expected = bodyOrder;
    expected.push_back("chambers");
    expected.push_back("audit");
    EXPECT_EQ(script.calls, expected);

    const auto sizes = TestSupport::pdfPageSizes(path);
    // After the landscape pages, the chamber reports and the audit trail each begin a page, and
    // both pages are portrait again.
    ASSERT_EQ(sizes.size(), 5u);
    EXPECT_NEAR(sizes[3].width, 595, 1.0);
    EXPECT_NEAR(sizes[4].width, 595, 1.0);
    EXPECT_NE(TestSupport::pdfText(path, 4).find("Section chambers"), std::string::npos);
    EXPECT_NE(TestSupport::pdfText(path, 5).find("Section audit"), std::string::npos);
}

TEST_F(PdfReportTest, EveryPageShowsTheFooterLinesWithOneDate)
{
    logIn();
    ASSERT_EQ(generate({true, false}), L"");
    // The page count comes first so that each page can be checked against "Page n/total".
    const auto pages = TestSupport::pdfPageSizes(path).size();
    std::set<std::string> dates;
    for (std::size_t page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string text = TestSupport::pdfText(path, static_cast<int>(page));
        EXPECT_NE(text.find("For Research Use Only: Not for use in diagnostic procedures."), std::string::npos) << text;
        EXPECT_NE(text.find("Generated by: Anna Kowalska"), std::string::npos);
        EXPECT_NE(text.find("Experiment name: E"), std::string::npos);
        EXPECT_NE(text.find("Page " + std::to_string(page) + "/" + std::to_string(pages)), std::string::npos);
        EXPECT_NE(text.find("LP950 Analysis experiment report"), std::string::npos);
        const std::size_t at = text.find("Date: ");
        ASSERT_NE(at, std::string::npos) << text;
        // 2024-03-05T14:07:09+01:00
        const std::string date = text.substr(at + 6, 25);
        // Index 10 is the separator between date and time and index 19 the sign of the UTC offset
        // in the 25-character stamp.
        EXPECT_EQ(date[10], 'T');
        EXPECT_TRUE(date[19] == '+' || date[19] == '-') << date;
        dates.insert(date);
    }
    // Every page must show the same stamp, so the generation time has to be fixed once for the
    // whole document.
    EXPECT_EQ(dates.size(), 1u);
}

TEST_F(PdfReportTest, PostProcessingResultsOnlyWhenAnAnalysisIsApplied)
{
    logIn();
    // Applying an analysis adds the ppresults section after results and, with it, one more
    // landscape page.
    dataSet.experiment().setPostProcessor(LibLumetQt::PostProcessors::LinkageAnalysis{{0, 2}});
    ASSERT_EQ(generate(), L"");
    std::vector<std::string> expected = bodyOrder;
    expected.push_back("ppresults");
    EXPECT_EQ(script.calls, expected);
    EXPECT_EQ(TestSupport::pdfPageSizes(path).size(), 4u);
}

TEST_F(PdfReportTest, FailuresKeepTheOlderReportAndLeaveNothingBehind)
{
    const auto image = folder.file("damaged.png");
    // Each case makes one section fail in its own way: a RuntimeError, a standard exception, a
    // thrown int, an image file that cannot be decoded, and a save of the document followed by an
    // error.
    const struct
    {
        std::string section;
        std::function<void(PdfDocument&)> action;
        std::wstring message;
    } cases[] = {
        {"traceability", [](PdfDocument&) { throw LibUtils::RuntimeError(L"Cannot export pdf: no signature"); },
         L"Cannot export pdf: no signature"},
        {"setup", [](PdfDocument&) { throw std::out_of_range("channel 4"); }, L"Cannot export pdf: channel 4"},
        {"reading", [](PdfDocument&) { throw 42; }, L"Cannot export pdf: unknown error"},
        {"chambers",
         [&](PdfDocument& d) {
             d.addImage(image.wstring(), std::nullopt, std::nullopt, false, LibPdfGenerator::PdfAlignment::Center);
         },
         L"Cannot export pdf: Podofo exception: "},
        // Like a section that saves what it has before it gives up.
        {"audit",
         [](PdfDocument& d) {
             d.save();
             throw LibUtils::RuntimeError(L"Cannot export pdf: cannot create tmp dir");
         },
         L"Cannot export pdf: cannot create tmp dir"},
    };
    logIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // The image and the older report are written again each round, so every case starts from
        // the same files.
        TestSupport::writeFile(image, "not an image");
        TestSupport::writeFile(path, "older report");
        // A new Script clears the calls and actions of the previous case, so only this case's
        // section is replaced.
        script = Script{};
        script.actions[c.section] = c.action;
        const std::wstring message = generate({true, true});
        // rfind at position 0 is a prefix test; the image case checks only the prefix because the
        // PDF library's own text follows it.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << QString::fromStdWString(message).toStdString();
        EXPECT_EQ(TestSupport::readFile(path), "older report");
        // Only the two files written here remain: no temporary PDF or folder is left, even by the
        // case that saved before throwing.
        EXPECT_EQ(folderContent(), (std::set<std::string>{"damaged.png", "report.pdf"}));
    }
}

TEST_F(PdfReportTest, UnwritableFolderIsAClearError)
{
    logIn();
    TestSupport::writeFile(folder.file("file"), "x");
    // A path below a regular file cannot be created, so generate must fail with the export prefix
    // before any section runs.
    path = folder.path() / "file" / "report.pdf";
    const std::wstring message = generate();
    EXPECT_EQ(message.rfind(L"Cannot export pdf: ", 0), 0u);
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(PdfReportTest, ASuccessfulReportReplacesAnOlderOne)
{
    logIn();
    TestSupport::writeFile(path, "older report");
    ASSERT_EQ(generate(), L"");
    // The replacement is a real PDF whose header starts with %PDF-1.3, and nothing else is left
    // beside it.
    EXPECT_EQ(TestSupport::readFile(path).rfind("%PDF-1.3", 0), 0u);
    EXPECT_EQ(folderContent(), (std::set<std::string>{"report.pdf"}));
}

} // namespace
