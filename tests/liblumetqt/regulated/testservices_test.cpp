// The regulated test doubles exist only in builds with KORVAN_TEST_SERVICES.
#ifdef KORVAN_TEST_SERVICES

#include "liblumetqt/regulated/fakeregulatoryservice.h"
#include "liblumetqt/regulated/squishregulatoryservice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwctype>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace Korvan::LibElectronicRecords;
using Korvan::LibLumetQt::SquishRegulatoryService;
using Korvan::LibLumetQt::RegulatoryDataService::FakeRegulatoryService;

// The fake picks the permissions by password alone. kelpo gives all eight, mave three and wark
// none, even with an empty username. Passwords are compared exactly, so a change of case, a
// trailing space or an empty password is refused.
TEST(FakeRegulatoryService, PasswordsChooseTheProfile)
{
    using P = Permission;
    struct Row
    {
        std::wstring username;
        std::wstring password;
        std::optional<std::vector<Permission>> permissions; // none: refused
    };
    const std::vector<Row> rows{
        {L"ann", L"kelpo",
         std::vector{P::StartRun, P::EditAssay, P::AnalyseExperiment, P::ValidateExperiment, P::InvalidateExperiment, P::GeneratePdfReport,
                     P::ExportData, P::ManageUsers}},
        {L"bob", L"mave", std::vector{P::StartRun, P::ValidateExperiment, P::GeneratePdfReport}},
        {L"cid", L"wark", std::vector<P>{}},
        {L"", L"kelpo", std::vector{P::StartRun, P::EditAssay, P::AnalyseExperiment, P::ValidateExperiment, P::InvalidateExperiment,
                                    P::GeneratePdfReport, P::ExportData, P::ManageUsers}},
        {L"ann", L"Kelpo", std::nullopt},
        {L"ann", L"kelpo ", std::nullopt},
        {L"ann", L"", std::nullopt},
    };
    FakeRegulatoryService service;
    EXPECT_TRUE(service.isRegulated());
    for (const auto& row : rows) {
        // login returns something awaited with get(), holding either a user or an error.
        const auto user = service.login(row.username, row.password).get();
        if (!row.permissions) {
            ASSERT_FALSE(user.has_value());
            // A refusal carries ErrorCodes::Unknown and an empty message.
            EXPECT_EQ(user.error().code, ErrorCodes::Unknown);
            EXPECT_TRUE(user.error().message.empty());
            continue;
        }
        ASSERT_TRUE(user.has_value());
        // The username fills both of the first two User fields, and the role is always "Super
        // User".
        EXPECT_EQ(*user, (User{row.username, row.username, *row.permissions, L"Super User"}));
    }
}

// Fifty UIDs are drawn; each must be 20 lowercase ASCII letters, and the set must end with fifty
// entries, so none repeats.
TEST(FakeRegulatoryService, UidsAreDistinctLowerCaseWords)
{
    FakeRegulatoryService service;
    std::set<std::wstring> seen;
    for (int i = 0; i < 50; ++i) {
        const auto uid = service.new_uid().get();
        ASSERT_TRUE(uid.has_value());
        EXPECT_EQ(uid->size(), 20u);
        EXPECT_TRUE(std::ranges::all_of(*uid, [](wchar_t c) { return c >= L'a' && c <= L'z'; }));
        seen.insert(*uid);
    }
    EXPECT_EQ(seen.size(), 50u);
    // The fake's checksum calls succeed even for a UID it never issued.
    EXPECT_TRUE(service.updateChecksum(L"never issued", L"x").get().has_value());
    EXPECT_TRUE(service.checkThatChecksumIsValid(L"never issued", L"x").get().has_value());
}

// A forced login takes permission names as one comma-separated string. Spaces around each name are
// trimmed and unknown names are dropped.
TEST(SquishRegulatoryService, ForcedLoginsCarryTheScriptsPermissionsAndRole)
{
    SquishRegulatoryService service;
    EXPECT_EQ(service.objectName(), "SquishRegulatoryService");
    EXPECT_TRUE(service.isRegulated());

    service.forceLoginWithUser("ann", "pw", "Analyse Experiment , Export Data,Nonsense", "Lab Lead");
    // The name passed to login is ignored; the forced user, ann, comes back.
    auto user = service.login(L"whoever", L"pw").get();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(*user, (User{L"ann", L"ann", {Permission::AnalyseExperiment, Permission::ExportData}, L"Lab Lead"}));

    service.forceLoginWithUser("bob", "pw");
    user = service.login(L"bob", L"pw").get();
    ASSERT_TRUE(user.has_value());
    EXPECT_TRUE(user->permissions.empty());
    // Without a role argument the role is "SuperUser", with no space, unlike the fake's "Super
    // User".
    EXPECT_EQ(user->role, L"SuperUser");
}

// A wrong password still consumes the forced login, so the next login blocks until another one is
// forced.
TEST(SquishRegulatoryService, AWrongPasswordUsesUpTheForcedLogin)
{
    SquishRegulatoryService service;
    service.forceLoginWithUser("ann", "pw", "Export Data");
    const auto refused = service.login(L"ann", L"other").get();
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, ErrorCodes::Unknown);
    EXPECT_TRUE(refused.error().message.empty());

    auto waiting = std::async(std::launch::async, [&] { return service.login(L"ann", L"pw").get(); });
    // A timeout after 50 ms shows the call is waiting rather than failed.
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    service.forceLoginWithUser("ann", "pw", "Export Data");
    ASSERT_TRUE(waiting.get().has_value());
}

// Each kind of call has its own single answer slot: a later answer overwrites an unused earlier
// one, and one call consumes it.
TEST(SquishRegulatoryService, EachAnswerServesOneCallOfItsKind)
{
    SquishRegulatoryService service;
    service.validateNewUid("first");
    service.validateNewUid("second");
    EXPECT_EQ(service.new_uid().get().value(), L"second");

    service.failNewUid("no uid today");
    const auto failed = service.new_uid().get();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().code, ErrorCodes::Unknown);
    EXPECT_EQ(failed.error().message, L"no uid today");

    service.validateUpdateChecksum();
    // This uid answer is set before the checksum calls run and must still be there afterwards.
    service.validateNewUid("kept");
    EXPECT_TRUE(service.updateChecksum(L"any", L"thing").get().has_value());
    service.failCheckThatChecksumIsValid("tampered");
    EXPECT_EQ(service.checkThatChecksumIsValid(L"u", L"c").get().error().message, L"tampered");
    EXPECT_EQ(service.new_uid().get().value(), L"kept"); // untouched by the checksum answers
}

// A call with no answer blocks until another thread supplies an answer of its own kind.
TEST(SquishRegulatoryService, AnOperationWaitsForTheSlotCalledFromAnotherThread)
{
    SquishRegulatoryService service;
    auto update = std::async(std::launch::async, [&] { return service.updateChecksum(L"u", L"c").get(); });
    auto uid = std::async(std::launch::async, [&] { return service.new_uid().get(); });
    EXPECT_EQ(update.wait_for(50ms), std::future_status::timeout);
    service.validateNewUid("u1"); // wakes both waiters; only the uid call may take it
    ASSERT_EQ(uid.get().value(), L"u1");
    // The update call is still blocked after the uid answer has been taken.
    EXPECT_EQ(update.wait_for(20ms), std::future_status::timeout);
    service.failUpdateChecksum("refused");
    EXPECT_EQ(update.get().error().message, L"refused");
}

} // namespace

#endif
