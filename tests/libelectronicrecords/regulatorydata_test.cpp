/*
 * Checks the access rules of a regulated record against a stub user service. Each case builds an
 * InstalledStub with the regulated flag, may log in a user, and builds either a blank record or
 * one already signed by SignerName. Tables of rows are checked for every permission value, held
 * alone or lacked among all the others. Refusals are expected to carry only an error code, with an
 * empty message, and to leave the record equal to a copy taken beforehand. The last test expects
 * the process to die when no holder or no service is published.
 */
#include "libelectronicrecords/regulatorydata.h"
#include "libutils/textconversion.h"
#include "support/stubuserservice.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Korvan::LibElectronicRecords;
using Korvan::LibElectronicRecords::Testing::InstalledStub;

namespace {

// Number of Permission values, iterated as 0..18; each matrix string below holds one character per
// value, so the count and the strings must change together.
constexpr int PermissionCount = 19;

// Who is logged in for a row: nobody, the user whose name is in the signed record's signature, or
// a different user.
enum class Who { Nobody, Signer, Other };

const std::wstring SignerName = L"bob";

// Signed by SignerName at time 1000 with one audit entry. The Signer and Other rows differ only in
// whether the logged-in name matches this signature.
RegulatoryData signedRecord()
{
    return RegulatoryData(Signature{SignerName, 1000, L"Approved"}, {AuditTrailEntry(1, L"alice", L"created")});
}

// Returns every permission value except left, in ascending order; leaving out 3 gives
// 0,1,2,4,...,18, and an empty left gives all 19.
std::vector<Permission> allPermissionsBut(std::optional<Permission> left)
{
    std::vector<Permission> all;
    for (int i = 0; i < PermissionCount; ++i) {
        if (!left || static_cast<int>(*left) != i)
            all.push_back(static_cast<Permission>(i));
    }
    return all;
}

// The second field is the login name with a suffix, and the fourth field is the same for every
// user.
User userNamed(std::wstring name, std::vector<Permission> permissions)
{
    return User{name, name + L" Full", std::move(permissions), L"Analyst"};
}

// Wall-clock milliseconds since the epoch, used to bracket the timestamps that sign and
// addAuditTrailEntry write.
std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// Each row gives, for permission values 0..18, whether hasPermission grants it ('1') when the
// user holds only the asked permission ("with") and when the user holds every other one but
// not the asked permission ("without").
TEST(RegulatoryDataRules, HasPermissionMatrix)
{
    struct Row
    {
        bool regulated;
        bool isSigned;
        Who who;
        const char* with;
        const char* without;
    };
    // How to read a row: for regulated, signed and the signer, 'with' has 1 at values 2 to 5 and
    // 'without' has 1 only at 2. So value 2 is granted to the signer without being held, while 3
    // to 5 must be held. When unsigned, value 0 is granted to any logged-in user.
    const std::vector<Row> rows{
        // Outside the regulated mode everything is granted, to anybody.
        {false, false, Who::Nobody, "1111111111111111111", "1111111111111111111"},
        {false, false, Who::Other, "1111111111111111111", "1111111111111111111"},
        {false, true, Who::Nobody, "1111111111111111111", "1111111111111111111"},
        {false, true, Who::Signer, "1111111111111111111", "1111111111111111111"},
        {false, true, Who::Other, "1111111111111111111", "1111111111111111111"},
        // Regulated, nobody logged in: nothing.
        {true, false, Who::Nobody, "0000000000000000000", "0000000000000000000"},
        {true, true, Who::Nobody, "0000000000000000000", "0000000000000000000"},
        // Unsigned: analysing is open to any user, the rest follows the user's rights.
        {true, false, Who::Other, "1111111111111111111", "1000000000000000000"},
        {true, false, Who::Signer, "1111111111111111111", "1000000000000000000"},
        // Signed: the signer may always unsign; report, export and user management follow the
        // rights; everything else is closed, even to holders.
        {true, true, Who::Signer, "0011110000000000000", "0010000000000000000"},
        {true, true, Who::Other, "0011110000000000000", "0000000000000000000"},
    };
    for (const auto& row : rows) {
        for (int value = 0; value < PermissionCount; ++value) {
            const auto permission = static_cast<Permission>(value);
            for (const bool holds : {true, false}) {
                SCOPED_TRACE(testing::Message() << "regulated " << row.regulated << " signed " << row.isSigned << " who "
                                                << static_cast<int>(row.who) << " permission " << value << " holds " << holds);
                // Built inside the innermost loop, so every check starts from its own stub and its
                // own login.
                InstalledStub stub(row.regulated);
                if (row.who != Who::Nobody) {
                    const std::wstring name = row.who == Who::Signer ? SignerName : L"carol";
                    // Holding gives only the asked permission. Lacking gives all the others, so a
                    // 1 in the 'without' column can never come from the asked right itself.
                    stub.logIn(userNamed(name, holds ? std::vector<Permission>{permission} : allPermissionsBut(permission)));
                }
                const RegulatoryData record = row.isSigned ? signedRecord() : RegulatoryData();
                // Picks the string for the holds case and reads its character at the permission's
                // value.
                const char expected = (holds ? row.with : row.without)[value];
                EXPECT_EQ(record.hasPermission(permission), expected == '1');
            }
        }
    }
}

TEST(RegulatoryDataRules, SignMatrix)
{
    struct Row
    {
        bool regulated;
        bool isSigned;
        Who who;
        // Empty when sign is expected to succeed.
        std::optional<ErrorCodes> refusal;
    };
    // The rows follow the order of the checks. An existing signature refuses first, even with
    // nobody logged in or outside regulated mode; after that, a missing user refuses.
    const std::vector<Row> rows{
        {false, true, Who::Nobody, ErrorCodes::AlreadySigned}, // the signature test comes first
        {true, true, Who::Nobody, ErrorCodes::AlreadySigned},
        {true, true, Who::Signer, ErrorCodes::AlreadySigned},
        {true, true, Who::Other, ErrorCodes::AlreadySigned},
        {false, false, Who::Nobody, ErrorCodes::SignWithoutUser},
        {true, false, Who::Nobody, ErrorCodes::SignWithoutUser},
        // Signing asks for no right: callers check Validate Experiment first.
        {false, false, Who::Other, std::nullopt},
        {true, false, Who::Other, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "regulated " << row.regulated << " signed " << row.isSigned << " who " << static_cast<int>(row.who));
        InstalledStub stub(row.regulated);
        if (row.who != Who::Nobody)
            stub.logIn(userNamed(row.who == Who::Signer ? SignerName : L"carol", {}));
        RegulatoryData record = row.isSigned ? signedRecord() : RegulatoryData();
        // Copy taken before the call. A refusal must leave the record equal to it, and a success
        // must leave its audit trail unchanged.
        const RegulatoryData before = record;
        // The stored date must fall between this reading and one taken after the call.
        const auto started = nowMs();
        // An empty purpose, which is expected to be stored exactly as given.
        const auto result = record.sign(L"");
        if (row.refusal) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code, *row.refusal);
            EXPECT_TRUE(result.error().message.empty());
            EXPECT_EQ(record, before);
        } else {
            ASSERT_TRUE(result.has_value());
            ASSERT_TRUE(record.signature().has_value());
            EXPECT_EQ(record.signature()->name, L"carol");
            EXPECT_EQ(record.signature()->purpose, L"");
            EXPECT_GE(record.signature()->date, started);
            EXPECT_LE(record.signature()->date, nowMs());
            EXPECT_EQ(record.auditTrail(), before.auditTrail());
        }
    }
}

TEST(RegulatoryDataRules, ClearSignatureMatrix)
{
    struct Row
    {
        bool regulated;
        bool isSigned;
        std::optional<std::wstring> user; // nothing: nobody logged in
        bool holdsInvalidate;
        std::optional<ErrorCodes> refusal;
    };
    // The checks come in this order: NotSigned first, then a missing user, and then, only in
    // regulated mode, either an exact name match with the signature or the Invalidate Experiment
    // right.
    const std::vector<Row> rows{
        {true, false, std::nullopt, false, ErrorCodes::NotSigned}, // checked before the user
        {false, false, L"bob", true, ErrorCodes::NotSigned},
        {true, false, L"bob", true, ErrorCodes::NotSigned},
        {false, true, std::nullopt, false, ErrorCodes::UnsignWithoutUser},
        {true, true, std::nullopt, true, ErrorCodes::UnsignWithoutUser},
        // Outside the regulated mode any logged-in user may unsign.
        {false, true, L"carol", false, std::nullopt},
        // The signer needs no right, another user needs Invalidate Experiment.
        {true, true, L"bob", false, std::nullopt},
        {true, true, L"carol", true, std::nullopt},
        {true, true, L"carol", false, ErrorCodes::UnsignNotAllowed},
        // Names compare exactly: letter case makes another user.
        {true, true, L"Bob", false, ErrorCodes::UnsignNotAllowed},
        {true, true, L"bob ", false, ErrorCodes::UnsignNotAllowed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "regulated " << row.regulated << " signed " << row.isSigned << " user "
                                        << (row.user ? Korvan::LibUtils::toUtf8(*row.user) : "-")
                                        << " invalidate " << row.holdsInvalidate);
        InstalledStub stub(row.regulated);
        if (row.user) {
            // Without Invalidate Experiment the user still holds every other right.
            stub.logIn(userNamed(*row.user, row.holdsInvalidate ? std::vector<Permission>{Permission::InvalidateExperiment}
                                                                : allPermissionsBut(Permission::InvalidateExperiment)));
        }
        RegulatoryData record = row.isSigned ? signedRecord() : RegulatoryData();
        const RegulatoryData before = record;
        const auto result = record.clearSignature();
        if (row.refusal) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code, *row.refusal);
            EXPECT_TRUE(result.error().message.empty());
            // The context variant is expected to hold its first alternative for these refusals.
            EXPECT_EQ(result.error().context.index(), 0U);
            EXPECT_EQ(record, before);
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_FALSE(record.signature().has_value());
            EXPECT_EQ(record.auditTrail(), before.auditTrail());
        }
    }
}

// Takes one record through the full cycle with non-ASCII text, including a character beyond the
// Basic Multilingual Plane in the name. A second sign is refused and keeps the first purpose, a
// second clear is refused as NotSigned, and signing after a clear works again.
TEST(RegulatoryDataRules, SignThenUnsignThenSignAgain)
{
    InstalledStub stub(true);
    // Empty permission list: in regulated mode this user can still sign and then clear a signature
    // made under their own name.
    stub.logIn(userNamed(L"\U0001F600dana", {}));
    RegulatoryData record;
    ASSERT_TRUE(record.sign(L"Reviewed \u00e9").has_value());
    EXPECT_EQ(record.signature()->name, L"\U0001F600dana");
    EXPECT_EQ(record.signature()->purpose, L"Reviewed \u00e9");
    EXPECT_EQ(record.sign(L"again").error().code, ErrorCodes::AlreadySigned);
    EXPECT_EQ(record.signature()->purpose, L"Reviewed \u00e9");
    ASSERT_TRUE(record.clearSignature().has_value());
    EXPECT_EQ(record.clearSignature().error().code, ErrorCodes::NotSigned);
    EXPECT_TRUE(record.sign(L"again").has_value());
}

TEST(RegulatoryDataAuditTrail, NeedsAUserAndOtherwiseOnlyAppends)
{
    // Runs the same checks outside and inside regulated mode, because the rule on a missing user
    // does not depend on the mode.
    for (const bool regulated : {false, true}) {
        InstalledStub stub(regulated);
        RegulatoryData record = signedRecord();
        // Nobody is logged in yet, so the entry is refused and the trail keeps only its one
        // initial entry.
        const auto refused = record.addAuditTrailEntry(L"lost");
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().code, ErrorCodes::AuditTrailWithoutUser);
        EXPECT_TRUE(refused.error().message.empty());
        EXPECT_EQ(record.auditTrail().size(), 1U);

        stub.logIn(userNamed(L"erin", {}));
        const auto started = nowMs();
        ASSERT_TRUE(record.addAuditTrailEntry(L"first").has_value());
        // An empty message is accepted like any other.
        ASSERT_TRUE(record.addAuditTrailEntry(L"").has_value());
        ASSERT_EQ(record.auditTrail().size(), 3U);
        EXPECT_EQ(record.auditTrail()[0], AuditTrailEntry(1, L"alice", L"created"));
        EXPECT_EQ(record.auditTrail()[1].username, L"erin");
        EXPECT_EQ(record.auditTrail()[1].message, L"first");
        EXPECT_EQ(record.auditTrail()[2].message, L"");
        EXPECT_GE(record.auditTrail()[1].timestamp, started);
        // Timestamps need only be non-decreasing, because two entries written in the same
        // millisecond can share a value.
        EXPECT_LE(record.auditTrail()[1].timestamp, record.auditTrail()[2].timestamp);
        EXPECT_LE(record.auditTrail()[2].timestamp, nowMs());
        EXPECT_TRUE(record.signature().has_value()); // entries go to signed records too
    }
}

// With all three services published as null, addAuditTrailEntry and hasPermission are expected to
// abort. hasPermission still aborts when a holder is published without a service. The threadsafe
// style runs each death check in a fresh run of the test binary.
TEST(RegulatoryDataDeathTest, OperationsNeedTheHolderAndTheService)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    publishRegulatoryServices(nullptr, nullptr, nullptr);
    RegulatoryData record;
    EXPECT_DEATH(static_cast<void>(record.addAuditTrailEntry(L"x")), "");
    EXPECT_DEATH(static_cast<void>(record.hasPermission(Permission::ExportData)), "");
    UserManagement holder;
    publishRegulatoryServices(nullptr, nullptr, &holder);
    EXPECT_DEATH(static_cast<void>(record.hasPermission(Permission::ExportData)), "");
    // Clears the published holder so later tests do not reach this local one after it is
    // destroyed.
    publishRegulatoryServices(nullptr, nullptr, nullptr);
}
