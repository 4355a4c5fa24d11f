/*
 * Tests the Exporter, which writes result tables as CSV files, as one workbook named after the
 * export folder, or as both. Going by these tests, the third constructor argument turns on CSV
 * files and the fourth turns on the workbook. CSV files appear as each write call runs, while the
 * workbook is written only by save. The fixture loads three chambers with different dilutions and
 * two populations, pools chambers A1 and A3, and names the experiment so that CSV names start with
 * "Exp 7_". The tests compare output with a golden file and check locale independence, sheet
 * order, file-name cleaning and failure on a blocked path.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/exporter.h"
#include "liblumetqt/export/resultstable.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/statistics/populationstatistics.h"
#include "liblumetqt/model/twinfos.h"
#include "libutils/runtimeerror.h"
#include "support/datasetfixtures.h"
#include "support/decimalcommalocale.h"
#include "support/tempfolder.h"
#include "support/zipreader.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <regex>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::IO::Exporter;
using LibLumetQt::IO::XlsxWritter;

namespace {

std::string readText(const std::filesystem::path& path)
{
    return TestSupport::readFile(path);
}

std::string golden(const std::string& name)
{
    // Golden files live in the export subfolder of the test data directory given at build time.
    return readText(std::filesystem::path(KORVAN_TEST_DATA_DIR) / "export" / name);
}

// Chambers C1-A1, C1-A2, C1-A3 over channels 0 and 2; population "P0" is the default population
// of channel 0, "Mut A" is positive in channel 2 only with specific negatives (both negative).
class ExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        // Builds a pattern chamber from zone droplet counts and a dilution.
        const auto chamber = [](std::map<std::uint64_t, std::size_t> counts, double dilution) {
            TestSupport::PatternChamber c;
            c.counts = std::move(counts);
            c.dilution = dilution;
            return c;
        };
        LibLumetQt::Population::Population p0(LibLumetQt::Zoning::zonesPositiveInChannel(2, 0), "P0", QColor(255, 128, 0));
        LibLumetQt::Population::Population mut({2}, "Mut A", QColor(47, 57, 192));
        mut.specificNegativeZones = true;
        mut.negativeZones = {0};
        dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 60}, {1, 30}, {2, 10}}, 1.0),
                                                        chamber({{0, 50}, {1, 5}, {2, 40}, {3, 5}}, 2.0),
                                                        chamber({{0, 80}, {1, 10}, {2, 10}}, 1.0)},
                                                       {0, 2}, {p0, mut}));
        // Pools chambers 0 and 2 only, leaving chamber 1 on its own.
        dataSet.createPooling({Index(0), Index(2)});
        // Display order A1, A2, A3, so that the pooling's chambers are not consecutive.
        for (std::size_t c = 0; c < 3; ++c) {
            dataSet.experiment().chamber(Index(c)).displayPosition = 0;
            dataSet.experiment().chamber(Index(c)).displaySubPosition = c;
        }
        dataSet.experiment().name = L"Exp 7";
    }

    QDir exportFolder(const std::string& name)
    {
        // The folder must exist before export; the workbook takes the folder's last path part as
        // its name, as in "Run 12/Run 12.xlsx".
        std::filesystem::create_directory(folder.file(name));
        return QDir(QString::fromStdString(folder.file(name).string()));
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::TempFolder folder;
};

TEST_F(ExporterTest, ResultsCsvMatchesItsGoldenFile)
{
    Exporter exporter(&dataSet, exportFolder("Run 12"), true, false);
    exporter.writeResults();
    exporter.save();
    const auto csv = readText(folder.file("Run 12/Exp 7_Results.csv"));
    EXPECT_EQ(csv, golden("Exp 7_Results.csv")) << csv;
    // With the workbook off, save writes no .xlsx file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("Run 12/Run 12.xlsx")));
}

// Every table, as CSV files and as a workbook, written once in the C locale and once under a
// decimal comma: the files are the same byte for byte.
TEST_F(ExporterTest, ADecimalCommaLocaleChangesNoByteOfTheTables)
{
    const Korvan::Gui::TWInfos infos;
    // Turns on both outputs and calls every table writer, so every CSV and every workbook sheet is
    // covered.
    const auto exportAll = [&](const std::string& name) {
        Exporter exporter(&dataSet, exportFolder(name), true, true);
        exporter.writeExperimentContextData(infos);
        exporter.writeChamberContextData(infos);
        exporter.writeResults();
        exporter.writeZoningData();
        exporter.writePopulationData();
        exporter.writeQcIndicators();
        exporter.writeAdvancedQcData();
        exporter.save();
    };
    exportAll("Point");
    {
        TestSupport::DecimalCommaLocale comma;
        if (!comma.installed())
            return; // reported by the locale guard
        exportAll("Comma");
    }
    // The CSV written under a decimal comma must still match the golden file.
    EXPECT_EQ(readText(folder.file("Comma/Exp 7_Results.csv")), golden("Exp 7_Results.csv"));
    // The export time may have moved on by a second between the two.
    const auto timeless = [](const std::string& text) {
        // Masks every timestamp of the form date, space, hh:mm:ss, so a second's drift between the
        // two exports cannot fail the comparison.
        return std::regex_replace(text, std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"), "<time>");
    };
    std::size_t csvFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("Point"))) {
        const auto name = entry.path().filename();
        SCOPED_TRACE(name.string());
        // CSV files are compared after masking; the only other entry in the folder is the
        // workbook, which is compared entry by entry below.
        if (name.extension() == ".csv") {
            ++csvFiles;
            EXPECT_EQ(timeless(readText(folder.file("Comma") / name)), timeless(readText(entry.path())));
            continue;
        }
        // The workbook takes its folder's name, so the comma export's workbook is Comma.xlsx.
        auto comma = TestSupport::readZipEntries(folder.file("Comma/Comma.xlsx"));
        auto point = TestSupport::readZipEntries(entry.path());
        // The only entry that may differ: the time the workbook was made.
        comma.erase("docProps/core.xml");
        point.erase("docProps/core.xml");
        for (auto& [name, text] : comma)
            text = timeless(text);
        for (auto& [name, text] : point)
            text = timeless(text);
        EXPECT_EQ(comma, point);
        // Results is the third sheet in call order. Finding a value with a decimal point shows the
        // comparison covered real numbers with decimals, not integers only.
        EXPECT_TRUE(std::regex_search(point.at("xl/worksheets/sheet3.xml"), std::regex("<v>[0-9]+\\.[0-9]+</v>")))
            << "the results hold reals with decimals";
    }
    // Seven tables go to CSV: experiment, chamber, results, zoning, population, QC indicators and
    // advanced QC.
    EXPECT_GE(csvFiles, 7u);
}

TEST(ResultsCellsTest, DisplayRoundingOfChamberCells)
{
    LibLumetQt::Data::PopulationStatistics statistics;
    statistics.positives = 12;
    statistics.negatives = 4294967296;
    statistics.dilutedConcentration = 1234.56;
    statistics.dilutedConcentrationMin = 56.789;
    statistics.dilutedConcentrationMax = 3.14159;
    statistics.dilutedRelativeUncertainty = 0.1234;
    statistics.separability = 3.14159;
    // The second argument is the dilution, which comes back unchanged as the first cell.
    const auto cells = LibLumetQt::IO::chamberPopulationCells(statistics, 2.5);
    // Expected rounding: 1234.56 loses its decimals, 56.789 becomes 56.8, and 3.14159 becomes 3.14
    // in one cell but stays whole in another. Counts stay 64-bit integers (4294967296 does not fit
    // in 32 bits), and 0.1234 becomes the percentage 12.3.
    const std::vector<XlsxWritter::CellValue> expected{2.5,
                                                       1234.0,
                                                       std::uint64_t{12},
                                                       std::uint64_t{4294967296},
                                                       3.14159,
                                                       56.8,
                                                       3.14,
                                                       XlsxWritter::Percentage{12.3}};
    EXPECT_EQ(cells, expected);
}

TEST_F(ExporterTest, WorkbookOnlyHoldsTheSheetsInCallOrder)
{
    const Korvan::Gui::TWInfos infos;
    {
        Exporter exporter(&dataSet, exportFolder("Run 12"), false, true);
        exporter.writeExperimentContextData(infos);
        exporter.writeChamberContextData(infos);
        exporter.writeResults();
        // Only this test writes the signature, which becomes the fourth sheet.
        exporter.writeSignature();
        exporter.writeZoningData();
        exporter.writePopulationData();
        exporter.writeQcIndicators();
        exporter.writeAdvancedQcData();
        // In workbook-only mode nothing reaches the folder until save.
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("Run 12")));
        exporter.save();
    }
    const auto files = TestSupport::readZipEntries(folder.file("Run 12/Run 12.xlsx"));
    const auto& workbook = files.at("xl/workbook.xml");
    std::vector<std::string> names;
    const std::regex sheet("<sheet name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(workbook.begin(), workbook.end(), sheet); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"Experiment_Details", "Chamber_Details", "Results", "Signature", "Zone_Details",
                                               "Population_Details", "QC_Indicators", "QC_Advanced"}));
    for (std::size_t i = 1; i <= names.size(); ++i)
        EXPECT_NE(files.at("xl/worksheets/sheet" + std::to_string(i) + ".xml").find("topLeftCell=\"B2\""), std::string::npos);
    // The folder holds only the workbook.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("Run 12")), {}), 1) << "no CSV file";
}

TEST_F(ExporterTest, BothOutputsWriteTheSameTable)
{
    {
        Exporter exporter(&dataSet, exportFolder("Both"), true, true);
        exporter.writePopulationData();
        exporter.save();
    }
    EXPECT_TRUE(std::filesystem::exists(folder.file("Both/Both.xlsx")));
    // The colour text contains commas, so it is quoted. P0 is positive in channel 0 and lists
    // B1-G0 and B1-G1, while Mut A puts its negative zone B0-G0 in the last column.
    EXPECT_EQ(readText(folder.file("Both/Exp 7_Population_Details.csv")),
              "PopulationName,PopulationColor,ZoneIdList,ZoneIdList_for_SpecificNegativeDroplets\n"
              "P0,\"rgb(255, 128, 0)\",B1-G0; B1-G1,\n"
              "Mut A,\"rgb(47, 57, 192)\",B0-G1,B0-G0\n");
}

TEST_F(ExporterTest, FileNamesFromTheExperimentNameAreCleaned)
{
    // Each case pairs an experiment name with the CSV it should give: ':', '?', '/' and '|' become
    // '_', while dots, '=', quotes and spaces stay.
    const std::vector<std::pair<std::wstring, std::string>> cases{
        {L"a:b?", "a_b__Results.csv"},
        {L"../../x", ".._.._x_Results.csv"},
        {L"=cmd|'/c calc'", "=cmd_'_c calc'_Results.csv"},
    };
    for (const auto& [name, file] : cases) {
        // Each case uses a fresh folder, so the single-entry count checks that case alone.
        TestSupport::TempFolder outside;
        const auto directory = QDir(QString::fromStdString(outside.path().string()));
        dataSet.experiment().name = name;
        Exporter(&dataSet, directory, true, false).writeResults();
        EXPECT_TRUE(std::filesystem::exists(outside.file(file))) << file;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()), {}), 1);
    }
}

TEST_F(ExporterTest, UnwritableCsvFailsAndKeepsEarlierFiles)
{
    const auto directory = exportFolder("Run");
    // A folder at the CSV's path makes writing that file fail.
    std::filesystem::create_directory(folder.file("Run/Exp 7_Results.csv"));
    Exporter exporter(&dataSet, directory, true, false);
    // Written first, so the test can check that the later failure leaves it in place.
    exporter.writePopulationData();
    try {
        exporter.writeResults();
        FAIL();
    } catch (const LibUtils::RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Unable to write into " + folder.file("Run/Exp 7_Results.csv").wstring());
    }
    EXPECT_TRUE(std::filesystem::exists(folder.file("Run/Exp 7_Population_Details.csv")));
    // The two entries are the earlier CSV and the blocking folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("Run")), {}), 2) << "no temporary file left";
}

TEST_F(ExporterTest, SanitizeFilePathCleansOnlyTheFileName)
{
    // Only the last path part is cleaned: "a:b" in the directory stays, while '<', '>', '|' and
    // '?' in the file name become '_'.
    EXPECT_EQ(Exporter::sanitizeFilePath("/tmp/a:b/c<d>|e?.png"), "/tmp/a:b/c_d__e_.png");
}

} // namespace
