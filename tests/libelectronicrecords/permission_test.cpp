/*
 * Checks the permission table. permissionNames lists all nineteen permissions in enum order with
 * their display names and gives each call its own copy. permissionFromString accepts only an
 * exact, case-sensitive display name; anything else yields PermissionParseError with the text
 * quoted in the message. The error codes keep fixed numbers.
 */
#include "libelectronicrecords/permission.h"
#include "libutils/textconversion.h"

#include <gtest/gtest.h>

using namespace Korvan::LibElectronicRecords;

TEST(Permission, NamesCoverAllValuesInOrder)
{
    const std::vector<std::wstring> expected{
        L"Analyse Experiment", L"Validate Experiment", L"Invalidate Experiment", L"Generate PDF report",
        L"Export Data", L"Manage Users", L"Open Protocol", L"Edit Protocol", L"Open Assay", L"Edit Assay",
        L"Create Blank Experiment", L"Edit Standard Experiments", L"Import Assay/Protocol in Experiment",
        L"Remove Assay/Protocol from Experiment", L"Start Run", L"Change Run Priority", L"Cancel Others Run",
        L"Download Others Results", L"Delete Others Results"};

    auto names = permissionNames();
    ASSERT_EQ(names.size(), expected.size());
    // Enum values run from 0 upward in the same order as the names, so this counter must equal
    // each permission's number.
    int value = 0;
    for (const auto& [permission, name] : names) {
        EXPECT_EQ(static_cast<int>(permission), value);
        EXPECT_EQ(name, expected[static_cast<size_t>(value)]);
        ++value;
    }

    // Every caller gets its own copy.
    names.clear();
    // 19 is the length of the expected list above.
    EXPECT_EQ(permissionNames().size(), 19U);
}

TEST(Permission, FromStringTable)
{
    struct Case
    {
        std::wstring text;
        std::optional<int> value; // nothing: a parse error
    };
    // The valid names map to their positions in the table, up to 18 for the last one. A change in
    // case, a leading, trailing or doubled space, a missing letter or an accented letter fails to
    // parse, as does the empty string.
    const std::vector<Case> cases{
        {L"Analyse Experiment", 0},
        {L"Export Data", 4},
        {L"Import Assay/Protocol in Experiment", 12},
        {L"Delete Others Results", 18},
        {L"export data", std::nullopt},
        {L"EXPORT DATA", std::nullopt},
        {L" Export Data", std::nullopt},
        {L"Export Data ", std::nullopt},
        {L"Export  Data", std::nullopt},
        {L"Export Dat", std::nullopt},
        {L"", std::nullopt},
        {L"Generate PDF Report", std::nullopt},
        {L"\u00c9xport Data", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Korvan::LibUtils::toUtf8(c.text));
        const auto result = permissionFromString(c.text);
        if (c.value) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(static_cast<int>(*result), *c.value);
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code, ErrorCodes::PermissionParseError);
            EXPECT_EQ(static_cast<int>(result.error().code), 3);
            // The rejected text appears between backticks, so an empty input gives empty
            // backticks; the error's context holds its first alternative.
            EXPECT_EQ(result.error().message, L"Unable to parse : `" + c.text + L"`");
            EXPECT_EQ(result.error().context.index(), 0U);
        }
    }
}

TEST(Permission, EveryDisplayNameParsesBack)
{
    // Every display name parses back to its own permission, which also requires that no two
    // permissions share a name.
    for (const auto& [permission, name] : permissionNames()) {
        const auto parsed = permissionFromString(name);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, permission);
    }
}

TEST(RecordsError, CodesKeepTheirNumbers)
{
    // Each listed code must keep the exact number given, for example PermissionParseError as 3,
    // which the parse test also checks.
    const std::vector<std::pair<ErrorCodes, int>> codes{
        {ErrorCodes::Unknown, 0}, {ErrorCodes::PermissionParseError, 3}, {ErrorCodes::AlreadySigned, 4},
        {ErrorCodes::SignWithoutUser, 5}, {ErrorCodes::NotSigned, 6}, {ErrorCodes::UnsignWithoutUser, 7},
        {ErrorCodes::UnsignNotAllowed, 8}, {ErrorCodes::AuditTrailWithoutUser, 9},
        {ErrorCodes::RegulatoryDataParseError, 10}, {ErrorCodes::UnsupportedServerVersion, 12},
        {ErrorCodes::JsonFieldError, 13}, {ErrorCodes::NotLoggedIn, 14}, {ErrorCodes::NoPublicKey, 15},
        {ErrorCodes::HttpError, 16}, {ErrorCodes::HttpTimeout, 17}};
    for (const auto& [code, number] : codes)
        EXPECT_EQ(static_cast<int>(code), number);
}
