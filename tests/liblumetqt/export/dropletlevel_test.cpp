/*
 * Tests the droplet-level CSV export. Each chamber gets one raw-data file, and each chamber and
 * population gets a positive and a negative file, all under droplet-level-data/RawData. A
 * CompensatedData folder appears beside it only while a compensation is named. The fixture builds
 * three identical seven-droplet chambers with predictable coordinates and fluorescence, so each
 * expected file can be written out line by line. The tests drive the writer through
 * Exporter::writeDropletLevelData or writeDropletLevelFiles and cover exclusion polygons, locale
 * independence, name cleaning, an existing link at the output folder, a folder that cannot be
 * created, and negative coordinates.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/dropletlevelwriter.h"
#include "liblumetqt/export/exporter.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "libutils/runtimeerror.h"
#include "support/datasetfixtures.h"
#include "support/decimalcommalocale.h"
#include "support/experimentfixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <map>
#include <sstream>

using namespace Korvan;
using LibLumet::Index;

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& path)
{
    // Splits on newlines only; getline yields no extra empty piece after a trailing newline, so
    // the last line of a file adds no empty entry.
    std::istringstream stream(TestSupport::readFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::size_t fileCount(const std::filesystem::path& folder)
{
    // Counts direct entries only, files and folders alike, without recursing.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Three chambers over channels 0 and 2 whose droplets lie at x = 0, 1, 2, ... on y = 0: two dark
// ones, three bright in channel 0 only, two bright in channel 2 only. Population "P0" is positive in
// channel 0; "Ch2 *" is positive in channel 2 with negatives only where both are dark.
class DropletLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        TestSupport::PatternChamber chamber;
        // Keys are zones and values are droplet counts, laid out in key order: zone 0 gives x = 0,
        // 1; zone 1 gives x = 2, 3, 4; zone 2 gives x = 5, 6.
        chamber.counts = {{1, 3}, {2, 2}, {0, 2}};
        LibLumetQt::Population::Population p0(LibLumetQt::Zoning::zonesPositiveInChannel(2, 0), "P0", Qt::red);
        LibLumetQt::Population::Population ch2(LibLumetQt::Zoning::zonesPositiveInChannel(2, 1), "Ch2 *", Qt::green);
        // Its negatives are limited to zone 0, so zone 1 droplets belong to neither of its two
        // files.
        ch2.specificNegativeZones = true;
        ch2.negativeZones = {0};
        dataSet.loadExperiment(TestSupport::patternRun({chamber, chamber, chamber}, {0, 2}, {p0, ch2}));
        // Export file names begin with this name, as in "Exp_C1_A1_RawData.csv".
        dataSet.experiment().name = L"Exp";
    }

    QDir exportDirectory() const { return QDir(QString::fromStdString(folder.path().string())); }
    std::filesystem::path raw(const std::string& name) const { return folder.file("droplet-level-data/RawData/" + name); }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::TempFolder folder;
};

TEST_F(DropletLevelTest, FilesPerChamberAndPopulation)
{
    // A square from x = 1 to x = 3 around y = 0: droplets 1 and 3 lie on its border, 2 inside.
    dataSet.setExlusionPolygons(Index(0), {LibUtils::Polygon({{1, -1}, {3, -1}, {3, 1}, {1, 1}})});
    LibLumetQt::IO::Exporter exporter(&dataSet, exportDirectory(), false, false);
    exporter.writeDropletLevelData();

    // Three whole-chamber files, plus POS and NEG files for each of the two populations in each
    // chamber: 3 + 3 × 2 × 2 = 15.
    EXPECT_EQ(fileCount(folder.file("droplet-level-data/RawData")), 3u + 12u);
    EXPECT_FALSE(std::filesystem::exists(folder.file("droplet-level-data/CompensatedData")));
    const std::string header = "x-coordinate_in_pixel,y-coordinate_in_pixel,Chan1_FluoValue,Chan2_FluoValue,index";
    // Rows read x, y, channel 0, channel 2, index. The index counts only exported droplets, so
    // once x = 2 is excluded the droplet at x = 3 gets index 2.
    const std::string dark0 = "0,0,100,100,0", dark1 = "1,0,100,100,1";
    const std::string first3 = "3,0,5000,100,2", first4 = "4,0,5000,100,3";
    const std::string second5 = "5,0,100,5000,4", second6 = "6,0,100,5000,5";
    EXPECT_EQ(linesOf(raw("Exp_C1_A1_RawData.csv")),
              (std::vector<std::string>{header, dark0, dark1, first3, first4, second5, second6}));
    EXPECT_EQ(linesOf(raw("Exp_C1_A1_P0_POS_RawData.csv")), (std::vector<std::string>{header, first3, first4}));
    EXPECT_EQ(linesOf(raw("Exp_C1_A1_P0_NEG_RawData.csv")), (std::vector<std::string>{header, dark0, dark1, second5, second6}));
    // Droplets bright in channel 0 are in neither of the second population's files; "*" is cleaned.
    EXPECT_EQ(linesOf(raw("Exp_C1_A1_Ch2 __POS_RawData.csv")), (std::vector<std::string>{header, second5, second6}));
    EXPECT_EQ(linesOf(raw("Exp_C1_A1_Ch2 __NEG_RawData.csv")), (std::vector<std::string>{header, dark0, dark1}));
    // Chamber A2 has no exclusion polygon, so all seven droplets are written, plus the header.
    EXPECT_EQ(linesOf(raw("Exp_C1_A2_RawData.csv")).size(), 8u);
}

TEST_F(DropletLevelTest, ADecimalCommaLocaleChangesNoByteOfTheFiles)
{
    dataSet.setCompensationName(L"matrix");
    LibLumetQt::IO::Exporter(&dataSet, exportDirectory(), false, false).writeDropletLevelData();
    // Keeps every file from the first export, keyed by path, to compare after the second export
    // overwrites them.
    std::map<std::filesystem::path, std::string> point;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file())
            point[entry.path()] = TestSupport::readFile(entry.path());
    {
        // The decimal-comma locale is active only inside this block, and the second export writes
        // to the same paths.
        TestSupport::DecimalCommaLocale comma;
        if (!comma.installed())
            return; // reported by the locale guard
        LibLumetQt::IO::Exporter(&dataSet, exportDirectory(), false, false).writeDropletLevelData();
    }
    // Fifteen raw files plus fifteen compensated ones, because a compensation name is set.
    ASSERT_EQ(point.size(), 30u);
    for (const auto& [path, text] : point)
        EXPECT_EQ(TestSupport::readFile(path), text) << path;
}

TEST_F(DropletLevelTest, CompensatedFolderOnlyWhileACompensationIsApplied)
{
    dataSet.setCompensationName(L"matrix");
    LibLumetQt::IO::Exporter(&dataSet, exportDirectory(), false, false).writeDropletLevelData();
    EXPECT_EQ(fileCount(folder.file("droplet-level-data/CompensatedData")), 15u);
    EXPECT_EQ(linesOf(folder.file("droplet-level-data/CompensatedData/Exp_C1_A3_CompensatedData.csv")).size(), 8u);

    // An empty name clears the compensation, so the next export removes CompensatedData while
    // RawData keeps its 15 files.
    dataSet.setCompensationName(L"");
    LibLumetQt::IO::Exporter(&dataSet, exportDirectory(), false, false).writeDropletLevelData();
    EXPECT_FALSE(std::filesystem::exists(folder.file("droplet-level-data/CompensatedData")));
    EXPECT_EQ(fileCount(folder.file("droplet-level-data/RawData")), 15u);
}

TEST_F(DropletLevelTest, NamesFromOutsideStayInsideTheFolder)
{
    dataSet.experiment().population(LibLumetQt::Population::Index(0)).name = "../../x";
    LibLumetQt::IO::Exporter(&dataSet, exportDirectory(), false, false).writeDropletLevelData();
    // Slashes become underscores and the dots stay, so the file lands inside RawData. The count of
    // one checks that nothing was written beside droplet-level-data.
    EXPECT_TRUE(std::filesystem::exists(raw("Exp_C1_A1_.._.._x_POS_RawData.csv")));
    EXPECT_EQ(fileCount(folder.path()), 1u);
}

TEST_F(DropletLevelTest, ALinkNamedLikeTheFolderIsRemovedNotFollowed)
{
    TestSupport::TempFolder target;
    TestSupport::writeFile(target.file("keep.txt"), "kept");
    // A directory link sits where the output folder goes, pointing at an unrelated folder that
    // holds one file.
    std::filesystem::create_directory_symlink(target.path(), folder.file("droplet-level-data"));
    LibLumetQt::IO::Exporter(&dataSet, exportDirectory(), false, false).writeDropletLevelData();
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("droplet-level-data")));
    EXPECT_EQ(TestSupport::readFile(target.file("keep.txt")), "kept");
    // The target still holds only keep.txt, so no export file was written through the link.
    EXPECT_EQ(fileCount(target.path()), 1u);
}

TEST_F(DropletLevelTest, AFolderThatCannotBeMadeIsNamed)
{
    const auto gone = folder.file("gone");
    // The folder is created and removed again, so the QDir names a missing folder and the writer
    // cannot create droplet-level-data inside it.
    std::filesystem::create_directory(gone);
    const QDir directory(QString::fromStdString(gone.string()));
    std::filesystem::remove(gone);
    try {
        LibLumetQt::IO::writeDropletLevelFiles(dataSet, directory);
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const LibUtils::RuntimeError& error) {
        // The message names the subfolder the writer tried to create.
        EXPECT_EQ(error.message(), L"Unable to create directory " + (gone / "droplet-level-data").wstring());
    }
}

} // namespace

namespace {

TEST(DropletLevelCoordinatesTest, NegativeCoordinatesAndNoPopulation)
{
    TestSupport::ensureGuiApplication();
    LibElectronicRecords::Testing::InstalledStub stub{false};
    auto experiment = TestSupport::experimentOver({0, 2});
    std::vector<LibLumet::Droplet> droplets(2);
    droplets[0].x = -5;
    droplets[0].y = 3;
    droplets[1].x = 7;
    droplets[1].y = -2;
    for (auto& droplet : droplets) {
        droplet.fluo[0] = 10;
        // Fluorescence is indexed by channel number; 65535, the largest 16-bit value, must come
        // out unchanged.
        droplet.fluo[2] = 65535;
    }
    experiment.addChamber(TestSupport::chamberWithDroplets(L"X", L"Y", {0, 2}, std::move(droplets)));
    LibLumetQt::Data::ExperimentDataSet dataSet;
    // Loaded with no populations, so only the whole-chamber file is written.
    dataSet.loadExperiment(LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {}));
    dataSet.experiment().name = L"Exp";
    TestSupport::TempFolder folder;
    LibLumetQt::IO::writeDropletLevelFiles(dataSet, QDir(QString::fromStdString(folder.path().string())));
    EXPECT_EQ(fileCount(folder.file("droplet-level-data/RawData")), 1u);
    // The file name joins the experiment name with both chamber name parts, and negative
    // coordinates keep their sign.
    EXPECT_EQ(linesOf(folder.file("droplet-level-data/RawData/Exp_X_Y_RawData.csv")),
              (std::vector<std::string>{"x-coordinate_in_pixel,y-coordinate_in_pixel,Chan1_FluoValue,Chan2_FluoValue,index",
                                        "-5,3,10,65535,0", "7,-2,10,65535,1"}));
}

} // namespace
