/*
 * Exercises PoolingManager<Index>, which groups chamber indexes into poolings addressed by
 * PoolingIndex position. Helpers build managers from plain position lists and read poolings back
 * as positions, so each case compares nested vectors. The tests cover adding in the order given,
 * lookup by chamber, refusal of repeated or already pooled chambers without any state change, and
 * renumbering on chamber removal. They also check when the poolingRemoved signal fires, that
 * copies drop connections, narrowing and contract failures, and that poolingQualityFlag picks the
 * worst flag of a pooling.
 */
#include "liblumetqt/model/poolingmanager.h"
#include "liblumetqt/model/poolingqualityflag.h"
#include "libutils/runtimeerror.h"
#include "support/chamberfixtures.h"

#include <gtest/gtest.h>

#include <gsl/narrow>

#include <array>
#include <limits>
#include <utility>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::PoolingIndex;
using Manager = Korvan::LibLumetQt::PoolingManager<Index>;
using Poolings = std::vector<std::vector<std::size_t>>;

namespace {

std::vector<Index> indexes(const std::vector<std::size_t>& positions)
{
    std::vector<Index> result;
    for (const auto position : positions)
        result.emplace_back(position);
    return result;
}

Poolings positionsOf(const Manager& manager)
{
    Poolings result;
    for (const auto& pooling : manager.poolings()) {
        auto& positions = result.emplace_back();
        for (const auto key : pooling)
            positions.push_back(key.position);
    }
    return result;
}

// Adds the poolings in turn, so later ones get higher PoolingIndex positions; a refused list
// throws out of this helper.
Manager managerWith(const Poolings& poolings)
{
    Manager manager;
    for (const auto& pooling : poolings)
        manager.addPooling(indexes(pooling));
    return manager;
}

} // namespace

TEST(PoolingManager, AddKeepsTheOrderGivenAndFindsPoolingsByKey)
{
    Manager manager;
    EXPECT_EQ(manager.addPooling(indexes({4, 0, 2})), PoolingIndex(0));
    EXPECT_EQ(manager.addPooling(indexes({1, 3})), PoolingIndex(1));
    EXPECT_EQ(positionsOf(manager), (Poolings{{4, 0, 2}, {1, 3}}));
    EXPECT_EQ(manager.poolingOf(Index(2)), PoolingIndex(0));
    EXPECT_EQ(manager.poolingOf(Index(3)), PoolingIndex(1));
    EXPECT_EQ(manager.poolingOf(Index(5)), std::nullopt);

    // Removing pooling 0 shifts the later pooling down, so chamber 1 is then found in pooling 0.
    manager.removePooling(PoolingIndex(0));
    EXPECT_EQ(positionsOf(manager), (Poolings{{1, 3}}));
    EXPECT_EQ(manager.poolingOf(Index(1)), PoolingIndex(0));
}

TEST(PoolingManager, RefusesAChamberTwiceOrAChamberAlreadyPooled)
{
    // Chambers 1 and 3 are already pooled in the base manager, so {1, 6} and {6, 7, 3} break the
    // two-poolings rule. {1, 1} names a pooled chamber twice yet gets the same-chamber-twice
    // message, so that check comes first.
    const struct
    {
        std::vector<std::size_t> keys;
        std::wstring message;
    } cases[] = {
        {{1, 6}, L"A chamber can not belong to two poolings."},
        {{6, 7, 3}, L"A chamber can not belong to two poolings."},
        {{5, 5}, L"A pooling can not contain the same chamber twice."},
        {{5, 6, 5}, L"A pooling can not contain the same chamber twice."},
        {{1, 1}, L"A pooling can not contain the same chamber twice."},
    };
    for (const auto& c : cases) {
        Manager manager = managerWith({{0, 1}, {3, 4}});
        // poolingRefusal only reports the reason; a non-empty text marks a list that addPooling
        // rejects.
        EXPECT_FALSE(manager.poolingRefusal(indexes(c.keys)).empty());
        try {
            manager.addPooling(indexes(c.keys));
            ADD_FAILURE() << "pooling accepted";
        } catch (const Korvan::LibUtils::RuntimeError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(positionsOf(manager), (Poolings{{0, 1}, {3, 4}})) << "a refusal changes nothing";
    }
    EXPECT_TRUE(managerWith({{0, 1}}).poolingRefusal(indexes({2, 3})).empty());
}

TEST(PoolingManager, ChamberRemovalRenumbersAndDissolvesPoolingsLeftAlone)
{
    // Removing chamber 1 from {{0,1,2},{3,4}} leaves {0,2}, then every position above 1 drops by
    // one, giving {{0,1},{2,3}}. Removing chamber 0 from {{0,1},{3,4}} leaves {1} alone, so that
    // pooling is dissolved and signalled as 0, and the rest renumbers to {{2,3}}. A pooling keeps
    // its order: {2,0,5} minus 0 becomes {1,4}.
    const struct
    {
        Poolings before;
        std::size_t removed;
        Poolings after;
        std::vector<std::size_t> emitted;
        Poolings seenBySlot; // the poolings when the signal arrived
    } cases[] = {
        {{{0, 1, 2}, {3, 4}}, 1, {{0, 1}, {2, 3}}, {}, {}},
        {{{0, 1}, {3, 4}}, 0, {{2, 3}}, {0}, {{1}, {3, 4}}},
        {{{0, 1}, {3, 4}}, 2, {{0, 1}, {2, 3}}, {}, {}},
        {{{0, 1}, {3, 4}}, 4, {{0, 1}}, {1}, {{0, 1}, {3}}},
        {{{2, 0, 5}}, 0, {{1, 4}}, {}, {}},
        {{}, 3, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        Manager manager = managerWith(c.before);
        std::vector<std::size_t> emitted;
        Poolings seen;
        // The slot reads the manager itself: the pooling has already lost the chamber but is not
        // yet removed or renumbered.
        const auto connection = manager.poolingRemoved.connect([&](PoolingIndex index) {
            emitted.push_back(index.position);
            seen = positionsOf(manager);
        });
        manager.onChamberRemoved(Index(c.removed));
        EXPECT_EQ(positionsOf(manager), c.after);
        EXPECT_EQ(emitted, c.emitted);
        EXPECT_EQ(seen, c.seenBySlot);
    }
}

TEST(PoolingManager, CopiesKeepPoolingsButNotConnections)
{
    Manager manager = managerWith({{0, 1}});
    int calls = 0;
    manager.poolingRemoved.connect([&](PoolingIndex) { ++calls; });
    // The copy gets the poolings but not the slot connected to the original, so dissolving the
    // copy's only pooling calls nothing.
    Manager copy = manager;
    copy.onChamberRemoved(Index(0));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(copy.poolings().empty());
    EXPECT_EQ(positionsOf(manager), (Poolings{{0, 1}}));
}

TEST(PoolingManager, RemovingAPoolingBeyondThirtyTwoBitsThrowsTheNarrowingError)
{
    Manager manager = managerWith({{0, 1}});
    // One past the largest 32-bit int cannot narrow to that type, so gsl::narrow throws and
    // nothing is removed.
    const auto beyond = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    EXPECT_THROW(manager.removePooling(PoolingIndex(beyond)), gsl::narrowing_error);
    EXPECT_EQ(manager.poolings().size(), 1U);
}

TEST(PoolingManagerDeathTest, ContractsEndTheProcess)
{
    Manager manager = managerWith({{0, 1}});
    // A single chamber, an empty list and a pooling position past the only one each break a
    // precondition, which ends the process instead of throwing.
    EXPECT_DEATH(manager.addPooling(indexes({5})), "");
    EXPECT_DEATH(manager.addPooling({}), "");
    EXPECT_DEATH(manager.removePooling(PoolingIndex(1)), "");
}

TEST(PoolingQualityFlag, WorstFlagOfThePooledChambers)
{
    // Red is worse than Yellow, which is worse than Green. An empty flag counts as Green, and so
    // do names in other letter cases, so {green, RED} pools to Green.
    const struct
    {
        std::array<std::wstring, 2> flags;
        std::wstring pooled;
    } cases[] = {
        {{L"Green", L"Yellow"}, L"Yellow"}, {{L"Yellow", L"Red"}, L"Red"},   {{L"Green", L""}, L"Green"},
        {{L"Red", L"Green"}, L"Red"},       {{L"green", L"RED"}, L"Green"}, {{L"", L""}, L"Green"},
    };
    for (const auto& c : cases) {
        // The pooled chambers sit at positions 1 and 2, behind an unpooled red one.
        const auto chambers = Korvan::TestSupport::chambersFlagged({L"Red", c.flags[0], c.flags[1]});
        const Manager manager = managerWith({{1, 2}});
        EXPECT_EQ(Korvan::LibLumetQt::poolingQualityFlag(manager, 0, chambers), c.pooled);
    }
}

TEST(PoolingQualityFlagDeathTest, PoolingAndChambersMustExist)
{
    const auto chambers = Korvan::TestSupport::chambersFlagged({L"Green", L"Green"});
    const Manager manager = managerWith({{0, 1}});
    EXPECT_DEATH(static_cast<void>(Korvan::LibLumetQt::poolingQualityFlag(manager, 1, chambers)), "");
    const Manager beyond = managerWith({{0, 2}});
    // Chamber position 2 lies past the two flagged chambers, which is also a contract failure.
    EXPECT_DEATH(static_cast<void>(Korvan::LibLumetQt::poolingQualityFlag(beyond, 0, chambers)), "");
}
