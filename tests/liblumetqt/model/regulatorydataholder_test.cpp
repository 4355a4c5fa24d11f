/*
 * Tests the holder that wraps optional electronic records for an experiment, and the small
 * SaveState flag. Each test installs a stub user service, regulated or not, and for most tests
 * logs a user in before building a holder, because the holder reads the current user when it
 * writes entries or signs. With no records the holder allows every permission, keeps no trail and
 * refuses to sign. With records it appends entries for the logged-in user unless recording is
 * suspended, and it passes permission checks and signature refusals through from the records. Log
 * output is captured by swapping the console stream.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/model/regulatorydataholder.h"
#include "liblumetqt/model/savestate.h"
#include "libutils/log.h"
#include "support/streamcapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <type_traits>

using Korvan::LibLumetQt::SaveState;
using Korvan::LibLumetQt::Data::RegulatoryDataHolder;
using Korvan::TestSupport::StreamCapture;
namespace Records = Korvan::LibElectronicRecords;
namespace Utils = Korvan::LibUtils;

namespace {

// The permission loop casts every integer from 0 up to, but not including, this value to a
// Permission and checks each one.
constexpr int PermissionCount = 19;

// Builds the test user with the given permissions. The default empty list means the user holds no
// permission at all.
Records::User analyst(std::vector<Records::Permission> permissions = {})
{
    return Records::User{L"erin", L"Erin Analyst", std::move(permissions), L"Analyst"};
}

Records::RegulatoryData recordsWithOneEntry()
{
    // Records with no signature (the nullopt) and exactly one audit entry, whose message is
    // "created". Tests count trail sizes from this single entry.
    return Records::RegulatoryData(std::nullopt, {Records::AuditTrailEntry(1, L"alice", L"created")});
}

// What the holder writes to the log while the function runs.
template <typename F>
std::string consoleLogOf(F&& f)
{
    // The capture is built before console logging starts, so anything the sink writes to std::cout
    // while f runs lands in it. The sinks are removed before the capture goes out of scope, so
    // later tests do not log into a dead capture.
    StreamCapture out(std::cout);
    Utils::initConsoleLogging();
    f();
    Utils::removeLogSinks();
    return out.text();
}

} // namespace

TEST(RegulatoryDataHolder, WithoutRecordsNothingIsAuditedEverythingAllowedAndSigningRefused)
{
    // Both service modes are run, because without records the outcome must not depend on whether
    // the service is regulated.
    for (const bool regulated : {false, true}) {
        SCOPED_TRACE(regulated);
        Records::Testing::InstalledStub stub(regulated);
        stub.logIn(analyst());
        RegulatoryDataHolder holder;
        // This call must be a silent no-op: with no records there is nowhere to append the entry.
        holder.addAuditTrailEntry(L"Threshold changed");
        EXPECT_TRUE(holder.auditTrail().empty());
        EXPECT_FALSE(holder.regulatoryData().has_value());
        // Every permission value must be allowed, even though the logged-in user holds none of
        // them.
        for (int value = 0; value < PermissionCount; ++value)
            EXPECT_TRUE(holder.isAllowed(static_cast<Records::Permission>(value))) << value;
        EXPECT_FALSE(holder.isSigned());
        EXPECT_FALSE(holder.signature().has_value());

        // Signing and clearing both fail with the Unknown code and their own message, instead of
        // dereferencing the absent records.
        const auto signing = holder.sign(L"Approved");
        ASSERT_FALSE(signing.has_value());
        EXPECT_EQ(signing.error().code, Records::ErrorCodes::Unknown);
        EXPECT_EQ(signing.error().message, L"Unable to sign an experiment with no electronic records");
        const auto clearing = holder.clearSignature();
        ASSERT_FALSE(clearing.has_value());
        EXPECT_EQ(clearing.error().code, Records::ErrorCodes::Unknown);
        EXPECT_EQ(clearing.error().message, L"Unable to clear signature for an experiment with no electronic records");
    }
}

TEST(RegulatoryDataHolder, LoggedInUserAppendsEntriesExceptWhileRecordingIsSuspended)
{
    Records::Testing::InstalledStub stub(true);
    stub.logIn(analyst());
    RegulatoryDataHolder holder(recordsWithOneEntry());
    holder.addAuditTrailEntry(L"first");
    {
        // The returned guard keeps recording off for as long as it lives. Entries added in that
        // span are dropped, not queued.
        const auto suspension = holder.suspendRecording();
        EXPECT_FALSE(holder.isRecording());
        holder.addAuditTrailEntry(L"template export");
        {
            // A nested suspension ends without turning recording back on too early.
            const auto inner = holder.suspendRecording();
        }
        EXPECT_FALSE(holder.isRecording());
        holder.addAuditTrailEntry(L"still suspended");
    }
    // Recording comes back only once the outermost guard is destroyed.
    EXPECT_TRUE(holder.isRecording());
    holder.addAuditTrailEntry(L"second");

    const auto trail = holder.auditTrail();
    // Three entries: the preset one plus "first" and "second". The two entries made while
    // suspended are absent.
    ASSERT_EQ(trail.size(), 3U);
    EXPECT_EQ(trail[0].message, L"created");
    EXPECT_EQ(trail[1].message, L"first");
    EXPECT_EQ(trail[1].username, L"erin");
    EXPECT_EQ(trail[2].message, L"second");
}

TEST(RegulatoryDataHolder, NobodyLoggedInLeavesTheTrailAndLogsOneError)
{
    Records::Testing::InstalledStub stub(true);
    RegulatoryDataHolder holder(recordsWithOneEntry());
    const auto logged = consoleLogOf([&] { holder.addAuditTrailEntry(L"lost"); });
    // The exact log text pins down that one error line is written, with no further lines.
    EXPECT_EQ(logged, "[error] - \n");
    // The trail still holds only the preset entry.
    EXPECT_EQ(holder.auditTrail().size(), 1U);
}

TEST(RegulatoryDataHolder, RecordsDecidePermissionsAndSignatures)
{
    Records::Testing::InstalledStub stub(true);
    // The user holds only ValidateExperiment, so with records present ExportData has to be
    // refused.
    stub.logIn(analyst({Records::Permission::ValidateExperiment}));
    RegulatoryDataHolder holder(recordsWithOneEntry());
    EXPECT_TRUE(holder.isAllowed(Records::Permission::ValidateExperiment));
    EXPECT_FALSE(holder.isAllowed(Records::Permission::ExportData));

    ASSERT_TRUE(holder.sign(L"Reviewed").has_value());
    EXPECT_TRUE(holder.isSigned());
    // The signature's name is the logged-in user's username, and its purpose is the text passed to
    // sign.
    EXPECT_EQ(holder.signature()->name, L"erin");
    EXPECT_EQ(holder.signature()->purpose, L"Reviewed");
    // The records' own refusals come back unchanged, and the holder adds no entry of its own.
    EXPECT_EQ(holder.sign(L"again").error().code, Records::ErrorCodes::AlreadySigned);
    EXPECT_EQ(holder.auditTrail().size(), 1U);
    ASSERT_TRUE(holder.clearSignature().has_value());
    // The first clear succeeds, so the second finds nothing to clear and the records answer
    // NotSigned.
    EXPECT_EQ(holder.clearSignature().error().code, Records::ErrorCodes::NotSigned);
}

TEST(RegulatoryDataHolder, MovesItsRecordsAndRecordingFlag)
{
    // The holder may only be moved. Being non-polymorphic means it carries no vtable.
    static_assert(!std::is_copy_constructible_v<RegulatoryDataHolder>);
    static_assert(!std::is_polymorphic_v<RegulatoryDataHolder>);
    Records::Testing::InstalledStub stub(false);
    stub.logIn(analyst());
    RegulatoryDataHolder holder(recordsWithOneEntry());
    RegulatoryDataHolder moved(std::move(holder));
    EXPECT_EQ(moved.auditTrail().size(), 1U);
    // The recording flag travels with the move, so the moved-to holder still appends entries.
    EXPECT_TRUE(moved.isRecording());
    moved.addAuditTrailEntry(L"after the move");
    EXPECT_EQ(moved.auditTrail().back().message, L"after the move");
}

TEST(SaveState, StartsUnmodifiedAndStoresTheFlag)
{
    SaveState state;
    EXPECT_FALSE(state.isModified());
    state.setModified(true);
    EXPECT_TRUE(state.isModified());
    state.setModified(false);
    EXPECT_FALSE(state.isModified());
}
