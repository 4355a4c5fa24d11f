/*
 * Checks how selectionRemovalRuns splits a selection, given highest chamber first, into runs for
 * removal. A run ends at a gap in positions and at the border of a pooling, so a pooling's
 * selected chambers form a run of their own, and duplicate entries are dropped. The helpers
 * convert between plain positions and Index values, so each case reads as numbers.
 */
#include "liblumetqt/dataset/selectionremovalruns.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Data::selectionRemovalRuns;

namespace {

using Positions = std::vector<std::size_t>;

std::vector<Index> indexes(const Positions& positions)
{
    std::vector<Index> result;
    for (const std::size_t p : positions)
        result.emplace_back(p);
    return result;
}

std::vector<Positions> positionsOf(const std::vector<std::vector<Index>>& runs)
{
    std::vector<Positions> result;
    for (const auto& run : runs) {
        result.emplace_back();
        for (const Index i : run)
            result.back().push_back(i.position);
    }
    return result;
}

} // namespace

TEST(SelectionRemovalRuns, CutsAtGapsAndPoolingBorders)
{
    struct Case
    {
        const char* name;
        std::vector<Positions> poolings;
        Positions selection;
        std::vector<Positions> runs;
    };
    // In the fourth case chamber 2 forms a run alone, cut off from 3 and 1 because its pooling
    // also holds 7.
    const std::vector<Case> cases{
        {"gap, no pooling", {}, {9, 8, 7, 4, 3}, {{9, 8, 7}, {4, 3}}},
        {"pooling inside a run", {{4, 3}}, {5, 4, 3, 2}, {{5}, {4, 3}, {2}}},
        {"two poolings side by side", {{6, 1}, {5, 0}}, {6, 5}, {{6}, {5}}},
        {"pooling with a chamber outside the selection", {{2, 7}}, {3, 2, 1}, {{3}, {2}, {1}}},
        {"whole pooling then unpooled", {{0, 1, 2}}, {4, 3, 2, 1, 0}, {{4, 3}, {2, 1, 0}}},
        {"single chamber", {{1, 2}}, {2}, {{2}}},
        {"empty selection", {{0, 1}}, {}, {}},
        {"chamber selected twice", {{3, 4}}, {4, 4, 3, 1}, {{4, 3}, {1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Index>> poolings;
        for (const auto& pooling : c.poolings)
            poolings.push_back(indexes(pooling));
        EXPECT_EQ(positionsOf(selectionRemovalRuns(poolings, indexes(c.selection))), c.runs) << c.name;
    }
}

TEST(SelectionRemovalRunsDeathTest, AscendingSelectionBreaksTheContract)
{
    // A selection in ascending order breaks the contract and must abort the process.
    EXPECT_DEATH(selectionRemovalRuns({}, indexes({3, 5})), "");
}
