/*
 * Exercises writeSettingsFile and readSettingsFile on real files in a temporary folder. Written
 * text reads back byte for byte, a second write replaces the first, and failures come back as a
 * wide-string error naming the file or the reason. After each write the folder is listed to show
 * that no temporary or stray entry remains and that an existing file or folder in the target's
 * place is kept intact.
 */
#include "liblumetqt/io/settingsfiles/settingsfileio.h"

#include "support/filesizelimit.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Korvan::LibLumetQt::IO;
using Korvan::TestSupport::FileSizeLimit;
using Korvan::TestSupport::TempFolder;

namespace {

QString qPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Sorted so the result does not depend on directory iteration order; tests compare it with the
// exact expected listing to catch leftover temporary files.
std::vector<std::string> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsFileIo, WritesReadsAndReplacesAFile)
{
    TempFolder folder;
    const auto path = folder.file("run.lma");
    // The two bytes after "a": are a UTF-8 é, which must survive the round trip unchanged.
    ASSERT_TRUE(writeSettingsFile(qPath(path), "{\"a\": \"\xc3\xa9\"}"));
    EXPECT_EQ(readSettingsFile(qPath(path)), std::string("{\"a\": \"\xc3\xa9\"}"));
    ASSERT_TRUE(writeSettingsFile(qPath(path), "{}"));
    EXPECT_EQ(readSettingsFile(qPath(path)), std::string("{}"));
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"run.lma"});
}

TEST(SettingsFileIo, AMissingFileIsAnError)
{
    TempFolder folder;
    const auto read = readSettingsFile(qPath(folder.file("absent.lmp")));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(L"absent.lmp"), std::wstring::npos);
}

TEST(SettingsFileIo, AFolderThatDoesNotExistTakesNoFile)
{
    TempFolder folder;
    // The parent folder "missing" is never created, so the write must fail, name the file, and
    // create nothing.
    const auto written = writeSettingsFile(qPath(folder.file("missing") / "run.lmp"), "{}");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(L"run.lmp"), std::wstring::npos);
    EXPECT_TRUE(entriesOf(folder.path()).empty());
}

TEST(SettingsFileIo, AFolderInTheTargetsPlaceIsLeftAloneAndTheReasonGiven)
{
    TempFolder folder;
    const auto path = folder.file("run.lmp");
    // A folder with a file inside sits where the file should go; the write must refuse, say why,
    // and leave that folder and its contents as they were.
    std::filesystem::create_directory(path);
    Korvan::TestSupport::writeFile(path / "inside", "kept");
    const auto written = writeSettingsFile(qPath(path), "{}");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(L"directory"), std::wstring::npos) << std::string(written.error().begin(), written.error().end());
    EXPECT_EQ(Korvan::TestSupport::readFile(path / "inside"), "kept");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"run.lmp"});
}

TEST(SettingsFileIo, AWriteThatFailsHalfWayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempFolder folder;
    const auto path = folder.file("run.lma");
    const std::string old = "{\"version\": \"2.0\"}";
    Korvan::TestSupport::writeFile(path, old);
    // 256 KiB, four times the 64 KiB limit set below, so the write is cut off partway.
    const std::string large(256 * 1024, ' ');

    std::expected<void, std::wstring> written;
    {
        // The limit lives only in this block, so it is lifted before the checks below read the
        // file back; if it cannot be lowered the test is skipped.
        FileSizeLimit limit(64 * 1024);
        if (!limit.isSet())
            GTEST_SKIP() << "the file size limit cannot be lowered here";
        written = writeSettingsFile(qPath(path), large);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Korvan::TestSupport::readFile(path), old);
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"run.lma"});
}

} // namespace
