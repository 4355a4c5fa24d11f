/*
 * Tests the results graph widgets: the linear/log scale panel, the concentration and uncertainty
 * graphs, the tabbed graphs page, population file names and PlotExporter exports. Every test calls
 * load, which rebuilds the data set from a three-chamber pattern run with the given populations
 * and makes a PlotExporter bound to it. The graphs under test take both the data set and the
 * exporter. The helper shown reads back which population each plot displays, and most assertions
 * compare those lists. SetUp registers the std::size_t and optional population index metatypes so
 * QSignalSpy can record signals carrying them.
 */
#include "pages/results/linearlogwidget.h"
#include "pages/results/populationimages.h"
#include "pages/results/viewresultsconcentrationgraphs.h"
#include "pages/results/viewresultsgraphs.h"
#include "pages/results/viewresultsuncertaintygraph.h"
#include "shell/startup.h"
#include "visualization/plotexporter.h"
#include "widgets/tabwidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/datasetfixtures.h"
#include "support/populationfixtures.h"
#include "support/tempfolder.h"

#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"

#include "libutils/runtimeerror.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;
using PopIndex = LibLumetQt::Population::Index;
using SortedIndex = LibLumetQt::ExperimentMvc::SortedIndex;

// Builds a fixture population covering the given zones and gives it a display name.
LibLumetQt::Population::Population population(const QString& name, std::vector<std::size_t> zones)
{
    auto result = TestSupport::withZones(std::move(zones));
    result.name = name;
    return result;
}

// Three chambers of 1000 droplets, 100, 200 and 300 bright in the first channel and 50 in the second.
std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSetWith(const std::vector<LibLumetQt::Population::Population>& populations)
{
    // Each chamber's three counts always sum to 1000: for c = 0 they are 100, 50 and 850; for c =
    // 2 they are 300, 50 and 650.
    std::vector<TestSupport::PatternChamber> chambers;
    for (std::size_t c = 0; c < 3; ++c) {
        TestSupport::PatternChamber chamber;
        chamber.counts = {{1, 100 * (c + 1)}, {2, 50}, {0, 950 - 100 * (c + 1)}};
        chambers.push_back(chamber);
    }
    auto dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
    dataSet->loadExperiment(TestSupport::patternRun(chambers, {0, 2, 4}, populations));
    return dataSet;
}

// Lambdas hand out a fresh population for each load, since load takes its vector by value into a
// new data set.
const auto popA = [] { return population(QStringLiteral("Pop A"), {1, 3, 5, 7}); };
const auto popB = [] { return population(QStringLiteral("B"), {2, 3, 6, 7}); };
const auto popC = [] { return population(QStringLiteral("C"), {4, 5, 6, 7}); };

// Works for any graph exposing typedPlots; each plot yields its population position, or -1 when it
// has none, so three plots showing populations 0 and 1 and nothing read {0, 1, -1}.
template <typename Graph>
std::vector<int> shown(const Graph& graph)
{
    std::vector<int> result;
    for (const auto* plot : graph.typedPlots())
        result.push_back(plot->populationId() ? static_cast<int>(plot->populationId()->position) : -1);
    return result;
}

class ResultGraphsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        // Registered so QSignalSpy can store scaleChanged's std::size_t argument and
        // call.at(0).value<std::size_t>() can read it back.
        qRegisterMetaType<std::size_t>("std::size_t");
        qRegisterMetaType<boost::optional<PopIndex>>();
    }

    // Replaces both the data set and its exporter, so each case in a loop starts from fresh
    // populations.
    void load(const std::vector<LibLumetQt::Population::Population>& populations)
    {
        dataSet = dataSetWith(populations);
        exporter = std::make_unique<PlotExporter>(dataSet.get());
    }

    // First member, so it is destroyed last, after the data set and exporter.
    LibElectronicRecords::Testing::InstalledStub stub{false};
    TestSupport::ScriptedDialogs dialogs;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<PlotExporter> exporter;
};

// Each combo starts on the population of its own row; with two populations row 2 has none (-1),
// and every row starts linear.
TEST_F(ResultGraphsTest, TheScalePanelShowsOnePopulationPerRowAndReportsEachSwitchTwice)
{
    load({popA(), popB()});
    LinearLogWidget panel(dataSet.get());
    EXPECT_EQ(panel.populationCombo(0)->currentIndex(), 0);
    EXPECT_EQ(panel.populationCombo(1)->currentIndex(), 1);
    EXPECT_EQ(panel.populationCombo(2)->currentIndex(), -1);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(panel.linearBox(row)->isChecked());
        EXPECT_FALSE(panel.logBox(row)->isChecked());
    }
    QSignalSpy scales(&panel, &LinearLogWidget::scaleChanged);
    // One click on the log box emits scaleChanged twice, and both emissions carry row 1 and false;
    // row 0's boxes are untouched.
    panel.logBox(1)->click();
    ASSERT_EQ(scales.count(), 2);
    for (const auto& call : scales) {
        EXPECT_EQ(call.at(0).value<std::size_t>(), 1u);
        EXPECT_FALSE(call.at(1).toBool());
    }
    EXPECT_FALSE(panel.linearBox(1)->isChecked());
    EXPECT_TRUE(panel.linearBox(0)->isChecked());
    // Unchecking the checked box of a pair checks the other.
    panel.logBox(1)->click();
    EXPECT_TRUE(panel.linearBox(1)->isChecked());

    QSignalSpy populations(&panel, &LinearLogWidget::populationSelectionChanged);
    // Removing population 1 leaves row 1's combo with a single entry; processEvents lets any
    // queued update reach the panel before the checks.
    dataSet->removePopulation(PopIndex(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.populationCombo(1)->currentIndex(), 0);
    EXPECT_EQ(panel.populationCombo(1)->count(), 1);
    ASSERT_GE(populations.count(), 1);
}

TEST_F(ResultGraphsTest, EnsureDistinctPopulationsMovesLaterDuplicatesToTheLowestFreePopulation)
{
    struct Case
    {
        std::vector<LibLumetQt::Population::Population> populations;
        std::vector<int> before;
        std::vector<int> after;
    };
    // Case 1: row 2 repeats row 0's population 1, and 0 and 1 are taken, so it moves to 2. Case 2:
    // with only two populations, row 1 moves to 1 and row 2 keeps 0 for lack of a free one. Case
    // 3: the empty row stays empty and claims nothing, so row 2 moves to 1.
    const std::vector<Case> cases{
        {{popA(), popB(), popC()}, {1, 0, 1}, {1, 0, 2}},
        {{popA(), popB()}, {0, 0, 0}, {0, 1, 0}},
        {{popA(), popB()}, {-1, 0, 0}, {-1, 0, 1}},
    };
    for (const auto& c : cases) {
        load(c.populations);
        ViewResultsConcentrationGraphs graphs(dataSet.get(), *exporter);
        for (std::size_t i = 0; i < 3; ++i) {
            // A negative entry means an empty row: the combo is cleared instead of selecting a
            // population.
            if (c.before[i] >= 0)
                graphs.setPopulationSelection(i, PopIndex(static_cast<std::size_t>(c.before[i])));
            else
                graphs.scalePanel()->populationCombo(i)->setCurrentIndex(-1);
        }
        // Confirms the starting selection took effect, so a failure below is about
        // ensureDistinctPopulations alone.
        ASSERT_EQ(shown(graphs), c.before);
        graphs.ensureDistinctPopulations();
        EXPECT_EQ(shown(graphs), c.after);
    }
}

TEST_F(ResultGraphsTest, PanelBoxesDriveTheirOwnPlotOnly)
{
    load({popA(), popB(), popC()});
    ViewResultsConcentrationGraphs graphs(dataSet.get(), *exporter);
    // Setting the combo directly changes plot 2 at once, even to a population another plot shows:
    // duplicates are only resolved by ensureDistinctPopulations.
    graphs.scalePanel()->populationCombo(2)->setCurrentIndex(0);
    EXPECT_EQ(shown(graphs), (std::vector<int>{0, 1, 0}));
    // The two-chamber selection reaches all three plots, while the log box below changes plot 0
    // only.
    graphs.applyChamberSelection({SortedIndex(0), SortedIndex(2)});
    for (auto* plot : graphs.typedPlots())
        EXPECT_EQ(plot->currentNbChambers(), 2);
    graphs.scalePanel()->logBox(0)->click();
    EXPECT_TRUE(graphs.typedPlots()[0]->isScaleLog());
    EXPECT_FALSE(graphs.typedPlots()[1]->isScaleLog());
    EXPECT_EQ(graphs.objectName(), QStringLiteral("ViewResultsConcentrationGraphs"));
    EXPECT_EQ(graphs.typedPlots()[2]->objectName(), QStringLiteral("red_concentration_plot"));
}

TEST_F(ResultGraphsTest, TheUncertaintyCurvesOpenOnALogAxisAndOnlyTheFirstPlotFeedsTheLegend)
{
    load({popA(), popB()});
    ViewResultsUncertaintyGraph graph(dataSet.get(), *exporter);
    // Unlike the concentration graphs, every uncertainty plot opens logarithmic, with the panel's
    // log boxes checked to match.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(graph.typedPlots()[i]->isLinear());
        EXPECT_TRUE(graph.scalePanel()->logBox(i)->isChecked());
    }
    // 1234.5678 gives 1234 and 12.3456 gives 12.3%, while 2500000 gives 2.5e+06 and 1 gives 1%, as
    // the expected strings show.
    EXPECT_EQ(ViewResultsUncertaintyGraph::optimumText(QPointF(1234.5678, 12.3456)),
              QStringLiteral("Optimal concentration (1234 cp/uL)\nminimizing uncertainty (12.3%)"));
    EXPECT_EQ(ViewResultsUncertaintyGraph::optimumText(QPointF(2500000, 1)),
              QStringLiteral("Optimal concentration (2.5e+06 cp/uL)\nminimizing uncertainty (1%)"));
    const QString generic = graph.optimumLabel()->text();
    EXPECT_EQ(generic, QStringLiteral("Optimal concentration minimizing uncertainty"));
    // An optimum reported by plot 1 leaves the generic text: only plot 0 writes the legend.
    emit graph.typedPlots()[1]->minUncertityFound(QPointF(10, 10));
    EXPECT_EQ(graph.optimumLabel()->text(), generic);
    // Selecting a chamber and redrawing plot 0 makes it report its optimum, which replaces the
    // generic text.
    graph.applyChamberSelection({SortedIndex(0)});
    graph.typedPlots()[0]->forceRedraw();
    EXPECT_TRUE(graph.optimumLabel()->text().startsWith(QStringLiteral("Optimal concentration (")));
}

TEST_F(ResultGraphsTest, EveryLegendLineOfTheUncertaintyCurvesShowsWholeInBothLanguages)
{
    // Shell resources must be loaded before translations are installed for each language.
    initShellResources();
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // Kept so the application font can be restored after the loop and later tests see the font
    // they started with.
    const QFont interfaceFont = QApplication::font();
    load({popA(), popB()});
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const auto translators = installTranslations(application, QString::fromLatin1(language));
        ViewResultsUncertaintyGraph graph(dataSet.get(), *exporter);
        // The graphs page of a full-HD window, beside the chamber list.
        graph.resize(1600, 900);
        graph.show();
        QCoreApplication::processEvents();
        // The optimum arrives in a legend already laid out: its lines must have their room then.
        graph.applyChamberSelection({SortedIndex(0)});
        graph.typedPlots()[0]->forceRedraw();
        ASSERT_TRUE(graph.optimumLabel()->text().contains(QLatin1Char('\n')));
        QWidget* legend = graph.optimumLabel()->parentWidget();
        for (const QLabel* label : legend->findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            // Every legend label must get at least its size hint and lie wholly inside the
            // legend's contents, in both English and Chinese.
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
            EXPECT_TRUE(legend->contentsRect().contains(label->geometry()));
        }
    }
    QApplication::setFont(interfaceFont);
}

TEST_F(ResultGraphsTest, PopulationFileNamesAreSafeAndDistinct)
{
    // Spaces become underscores and path parts are dropped; a name that clashes, case ignored,
    // with an earlier one or is empty gets its 1-based position. "A_B" is second, so it becomes
    // A_B_2; "a b" is fifth, so a_b_5; the empty name is fourth, so population_4.
    load({population(QStringLiteral("A B"), {1}), population(QStringLiteral("A_B"), {2}), population(QStringLiteral("../x"), {3}),
          population(QString(), {4}), population(QStringLiteral("a b"), {5})});
    EXPECT_EQ(populationFileNames(*dataSet),
              (QStringList{"A_B", "A_B_2", "_x", "population_4", "a_b_5"}));
}

TEST_F(ResultGraphsTest, ExportsWriteOneImagePerPopulationAndGiveThePopulationBack)
{
    load({popA(), popB()});
    ViewResultsGraphs page(dataSet.get(), *exporter);
    auto* concentration = page.concentrationGraphs();
    auto* uncertainty = page.uncertaintyGraph();
    // Both graphs show population 1 before the export; the checks at the end require it to be
    // shown again afterwards.
    concentration->setPopulationSelection(0, PopIndex(1));
    uncertainty->setPopulationSelection(0, PopIndex(1));
    TestSupport::TempFolder folder;
    const QString root = QString::fromStdString(folder.path().string());
    exporter->exportAll(root);

    const QString concentrationFolder = root + "/Concentration_Graph";
    for (const char* name : {"Pop_A.png", "B.png"}) {
        const QImage image(concentrationFolder + "/" + name);
        ASSERT_FALSE(image.isNull()) << name;
        // Every concentration image has the fixed size 886 by 591, whatever the page's size.
        EXPECT_EQ(image.size(), QSize(886, 591));
    }
    const QString clean = LibLumetQt::cleanExperimentName(dataSet.get());
    for (std::size_t c = 0; c < 3; ++c) {
        const QString prefix = clean + "_" + LibLumetQt::chamberNameAt(dataSet.get(), Index(c));
        EXPECT_TRUE(QFileInfo::exists(root + "/Uncertainty_Curve/" + prefix + "_Pop_A.png")) << prefix.toStdString();
        EXPECT_TRUE(QFileInfo::exists(root + "/Uncertainty_Curve/" + prefix + "_B.png"));
    }
    // The all-chambers file name has no chamber between the two underscores.
    EXPECT_TRUE(QFileInfo::exists(root + "/Uncertainty_Curve_All_Chambers/" + clean + "__Pop_A.png"));
    EXPECT_EQ(shown(*concentration)[0], 1);
    EXPECT_EQ(shown(*uncertainty)[0], 1);
    // After the export the data set's chamber selection holds all three chambers.
    EXPECT_EQ(dataSet->selectedChambers(), (QList<Index>{Index(0), Index(1), Index(2)}));
}

TEST_F(ResultGraphsTest, WithoutPopulationTheExportWritesOnlyTheFolder)
{
    load({});
    ViewResultsConcentrationGraphs graphs(dataSet.get(), *exporter);
    TestSupport::TempFolder folder;
    const QString root = QString::fromStdString(folder.path().string()) + "/";
    // Without populations the export still creates the folder and returns its path, but writes
    // nothing into it.
    EXPECT_EQ(graphs.exportGraphs(nullptr, {Index(0)}, root), root + "Concentration_Graph");
    EXPECT_TRUE(QDir(root + "Concentration_Graph").isEmpty());
}

TEST_F(ResultGraphsTest, AnUnwritableFolderIsARuntimeError)
{
    load({popA()});
    ViewResultsConcentrationGraphs graphs(dataSet.get(), *exporter);
    // An unwritable target throws RuntimeError, and graph 0 keeps showing population 0 afterwards.
    EXPECT_THROW(exporter->exportAll(QStringLiteral("/proc/no-such-place")), LibUtils::RuntimeError);
    EXPECT_EQ(shown(graphs)[0], 0);
}

TEST_F(ResultGraphsTest, SwitchingTabsCarriesTheSelection)
{
    load({popA(), popB()});
    ViewResultsGraphs page(dataSet.get(), *exporter);
    page.resize(1200, 800);
    page.show();
    page.setChamberSelection({SortedIndex(1)});
    // The selection made before the switch reaches the uncertainty plots shown by tab 1.
    page.tabWidget()->setCurrentIndex(1);
    for (auto* plot : page.uncertaintyGraph()->typedPlots())
        EXPECT_EQ(plot->currentSelectionSize(), 1);
    EXPECT_EQ(page.objectName(), QStringLiteral("ViewResultsGraphs"));
}

} // namespace
} // namespace Korvan::Gui
