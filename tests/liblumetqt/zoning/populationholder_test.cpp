/*
 * Checks that a population holder appends empty populations, moves later entries down on removal
 * and hands out copies from populations().
 */
#include "liblumetqt/zoning/populationholder.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt::Population;

TEST(PopulationHolder, AddAppendsAnEmptyPopulation)
{
    PopulationHolder holder;
    const Index added = holder.add();
    EXPECT_EQ(added, Index(0));
    EXPECT_EQ(holder.size(), 1u);
    const Population& population = holder.at(added);
    EXPECT_TRUE(population.name.isEmpty());
    EXPECT_FALSE(population.color.isValid());
    EXPECT_TRUE(population.zones.empty());
    EXPECT_FALSE(population.specificNegativeZones);
    EXPECT_TRUE(population.negativeZones.empty());
}

TEST(PopulationHolder, RemovingMovesLaterPopulationsDown)
{
    // The third population gets specific negative zones, so the test can see that the whole
    // record, not only its name, moves to the lower index.
    PopulationHolder holder({Population({1}, "A", Qt::red), Population({2}, "B", Qt::green), Population({3, 5}, "C", Qt::blue)});
    holder.at(Index(2)).specificNegativeZones = true;
    holder.at(Index(2)).negativeZones = {0};

    holder.remove(Index(0));
    ASSERT_EQ(holder.size(), 2u);
    EXPECT_EQ(holder.name(Index(0)), "B");
    EXPECT_EQ(holder.at(Index(1)).zones, (std::vector<std::size_t>{3, 5}));
    EXPECT_TRUE(holder.at(Index(1)).specificNegativeZones);
    EXPECT_EQ(holder.at(Index(1)).color, QColor(Qt::blue));

    auto copy = holder.populations();
    copy.front().name = "changed";
    EXPECT_EQ(holder.name(Index(0)), "B");

    // After the removal only indices 0 and 1 exist, so index 2 breaks a precondition and ends the
    // process.
    EXPECT_DEATH(holder.remove(Index(2)), "");
    EXPECT_DEATH((void)holder.at(Index(2)), "");
}
