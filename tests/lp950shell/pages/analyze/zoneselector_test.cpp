#include "lp950shell/pages/analyze/standinzoneviews.h"
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "pages/analyze/zonelistdelegate.h"
#include "pages/analyze/zoneselector.h"
#include "pages/analyze/zonespositityselector.h"

#include "visualization/rosace.h"

#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/zonemodel.h"
#include "liblumetqt/zoning/zoning.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>
#include <thread>

using namespace Korvan;
using Gui::Populations::ZoneSelector;
using Gui::Populations::ZonesPosititySelector;
using Zones = LibLumet::ZoneContainer_t;

namespace {

class ZoneSelectorTest : public TestSupport::ZoningPanelFixture
{
protected:
    void SetUp() override
    {
        ZoningPanelFixture::SetUp();
        // Lets QSignalSpy store the zone list carried by classesChanged, so value<Zones>() can
        // read it back.
        qRegisterMetaType<Zones>("Korvan::LibLumet::ZoneContainer_t");
    }

    void build()
    {
        selector = std::make_unique<ZoneSelector>(&dataSet, nullptr, views.factory());
        selector->resize(1000, 700);
        // Handles events queued during construction before the test inspects the widget.
        QCoreApplication::processEvents();
    }

    LibLumetQt::ZoneModel& zones() { return *dataSet.modelSet().zoneModel(); }
    ZonesPosititySelector& grid() { return *selector->positivityGrid(); }
    QCheckBox* box(const char* prefix, int channel)
    {
        // Box names are the prefix followed by the channel number, e.g. positive_box_channel_0.
        return grid().findChild<QCheckBox*>(QString::fromLatin1(prefix) + QString::number(channel));
    }
    Zones selectedRows() const
    {
        Zones rows;
        for (const QModelIndex& row : selector->zoneList()->selectionModel()->selectedRows())
            rows.push_back(std::size_t(row.row()));
        // Sorted so that comparisons do not depend on the order of the selection.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void clickCell(int row, int column)
    {
        QTableView* list = selector->zoneList();
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    TestSupport::StandInZoneViews views;
    std::unique_ptr<ZoneSelector> selector;
};

TEST_F(ZoneSelectorTest, PositivityBoxesPickTheMatchingZones)
{
    load({0, 2});
    build();
    QSignalSpy picked(&grid(), &ZonesPosititySelector::classesChanged);
    // Before any box is ticked, recomputing picks all four zones.
    grid().recomputeCheckedElements();
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.last()[0].value<Zones>(), (Zones{0, 1, 2, 3}));

    struct Case
    {
        const char* box;
        int channel;
        Zones expected;
    };
    // The cases build on each other. Channel 0 positive gives {1,3}. Adding channel 2 negative
    // (bit 1 clear) leaves {1}. Setting channel 0 to undefined widens that to {0,1}. Then channel
    // 2 positive gives {2,3}.
    const Case cases[] = {
        {"positive_box_channel_", 0, {1, 3}},
        {"negative_box_channel_", 2, {1}},
        {"undef_box_channel_", 0, {0, 1}},
        {"positive_box_channel_", 2, {2, 3}},
    };
    for (const Case& c : cases) {
        box(c.box, c.channel)->setChecked(true);
        EXPECT_EQ(picked.last()[0].value<Zones>(), c.expected) << c.box << c.channel;
    }
    // Outside edition mode a pick shows the zones but leaves the positive list alone.
    EXPECT_EQ(selectedRows(), (Zones{2, 3}));
    EXPECT_TRUE(zones().positiveZones().empty());
}

TEST_F(ZoneSelectorTest, DisplayedZonesSetTheBoxesWithoutEmitting)
{
    load({0, 2});
    build();
    QSignalSpy picked(&grid(), &ZonesPosititySelector::classesChanged);
    // Channel 0 is positive in both zones, so its positive box is ticked. Channel 2 differs
    // between them, so it shows as undefined.
    grid().displayZones({1, 3});
    EXPECT_EQ(picked.count(), 0);
    EXPECT_TRUE(box("positive_box_channel_", 0)->isChecked());
    EXPECT_TRUE(box("undef_box_channel_", 2)->isChecked());
    EXPECT_FALSE(grid().warningLabel()->isHidden());

    // An empty list clears every box and hides the warning, again without emitting.
    grid().displayZones({});
    EXPECT_EQ(picked.count(), 0);
    EXPECT_TRUE(grid().warningLabel()->isHidden());
    for (const char* prefix : {"positive_box_channel_", "negative_box_channel_", "undef_box_channel_"})
        EXPECT_FALSE(box(prefix, 0)->isChecked()) << prefix;
}

TEST_F(ZoneSelectorTest, OnlyTheExperimentsChannelRowsAreShown)
{
    load({0, 2});
    build();
    // Boxes and labels exist for channels 0 to 6, but only the loaded channels' rows are visible.
    for (int channel = 0; channel < 7; ++channel) {
        const bool shown = channel == 0 || channel == 2;
        for (const char* prefix : {"positive_box_channel_", "negative_box_channel_", "undef_box_channel_"})
            EXPECT_EQ(!box(prefix, channel)->isHidden(), shown) << prefix << channel;
        EXPECT_EQ(!grid().findChild<QLabel*>("lbl_channel_" + QString::number(channel))->isHidden(), shown) << channel;
    }
}

TEST_F(ZoneSelectorTest, AChannelWithoutARowIsLeftFree)
{
    // Alone: the zone list cannot name the zones of such a channel.
    load({0, 7});
    // Built without a selector. Channel 7 has no row, so its bit stays free, and ticking channel 0
    // positive still gives zones 1 and 3.
    ZonesPosititySelector alone(&dataSet);
    QSignalSpy picked(&alone, &ZonesPosititySelector::classesChanged);
    alone.findChild<QCheckBox*>("positive_box_channel_0")->setChecked(true);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.last()[0].value<Zones>(), (Zones{1, 3}));
    alone.displayZones({1, 3});
    EXPECT_TRUE(alone.findChild<QCheckBox*>("positive_box_channel_0")->isChecked());
    EXPECT_TRUE(alone.warningLabel()->isHidden());
}

TEST_F(ZoneSelectorTest, SelectZonesShowsEveryViewOnceAndSetsThePositives)
{
    load({0, 2, 4});
    build();
    // Clears the records so that only the views from this call are counted.
    views.clear();
    QSignalSpy checked(selector.get(), &ZoneSelector::zoneCheckedChanged);
    selector->selectZones({1, 5});
    EXPECT_EQ(views.rosace, (std::vector<Zones>{{1, 5}}));
    EXPECT_EQ(views.triplet, (std::vector<Zones>{{1, 5}}));
    EXPECT_EQ(views.threeD, (std::vector<Zones>{{1, 5}}));
    EXPECT_EQ(selectedRows(), (Zones{1, 5}));
    EXPECT_EQ(zones().positiveZones(), (Zones{1, 5}));
    EXPECT_EQ(checked.count(), 1);
    // With channels 0, 2 and 4, zones 1 and 5 agree on channel 0 positive and channel 2 negative,
    // but differ on channel 4.
    EXPECT_TRUE(box("undef_box_channel_", 4)->isChecked());
    EXPECT_TRUE(box("positive_box_channel_", 0)->isChecked());
    EXPECT_TRUE(box("negative_box_channel_", 2)->isChecked());

    selector->selectZones({});
    EXPECT_TRUE(zones().visibleZones().empty());
    EXPECT_TRUE(selectedRows().empty());
    EXPECT_TRUE(zones().positiveZones().empty());
    EXPECT_EQ(views.triplet.back(), Zones{});
}

TEST_F(ZoneSelectorTest, ZonesWithoutARowAreRefused)
{
    load({0, 2});
    build();
    selector->selectZones({1});
    views.clear();
    // Two channels give zones 0 to 3, so zone 4, and later pick 9, make the whole request refused.
    // The earlier row and positive stay, and no view is redrawn.
    selector->selectZones({1, 4});
    selector->onClassesPicked({9});
    EXPECT_EQ(selectedRows(), Zones{1});
    EXPECT_EQ(zones().positiveZones(), Zones{1});
    EXPECT_TRUE(views.triplet.empty());
}

TEST_F(ZoneSelectorTest, SelectedRowsAreListedOncePerColumn)
{
    load({0, 2});
    build();
    selector->selectZones({3});
    views.clear();
    auto* model = selector->zoneList()->model();
    QItemSelection rows;
    // Selects whole rows 0 and 2 across four columns. visibleZones gets one entry per selected
    // cell, while the views and selectedZones list each row once.
    rows.select(model->index(0, 0), model->index(0, 3));
    rows.select(model->index(2, 0), model->index(2, 3));
    selector->zoneList()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(zones().visibleZones(), (Zones{0, 0, 0, 0, 2, 2, 2, 2}));
    EXPECT_EQ(views.triplet, (std::vector<Zones>{{0, 2}}));
    EXPECT_EQ(selector->selectedZones(), (Zones{0, 2}));
    // Outside edition mode, selection leaves the positives set earlier untouched.
    EXPECT_EQ(zones().positiveZones(), Zones{3});
}

TEST_F(ZoneSelectorTest, PicksBecomePositivesOnlyInEditionMode)
{
    load({0, 2, 4});
    build();
    selector->onClassesPicked({1, 3});
    EXPECT_TRUE(zones().positiveZones().empty());
    selector->setEditionMode(true);
    // Even in edition mode, a plot pick does not set positives; only the class pick below does.
    selector->onPlotZonesPicked({2});
    EXPECT_TRUE(zones().positiveZones().empty());
    selector->onClassesPicked({1, 3});
    EXPECT_EQ(zones().positiveZones(), (Zones{1, 3}));
}

TEST_F(ZoneSelectorTest, ListMarksToggleOnlyInTheirEdition)
{
    load({0, 2});
    build();
    selector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(selector.get()));
    selector->setNegativeZonesVisible(true);
    // Outside edition mode, clicks on row 1's positive mark (column 2) and negative mark (column
    // 3) change nothing.
    clickCell(1, 2);
    clickCell(1, 3);
    EXPECT_TRUE(zones().positiveZones().empty());
    EXPECT_TRUE(zones().negativeZones().empty());

    selector->setEditionMode(true);
    // Positive marks toggle, but negative marks stay locked until negative edition is enabled.
    selector->setNegativeZonesEditionEnabled(false);
    clickCell(1, 2);
    clickCell(1, 3);
    EXPECT_EQ(zones().positiveZones(), Zones{1});
    EXPECT_TRUE(zones().negativeZones().empty());
    selector->setNegativeZonesEditionEnabled(true);
    clickCell(2, 3);
    EXPECT_EQ(zones().negativeZones(), Zones{2});
    EXPECT_EQ(selector->delegate()->iconPath(selector->zoneList()->model()->index(2, 3)), ":/images/Global_Check.png");
    selector->setEditionMode(false);
    // The same mark is drawn with the disabled icon once edition mode ends.
    EXPECT_EQ(selector->delegate()->iconPath(selector->zoneList()->model()->index(2, 3)), ":/images/Global_Check_disable.png");
}

TEST_F(ZoneSelectorTest, TabsFollowTheZoningKindAndChannels)
{
    build();
    // Before any experiment is loaded, all four tabs are enabled.
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_TRUE(selector->tabs()->isTabEnabled(tab)) << tab;

    struct Case
    {
        std::vector<std::uint64_t> channels;
        bool polygons;
        bool rosace;
        bool positivity;
    };
    // The rosace tab stays enabled only for channels 0, 2 and 4 with the default zoning. An empty
    // polygon zoning turns off both the rosace and the positivity tabs. The triplet tab is always
    // enabled.
    const Case cases[] = {
        {{0, 2, 4}, false, true, true},
        {{0, 1, 2}, false, false, true},
        {{0, 2}, false, false, true},
        {{0, 2, 4}, true, false, false},
    };
    for (const Case& c : cases) {
        load(c.channels);
        // What the window does once a load is over.
        dataSet.triggerExperimentLoadedOrAdded();
        if (c.polygons)
            dataSet.resetZoning(LibLumetQt::Zoning::Zoning(LibLumetQt::Zoning::emptyPolygonZoningLike(applied())));
        QCoreApplication::processEvents();
        EXPECT_EQ(selector->tabs()->isTabEnabled(ZoneSelector::RosaceTab), c.rosace) << c.channels.size() << c.polygons;
        EXPECT_EQ(selector->tabs()->isTabEnabled(ZoneSelector::PositivityTab), c.positivity) << c.channels.size() << c.polygons;
        EXPECT_TRUE(selector->tabs()->isTabEnabled(ZoneSelector::TripletTab));
    }
}

TEST_F(ZoneSelectorTest, AZoningChangeFromAWorkerThreadLandsOnTheGuiThread)
{
    load({0, 2});
    build();
    selector->tabs()->setTabEnabled(ZoneSelector::RosaceTab, true);
    // The signal is emitted on another thread and reaches the selector queued. The tab keeps its
    // state until the GUI thread handles events.
    std::thread worker([this] { emit dataSet.zoningModified(); });
    worker.join();
    EXPECT_TRUE(selector->tabs()->isTabEnabled(ZoneSelector::RosaceTab));
    QCoreApplication::processEvents();
    EXPECT_FALSE(selector->tabs()->isTabEnabled(ZoneSelector::RosaceTab));
}

TEST_F(ZoneSelectorTest, TheRosaceShowsAndPicksZones)
{
    load({0, 2, 4});
    // The real rosace among stand-ins: the 3D page needs a display.
    const auto standIns = views.factory();
    ZoneSelector standard(&dataSet, nullptr, [&](LibLumetQt::Data::ExperimentDataSet* data, ZoneSelector* owner) {
        auto built = standIns(data, owner);
        built.rosace = Gui::Populations::makeRosaceView(owner);
        return built;
    });
    auto* rosace = standard.findChild<Gui::Visualization::Rosace*>("zone_rosace");
    ASSERT_NE(rosace, nullptr);
    standard.selectZones({1, 3});
    EXPECT_EQ(rosace->selectedZoneIndices(), (Zones{1, 3}));
    standard.setEditionMode(true);
    // In edition mode a pick made on the rosace itself becomes the positives, and the rosace's
    // selection follows it.
    emit rosace->classesChanged({4, 5});
    EXPECT_EQ(zones().positiveZones(), (Zones{4, 5}));
    EXPECT_EQ(rosace->selectedZoneIndices(), (Zones{4, 5}));
}

TEST_F(ZoneSelectorTest, PlotCallsReachThePlotViews)
{
    load({0, 2});
    build();
    selector->onChamberSelectionChanged({LibLumet::Index(0)}, {LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(0))});
    selector->onAxisUpdated({});
    selector->processNewChannelConfiguration({});
    EXPECT_EQ(views.chamberSelections, 2);
    EXPECT_EQ(views.axisUpdates, 2);
    EXPECT_EQ(views.channelConfigurations, 2);
}

} // namespace
