/*
 * Tests the holder of the logged-in user and the service used when records are not regulated. The
 * holder's login goes through the published service and returns a task whose result get reads. A
 * successful login replaces the current user, and a refused one keeps the previous user.
 * RuoService refuses every call except setup, and discardValue turns a task with a value into one
 * without, keeping any error.
 */
#include "libelectronicrecords/ruoservice.h"
#include "libelectronicrecords/usermanagement.h"
#include "support/stubuserservice.h"

#include <gtest/gtest.h>

using namespace Korvan::LibElectronicRecords;
using Korvan::LibElectronicRecords::Testing::InstalledStub;

TEST(UserManagement, LoginStoresTheUserAndRefusalKeepsThePrevious)
{
    InstalledStub stub(true);
    EXPECT_FALSE(stub.holder.currentUser().has_value());

    // Set here, the stub's refusal is expected to come back from login unchanged until it is
    // reset.
    stub.service.refusal = Error(ErrorCodes::Unknown, L"wrong password");
    auto refused = stub.holder.login(L"alice", L"pw").get();
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, ErrorCodes::Unknown);
    EXPECT_EQ(refused.error().message, L"wrong password");
    EXPECT_FALSE(stub.holder.currentUser().has_value());

    stub.service.refusal.reset();
    const User alice{L"alice", L"Alice A.", {Permission::ExportData, Permission::ExportData, Permission::AnalyseExperiment}, L"Analyst"};
    stub.service.nextUser = alice;
    ASSERT_TRUE(stub.holder.login(L"alice", L"pw").get().has_value());
    EXPECT_EQ(stub.holder.currentUser(), alice); // permissions kept as received, duplicates too

    stub.service.refusal = Error(ErrorCodes::HttpError, L"down");
    EXPECT_EQ(stub.holder.login(L"bob", L"pw").get().error().code, ErrorCodes::HttpError);
    EXPECT_EQ(stub.holder.currentUser(), alice);

    stub.service.refusal.reset();
    const User bob{L"bob", L"Bob B.", {Permission::ManageUsers}, L"Admin"};
    stub.service.nextUser = bob;
    ASSERT_TRUE(stub.holder.login(L"bob", L"pw").get().has_value());
    EXPECT_EQ(stub.holder.currentUser(), bob); // replaced whole, not merged
    // All four logins reached the service, refused ones included.
    EXPECT_EQ(stub.service.loginCalls, 4);
}

TEST(UserManagement, SetUserWithItsOwnCopy)
{
    // A holder built directly, with no stub and no published service, is enough for setUser and
    // currentUser.
    UserManagement holder;
    holder.setUser(User{L"a", L"A", {Permission::StartRun}, L"r"});
    const auto copy = holder.currentUser();
    // Passing a copy of the current user back in must leave the user equal to that copy.
    holder.setUser(*copy);
    EXPECT_EQ(holder.currentUser(), copy);
}

TEST(UserManagementDeathTest, LoginNeedsAService)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No service is published, so login is expected to abort the process.
    publishRegulatoryServices(nullptr, nullptr, nullptr);
    UserManagement holder;
    EXPECT_DEATH(static_cast<void>(holder.login(L"a", L"b")), "");
}

TEST(RuoService, RefusesEverythingButSetup)
{
    RuoService service;
    UserManagement holder;
    // The same object is published as both of the first two services, with the holder as the
    // third.
    publishRegulatoryServices(&service, &service, &holder);

    const auto expectRefusal = [](const Error& error, const std::wstring& text) {
        EXPECT_EQ(error.code, ErrorCodes::Unknown);
        EXPECT_EQ(error.message, text);
        EXPECT_EQ(error.context.index(), 0U);
    };
    expectRefusal(holder.login(L"", L"").get().error(), L"RuoService::login should not be called");
    expectRefusal(service.login(L"admin", L"secret").get().error(), L"RuoService::login should not be called");
    EXPECT_FALSE(holder.currentUser().has_value());

    const auto uid = service.new_uid();
    // Refusals come back as tasks that are already ready.
    EXPECT_TRUE(uid.is_ready());
    expectRefusal(uid.get().error(), L"RuoService::new_uid should not be called");
    expectRefusal(service.updateChecksum(L"1234", L"abcd").get().error(), L"RuoService::updateChecksum should not be called");
    expectRefusal(service.checkThatChecksumIsValid(L"1234", L"abcd").get().error(),
                  L"RuoService::checkThatChecksumIsValid should not be called");

    EXPECT_FALSE(service.isRegulated());
    // The free isRegulated follows the published service, which reports false here.
    EXPECT_FALSE(isRegulated());
    EXPECT_TRUE(service.setup().get().has_value());
    EXPECT_TRUE(service.setup().get().has_value());
    EXPECT_EQ(service.serverAddress(), "");

    bool called = false;
    // The callback must not fire, even after login and new_uid are refused.
    service.onLoginRequired([&called] { called = true; });
    static_cast<void>(service.login(L"a", L"b").get());
    static_cast<void>(service.new_uid().get());
    EXPECT_FALSE(called);

    // Clears the published services so later tests do not reach these local objects after they are
    // destroyed.
    publishRegulatoryServices(nullptr, nullptr, nullptr);
}

TEST(DiscardValue, KeepsTheErrorAndDropsTheValue)
{
    const auto fine = discardValue(readyTask<std::string>(std::string("body"))).get();
    EXPECT_TRUE(fine.has_value());
    const auto failed = discardValue(readyTask<std::string>(makeError(ErrorCodes::HttpError, L"down"))).get();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().code, ErrorCodes::HttpError);
    EXPECT_EQ(failed.error().message, L"down");
}
