/*
 * Checks that the zone-carrying types can cross threads over queued Qt connections. A worker
 * thread emits zone lists, a polygon selection and an optional population. The receiver's slots
 * store copies, which arrive only once the test's thread processes events. A second test pins down
 * that a default selection is an empty zone list with no colour.
 */
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/zoning/populationselection.h"

#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QThread>

#include <optional>

using namespace Korvan;

namespace {

// Carries the zone types the way the dot plots and the zone model do.
class ZoneSender : public QObject
{
    Q_OBJECT
signals:
    // Each argument is passed by value, so a queued connection has to copy it into the posted
    // event.
    void zonesChanged(Korvan::LibLumet::ZoneContainer_t positives, Korvan::LibLumet::ZoneContainer_t negatives);
    void selectionChanged(Korvan::LibLumetQt::PopulationSelection selection);
    void populationChanged(Korvan::LibLumetQt::OptionalPopulation population);
};

class ZoneReceiver : public QObject
{
    Q_OBJECT
public:
    LibLumet::ZoneContainer_t positives;
    LibLumet::ZoneContainer_t negatives;
    // These stay empty until their slot has run, which tells "not yet delivered" apart from
    // "delivered empty".
    std::optional<LibLumetQt::PopulationSelection> selection;
    std::optional<LibLumetQt::OptionalPopulation> population;

public slots:
    void onZones(Korvan::LibLumet::ZoneContainer_t p, Korvan::LibLumet::ZoneContainer_t n)
    {
        positives = std::move(p);
        negatives = std::move(n);
    }
    void onSelection(Korvan::LibLumetQt::PopulationSelection s) { selection = std::move(s); }
    void onPopulation(Korvan::LibLumetQt::OptionalPopulation p) { population = p; }
};

} // namespace

TEST(ZoneSelectionQueued, SignalsCarryingZonesArriveAcrossThreads)
{
    // An application object must exist before processEvents can deliver the queued calls.
    TestSupport::ensureGuiApplication();
    ZoneSender sender;
    ZoneReceiver receiver;
    // A connection whose argument types Qt does not know fails here, not at the first emission.
    ASSERT_TRUE(QObject::connect(&sender, &ZoneSender::zonesChanged, &receiver, &ZoneReceiver::onZones, Qt::QueuedConnection));
    ASSERT_TRUE(
        QObject::connect(&sender, &ZoneSender::selectionChanged, &receiver, &ZoneReceiver::onSelection, Qt::QueuedConnection));
    ASSERT_TRUE(
        QObject::connect(&sender, &ZoneSender::populationChanged, &receiver, &ZoneReceiver::onPopulation, Qt::QueuedConnection));

    // Emitted from another thread, as the tasks do; the copies wait in the receiver's queue.
    QThread* worker = QThread::create([&sender] {
        emit sender.zonesChanged({1, 3}, {0});
        emit sender.selectionChanged(LibLumetQt::PopulationSelection(QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)}), 2, 4));
        // A population index converts to an OptionalPopulation that holds index 5.
        emit sender.populationChanged(LibLumetQt::Population::Index(5));
    });
    worker->start();
    // Waits up to ten seconds for the worker; all three emissions are queued by the time it
    // finishes.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_TRUE(receiver.positives.empty()) << "nothing arrives before the event loop turns";

    // Delivers the queued calls on the receiver's thread, after which each slot has stored its
    // copy.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.positives, (LibLumet::ZoneContainer_t{1, 3}));
    EXPECT_EQ(receiver.negatives, (LibLumet::ZoneContainer_t{0}));
    ASSERT_TRUE(receiver.selection.has_value());
    // A selection built from a polygon is not a zone list, and it keeps its polygon and its x and
    // y channels 2 and 4.
    ASSERT_FALSE(receiver.selection->isZoneList());
    EXPECT_EQ(receiver.selection->polygon(), QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)}));
    EXPECT_EQ(receiver.selection->xChannel(), 2u);
    EXPECT_EQ(receiver.selection->yChannel(), 4u);
    ASSERT_TRUE(receiver.population.has_value());
    EXPECT_EQ(*receiver.population, LibLumetQt::OptionalPopulation(LibLumetQt::Population::Index(5)));
}

TEST(ZoneSelectionQueued, AnEmptySelectionIsAnEmptyZoneList)
{
    const LibLumetQt::PopulationSelection empty;
    EXPECT_TRUE(empty.isZoneList());
    EXPECT_TRUE(empty.zones().empty());
    EXPECT_FALSE(empty.color().has_value());
}

#include "zoneselectionqueued_test.moc"
