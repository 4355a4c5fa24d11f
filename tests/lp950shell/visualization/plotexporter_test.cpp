/*
 * Tests the plot exporter, which holds two groups of export callbacks: per-chamber ones, run once
 * for each chamber, and all-chambers ones, run once for the whole set; each callback is registered
 * under an integer key. The fixture loads a run with three chambers (indices 0 to 2) and builds
 * callbacks that record their arguments in `calls`. From those calls the tests check the order of
 * the runs, the directory and file prefix each callback gets, and the set of texts the callbacks
 * return. They also check that an exception thrown by a callback ends the export, and that the
 * prefix has unsafe characters cleaned out.
 */
#include "visualization/plotexporter.h"

#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/datasetfixtures.h"

#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <stdexcept>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;

// One recorded callback run: `tag` names the callback that ran, and the other fields hold the
// arguments it was given.
struct Call
{
    std::string tag;
    QList<Index> chambers;
    QString directory;
    QString prefix;
};

class PlotExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        dataSet.loadExperiment(TestSupport::loadedRun({{2, 10}, {3, 10}, {4, 10}}));
    }

    // The callback captures `this`, so it must not run after the fixture is gone. It returns
    // `result`, which is a null string unless one is given, so a test can check which texts the
    // exporter collects.
    PlotExporter::ExportFunction recorder(std::string tag, QString result = QString())
    {
        return [this, tag, result](QwtPlotRenderer* renderer, const QList<Index>& chambers, const QString& directory,
                                   const QString& prefix) {
            EXPECT_NE(renderer, nullptr);
            calls.push_back({tag, chambers, directory, prefix});
            return result;
        };
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    std::vector<Call> calls;
};

TEST_F(PlotExporterTest, ExportAllRunsEachChamberThenAllChambersByKeyAndRegistrationOrder)
{
    // Keys are registered out of order and key 0 gets two callbacks, so the expected order shows
    // sorting by key, with registration order kept within a key.
    PlotExporter exporter(&dataSet);
    exporter.registerChamberExport(3, recorder("chamber3"));
    exporter.registerChamberExport(0, recorder("chamber0a"));
    exporter.registerChamberExport(0, recorder("chamber0b"));
    exporter.registerAllChambersExport(4, recorder("all4"));
    exporter.registerAllChambersExport(1, recorder("all1"));

    exporter.exportAll(QStringLiteral("/out"));

    const QString clean = LibLumetQt::cleanExperimentName(&dataSet);
    std::vector<std::string> tags;
    for (const auto& call : calls)
        tags.push_back(call.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"chamber0a", "chamber0b", "chamber3", "chamber0a", "chamber0b", "chamber3",
                                              "chamber0a", "chamber0b", "chamber3", "all1", "all4"}));
    // The first nine calls are three chambers times three per-chamber callbacks, with the chamber
    // as the outer loop. So i / 3 gives the chamber: calls 0 to 2 are chamber 0, calls 3 to 5 are
    // chamber 1, and so on.
    for (std::size_t i = 0; i < 9; ++i) {
        const Index chamber(i / 3);
        EXPECT_EQ(calls[i].chambers, QList<Index>{chamber});
        // Per-chamber runs get the platform separator appended, while the all-chambers runs below
        // get a literal "/". The prefix is the cleaned experiment name, then "_", then the chamber
        // name, or just the name and "_" for the whole set.
        EXPECT_EQ(calls[i].directory, QStringLiteral("/out") + QDir::separator());
        EXPECT_EQ(calls[i].prefix, clean + "_" + LibLumetQt::chamberNameAt(&dataSet, chamber));
    }
    for (std::size_t i = 9; i < 11; ++i) {
        EXPECT_EQ(calls[i].chambers, (QList<Index>{Index(0), Index(1), Index(2)}));
        EXPECT_EQ(calls[i].directory, QStringLiteral("/out/"));
        EXPECT_EQ(calls[i].prefix, clean + "_");
    }
}

TEST_F(PlotExporterTest, ExportForChambersReturnsTheDistinctTextsOfTheRequestedKey)
{
    PlotExporter exporter(&dataSet);
    exporter.registerChamberExport(0, recorder("a", QStringLiteral("dots")));
    exporter.registerChamberExport(0, recorder("b", QStringLiteral("dots")));
    exporter.registerChamberExport(2, recorder("c", QStringLiteral("histograms")));

    // Only the two key-0 callbacks run. Both return "dots", and the returned set holds that text
    // once.
    EXPECT_EQ(exporter.exportForChambers({Index(1)}, QStringLiteral("/f"), 0), (std::set<QString>{"dots"}));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(exporter.exportForChambers({Index(1)}, QStringLiteral("/f")), (std::set<QString>{"dots", "histograms"}));
    // An unregistered key runs nothing and returns an empty set.
    EXPECT_TRUE(exporter.exportForChambers({Index(1)}, QStringLiteral("/f"), 7).empty());
    EXPECT_EQ(exporter.exportChamberPlots(2, {Index(0), Index(2)}, QStringLiteral("/f")), (std::set<QString>{"histograms"}));
    const QString clean = LibLumetQt::cleanExperimentName(&dataSet);
    // With several chambers, the prefix joins the first and last chamber names with "...",
    // directly after the cleaned name and with no underscore.
    EXPECT_EQ(calls.back().prefix, clean + LibLumetQt::chamberNameAt(&dataSet, Index(0)) + "..."
                                       + LibLumetQt::chamberNameAt(&dataSet, Index(2)));
}

TEST_F(PlotExporterTest, ACallbackErrorEndsTheExport)
{
    PlotExporter exporter(&dataSet);
    exporter.registerChamberExport(0, [](QwtPlotRenderer*, const QList<Index>&, const QString&, const QString&) -> QString {
        throw std::runtime_error("disk full");
    });
    exporter.registerAllChambersExport(1, recorder("all"));
    // Per-chamber callbacks run before all-chambers ones. The throw therefore escapes exportAll
    // before the recorder under key 1 is reached, so nothing is recorded.
    EXPECT_THROW(exporter.exportAll(QStringLiteral("/out")), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlotExporterTest, TheAllChambersPrefixIsCleanedLikeThePerChamberOne)
{
    auto loaded = TestSupport::loadedRun({{2, 10}});
    loaded.experiment.name = L"../run:1";
    LibLumetQt::Data::ExperimentDataSet named;
    named.loadExperiment(std::move(loaded));
    PlotExporter exporter(&named);
    exporter.registerAllChambersExport(1, recorder("all"));
    exporter.registerChamberExport(1, recorder("one"));
    // The all-chambers export is registered first, but it still runs second, so calls[0] is the
    // chamber run and calls[1] is the all-chambers run.
    exporter.exportAll(QStringLiteral("/out"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].prefix.contains('/'));
    EXPECT_FALSE(calls[1].prefix.contains(':'));
    // chopped(1) drops the trailing "_" from the all-chambers prefix. What is left must begin the
    // per-chamber prefix, which shows that both cleaned the name the same way.
    EXPECT_TRUE(calls[0].prefix.startsWith(calls[1].prefix.chopped(1)));
}

} // namespace
} // namespace Korvan::Gui
