/*
 * Tests the three-dimensional dotplot page, hosted in a plain 700 by 500 widget. load builds an
 * experiment of one chamber on channels 0, 2 and 4, then creates the page under the host and hands
 * it the axis parameters. The tests check the settings spin boxes and axis combos against the
 * plot's axes, and the background toggle button. They use scripted dialogs to check what the
 * settings button opens with and without an experiment. They also check that too few channels
 * leave the view alone and that a double click resets the camera. TearDown delivers Qt 3D's
 * pending start-up call before the windows are destroyed.
 */
#include "visualization/dotplot3dwidget.h"

#include "visualization/dotplots/dotplot3d.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetgui/widgets/togglablebutton.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "threedee/pointbillboard.h"
#include "threedee/renderer.h"

#include <Qt3DCore/QEntity>
#include <Qt3DRender/QCamera>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Korvan;

namespace {

class Dotplot3dPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        // Fields are destroyed in reverse order, so page goes before host and removes itself from
        // host's children first.
        host = std::make_unique<QWidget>();
        host->resize(700, 500);
    }

    // The windows go only after Qt 3D's queued start-up call, as under a running event loop.
    void TearDown() override { ThreeDee::Renderer::deliverRenderThreadStartUp(); }

    void load()
    {
        std::vector<TestSupport::PatternChamber> chambers(1);
        chambers[0].counts = {{5, 3}, {0, 2}};
        dataSet.loadExperiment(TestSupport::patternRun(chambers, {0, 2, 4}, {}));
        page = std::make_unique<Gui::Dotplot3dWidget>(&dataSet, host.get());
        page->processNewChannelConfiguration(LibLumetQt::Data::axisParametersOf(&dataSet));
    }

    template <typename T>
    T* child(QWidget* parent, const QString& name)
    {
        // Records a failure naming the missing child but still returns null; callers that go on to
        // use the child must check it first, as the bound loop does.
        auto* found = parent->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Clusters made since the last deferred deletions: one set for every redraw.
    int clusterEntities() const { return page->plot()->renderer()->rootEntity()->findChildren<ThreeDee::PointBillBoard*>().size(); }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<Gui::Dotplot3dWidget> page;
};

TEST_F(Dotplot3dPage, TheSettingsShowThePlotsSizesAndBounds)
{
    load();
    QWidget* settings = page->makeSettingsWidget();
    EXPECT_EQ(child<QDoubleSpinBox>(settings, "line_width_sp")->value(), 4.0);
    EXPECT_EQ(child<QDoubleSpinBox>(settings, "point_size_sp")->value(), 3.0);
    const auto axes = page->plot()->axes();
    const QStringList names{"xmin_sp", "xmax_sp", "ymin_sp", "ymax_sp", "zmin_sp", "zmax_sp"};
    for (int k = 0; k < names.size(); ++k) {
        auto* box = child<QSpinBox>(settings, names[k]);
        ASSERT_NE(box, nullptr);
        // Boxes come in min/max pairs per axis: k / 2 picks the axis and an even k reads the
        // minimum. For example k = 3, ymax_sp, reads axes[1].max.
        const auto& axis = axes[static_cast<std::size_t>(k / 2)];
        EXPECT_EQ(box->value(), static_cast<int>(k % 2 == 0 ? axis.min : axis.max)) << names[k].toStdString();
        EXPECT_EQ(box->maximum(), 100000);
    }
    auto* lineWidth = child<QDoubleSpinBox>(settings, "line_width_sp");
    EXPECT_EQ(lineWidth->minimum(), 1.0);
    EXPECT_EQ(lineWidth->maximum(), 20.0);
    lineWidth->setValue(1.5);
    EXPECT_EQ(page->plot()->getLineWidth(), 1.5F);
    child<QDoubleSpinBox>(settings, "point_size_sp")->setValue(7.0);
    EXPECT_EQ(page->plot()->getPointSize(), 7.0F);
}

TEST_F(Dotplot3dPage, ANewXChannelMovesTheXBoxesWithoutASecondRedraw)
{
    load();
    host->show();
    QCoreApplication::processEvents();
    // Selects chamber 0 on a shown page, then flushes deferred deletions so the later entity count
    // starts clean.
    page->onChamberSelectionChanged({LibLumet::Index(0)}, {LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(0))});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* settings = page->makeSettingsWidget();
    auto combos = settings->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 3);
    EXPECT_EQ(combos[0]->currentIndex(), 0);
    EXPECT_EQ(combos[2]->currentIndex(), 2);

    const int before = clusterEntities();
    const auto third = LibLumetQt::Data::axisParametersOf(&dataSet)[2];
    // Choosing index 2 in the first combo must move the x boxes to the third parameter's range and
    // set the x channel to 4. It must cost exactly one redraw, which adds eight billboards.
    combos[0]->setCurrentIndex(2);
    EXPECT_EQ(child<QSpinBox>(settings, "xmin_sp")->value(), static_cast<int>(third.min));
    EXPECT_EQ(child<QSpinBox>(settings, "xmax_sp")->value(), static_cast<int>(third.max));
    EXPECT_EQ(page->plot()->axes()[0].channelId, 4U);
    EXPECT_EQ(clusterEntities() - before, 8) << "one redraw, eight classes";
}

TEST_F(Dotplot3dPage, TheBackgroundIconFollowsThePlot)
{
    load();
    Gui::TogglableButton* button = page->backgroundButton();
    ASSERT_EQ(button->objectName(), "toggle_background_color_btn");
    // The button and the plot must change together on each click, and the button starts in its
    // first state.
    EXPECT_TRUE(button->isFirstShown());
    EXPECT_TRUE(page->plot()->isBackgroundWhite());
    button->click();
    EXPECT_FALSE(button->isFirstShown());
    EXPECT_FALSE(page->plot()->isBackgroundWhite());
    button->click();
    EXPECT_TRUE(button->isFirstShown());
    EXPECT_TRUE(page->plot()->isBackgroundWhite());
}

TEST_F(Dotplot3dPage, WithoutAnExperimentTheSettingsButtonSaysSo)
{
    // The page is built without load, so there is no experiment; exactly one NoExperiment message
    // and no modal dialog are expected.
    page = std::make_unique<Gui::Dotplot3dWidget>(&dataSet, host.get());
    TestSupport::ScriptedDialogs dialogs;
    child<QPushButton>(page.get(), "settings_btn")->click();
    ASSERT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 1U);
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Message).message.kind, LibLumetGui::MessageKind::NoExperiment);
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Modal), 0U);
}

TEST_F(Dotplot3dPage, WithAnExperimentTheSettingsOpenInAPopUp)
{
    load();
    TestSupport::ScriptedDialogs dialogs;
    bool found = false;
    // The scripted handler looks inside the dialog for the zmax box and returns 0 as the dialog's
    // result.
    dialogs.queueModal([&found](QDialog& dialog) {
        found = dialog.findChild<QSpinBox*>("zmax_sp") != nullptr;
        return 0;
    });
    child<QPushButton>(page.get(), "settings_btn")->click();
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Modal), 1U);
    EXPECT_TRUE(found);
}

TEST_F(Dotplot3dPage, FewerThanThreeChannelsLeaveTheViewAsItIs)
{
    load();
    const auto axes = page->plot()->axes();
    // Only two of the three axis parameters are passed; the axes must stay exactly as they were.
    page->processNewChannelConfiguration(LibLumetQt::Data::axisParametersOf(&dataSet).mid(0, 2));
    EXPECT_EQ(page->plot()->axes(), axes);
}

TEST_F(Dotplot3dPage, ADoubleClickOnThePageResetsTheCamera)
{
    load();
    page->plot()->setCameraFaceXZ();
    // The camera is first turned to face XZ, then a double click near the corner must bring it
    // back to (150, 150, 150).
    QTest::mouseDClick(page.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(page->plot()->renderer()->camera()->position(), QVector3D(150, 150, 150));
}

} // namespace
