/*
 * Tests the functions that build each export table in memory as an ExportTable (a title, a header
 * and rows of typed cells), without writing files. The fixture loads pattern chambers over chosen
 * channels, with optional populations and regulatory records. Small helpers read a column by
 * header text, read a text cell, and check that every row is as wide as the header. The tests
 * cover QC indicators and quality words, advanced QC under threshold and polygon zonings, chamber
 * and experiment details, and experiments without chambers. They also cover the signature under a
 * fixed time zone, zone geometry text with its rounding and range checks, and population zone
 * lists.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/contexttables.h"
#include "liblumetqt/export/qualitytables.h"
#include "liblumetqt/export/zoningtables.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/zoning/zoning.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <gsl/narrow>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::IO::ExportTable;
using LibLumetQt::IO::XlsxWritter;

namespace {

using Row = XlsxWritter::Row;

std::wstring text(const XlsxWritter::CellValue& cell)
{
    // std::get throws std::bad_variant_access if the cell holds a number, so a wrong cell type
    // fails the test with an exception.
    return std::get<std::wstring>(cell);
}

// Cells from the first column with the given header.
std::vector<XlsxWritter::CellValue> column(const ExportTable& table, const std::wstring& header)
{
    // EXPECT rather than ASSERT because the helper returns a value; a missing header is reported
    // by its text.
    const auto found = std::find(table.header.begin(), table.header.end(), header);
    EXPECT_NE(found, table.header.end()) << std::string(header.begin(), header.end());
    std::vector<XlsxWritter::CellValue> cells;
    if (found == table.header.end())
        return cells;
    // The header position picks the same cell from each row; row.at throws if a row is shorter
    // than that.
    const auto index = static_cast<std::size_t>(found - table.header.begin());
    for (const auto& row : table.rows)
        cells.push_back(row.at(index));
    return cells;
}

void expectRectangular(const ExportTable& table)
{
    for (const auto& row : table.rows)
        EXPECT_EQ(row.size(), table.header.size());
}

class ExportTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    void load(std::vector<TestSupport::PatternChamber> chambers, const std::vector<std::uint64_t>& channels,
              const std::vector<LibLumetQt::Population::Population>& populations = {},
              std::optional<LibElectronicRecords::RegulatoryData> records = std::nullopt)
    {
        dataSet.loadExperiment(TestSupport::patternRun(chambers, channels, populations, std::move(records)));
        // Gives chambers sub-positions 0, 1, 2, ... in load order, so the row indices used by the
        // tests follow the order the chambers are passed.
        for (std::size_t c = 0; c < dataSet.chamberCount(); ++c)
            dataSet.experiment().chamber(Index(c)).displaySubPosition = c;
    }

    // By default, five droplets in zone 0 and five in zone 1.
    static TestSupport::PatternChamber chamber(std::map<std::uint64_t, std::size_t> counts = {{0, 5}, {1, 5}})
    {
        TestSupport::PatternChamber c;
        c.counts = std::move(counts);
        return c;
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

TEST(QualityLevelTest, WordsOfFlagColours)
{
    // Matching is exact and case-sensitive: "green", an empty colour and any other colour all give
    // "error".
    const std::vector<std::pair<std::wstring, std::wstring>> cases{
        {L"Green", L"High"}, {L"Yellow", L"Medium"}, {L"Red", L"Low"}, {L"green", L"error"}, {L"", L"error"}, {L"Gray", L"error"}};
    for (const auto& [colour, level] : cases)
        EXPECT_EQ(LibLumetQt::IO::qualityLevelText(colour), level);
}

TEST_F(ExportTablesTest, QcIndicatorsKeepElevenColumnsWhateverTheRecordHolds)
{
    using Quality = LibLumetQt::Data::ChamberQuality;
    // Three records: one with an extra Separability entry and a lowercase colour, one without an
    // overall colour or Nb Analyzable Droplets, and one with an unknown entry.
    auto full = chamber();
    full.quality = Quality{L"Yellow",
                           {{L"Separability", {L"Red", L"0.1"}},
                            {L"Image Sharpness", {L"Green", L"98"}},
                            {L"Nb Analyzable Droplets", {L"Red", L"12000"}},
                            {L"Nb Saturated Objects", {L"green", L"3"}}}};
    auto two = chamber();
    two.quality = Quality{L"", {{L"Image Sharpness", {L"Green", L"98"}}, {L"Nb Saturated Objects", {L"Yellow", L"4"}}}};
    auto four = chamber();
    four.quality = Quality{L"Red",
                           {{L"A extra", {L"Red", L"x"}},
                            {L"Image Sharpness", {L"Green", L"1"}},
                            {L"Nb Analyzable Droplets", {L"Green", L"2"}},
                            {L"Nb Saturated Objects", {L"Green", L"3"}}}};
    load({full, two, four}, {0, 2});

    const auto table = LibLumetQt::IO::qcIndicatorsTable(dataSet);
    // Four leading chamber columns, the overall level, then level and value for sharpness,
    // analyzable droplets and saturated objects: 4 + 1 + 3 × 2 = 11, whatever entries a record
    // holds.
    ASSERT_EQ(table.header.size(), 11u);
    expectRectangular(table);
    ASSERT_EQ(table.rows.size(), 3u);
    const auto tail = [](const Row& row) {
        std::vector<std::wstring> texts;
        for (std::size_t i = 4; i < row.size(); ++i)
            texts.push_back(text(row[i]));
        return texts;
    };
    // Yellow overall gives Medium, Red 12000 gives Low, and the lowercase "green" gives error
    // while its value 3 is kept; Separability has no column.
    EXPECT_EQ(tail(table.rows[0]), (std::vector<std::wstring>{L"Medium", L"High", L"98", L"Low", L"12000", L"error", L"3"}));
    // A missing entry reads "n.a." for both its level and its value.
    EXPECT_EQ(tail(table.rows[1]), (std::vector<std::wstring>{L"error", L"High", L"98", L"n.a.", L"n.a.", L"Medium", L"4"}));
    EXPECT_EQ(tail(table.rows[2]), (std::vector<std::wstring>{L"Low", L"High", L"1", L"High", L"2", L"High", L"3"}));
}

TEST_F(ExportTablesTest, AdvancedQcUnderThresholds)
{
    // Single pos covers the zones positive in channel 0; Double pos is zone 3 alone, positive in
    // both channels.
    LibLumetQt::Population::Population single(LibLumetQt::Zoning::zonesPositiveInChannel(2, 0), "Single pos", Qt::red);
    LibLumetQt::Population::Population both({3}, "Double pos", Qt::blue);
    // One chamber: four droplets in zone 0, two in zone 1 and two in zone 3.
    load({chamber({{0, 4}, {1, 2}, {3, 2}})}, {0, 2}, {single, both});
    // A manual threshold on channel 2 only, which shows as LED2's manual threshold in column 7.
    LibLumetQt::Zoning::setZoningThreshold(dataSet.experiment().appliedZoning(), 2, Index(0), 1200);

    const auto table = LibLumetQt::IO::advancedQcTable(dataSet);
    expectRectangular(table);
    const std::vector<std::wstring> head(table.header.begin(), table.header.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::wstring>{L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext",
                                               L"Analysis_LED1_AutomatedThreshold", L"Analysis_LED2_AutomatedThreshold",
                                               L"Analysis_LED1_ManualThreshold", L"Analysis_LED2_ManualThreshold",
                                               L"Single_pos_dimensions"}));
    EXPECT_EQ(table.header.back(), L"Double_pos_std_dev_neg");
    const auto& row = table.rows.at(0);
    EXPECT_EQ(text(row[4]), L"1000");
    EXPECT_EQ(text(row[7]), L"1200");
    // Single pos spans one channel, so its dimensions cell reads 1.
    EXPECT_EQ(text(row[8]), L"1");
    // One channel: real cells; two: the means in parentheses.
    EXPECT_EQ(std::get<double>(row[10]), 5000.0);
    EXPECT_EQ(std::get<double>(row[11]), 100.0);
    EXPECT_EQ(text(row[14]), L"1,3");
    EXPECT_EQ(text(row[16]), L"(5000.000000; 5000.000000)");
    // Double pos negatives are the four dark droplets and the two zone-1 droplets. The channel 0
    // mean is (4 × 100 + 2 × 5000) / 6 = 1733.333333 and the channel 2 mean is 100, both printed
    // with six decimals.
    EXPECT_EQ(text(row[17]), L"(1733.333333; 100.000000)");
}

TEST_F(ExportTablesTest, AdvancedQcUnderPolygonsHasNoThresholdColumns)
{
    load({chamber()}, {0, 2});
    // Replaces the threshold zoning with an empty polygon zoning built from the applied one.
    dataSet.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(dataSet.experiment().appliedZoning()));
    const auto table = LibLumetQt::IO::advancedQcTable(dataSet);
    // Only the four chamber columns remain, with no threshold columns.
    EXPECT_EQ(table.header, (XlsxWritter::Header{L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext"}));
    EXPECT_EQ(table.rows.size(), 1u);
    expectRectangular(table);
}

TEST_F(ExportTablesTest, ChamberDetails)
{
    auto own = chamber();
    // Only the third chamber gets its own droplet volume.
    own.dropletVolume = 0.00085;
    load({chamber(), chamber(), own}, {0, 2});
    auto& experiment = dataSet.experiment();
    LibLumetQt::Data::Protocols protocols;
    // Key 4 holds a protocol with neither tag nor name; key 7 gets both below.
    protocols.emplace(LibLumetQt::Data::ProtocolKey(4), LibZavCore::Protocol::create());
    auto tagged = LibZavCore::Protocol::create();
    tagged->setTag(L"Tag 7");
    tagged->setName(L"Forty cycles");
    protocols.emplace(LibLumetQt::Data::ProtocolKey(7), std::move(tagged));
    experiment.setProtocols(std::move(protocols));
    experiment.chamber(Index(1)).protocolKey = LibLumetQt::Data::ProtocolKey(4);
    experiment.chamber(Index(2)).protocolKey = LibLumetQt::Data::ProtocolKey(7);
    experiment.chamber(Index(2)).channelData.at(2).referenceConcentration = 250.0;
    experiment.chamber(Index(0)).infos.holderPosition = 3;

    Korvan::Gui::TWInfos infos;
    infos.controlSoftwareName = L"Reader";
    const auto table = LibLumetQt::IO::chamberDetailsTable(dataSet, infos);
    expectRectangular(table);
    // Seven leading columns, three for each of the two channels, then eleven trailing: 7 + 6 + 11
    // = 24.
    EXPECT_EQ(table.header.size(), 7u + 3 * 2 + 11);
    EXPECT_EQ(table.header[7], L"Chan1_SampleType");
    EXPECT_EQ(table.header[11], L"Chan2_ReferenceConcentrationStock");
    // The version header is built from controlSoftwareName.
    EXPECT_EQ(table.header[14], L"Reader version");
    EXPECT_EQ(table.header.back(), L"Droplet Volume (\u00b5l)");

    const auto tags = column(table, L"Protocol tag");
    const auto names = column(table, L"Protocol name");
    // With no protocol the tag is empty and the name reads "n.a."; a protocol without a tag shows
    // "PROTO" plus its key, with an empty name.
    EXPECT_EQ(text(tags[0]), L"");
    EXPECT_EQ(text(names[0]), L"n.a.");
    EXPECT_EQ(text(tags[1]), L"PROTO4");
    EXPECT_EQ(text(names[1]), L"");
    EXPECT_EQ(text(tags[2]), L"Tag 7");
    EXPECT_EQ(text(names[2]), L"Forty cycles");
    // An unset reference concentration is an empty text cell; a set one is a real number.
    EXPECT_EQ(text(column(table, L"Chan2_ReferenceConcentrationStock")[0]), L"");
    EXPECT_EQ(std::get<double>(column(table, L"Chan2_ReferenceConcentrationStock")[2]), 250.0);
    EXPECT_EQ(std::get<double>(column(table, L"Chan2_DilutionStock")[0]), 1.0);
    EXPECT_EQ(text(column(table, L"Chan1_SampleType")[0]), L"U");
    // The holder position set on chamber 0 comes out as an unsigned integer.
    EXPECT_EQ(std::get<std::uint64_t>(column(table, L"ChipHolderID")[0]), 3u);
    EXPECT_EQ(text(column(table, L"Reader version")[0]), L"0.0.0.3");
    EXPECT_EQ(text(column(table, L"Chip Type")[0]), L"N/A");
    EXPECT_EQ(std::get<std::uint64_t>(column(table, L"Nb Manually Removed Droplets")[0]), 0u);
    const auto volumes = column(table, L"Droplet Volume (\u00b5l)");
    EXPECT_EQ(text(volumes[0]), L"0.001047");
    // Volumes are text with six decimals, so 0.00085 prints as 0.000850.
    EXPECT_EQ(text(volumes[2]), L"0.000850");
}

TEST_F(ExportTablesTest, ExperimentDetailsIsOneRow)
{
    load({chamber()}, {0, 2});
    // Exposure times keyed by channel; channel 2 is LED2, so its 300 shows in
    // Scan_LED2_ExcitationTime.
    dataSet.experiment().channelValues().exposureTimes = {{0, 150}, {2, 300}};
    // The table keeps the newline and the comma in the cell as they are.
    dataSet.experiment().comment = L"line one\nline, two";
    Korvan::Gui::TWInfos infos;
    infos.softwareName = L"Analysis";
    // A five-part version, of which the table shows only the first four parts.
    infos.version = LibUtils::BuildVersion(2, 1, 0, 14, 305);
    // A fixed time, so the export timestamp cell can be matched exactly.
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    auto table = LibLumetQt::IO::experimentDetailsTable(dataSet, infos, now);
    expectRectangular(table);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(text(column(table, L"Fluorophore2_name")[0]), L"F2");
    EXPECT_EQ(text(column(table, L"Fluorophore2_target")[0]), L"T2");
    EXPECT_EQ(std::get<std::uint64_t>(column(table, L"Scan_LED2_ExcitationTime")[0]), 300u);
    EXPECT_EQ(text(column(table, L"Comments")[0]), L"line one\nline, two");
    EXPECT_EQ(text(column(table, L"Analysis version")[0]), L"2.1.0.14");
    EXPECT_EQ(text(column(table, L"Export timestamp")[0]), L"2024-03-05 14:07:09");
    EXPECT_EQ(text(column(table, L"Thresholding Scope")[0]), L"Common for all chambers");
    EXPECT_EQ(text(column(table, L"Thresholding Type")[0]), L"Lines");
    EXPECT_EQ(text(column(table, L"Is_spillover_compensation_applied")[0]), L"no");
    EXPECT_EQ(text(column(table, L"Mix Name")[0]), L"n.a.");

    // Once a polygon zoning replaces the threshold one, the thresholding type reads Polygons
    // instead of Lines.
    dataSet.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(dataSet.experiment().appliedZoning()));
    table = LibLumetQt::IO::experimentDetailsTable(dataSet, infos, now);
    EXPECT_EQ(text(column(table, L"Thresholding Type")[0]), L"Polygons");
}

TEST_F(ExportTablesTest, EveryTableWithoutChambers)
{
    // With no chambers, every per-chamber table has no rows, while experiment details and the
    // signature still give one row each.
    load({}, {0, 2});
    const Korvan::Gui::TWInfos infos;
    for (const auto& table :
         {LibLumetQt::IO::qcIndicatorsTable(dataSet), LibLumetQt::IO::advancedQcTable(dataSet),
          LibLumetQt::IO::chamberDetailsTable(dataSet, infos), LibLumetQt::IO::zoneDetailsTable(dataSet),
          LibLumetQt::IO::populationDetailsTable(dataSet)})
        EXPECT_TRUE(table.rows.empty()) << std::string(table.title.begin(), table.title.end());
    EXPECT_EQ(LibLumetQt::IO::experimentDetailsTable(dataSet, infos, QDateTime::currentDateTime()).rows.size(), 1u);
    EXPECT_EQ(LibLumetQt::IO::signatureTable(dataSet).rows.size(), 1u);
}

// Sets TZ for its lifetime, then restores the previous value or unsets it if there was none; tzset
// makes the C time functions reread TZ after each change.
class ParisTime
{
public:
    ParisTime()
    {
        const char* old = std::getenv("TZ");
        // The text is copied because the string returned by getenv may change once setenv runs.
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TZ", "Europe/Paris", 1);
        ::tzset();
    }
    ~ParisTime()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST_F(ExportTablesTest, Signature)
{
    load({chamber()}, {0, 2});
    auto unsigned_ = LibLumetQt::IO::signatureTable(dataSet);
    EXPECT_EQ(unsigned_.title, L"Signature");
    EXPECT_EQ(unsigned_.header, (XlsxWritter::Header{L"Signature", L"Signature meaning"}));
    // Without records, the single row reads "n.a." twice.
    EXPECT_EQ(unsigned_.rows, (std::vector<Row>{{std::wstring(L"n.a."), std::wstring(L"n.a.")}}));

    // Constructed before loading, so the signature time is formatted in this zone; it is restored
    // when the test ends.
    const ParisTime paris;
    // The signature holds a user, a time in milliseconds and a meaning.
    load({chamber()}, {0, 2}, {},
         LibElectronicRecords::RegulatoryData(LibElectronicRecords::Signature{L"u", 1709644029000, L"Approval"}, {}));
    // The time appears as local time with its UTC offset, here +01:00, after "Signed by" and the
    // user.
    EXPECT_EQ(LibLumetQt::IO::signatureTable(dataSet).rows,
              (std::vector<Row>{{std::wstring(L"Signed by u (2024-03-05T14:07:09+01:00)"), std::wstring(L"Approval")}}));
}

TEST(ZoneTextTest, PointsRoundHalfAwayFromZeroAndRefuseWhatDoesNotFit)
{
    // Halves round away from zero: 120.5 becomes 121 and -4300.5 becomes -4301.
    EXPECT_EQ(LibLumetQt::IO::pointText(120.5, -4300.5), L"121;-4301");
    // Coordinates round to integers, so 900.4 becomes 900, and points are joined by "; ".
    EXPECT_EQ(LibLumetQt::IO::polygonText(QPolygonF(QVector<QPointF>{{120, 4300}, {900.4, 4300}})), L"(120;4300); (900;4300)");
    // An empty polygon gives empty text.
    EXPECT_EQ(LibLumetQt::IO::polygonText(QPolygonF()), L"");
    // NaN, infinity and values beyond the integer range used, such as ±3e9, throw rather than
    // wrap.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 3e9, -3e9})
        EXPECT_THROW(LibLumetQt::IO::pointText(bad, 0), gsl::narrowing_error);
}

TEST_F(ExportTablesTest, ZoneDetailsOfAThreeChannelThresholdZoning)
{
    load({chamber({{0, 2}}), chamber({{0, 2}})}, {0, 2, 4});
    auto& zoning = dataSet.experiment().appliedZoning();
    LibLumetQt::Zoning::setZoningThreshold(zoning, 0, Index(0), 1200);
    LibLumetQt::Zoning::setZoningThreshold(zoning, 2, Index(0), 900);
    LibLumetQt::Zoning::setZoningThreshold(zoning, 4, Index(0), 3000);
    const auto table = LibLumetQt::IO::zoneDetailsTable(dataSet);
    expectRectangular(table);
    // Two chambers × 2³ zones = 16 rows.
    ASSERT_EQ(table.rows.size(), 16u);
    // Row 1 is zone 1 of chamber 0, positive in the first channel only.
    const auto& row = table.rows[1];
    std::vector<std::wstring> texts;
    for (std::size_t i = 4; i < row.size(); ++i)
        texts.push_back(text(row[i]));
    // Quadrant geometry from the thresholds: channel 0 runs from 1200 to 65535 and channel 2 from
    // 0 to 900, drawn as a closed rectangle. The third channel's range, 0;3000, lies below its
    // threshold.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"B1-G0-R0", L"Quadrant", L"Chan1", L"Chan3", L"Chan5",
                                                L"(1200;0); (65535;0); (65535;900); (1200;900); (1200;0)", L"0;3000"}));
}

TEST_F(ExportTablesTest, ZoneDetailsOfTwoChannelsHaveNoGeometry)
{
    load({chamber()}, {0, 2});
    const auto table = LibLumetQt::IO::zoneDetailsTable(dataSet);
    // One chamber with four zones; with only two channels, geometry columns 6 to 10 read N/A.
    ASSERT_EQ(table.rows.size(), 4u);
    for (const auto& row : table.rows) {
        EXPECT_EQ(text(row[5]), L"Quadrant");
        for (std::size_t i = 6; i < 11; ++i)
            EXPECT_EQ(text(row[i]), L"N/A");
    }
}

TEST_F(ExportTablesTest, ZoneDetailsOfAPolygonZoning)
{
    load({chamber({{0, 2}})}, {0, 2, 4});
    dataSet.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(dataSet.experiment().appliedZoning()));
    dataSet.addPolygonZone(0, 2, QPolygonF({{10, 10}, {20, 10}, {20, 20}}));
    // The second zone is drawn on channels 2 and 4, and 120.4 and 4300.6 round to 120 and 4301 in
    // the text.
    dataSet.addPolygonZone(2, 4, QPolygonF({{120.4, 4300.6}, {900, 4300}, {900, 65535}}));
    auto table = LibLumetQt::IO::zoneDetailsTable(dataSet);
    expectRectangular(table);
    ASSERT_EQ(table.rows.size(), 2u);
    std::vector<std::wstring> texts;
    for (std::size_t i = 4; i < 11; ++i)
        texts.push_back(text(table.rows[1][i]));
    // Row 1 is the second polygon, with zone id 2. Its axes are Chan3 and Chan5, followed by the
    // unused Chan1 with its full range 0;65535.
    EXPECT_EQ(texts[0], L"2");
    EXPECT_EQ(texts[1], L"Polygon");
    EXPECT_EQ((std::vector<std::wstring>(texts.begin() + 2, texts.end())),
              (std::vector<std::wstring>{L"Chan3", L"Chan5", L"Chan1", L"(120;4301); (900;4300); (900;65535)", L"0;65535"}));

    dataSet.addPolygonZone(0, 4, QPolygonF({{std::numeric_limits<double>::quiet_NaN(), 1}, {2, 2}, {3, 1}}));
    // A NaN vertex makes the whole table fail, not just its own row.
    EXPECT_THROW(LibLumetQt::IO::zoneDetailsTable(dataSet), gsl::narrowing_error);
}

TEST_F(ExportTablesTest, PopulationDetails)
{
    LibLumetQt::Population::Population plain({3, 5}, "Mut A", QColor(47, 57, 192));
    LibLumetQt::Population::Population specific({1}, "Wt", QColor(1, 2, 3));
    specific.specificNegativeZones = true;
    // Specific negatives: zones 0 and 4.
    specific.negativeZones = {0, 4};
    load({chamber()}, {0, 2, 4}, {plain, specific});
    const auto table = LibLumetQt::IO::populationDetailsTable(dataSet);
    // With three channels, zone 3 reads B1-G1-R0 and zone 5 reads B1-G0-R1. A population without
    // specific negatives has an empty last cell.
    EXPECT_EQ(table.rows, (std::vector<Row>{{std::wstring(L"Mut A"), std::wstring(L"rgb(47, 57, 192)"),
                                             std::wstring(L"B1-G1-R0; B1-G0-R1"), std::wstring()},
                                            {std::wstring(L"Wt"), std::wstring(L"rgb(1, 2, 3)"), std::wstring(L"B1-G0-R0"),
                                             std::wstring(L"B0-G0-R0; B0-G0-R1")}}));
}

} // namespace
