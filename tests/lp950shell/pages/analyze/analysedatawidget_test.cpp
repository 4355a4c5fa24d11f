/*
 * Tests the analyse section widget on its own. The fixture swaps the population editor's zone
 * views for recording stubs through installZoneViewsFactory. build() gives the widget a 3D page
 * factory that makes a Stand3dPage, so axis, channel and chamber-selection traffic can be counted
 * without OpenGL. Data comes from ZoningPanelFixture::load, which must run before build() creates
 * the page. The last suite builds the real section, 3D page included, and runs only on a real
 * display.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "guisupport/widgetapplication.h"

#include "pages/analyze/analysedataplotswidget.h"
#include "pages/analyze/analysedatawidget.h"
#include "pages/analyze/histogramplotswidget.h"
#include "pages/analyze/pendingplotpage.h"
#include "pages/analyze/zoneselector.h"
#include "pages/analyze/zoneselectorviews.h"
#include "visualization/thresholdswidget.h"
#include "visualization/plotexporter.h"
#include "widgets/tabwidget.h"
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/dotplots/histogramplot.h"
#include "visualization/zoningwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabBar>

#include <memory>

using namespace Korvan;
using Gui::AnalyseDataPlotsWidget;
using Gui::AnalyseDataWidget;
using LibLumet::Index;
using LibLumetQt::AxisParameter;
using LibLumetQt::ExperimentMvc::SortedIndex;

namespace Korvan::Gui::Testing {

// The 3D tab without OpenGL: it declares the section's slots as the 3D page does (types spelled
// in full) and a slot named like the section's own axis slot, which must never be called.
class Stand3dPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    // Counts calls of updateAxis, the only slot through which the section may hand axes to the 3D
    // page.
    int axisUpdates = 0;
    // Counts calls of the look-alike slot; any non-zero value means the section reached the 3D
    // page by the wrong name.
    int wrongName = 0;
    // The chamber indexes last handed to onChamberSelectionChanged.
    QList<Index> chambers;

public slots:
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter>) { ++axisUpdates; }
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter>) { ++wrongName; }
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter>) {}
    // Keeps the chamber indexes and ignores the row ids.
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> chamber_indexes,
                                   QList<Korvan::LibLumetQt::ExperimentMvc::RowId>)
    {
        chambers = chamber_indexes;
    }
};

} // namespace Korvan::Gui::Testing

namespace {

using Gui::Testing::Stand3dPage;

// What the population editor's plot views were handed.
struct RecordedViewCalls
{
    // Filled by the stub views' callbacks that the fixture constructor installs.
    int axisUpdates = 0;
    int channelConfigurations = 0;
    QList<Index> chambers;
};

class AnalyseDataWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    AnalyseDataWidgetTest()
    {
        // The factory is swapped before any page is built, and the previous one is kept so the
        // destructor can put it back.
        previousViews = Gui::Populations::installZoneViewsFactory([this](auto*, Gui::Populations::ZoneSelector* selector) {
            Gui::Populations::ZoneView view;
            view.widget = new QWidget(selector);
            // Only the triplet view records calls; the rosace and 3D views are bare widgets, so
            // every count comes from the triplet view.
            view.chamberSelection = [this](const QList<Index>& chambers, const auto&) { editorViews.chambers = chambers; };
            view.axis = [this](const auto&) { ++editorViews.axisUpdates; };
            view.channelConfiguration = [this](const auto&) { ++editorViews.channelConfigurations; };
            Gui::Populations::ZoneViews views;
            views.rosace.widget = new QWidget(selector);
            views.triplet = view;
            views.threeD.widget = new QWidget(selector);
            return views;
        });
    }
    // Restoring the previous factory keeps the stub views out of other suites.
    ~AnalyseDataWidgetTest() override { Gui::Populations::installZoneViewsFactory(previousViews); }

    void build()
    {
        // The last argument builds the 3D tab; the widget gets the page's widget as parent, so
        // stand3d is a non-owning pointer valid while page lives.
        page = std::make_unique<AnalyseDataWidget>(&dataSet, exporter, nullptr, [this](auto*, QWidget* parent) {
            stand3d = new Stand3dPage(parent);
            return stand3d;
        });
    }
    AnalyseDataPlotsWidget* plots() const { return page->plotsWidget(); }
    // Title of the tab the plots widget currently shows.
    QString currentTitle() const { return plots()->tabBar()->tabText(plots()->tabBar()->currentIndex()); }

    Gui::PlotExporter exporter{&dataSet};
    Stand3dPage* stand3d = nullptr;
    RecordedViewCalls editorViews;
    Gui::Populations::ZoneViewsFactory previousViews;
    // Declared last so it is destroyed first, before the exporter and the recorders its pages use.
    std::unique_ptr<AnalyseDataWidget> page;
};

TEST_F(AnalyseDataWidgetTest, OpensOnTheOneDimensionalPlotsAndVisitingEndsOnThePopulationEditor)
{
    build();
    // Five tabs in a fixed order; the widget opens on the 1D dot plot at index 1, not on the first
    // tab.
    ASSERT_EQ(plots()->count(), 5);
    const QStringList titles{"Histogram", "1D dot plot", "2D dot plot", "3D dot plot", "Population Editor"};
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(plots()->tabBar()->tabText(tab), titles[tab]);
    EXPECT_EQ(currentTitle(), "1D dot plot");
    EXPECT_EQ(plots()->page(3)->objectName(), "Dotplot3dWidget");
    // visitAllTabs walks every tab and leaves the last one, the population editor, current.
    page->visitAllTabs();
    EXPECT_EQ(currentTitle(), "Population Editor");
}

TEST_F(AnalyseDataWidgetTest, AxesReachThePagesOnlyAsUpdateAxis)
{
    load({0, 2, 4});
    build();
    const auto parameters = dataSet.axisParameters();
    // Across both calls the 3D page sees one updateAxis and never onAxisUpdated, even though the
    // section's own slot has that name.
    page->onAxisUpdated(parameters);
    page->processNewChannelConfiguration(parameters);
    EXPECT_EQ(stand3d->axisUpdates, 1);
    EXPECT_EQ(stand3d->wrongName, 0);
    // The population editor hands them on to its plot views.
    EXPECT_EQ(editorViews.axisUpdates, 1);
    // The editor's views get one axis call and one channel-configuration call, one for each
    // section call.
    EXPECT_EQ(editorViews.channelConfigurations, 1);
}

TEST_F(AnalyseDataWidgetTest, APoolingRowReachesThePagesAsItsChambers)
{
    load({0, 2, 4}, 4);
    // Pools chambers 1 and 2 into a single row.
    dataSet.createPooling({Index(1), Index(2)});
    build();
    // The pooling is the first row of the chamber list; a selection pushed by the section screen
    // and one made in the list end alike.
    page->setChamberSelection({SortedIndex(0)});
    EXPECT_EQ(stand3d->chambers, (QList<Index>{Index(1), Index(2)}));
    EXPECT_EQ(editorViews.chambers, (QList<Index>{Index(1), Index(2)}));
    EXPECT_EQ(plots()->dotplot1dPage()->plotAt({0, 0})->chamberSelection(), (std::vector<Index>{Index(1), Index(2)}));
    EXPECT_EQ(plots()->histogramPage()->plotAt({1, 0})->chamberSelection(), (std::vector<Index>{Index(1), Index(2)}));
    // Row 1 comes after the pooling and is chamber 0; this path also writes the selection into the
    // data set.
    page->onChamberSelectionChanged({SortedIndex(1)});
    EXPECT_EQ(stand3d->chambers, (QList<Index>{Index(0)}));
    EXPECT_EQ(dataSet.selectedChambers(), (QList<Index>{Index(0)}));
}

TEST_F(AnalyseDataWidgetTest, WithoutPermissionThePagesStillFollowTheSelection)
{
    // The false argument loads the run without analysis permission, as the disabled zoning
    // controls below show.
    load({0, 2, 4}, 2, false);
    build();
    page->updatePermissions();
    EXPECT_FALSE(plots()->dotplot1dPage()->zoningPanel()->zoningTypeBox()->isEnabled());
    EXPECT_FALSE(plots()->dotplot1dPage()->zoningPanel()->scopeBox()->isEnabled());
    EXPECT_FALSE(plots()->histogramPage()->zoningPanel()->thresholdsPanel()->isEnabled());
    // Disabled controls do not stop the selection from reaching the 3D page and the plots.
    page->setChamberSelection({SortedIndex(1)});
    EXPECT_EQ(stand3d->chambers, (QList<Index>{Index(1)}));
    EXPECT_EQ(plots()->dotplot1dPage()->plotAt({0, 0})->chamberSelection(), (std::vector<Index>{Index(1)}));
}

TEST_F(AnalyseDataWidgetTest, HeavyWorkOfTheOneDimensionalPageReachesTheSection)
{
    build();
    QSignalSpy started(page.get(), &AnalyseDataWidget::heavyProcessingStarted);
    QSignalSpy finished(page.get(), &AnalyseDataWidget::heavyProcessingFinished);
    // Emitting the 1D page's zoning-panel signals directly shows that the section forwards each of
    // them once.
    emit plots()->dotplot1dPage()->zoningPanel()->heavyProcessingStarted();
    emit plots()->dotplot1dPage()->zoningPanel()->heavyProcessingFinished();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

// The real section, 3D page included, drawn on a display (run under xvfb-run by ctest).
class AnalyseDataSection : public TestSupport::ZoningPanelFixture
{
};

TEST_F(AnalyseDataSection, OnADisplayTheRealSectionShowsEveryTab)
{
    // The offscreen platform has no display for the real 3D page, so the test skips there.
    if (QApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "needs a display";
    load({0, 2, 4});
    Gui::PlotExporter exporter(&dataSet);
    AnalyseDataWidget page(&dataSet, exporter, nullptr);
    page.resize(1200, 800);
    page.show();
    page.processNewChannelConfiguration(dataSet.axisParameters());
    // Two rows are selected before the tabs are visited, so each page draws with data.
    page.setChamberSelection({SortedIndex(0), SortedIndex(1)});
    page.visitAllTabs();
    QApplication::processEvents();
    // The real Dotplot3dWidget must sit at the 3D index, checked by class name through its meta
    // object.
    EXPECT_EQ(page.plotsWidget()->tabBar()->currentIndex(), AnalyseDataPlotsWidget::PopulationEditor);
    EXPECT_EQ(page.plotsWidget()->page(AnalyseDataPlotsWidget::Dotplot3D)->metaObject()->className(),
              QByteArray("Korvan::Gui::Dotplot3dWidget"));
}

} // namespace

#include "analysedatawidget_test.moc"
