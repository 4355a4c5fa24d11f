/*
 * Tests how post-processing configurations turn into export tables and files. The fixture loads
 * three chambers on channels 0 and 2 with four populations, and pools the first and third
 * chambers. Each test applies a post-processor to the data set, then either builds the setup and
 * result tables directly or runs the Exporter and reads back the CSV and XLSX files it writes. A
 * result table holds a header of group captions, typed cell variants and a list of 1-based cell
 * ranges; the workbook writer turns those ranges into merged cells, while the CSV leaves the
 * covered cells empty.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/exporter.h"
#include "liblumetqt/export/postprocessingtables.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/postprocessing/postprocessor.h"
#include "support/datasetfixtures.h"
#include "support/tempfolder.h"
#include "support/zipreader.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::IO::CellRange;
using LibLumetQt::IO::XlsxWritter;
namespace PP = LibLumetQt::PostProcessors;
using Pop = LibLumetQt::Population::Index;

namespace {

// std::get throws when the cell does not hold text, so a cell of another type fails the test
// instead of comparing as empty.
std::wstring text(const XlsxWritter::CellValue& cell)
{
    return std::get<std::wstring>(cell);
}

// Chambers A1, A2, A3 over channels 0 and 2, A1 and A3 pooled; populations "Ch0", "Ch2", "Both"
// and "None pos".
class PostProcessingExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        // Each chamber's counts map a key to a droplet count. Every chamber below adds up to 100
        // droplets, so the pool of the first and third chambers holds 200.
        const auto chamber = [](std::map<std::uint64_t, std::size_t> counts) {
            TestSupport::PatternChamber c;
            c.counts = std::move(counts);
            return c;
        };
        const std::vector<LibLumetQt::Population::Population> populations{
            {LibLumetQt::Zoning::zonesPositiveInChannel(2, 0), "Ch0", Qt::red},
            {LibLumetQt::Zoning::zonesPositiveInChannel(2, 1), "Ch2", Qt::green},
            {{3}, "Both", Qt::blue},
            {{0}, "None pos", Qt::gray}};
        dataSet.loadExperiment(TestSupport::patternRun(
            {chamber({{0, 50}, {1, 20}, {2, 20}, {3, 10}}), chamber({{0, 40}, {1, 30}, {2, 20}, {3, 10}}),
             chamber({{0, 60}, {1, 10}, {2, 20}, {3, 10}})},
            {0, 2}, populations));
        // Pools chambers 0 and 2 (A1 and A3). A2 stays unpooled, which is why its Pool ID is empty
        // in the rows below.
        dataSet.createPooling({Index(0), Index(2)});
        // Every chamber gets display position 0 and its own sub-position. This fixes the chamber
        // order and the names C1-A1_S to C1-A3_S checked below.
        for (std::size_t c = 0; c < 3; ++c) {
            dataSet.experiment().chamber(Index(c)).displayPosition = 0;
            dataSet.experiment().chamber(Index(c)).displaySubPosition = c;
        }
    }

    void apply(PP::PostProcessor configuration)
    {
        // Stores the configuration as the temporary post-processor, then applies it. Every test
        // changes the data set's post-processing this way.
        dataSet.setTemporaryPostProcessor(std::move(configuration));
        dataSet.applyTemporaryPostProcessor();
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

// A target with no CN reference appears in the setup table as 1.000000.
PP::Target<PP::CnvAdditionalData> cnvTarget(std::size_t target, std::size_t reference, std::optional<double> cnRef)
{
    PP::Target<PP::CnvAdditionalData> t;
    t.target = Pop(target);
    t.reference = Pop(reference);
    t.cn_ref = cnRef;
    return t;
}

TEST_F(PostProcessingExportTest, TablesOfEveryKind)
{
    PP::Cnv cnv;
    cnv.targets = {cnvTarget(0, 1, std::nullopt), cnvTarget(2, 1, 2.5)};
    PP::Maf maf;
    maf.targets.resize(1);
    maf.targets[0].target = Pop(0);
    maf.targets[0].reference = Pop(3);
    PP::Gex gex;
    gex.targets.resize(2);
    gex.targets[0].target = Pop(0);
    gex.targets[0].references = {Pop(1), Pop(3)};
    gex.targets[1].target = Pop(2);
    gex.targets[1].references = {Pop(1), Pop(3), Pop(0)};
    PP::LinkageAnalysis linkage;
    linkage.channels = {0, 2};

    struct Case
    {
        std::string name;
        PP::PostProcessor configuration;
        // Four fixed columns come first, followed by one group per target. CNV groups have 5
        // columns (4 + 2×5 = 14), MAF groups 4 (4 + 4 = 8) and GEX groups 4 (4 + 2×4 = 12).
        // Linkage has four groups, of 4, 8, 8 and 8 columns, giving 32 in all.
        std::size_t columns;
        std::vector<std::pair<std::size_t, std::wstring>> captions; // 1-based column
        std::vector<CellRange> merges;
        XlsxWritter::Header setupHeader;
        std::vector<std::vector<std::wstring>> setupRows;
    };
    // The second GEX target has three references, so the setup header repeats Ref_pop three times
    // and pads the first target's row with "n.a.". The linkage setup shows channels 0 and 2 as
    // Channel_1 and Channel_3.
    const std::vector<Case> cases{
        {"none", PP::None{}, 4, {}, {}, {L"Type"}, {{L"None"}}},
        {"cnv", cnv, 14, {{5, L"CNV (Ch0 / Ch2)"}, {10, L"CNV (Both / Ch2)"}}, {{5, 1, 9, 1}, {10, 1, 14, 1}},
         {L"Type", L"Target_pop", L"Ref_pop", L"CNRef"}, {{L"CNV", L"Ch0", L"Ch2", L"1.000000"}, {L"CNV", L"Both", L"Ch2", L"2.500000"}}},
        {"maf", maf, 8, {{5, L"MAF (Ch0 / None pos)"}}, {{5, 1, 8, 1}}, {L"Type", L"Target_pop", L"Ref_pop"},
         {{L"MAF", L"Ch0", L"None pos"}}},
        {"gex", gex, 12, {{5, L"GEX (Ch0 / Ch2, None pos)"}, {9, L"GEX (Both / Ch2, None pos, Ch0)"}}, {{5, 1, 8, 1}, {9, 1, 12, 1}},
         {L"Type", L"Target_pop", L"Ref_pop", L"Ref_pop", L"Ref_pop"},
         {{L"GEX", L"Ch0", L"Ch2", L"None pos", L"n.a."}, {L"GEX", L"Both", L"Ch2", L"None pos", L"Ch0"}}},
        {"linkage", linkage, 32, {{5, L"Total Fragment"}}, {{5, 1, 8, 1}, {9, 1, 16, 1}, {17, 1, 24, 1}, {25, 1, 32, 1}},
         {L"Type", L"Channel1", L"Channel2"}, {{L"Linkage Analysis", L"Channel_1", L"Channel_3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.configuration);
        const auto setup = LibLumetQt::IO::postProcessingSetupTable(dataSet);
        EXPECT_EQ(setup.header, c.setupHeader);
        std::vector<std::vector<std::wstring>> rows;
        // Every setup cell goes through text(), so this also checks that setup tables hold only
        // texts.
        for (const auto& row : setup.rows) {
            rows.emplace_back();
            for (const auto& cell : row)
                rows.back().push_back(text(cell));
        }
        EXPECT_EQ(rows, c.setupRows);

        const auto result = LibLumetQt::IO::postProcessingResultTable(dataSet);
        // Every row must have exactly as many cells as the header.
        ASSERT_EQ(result.header.size(), c.columns);
        for (const auto& row : result.rows)
            ASSERT_EQ(row.size(), c.columns);
        for (const auto& [column, caption] : c.captions)
            EXPECT_EQ(result.header[column - 1], caption);
        EXPECT_EQ(result.merges, c.merges);
        // Column headers, then pooling 1, A1, A2, pooling 1, A3.
        ASSERT_EQ(result.rows.size(), 6u);
        EXPECT_EQ(text(result.rows[0][0]), L"Chamber Name");
        EXPECT_EQ(text(result.rows[0][3]), L"Nb Droplets");
        const std::vector<std::wstring> names{L"S", L"C1-A1_S", L"C1-A2_S", L"S", L"C1-A3_S"};
        const std::vector<std::wstring> pools{L"1", L"1", L"", L"1", L"1"};
        for (std::size_t r = 0; r < names.size(); ++r) {
            EXPECT_EQ(text(result.rows[r + 1][0]), names[r]);
            EXPECT_EQ(text(result.rows[r + 1][1]), pools[r]);
            // The fixture defines no protocols, so the Protocol column is "n.a." for every chamber
            // and pooling row.
            EXPECT_EQ(text(result.rows[r + 1][2]), L"n.a.");
        }
        // The first pooling row sums its members' droplets: 100 + 100 = 200.
        EXPECT_EQ(std::get<std::uint64_t>(result.rows[1][3]), 200u);
    }
}

TEST_F(PostProcessingExportTest, CellsOfCnvAndMaf)
{
    PP::Cnv cnv;
    cnv.targets = {cnvTarget(0, 1, std::nullopt)};
    apply(cnv);
    auto table = LibLumetQt::IO::postProcessingResultTable(dataSet);
    // One CNV target gives 4 + 5 = 9 columns. Row 2 is A1, the chamber whose value is read from
    // the data set below.
    EXPECT_EQ(table.rows[0].size(), 9u);
    // Column 4 holds the CN reference, and a target without one shows 1.0.
    EXPECT_EQ(std::get<double>(table.rows[2][4]), 1.0) << "a target without CN ref shows 1";
    const auto value = dataSet.postProcessingValue(0, Index(0));
    EXPECT_EQ(std::get<double>(table.rows[2][5]), LibLumetQt::roundForDisplay(value.value));
    // The relative uncertainty is multiplied by 100 before rounding and stored as a Percentage.
    EXPECT_EQ(std::get<XlsxWritter::Percentage>(table.rows[2][8]).value, LibLumetQt::roundForDisplay(value.relativeUncertainty * 100));

    PP::Maf maf;
    maf.targets.resize(1);
    maf.targets[0].target = Pop(2);
    maf.targets[0].reference = Pop(3);
    apply(maf);
    table = LibLumetQt::IO::postProcessingResultTable(dataSet);
    const auto fraction = dataSet.postProcessingValue(0, Index(0));
    // The MAF fraction is turned into a percentage, then rounded with roundSmallForDisplay rather
    // than roundForDisplay.
    EXPECT_EQ(std::get<double>(table.rows[2][4]), LibLumetQt::roundSmallForDisplay(fraction.value * 100));
    const auto pooled = dataSet.postProcessingValueForChambers(0, {Index(0), Index(2)});
    // Row 1 is a pooling row, so its values come from postProcessingValueForChambers over both
    // pooled chambers.
    EXPECT_EQ(std::get<double>(table.rows[1][6]), LibLumetQt::roundSmallForDisplay(pooled.upperBound * 100));
    // Worked number: 0.01234 × 100 = 1.234, which rounds to 1.23.
    EXPECT_EQ(LibLumetQt::roundSmallForDisplay(0.01234 * 100), 1.23);
}

TEST_F(PostProcessingExportTest, PoolingRowsShowTheFirstChambersProtocolAndSummedDroplets)
{
    LibLumetQt::Data::Protocols protocols;
    auto named = LibZavCore::Protocol::create();
    named->setName(L"Forty cycles");
    protocols.emplace(LibLumetQt::Data::ProtocolKey(1), std::move(named));
    dataSet.experiment().setProtocols(std::move(protocols));
    dataSet.experiment().chamber(Index(0)).protocolKey = LibLumetQt::Data::ProtocolKey(1);
    // Removes index 0 until no populations are left. The six rows are still built without any
    // populations.
    while (dataSet.populationCount() > 0)
        dataSet.removePopulation(Pop(0));
    const auto table = LibLumetQt::IO::postProcessingResultTable(dataSet);
    ASSERT_EQ(table.rows.size(), 6u);
    // The pooling row takes its protocol from its first chamber (A1) and still sums the droplets
    // to 200.
    EXPECT_EQ(text(table.rows[1][2]), L"Forty cycles");
    EXPECT_EQ(std::get<std::uint64_t>(table.rows[1][3]), 200u);
    EXPECT_EQ(text(table.rows[2][2]), L"Forty cycles");
    // A2 has no protocol key, so it shows "n.a.".
    EXPECT_EQ(text(table.rows[3][2]), L"n.a.");
    EXPECT_EQ(text(table.rows[4][2]), L"Forty cycles");
    EXPECT_EQ(std::get<std::uint64_t>(table.rows[4][3]), 200u);
}

TEST_F(PostProcessingExportTest, WorkbookMergesAndCsvQuotesCaptions)
{
    PP::Gex gex;
    gex.targets.resize(1);
    gex.targets[0].target = Pop(0);
    gex.targets[0].references = {Pop(1), Pop(3)};
    apply(gex);
    dataSet.experiment().name = L"Exp";
    TestSupport::TempFolder folder;
    {
        // Writes to the temporary folder. The two flags are passed as true.
        LibLumetQt::IO::Exporter exporter(&dataSet, QDir(QString::fromStdString(folder.path().string())), true, true);
        exporter.writePostProcessingSetup();
        exporter.writePostProcessingResults();
        exporter.save();
    }
    const auto csv = TestSupport::readFile(folder.file("Exp_PP_result.csv"));
    // Keeps the text up to and including the second newline, so only the caption line and the
    // column-header line are compared. The caption contains a comma, so it is quoted, and the
    // cells its merge covers are empty fields.
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
              ",,,,\"GEX (Ch0 / Ch2, None pos)\",,,\n"
              "Chamber Name,Pool ID,Protocol,Nb Droplets,GEX,GEX_min,GEX_max,GEX_Relative Uncertainty (CI 95%)\n");
    // The workbook is named after the output folder, not after the experiment.
    const auto files = TestSupport::readZipEntries(folder.file(folder.path().filename().string() + ".xlsx"));
    // The setup sheet was written first, so the results are on sheet2.
    const auto& sheet = files.at("xl/worksheets/sheet2.xml");
    EXPECT_NE(sheet.find("<mergeCell ref=\"E1:H1\"/>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("topLeftCell=\"B2\""), std::string::npos);
    EXPECT_NE(files.at("xl/sharedStrings.xml").find("GEX (Ch0 / Ch2, None pos)"), std::string::npos);
}

} // namespace
