/*
 * Checks the text errorToString gives for each library error code, how message and context are
 * laid out in that text, and how makeUnknownError fills a failed Result for any value type,
 * including void.
 */
#include "libzavcore/error.h"

#include <gtest/gtest.h>

using namespace Korvan::LibZavCore;

TEST(LibraryError, TextNamesEveryCode)
{
    // Codes 0 to 9 each print their own name, while 10 and -1 lie outside the named codes and
    // print an empty name, so adding a code means adding its row here.
    const std::vector<std::pair<int, std::wstring>> names = {
        {0, L"Unknown"}, {1, L"FileDoesNotExist"}, {2, L"OpenFileError"}, {3, L"WriteFileError"},
        {4, L"ProgramEmpty"}, {5, L"ProtocolError"}, {6, L"XmlInvalid"}, {7, L"CopyFileError"},
        {8, L"ZipRenameError"}, {9, L"ExperimentUpdateError"}, {10, L""}, {-1, L""},
    };
    for (const auto& [value, name] : names) {
        const Error error(static_cast<ErrorCodes>(value), L"m");
        EXPECT_EQ(errorToString(error), L"LibZavCore error: {code: " + name + L", message: m, context: }") << value;
    }
}

TEST(LibraryError, ComposedText)
{
    EXPECT_EQ(errorToString(Error(ErrorCodes::ProgramEmpty, L"None amplification step defined")),
              L"LibZavCore error: {code: ProgramEmpty, message: None amplification step defined, context: }");
    EXPECT_EQ(errorToString(Error(ErrorCodes::Unknown, L"")), L"LibZavCore error: {code: Unknown, message: , context: }");
    // A path context is printed as the path itself after "context: ", and with no context the text
    // ends in "context: }".
    const Error withPath(ErrorCodes::FileDoesNotExist, L"gone", boost::filesystem::path(L"C:\\runs\\a.zavdata"));
    EXPECT_EQ(errorToString(withPath), L"LibZavCore error: {code: FileDoesNotExist, message: gone, context: C:\\runs\\a.zavdata}");
}

TEST(LibraryError, UnknownErrorAndVoidResult)
{
    // A default-constructed Result<void> holds success.
    Result<void> ok;
    EXPECT_TRUE(ok.has_value());
    Result<void> failed = makeUnknownError(L"");
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().code, ErrorCodes::Unknown);
    // makeUnknownError attaches no context and keeps its message as given, even when it is empty.
    EXPECT_TRUE(std::holds_alternative<NoContext>(failed.error().context));
    Result<int> kept = makeUnknownError(L"index out of range");
    EXPECT_EQ(kept.error().message, L"index out of range");
}
