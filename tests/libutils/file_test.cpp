/*
 * Tests openFileForReading and TextPair. openFileForReading either returns an open stream that
 * yields the raw bytes and leaves the file open to other readers and writers, or it returns a wide
 * error text. The form of that error text depends on whether the path names a regular file.
 * TextPair keeps a name and a text and writes only the text.
 */
#include "libutils/openfileforreading.h"
#include "libutils/textpair.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

#include <unistd.h>

using namespace Korvan::LibUtils;
using Korvan::TestSupport::TempFolder;

TEST(OpenFileForReading, OpensRegularFilesInByteModeAndSharesThem)
{
    TempFolder folder;
    const auto path = folder.file("data\xe4\xb8\xad.bin");
    // The content holds a CR LF pair and a NUL byte, six bytes in all, so any newline translation
    // or stop at NUL would change what is read back.
    Korvan::TestSupport::writeFile(path, std::string("a\r\nb\0c", 6));

    auto opened = openFileForReading(boost::filesystem::path(path.string()));
    // The wide error is narrowed one character at a time, only to print it if the assertion fails.
    ASSERT_TRUE(opened.has_value()) << std::string(opened.error().begin(), opened.error().end());
    const std::string bytes((std::istreambuf_iterator<char>(*opened)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("a\r\nb\0c", 6));

    // While it is open, others may still read and write it.
    std::ofstream writer(path, std::ios::app | std::ios::binary);
    EXPECT_TRUE(writer.is_open());
    std::ifstream reader(path, std::ios::binary);
    EXPECT_TRUE(reader.is_open());
}

TEST(OpenFileForReading, WhatIsNotARegularFileDoesNotExist)
{
    TempFolder folder;
    const std::string missing = folder.file("missing.json").string();
    const std::string sub = folder.file("sub").string();
    std::filesystem::create_directory(sub);
    const std::string badName = folder.file("bad\xff").string(); // not UTF-8, and missing

    const struct
    {
        std::string path;
        std::wstring shown;
    } cases[] = {
        {missing, std::wstring(missing.begin(), missing.end())},
        {sub, std::wstring(sub.begin(), sub.end())},
        {"", L""},
        {badName, std::wstring(badName.begin(), badName.end() - 1) + L"\uFFFD"},
    };
    // A missing file, a folder, an empty path and a name with an invalid byte all get the
    // does-not-exist form; in the last case the invalid byte is expected to show as U+FFFD.
    for (const auto& c : cases) {
        const auto result = openFileForReading(boost::filesystem::path(c.path));
        ASSERT_FALSE(result.has_value()) << c.path;
        EXPECT_EQ(result.error(), L"Unable to open file on disk : " + c.shown + L" does not exist");
    }
}

TEST(OpenFileForReading, AFileThatCannotBeOpenedGivesTheShortForm)
{
    // The superuser can open a file even with no permissions, so the failure cannot be provoked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    TempFolder folder;
    const auto path = folder.file("locked.txt");
    Korvan::TestSupport::writeFile(path, "x");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const auto result = openFileForReading(boost::filesystem::path(path.string()));
    ASSERT_FALSE(result.has_value());
    const auto p = path.string();
    // When the file exists but cannot be opened, the message ends at the path and gives no reason.
    EXPECT_EQ(result.error(), L"Unable to open file on disk : " + std::wstring(p.begin(), p.end()));
}

TEST(TextPairTest, WritesOnlyTheTextIgnoringWidthAndFill)
{
    std::wstring name = L"settings.json";
    std::wstring text = L"{\n  \"\u4e2d\": 1\n}";
    const TextPair pair(std::move(name), std::move(text));
    EXPECT_EQ(pair.name, L"settings.json");
    EXPECT_EQ(pair.text, L"{\n  \"\u4e2d\": 1\n}");

    std::wostringstream stream;
    // Width 40 and fill '*' are set first, so output equal to the bare text shows that writeText
    // ignores them.
    stream << std::setw(40) << std::setfill(L'*');
    pair.writeText(stream);
    EXPECT_EQ(stream.str(), L"{\n  \"\u4e2d\": 1\n}");
    EXPECT_TRUE(stream.good());

    std::wostringstream empty;
    // An empty text writes nothing and leaves the stream good.
    TextPair(L"a", L"").writeText(empty);
    EXPECT_TRUE(empty.str().empty());
    EXPECT_TRUE(empty.good());
}
