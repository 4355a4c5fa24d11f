/*
 * Tests the manager that pairs an applied zoning with an editable temporary zoning and keeps a
 * list of populations. Default construction gives a locked threshold zoning over channels 0 to 2.
 * A channel list gives an unlocked threshold zoning with no chambers. The tests cover adding and
 * removing populations by index, and applying or resetting the temporary zoning, including when
 * the applied zoning announces a change. They also cover replacing the zoning with polygons,
 * saving and restoring zoning and populations as one value, moves, and refusing settings whose
 * populations name zones that do not exist.
 */
#include "liblumetqt/zoning/zoneandpopulationmanager.h"

#include "libutils/runtimeerror.h"

#include <gtest/gtest.h>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::ZoneAndPopulationManager;
using Korvan::LibLumetQt::ZoningAndPopulations;
namespace P = Korvan::LibLumetQt::Population;
namespace Z = Korvan::LibLumetQt::Zoning;

namespace {

// Builds a polygon zoning on channels 0 and 1 with two chambers and two triangles. The second
// triangle is drawn with channel 1 on x. It is used wherever a test needs a polygon zoning with
// exactly zones 0 and 1.
Z::Polygons twoZonePolygons()
{
    Z::Polygons polygons({0, 1}, 2, false);
    polygons.addZone(0, 1, QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {0, 10}}));
    polygons.addZone(1, 0, QPolygonF(QVector<QPointF>{{5, 5}, {10, 0}, {0, 10}}));
    return polygons;
}

} // namespace

TEST(ZoneAndPopulationManager, Construction)
{
    const ZoneAndPopulationManager byDefault;
    const auto& applied = std::get<Z::PosNegThreshold>(byDefault.appliedZoning());
    EXPECT_EQ(applied.channels(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(applied.areValuesLockedTogether());
    // Each channel is split positive or negative, so three channels give 2^3 = 8 threshold zones;
    // the four channels below give 2^4 = 16.
    EXPECT_EQ(byDefault.zoneCount(), 8u);
    EXPECT_EQ(byDefault.populationCount(), 0u);

    const ZoneAndPopulationManager fromChannels({0, 2, 4, 5});
    const auto& temporary = std::get<Z::PosNegThreshold>(fromChannels.temporaryZoning());
    EXPECT_EQ(temporary.channels(), (std::vector<std::size_t>{0, 2, 4, 5}));
    EXPECT_FALSE(temporary.areValuesLockedTogether());
    EXPECT_EQ(temporary.chamberCount(), 0u);
    EXPECT_EQ(fromChannels.zoneCount(), 16u);
}

TEST(ZoneAndPopulationManager, Populations)
{
    ZoneAndPopulationManager manager;
    // addPopulation returns the new population's index; a new population starts with an empty name
    // and no zones.
    EXPECT_EQ(manager.addPopulation(), P::Index(0));
    EXPECT_EQ(manager.populationCount(), 1u);
    EXPECT_TRUE(manager.population(P::Index(0)).name.isEmpty());
    EXPECT_TRUE(manager.population(P::Index(0)).zones.empty());
    manager.population(P::Index(0)).name = "first";
    manager.addPopulation();
    manager.population(P::Index(1)).name = "second";
    manager.addPopulation();
    manager.population(P::Index(2)).name = "third";

    // Removing index 0 shifts the later populations down by one, so "second" becomes index 0 and
    // "third" becomes index 1.
    manager.removePopulation(P::Index(0));
    ASSERT_EQ(manager.populationCount(), 2u);
    EXPECT_EQ(manager.population(P::Index(0)).name, "second");
    EXPECT_EQ(manager.population(P::Index(1)).name, "third");
    // Only indexes 0 and 1 remain, so removing index 2 is expected to end the process rather than
    // throw.
    EXPECT_DEATH(manager.removePopulation(P::Index(2)), "");
}

TEST(ZoneAndPopulationManager, ApplyingAndResettingTheTemporaryZoning)
{
    ZoneAndPopulationManager manager({0, 1});
    // Both zonings get two chambers so that chamber index 1, used by setZoningThreshold below,
    // exists in each.
    Z::addChambers(manager.appliedZoning(), 2);
    Z::addChambers(manager.temporaryZoning(), 2);
    int appliedEmits = 0;
    // The counter is tied to the applied zoning object itself, so it shows exactly when applying
    // announces a change.
    Z::connectChanged(manager.appliedZoning(), [&] { ++appliedEmits; });

    manager.applyTemporaryZoning(); // equal thresholds: nothing to announce
    EXPECT_EQ(appliedEmits, 0);
    // Editing the temporary zoning leaves the applied one as it was until applied;
    // resetTemporaryZoning copies the applied zoning back over the edit.
    Z::setZoningThreshold(manager.temporaryZoning(), 1, Index(1), 700);
    EXPECT_FALSE(manager.appliedZoning() == manager.temporaryZoning());
    manager.resetTemporaryZoning();
    EXPECT_TRUE(manager.appliedZoning() == manager.temporaryZoning());
    Z::setZoningThreshold(manager.temporaryZoning(), 1, Index(1), 700);
    // The threshold of 700 now differs from the applied value, so applying announces once.
    manager.applyTemporaryZoning();
    EXPECT_EQ(appliedEmits, 1);

    // resetZoning replaces both zonings with polygon zonings; the counter connected earlier does
    // not fire again, which is why appliedEmits stays at 1 below.
    manager.resetZoning(twoZonePolygons());
    int polygonEmits = 0;
    Z::connectChanged(manager.appliedZoning(), [&] { ++polygonEmits; });
    manager.applyTemporaryZoning(); // polygon zonings always announce an assignment
    EXPECT_EQ(polygonEmits, 1);
    EXPECT_EQ(appliedEmits, 1);
}

TEST(ZoneAndPopulationManager, ResetZoningDropsPopulationsAndOldConnections)
{
    ZoneAndPopulationManager manager({0, 1});
    manager.addPopulation();
    manager.addPopulation();
    int emits = 0;
    Z::connectChanged(manager.appliedZoning(), [&] { ++emits; });
    Z::connectChanged(manager.temporaryZoning(), [&] { ++emits; });

    // Replacing the zoning also empties the population list and switches both zonings to polygons.
    manager.resetZoning(twoZonePolygons());
    EXPECT_EQ(manager.populationCount(), 0u);
    EXPECT_TRUE(Z::isPolygonZoning(manager.appliedZoning()));
    EXPECT_TRUE(Z::isPolygonZoning(manager.temporaryZoning()));
    // Removing zones from both new zonings leaves the counters at zero, so the connections made
    // before the reset are gone.
    Z::polygonZoning(manager.appliedZoning())->removeZone(0);
    Z::polygonZoning(manager.temporaryZoning())->removeZone(0);
    EXPECT_EQ(emits, 0);
}

TEST(ZoneAndPopulationManager, ZoningAndPopulationsRoundTrip)
{
    ZoneAndPopulationManager manager;
    manager.resetZoning(twoZonePolygons());
    manager.addPopulation();
    manager.population(P::Index(0)) = P::Population({0, 1}, "both", Qt::green);

    // The snapshot is a value: the rename and zone removal that follow must not reach it.
    ZoningAndPopulations saved = manager.zoningAndPopulations();
    // The copy is independent of the manager.
    manager.population(P::Index(0)).name = "renamed";
    Z::polygonZoning(manager.temporaryZoning())->removeZone(1);

    ZoneAndPopulationManager restored;
    // Restoring sets both the applied and the temporary zoning to the saved one and replaces the
    // populations.
    restored.setZoningAndPopulations(saved);
    EXPECT_TRUE(restored.appliedZoning() == saved.zoning);
    EXPECT_TRUE(restored.temporaryZoning() == saved.zoning);
    ASSERT_EQ(restored.populationCount(), 1u);
    EXPECT_EQ(restored.population(P::Index(0)), saved.populations.front());
    EXPECT_EQ(restored.population(P::Index(0)).name, "both");

    // Move construction and move assignment carry the polygon zoning and the population along; the
    // self-move after them must leave the object usable with its population.
    ZoneAndPopulationManager moved(std::move(restored));
    EXPECT_EQ(moved.zoneCount(), 2u);
    ZoneAndPopulationManager assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.populationCount(), 1u);
    auto& self = assigned;
    assigned = std::move(self);
    EXPECT_EQ(assigned.populationCount(), 1u);
}

TEST(ZoneAndPopulationManager, SettingsReferringToMissingZonesAreRefusedWhole)
{
    ZoneAndPopulationManager manager;
    manager.addPopulation();
    // The population names zones 0 and 2, but the polygon zoning has only zones 0 and 1.
    ZoningAndPopulations bad{twoZonePolygons(), {P::Population({0, 2}, "stale", Qt::red)}};
    try {
        manager.setZoningAndPopulations(bad);
        FAIL() << "accepted a population with a missing zone";
    } catch (const Korvan::LibUtils::RuntimeError& error) {
        // The error message names the offending population. The checks after the catch show that
        // nothing was applied in part: the threshold zoning and the one population stay.
        EXPECT_NE(error.message().find(L"stale"), std::wstring::npos);
    }
    EXPECT_TRUE(Z::isThresholdZoning(manager.appliedZoning()));
    EXPECT_EQ(manager.populationCount(), 1u);

    // Negative zones are checked too: zone 5 does not exist, so the whole setting is refused
    // again.
    bad.populations.front().zones = {0};
    bad.populations.front().negativeZones = {5};
    EXPECT_THROW(manager.setZoningAndPopulations(bad), Korvan::LibUtils::RuntimeError);
}
