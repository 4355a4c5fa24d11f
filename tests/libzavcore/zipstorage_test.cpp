/*
 * Exercises ZipStorage, a file-storage interface over a zip archive, in its read-only and update
 * modes, plus the ZipArchive entry-size limit beneath it. Most tests build an archive on disk with
 * ZipArchiveBuilder inside a TempFolder and open a ZipStorage on its wide path. They then compare
 * listings, contents, error codes and messages with fixed expectations. A read-only storage must
 * refuse writes and leave the file byte-identical, while an update storage has each change on disk
 * before the call returns. Missing, non-zip, truncated and damaged archives are covered to pin the
 * error each one yields.
 */
#include "libzavcore/ziparchive.h"
#include "libzavcore/zipstorage.h"

#include "support/tempfolder.h"
#include "support/ziparchivebuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Korvan::LibZavCore;
using namespace Korvan::LibZavCore::IO;
using Korvan::TestSupport::TempFolder;
using Korvan::TestSupport::ZipArchiveBuilder;

namespace {

std::wstring wide(const std::filesystem::path& path)
{
    return path.wstring();
}

// Unwraps a listing result and records a failure, with the error text copied character by
// character into a std::string for gtest output. It falls back to an empty list so the comparison
// that follows still runs.
std::vector<std::wstring> value(const Result<std::vector<std::wstring>>& r)
{
    EXPECT_TRUE(r.has_value()) << (r ? "" : std::string(errorToString(r.error()).begin(), errorToString(r.error()).end()));
    return r.value_or(std::vector<std::wstring>{});
}

class ZipStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The archive holds a folder-only entry (samples/), two names that differ only by case
        // (mix.lma and mix.LMA), a subfolder under 1.1 and a non-ASCII byte pair in one text
        // entry; the later tests lean on each of these.
        ZipArchiveBuilder()
            .add("lmts/1/1/1.1/details.json", "{}")
            .add("lmts/1/1/1.1/A1_CH_0.png", "png")
            .add("lmts/1/1/1.1/sub/x.json", "1")
            .addFolder("samples/")
            .add("programs/10/p.zavprotocol", "p")
            .add("assays/3/mix.lma", "mix text \xC3\xA9")
            .add("assays/3/mix.LMA", "upper")
            .write(m_path);
    }

    TempFolder m_folder;
    // m_folder is declared before m_path, so it is built before m_path asks it for a file name.
    std::filesystem::path m_path = m_folder.file("run.zavdata");
};

} // namespace

TEST_F(ZipStorageTest, FolderListings)
{
    ZipStorage storage(wide(m_path));
    // Only direct children are listed, so sub/x.json is left out. The files come in the order they
    // were added, not alphabetically, since A1_CH_0.png would otherwise sort first; a trailing
    // slash on the folder gives the same answer.
    EXPECT_EQ(value(storage.listFiles(L"lmts/1/1/1.1")), (std::vector<std::wstring>{L"details.json", L"A1_CH_0.png"}));
    EXPECT_EQ(value(storage.listFiles(L"lmts/1/1/1.1/")), (std::vector<std::wstring>{L"details.json", L"A1_CH_0.png"}));
    EXPECT_EQ(value(storage.listDirectories(L"lmts/1/1/1.1")), (std::vector<std::wstring>{L"sub"}));
    EXPECT_EQ(value(storage.listDirectories(L"lmts/1/1")), (std::vector<std::wstring>{L"1.1"}));
    // The root listing is alphabetical although the folders were added as lmts, samples, programs,
    // assays; samples appears even though it holds only a folder entry.
    EXPECT_EQ(value(storage.listDirectories(L"")), (std::vector<std::wstring>{L"assays", L"lmts", L"programs", L"samples"}));
    // A folder that holds only subfolders gives an empty list, not an error.
    EXPECT_TRUE(value(storage.listFiles(L"lmts")).empty());
    EXPECT_TRUE(storage.directoryExists(L"lmts/1"));
    // Matching is by whole path segment: programs/10 existing does not make programs/1 exist.
    EXPECT_FALSE(storage.directoryExists(L"programs/1"));
    EXPECT_TRUE(storage.directoryExists(L"programs/10"));

    const auto missing = storage.listFiles(L"lmts/2");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, ErrorCodes::FileDoesNotExist);
    EXPECT_EQ(missing.error().message, L"The directory lmts/2 does not exist");

    // The extension works with or without its dot, and the folder with or without a trailing
    // slash. Matching is case-sensitive, so mix.LMA is left out, and each result keeps its folder
    // prefix.
    EXPECT_EQ(value(storage.filesWithExtension(L"lma", L"assays/3/")), (std::vector<std::wstring>{L"assays/3/mix.lma"}));
    EXPECT_EQ(value(storage.filesWithExtension(L".lma", L"assays/3")), (std::vector<std::wstring>{L"assays/3/mix.lma"}));
}

TEST_F(ZipStorageTest, ReadingEntries)
{
    ZipStorage storage(wide(m_path));
    // The byte pair written in SetUp must come back as the single wide character given here, so
    // readText decodes the text rather than widening it byte by byte.
    EXPECT_EQ(storage.readText(L"assays/3/mix.lma"), std::wstring(L"mix text \u00e9"));
    const auto bytes = storage.readBinary(L"lmts/1/1/1.1/A1_CH_0.png");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "png");

    // A folder entry is found only when its trailing slash is given, and paths are matched
    // case-sensitively.
    EXPECT_TRUE(storage.fileExists(L"samples/"));
    EXPECT_FALSE(storage.fileExists(L"samples"));
    EXPECT_FALSE(storage.fileExists(L"Assays/3/mix.lma"));
    // Reading a folder entry fails the same way as reading an absent name, with the same code and
    // message shape.
    for (const std::wstring path : {L"samples/", L"nothing.json"}) {
        const auto read = storage.readText(path);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, ErrorCodes::FileDoesNotExist);
        EXPECT_EQ(read.error().message, L"The file " + path + L" does not exist in " + wide(m_path));
    }
    EXPECT_EQ(storage.storageName(), std::wstring(L"run.zavdata"));
    // An archive storage answers storagePath only with this error.
    EXPECT_EQ(storage.storagePath().error().message, L"storagePath() not implemented for ZipStorage");
}

TEST_F(ZipStorageTest, ReadingNeverChangesOrDeletesTheArchive)
{
    // The bytes are captured before any storage opens, so any write to the file, however small,
    // shows up in the final comparison.
    const auto before = Korvan::TestSupport::readFile(m_path);
    {
        ZipStorage storage(wide(m_path));
        const auto added = storage.addText(L"new.json", L"{}");
        ASSERT_FALSE(added.has_value());
        EXPECT_EQ(added.error().code, ErrorCodes::WriteFileError);
        EXPECT_EQ(storage.remove(L"assays/3/mix.lma").error().code, ErrorCodes::WriteFileError);
        // close succeeds in read-only mode, and after it lookups answer false.
        EXPECT_TRUE(storage.close().has_value());
        EXPECT_FALSE(storage.fileExists(L"assays/3/mix.lma")) << "closed";
    }
    // The storage is destroyed at the closing brace, so the file is checked only after it could
    // have been deleted or rewritten.
    ASSERT_TRUE(std::filesystem::exists(m_path));
    EXPECT_EQ(Korvan::TestSupport::readFile(m_path), before);
}

TEST_F(ZipStorageTest, UpdatingCommitsAtOnce)
{
    ZipStorage storage(wide(m_path), ZipStorage::Mode::Update);
    ASSERT_TRUE(storage.addText(L"assays/3/mix.lma", L"replaced").has_value());
    EXPECT_EQ(storage.readText(L"assays/3/mix.lma"), std::wstring(L"replaced"));
    // A second, read-only storage on the same path sees the replacement, which shows that addText
    // wrote the archive before returning.
    EXPECT_EQ(ZipStorage(wide(m_path)).readText(L"assays/3/mix.lma"), std::wstring(L"replaced")) << "on disk at once";

    const auto removeMissing = storage.remove(L"none.json");
    ASSERT_FALSE(removeMissing.has_value());
    EXPECT_EQ(removeMissing.error().message, L"Error when removing file path none.json in file " + wide(m_path));
    // Names are case-sensitive, so removing mix.LMA leaves the replaced mix.lma in place, as the
    // copy checked at the end confirms.
    ASSERT_TRUE(storage.remove(L"assays/3/mix.LMA").has_value());
    EXPECT_FALSE(storage.fileExists(L"assays/3/mix.LMA"));
    // A name ending in a slash is a folder entry and cannot take text.
    EXPECT_EQ(storage.addText(L"folder/", L"x").error().code, ErrorCodes::WriteFileError);

    TempFolder copies;
    // writeTo is given a folder and returns the path of the copy it wrote there, which then opens
    // as an ordinary archive.
    const auto copied = storage.writeTo(wide(copies.path()));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(ZipStorage(*copied).readText(L"assays/3/mix.lma"), std::wstring(L"replaced"));
}

TEST(ZipStorage, MissingOrBrokenArchivesSayTheyDidNotOpen)
{
    TempFolder folder;
    const auto missing = folder.file("none.zavdata");
    const auto notZip = folder.file("text.zavdata");
    Korvan::TestSupport::writeFile(notZip, "this is not a zip archive");
    // Only the first half of a valid archive is kept. The cut drops the end of the file, where a
    // zip keeps its central directory.
    const auto truncated = folder.file("cut.zavdata");
    {
        ZipArchiveBuilder builder;
        builder.add("Experiment.json", std::string(2000, 'x'));
        builder.write(truncated);
        auto bytes = Korvan::TestSupport::readFile(truncated);
        Korvan::TestSupport::writeFile(truncated, bytes.substr(0, bytes.size() / 2));
    }
    for (const auto& path : {missing, notZip, truncated}) {
        ZipStorage storage(wide(path));
        EXPECT_FALSE(storage.fileExists(L"Experiment.json"));
        EXPECT_FALSE(storage.directoryExists(L"lmts"));
        // Both a read and storageName report the open failure. rfind(prefix, 0) == 0 checks that
        // the message starts with the path, and the reason follows the colon.
        for (const auto& error : {storage.readText(L"Experiment.json").error(), storage.storageName().error()}) {
            EXPECT_EQ(error.code, ErrorCodes::OpenFileError) << path;
            EXPECT_EQ(error.message.rfind(L"Failed to open the file " + wide(path) + L": ", 0), 0u) << path;
        }
        EXPECT_EQ(storage.listFiles(L"lmts").error().code, ErrorCodes::OpenFileError);
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "reading never creates the file";

    // A storage for update starts a missing archive empty.
    ZipStorage fresh(wide(missing), ZipStorage::Mode::Update);
    // In update mode the missing file counts as an empty archive, so the listing fails on the
    // folder, not the file, yet storageName still reports the archive as not valid.
    EXPECT_EQ(fresh.listFiles(L"lmts").error().message, L"The directory lmts does not exist");
    EXPECT_EQ(fresh.storageName().error().message, L"Archive file is not valid: '" + wide(missing) + L"'");
}

TEST(ZipStorage, BadNamesAndDamagedEntriesAreErrors)
{
    TempFolder folder;
    const auto path = folder.file("bad.zavdata");
    // Three entries: a name whose bytes are not valid text, an entry whose content the expected
    // message calls invalid UTF-8, and a 5000-byte entry whose stored data is damaged below.
    ZipArchiveBuilder()
        .add("lmts/1/1/\xFF\xFE.json", "{}")
        .add("samples/1/details.json", "\xC3(")
        .add("good/a.json", std::string(5000, 'a'))
        .write(path);
    // Damage the compressed data of the last entry without touching the headers.
    auto bytes = Korvan::TestSupport::readFile(path);
    // find hits the first copy of the name, which is in the local header ahead of the entry's
    // data, and adding 11, the length of "good/a.json", moves past the name.
    const auto at = bytes.find("good/a.json") + 11 + 4;
    // An XOR with 0x55 changes a byte whatever its value, so both bytes are certain to differ from
    // what was written.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 0x55);
    Korvan::TestSupport::writeFile(path, bytes);

    ZipStorage storage(wide(path));
    // The unreadable name makes the listing fail with Unknown, while directoryExists still reports
    // the folder as present.
    EXPECT_EQ(storage.listFiles(L"lmts/1/1").error().code, ErrorCodes::Unknown);
    EXPECT_TRUE(storage.directoryExists(L"lmts/1/1"));
    EXPECT_EQ(storage.readText(L"samples/1/details.json").error().message,
              L"The file samples/1/details.json in " + wide(path) + L" is not valid UTF-8 text");
    const auto damaged = storage.readBinary(L"good/a.json");
    ASSERT_FALSE(damaged.has_value());
    // Opening the archive and the two calls above succeed; the damage shows only when this entry
    // is read.
    EXPECT_EQ(damaged.error().message.rfind(L"Unable to read the file good/a.json in ", 0), 0u);
}

// A few hundred kilobytes of zip can inflate to gigabytes: an entry is judged by the size its
// header declares before a byte is inflated.
TEST(ZipStorage, EntriesLargerThanTheLimitAreRefusedBeforeInflating)
{
    TempFolder folder;
    const auto path = folder.file("padded.zavdata");
    // The entry holds 5002 bytes: two for the braces and 5000 spaces.
    ZipArchiveBuilder().add("lmts/1/1/1.1/AnalysisResults.json", "{}" + std::string(5000, ' ')).write(path);

    auto archive = ZipArchive::open(path.string(), ZipArchive::Mode::ReadOnly);
    ASSERT_TRUE(archive.has_value());
    const auto index = archive->locate("lmts/1/1/1.1/AnalysisResults.json");
    ASSERT_TRUE(index.has_value());
    // The limit is inclusive: 5001 is one byte short and is refused with this message, while 5002
    // equals the entry's size and passes.
    EXPECT_EQ(archive->read(*index, 5001), std::unexpected(std::string("the entry holds more than 5001 bytes once inflated")));
    EXPECT_EQ(archive->read(*index, 5002).value().size(), 5002u);
    EXPECT_EQ(archive->read(*index).value().size(), 5002u);
    // 128 << 20 is 134,217,728 bytes.
    EXPECT_EQ(maxEntryBytes, std::uint64_t{128} << 20);
    // Read as a string, the same bytes and the same refusal.
    EXPECT_EQ(archive->readString(*index, 5001), std::unexpected(std::string("the entry holds more than 5001 bytes once inflated")));
    EXPECT_EQ(archive->readString(*index).value(), "{}" + std::string(5000, ' '));
}
