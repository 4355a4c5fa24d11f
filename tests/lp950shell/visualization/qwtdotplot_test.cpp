/*
 * Tests the shared dot-plot behaviour through a minimal test plot over a data set with chambers.
 * The cases cover: the default image file name built from the experiment and the selected
 * chambers; the save dialog and how a typed name gets its extension; the PNG, clipboard and SVG
 * renderings; how a failed write is reported and that it leaves existing files alone; the chamber
 * ordinal at a position in the selection; and mapping between axis values and screen points.
 * Dialogs are scripted, so a save with no queued file behaves like a cancelled dialog.
 */
#include "lp950shell/visualization/testdotplot.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetgui/shell/filenamehelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Testing::LogCapture;
using Testing::TestDotplot;
using TestSupport::ScriptedDialogs;

class QwtDotplotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::PlotFixture fixture;
        fixture.chambers = {{0, 1, 2}, {3, 4}};
        dataSet = TestSupport::plotDataSet(fixture);
        plot = std::make_unique<TestDotplot>(dataSet.get());
        plot->resize(400, 300);
    }

    // Turns positions into chamber indices and passes an empty second argument, which is the form
    // all these tests use.
    void select(std::initializer_list<std::size_t> positions)
    {
        QList<Index> chambers;
        for (const auto p : positions)
            chambers.append(Index(p));
        plot->onChamberSelectionChanged(chambers, {});
    }

    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<TestDotplot> plot;
};

TEST_F(QwtDotplotTest, DefaultFileNameNamesExperimentAndSelection)
{
    struct Case
    {
        std::wstring experiment;
        std::vector<std::size_t> chambers;
        QString prefix;
        QString expected;
    };
    const QString longPrefix(190, QLatin1Char('p'));
    // One chamber adds its name to the file name, and several chambers give "selection". Asterisks
    // are dropped, so "*E*x*" becomes "Ex". With the 190-character prefix, the chamber or
    // selection part is left out, leaving "E_" plus the prefix.
    const std::vector<Case> cases{
        {L"E", {0}, "test_dotplot", "E_C1-A1_S_test_dotplot.png"},
        {L"E", {0, 1}, "test_dotplot", "E_selection_test_dotplot.png"},
        {L"*E*x*", {1}, "test_dotplot", "Ex_C1-A2_S_test_dotplot.png"},
        {L"E", {0}, longPrefix, "E_" + longPrefix + ".png"},
        {L"E", {0, 1}, longPrefix, "E_" + longPrefix + ".png"},
        // A name read from a file never proposes another folder.
        {L"../up", {0}, "p", ".._up_C1-A1_S_p.png"},
    };
    for (const auto& c : cases) {
        // The same plot serves every case, so the name and prefix are set before the selection
        // that produces the file name.
        dataSet->experiment().name = c.experiment;
        plot->prefix = c.prefix;
        QList<Index> chambers;
        for (const auto p : c.chambers)
            chambers.append(Index(p));
        plot->onChamberSelectionChanged(chambers, {});
        EXPECT_EQ(plot->defaultImageFileName(".png").toStdString(), c.expected.toStdString());
    }
}

TEST_F(QwtDotplotTest, WithoutExperimentTheDialogProposesTheDefaultFolderAlone)
{
    LibLumetQt::Data::ExperimentDataSet empty;
    TestDotplot emptyPlot(&empty);
    // With no experiment, the default name is empty, so the dialog below offers only the default
    // folder.
    EXPECT_EQ(emptyPlot.defaultImageFileName(".png"), "");
    ScriptedDialogs dialogs;
    emptyPlot.saveAsImage();
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::File), 1U);
    const auto& request = dialogs.last(ScriptedDialogs::Kind::File).file;
    EXPECT_EQ(request.directory, defaultDirectory() + "/");
    EXPECT_EQ(request.caption, "Save graph as an image");
    EXPECT_EQ(request.filter, "*.png");
    EXPECT_EQ(request.mode, LibLumetGui::FileRequest::Mode::Save);
    // Cancelled: nothing written, nothing said.
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 0U);
}

TEST_F(QwtDotplotTest, TypedNameGetsTheExtensionUnlessItEndsWithIt)
{
    QTemporaryDir folder;
    struct Case
    {
        QString typed;
        QString written;
    };
    // The extension check is case-sensitive, so "upper.PNG" still gets ".png" appended, while
    // "done.png" is kept as typed.
    for (const auto& c : {Case{"plain", "plain.png"}, Case{"upper.PNG", "upper.PNG.png"}, Case{"done.png", "done.png"}}) {
        ScriptedDialogs dialogs;
        dialogs.queueFile(folder.filePath(c.typed));
        select({0});
        plot->saveAsImage();
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(c.written))) << c.typed.toStdString();
        EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 0U);
    }
}

TEST_F(QwtDotplotTest, PngIsTheTransparentRenderingOfThePlot)
{
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    dialogs.queueFile(folder.filePath("plot.png"));
    plot->show();
    select({0, 1});
    LogCapture log;
    plot->saveAsImage();
    QImage saved(folder.filePath("plot.png"));
    ASSERT_FALSE(saved.isNull());
    // The saved image has the widget's own size and keeps an alpha channel.
    EXPECT_EQ(saved.size(), plot->size());
    EXPECT_TRUE(saved.hasAlphaChannel());
    EXPECT_NE(log.text().find("[info] - Saving Korvan::Gui::Visualization::Dotplots::Testing::TestDotplot into " +
                              folder.filePath("plot.png").toStdString()),
              std::string::npos);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plot.png"});
}

TEST_F(QwtDotplotTest, ClipboardReceivesTheTransparentRendering)
{
    plot->show();
    select({0});
    plot->copyToClipboard();
    const auto image = QApplication::clipboard()->image();
    EXPECT_EQ(image.size(), plot->size());
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST_F(QwtDotplotTest, SvgIsAVectorDocument)
{
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // The typed name has no extension, so ".svg" is added.
    dialogs.queueFile(folder.filePath("plot"));
    plot->show();
    select({0});
    plot->saveAsVectorImage();
    QFile file(folder.filePath("plot.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // 150 by 100 millimetres at 300 dots per inch.
    EXPECT_TRUE(text.contains("viewBox=\"0 0 1771.65 1181.1\"")) << text.left(600).toStdString();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 0U);
}

TEST_F(QwtDotplotTest, UnwritableTargetIsReportedAndNothingElse)
{
    QTemporaryDir folder;
    // A folder that cannot hold files even for an administrator: its path names a file.
    QFile blocker(folder.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const auto* extension : {".png", ".svg"}) {
        const auto target = folder.filePath("blocker/plot") + extension;
        ScriptedDialogs dialogs;
        dialogs.queueFile(target);
        select({0});
        LogCapture log;
        if (QString(extension) == ".png")
            plot->saveAsImage();
        else
            plot->saveAsVectorImage();
        ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 1U) << extension;
        const auto& message = dialogs.last(ScriptedDialogs::Kind::Message);
        EXPECT_EQ(message.message.kind, LibLumetGui::MessageKind::Error);
        EXPECT_EQ(message.text, "Unable to write into " + target);
        EXPECT_NE(log.text().find("[error] - Unable to write into " + target.toStdString()), std::string::npos);
        // The two dialog calls are the file request and the error message; nothing else is shown.
        EXPECT_EQ(dialogs.calls().size(), 2U);
    }
    // Neither failed export left a file behind; only the blocker remains.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"blocker"});
}

TEST_F(QwtDotplotTest, FailedWriteKeepsTheFileThatWasThere)
{
    QTemporaryDir folder;
    const auto target = folder.filePath("keep.png");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    // An empty plot renders no image, and the writer fails before the target is touched.
    plot->resize(0, 0);
    ScriptedDialogs dialogs;
    dialogs.queueFile(target);
    select({0});
    plot->saveAsImage();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 1U);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    // The earlier content "old" is still there after the failed save.
    EXPECT_EQ(existing.readAll(), "old");
}

TEST_F(QwtDotplotTest, IndexAnswersTheChamberOrdinalAtAPosition)
{
    // index(n) gives the chamber at position n of the selection order, not its sorted position.
    // The test calls it through the meta-object as well, so it is invocable by name.
    select({1, 0});
    EXPECT_EQ(plot->index(0), 1);
    EXPECT_EQ(plot->index(1), 0);
    int answer = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(plot.get(), "index", Q_RETURN_ARG(int, answer), Q_ARG(int, 1)));
    EXPECT_EQ(answer, 0);
}

TEST_F(QwtDotplotTest, ScreenMappingRoundTrips)
{
    plot->setAxisScale(QwtPlot::xBottom, 0, 100);
    plot->setAxisScale(QwtPlot::yLeft, 0, 1000);
    plot->show();
    plot->replot();
    const auto screen = plot->mapToScreen(50, 500);
    EXPECT_GT(screen.x(), plot->width() - plot->canvas()->width());
    // The test expects the mapped point to lie past the left axis area. It shifts that point by
    // the canvas offsets before mapping it back. The tolerances are 1 unit on the 0–100 x axis and
    // 5 units on the 0–1000 y axis.
    const auto back = plot->mapFromScreen(screen.x() - (plot->width() - plot->canvas()->width()) +
                                              plot->canvas()->geometry().left(),
                                          screen.y() + plot->canvas()->geometry().top());
    EXPECT_NEAR(back.x(), 50, 1.0);
    EXPECT_NEAR(back.y(), 500, 5.0);
    // The value is clamped into the axis interval 0 to 100: 150 becomes 100, -3 becomes 0, and 42
    // is unchanged.
    EXPECT_EQ(plot->clampToAxisInterval(150, QwtPlot::xBottom), 100);
    EXPECT_EQ(plot->clampToAxisInterval(-3, QwtPlot::xBottom), 0);
    EXPECT_EQ(plot->clampToAxisInterval(42, QwtPlot::xBottom), 42);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots
