#include "visualization/dotplot3dwidget.h"
#include "visualization/dotplots/dotplot3d.h"

#include "lp950shell/visualization/dotplots/chamberselection.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "threedee/line.h"
#include "threedee/pointbillboard.h"
#include "threedee/renderer.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>

#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The leak checker of the sanitizer build passes over every block that Qt 3D allocates, and so
// over everything such a block points to: a node of ours that outlived its window would go
// unreported there. These tests see to it that the whole scene goes with the page, whichever way
// the page goes.

using namespace Korvan;

namespace {

struct Scene
{
    std::vector<QPointer<QObject>> objects;
    // Nodes of ours beyond the ready-made ones, present when the scene was taken.
    int clusters = 0;
    int lines = 0;

    int alive() const
    {
        int count = 0;
        for (const auto& object : objects)
            count += object.isNull() ? 0 : 1;
        return count;
    }
};

// The window, its root entity and every object below it: entities, components, geometries,
// buffers, and objects of ours parented to them.
Scene sceneOf(ThreeDee::Renderer* renderer)
{
    Scene scene;
    scene.objects.emplace_back(renderer);
    scene.objects.emplace_back(renderer->rootEntity());
    for (QObject* object : renderer->rootEntity()->findChildren<QObject*>())
        scene.objects.emplace_back(object);
    scene.clusters = renderer->rootEntity()->findChildren<ThreeDee::PointBillBoard*>().size();
    scene.lines = renderer->rootEntity()->findChildren<ThreeDee::Line*>().size();
    return scene;
}

class Dotplot3dLifetime;

struct Ending
{
    std::string name;
    bool shown;
    std::function<void(Dotplot3dLifetime&)> end;
};

class Dotplot3dLifetime : public ::testing::TestWithParam<Ending>
{
public:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        std::vector<TestSupport::PatternChamber> chambers(2);
        chambers[0].counts = {{5, 3}, {0, 2}};
        chambers[1].counts = {{3, 2}, {7, 1}};
        dataSet.loadExperiment(TestSupport::patternRun(chambers, {0, 2, 4}, {}));
        window = std::make_unique<QWidget>();
        window->resize(700, 500);
        tabs = new QTabWidget(window.get());
        tabs->resize(700, 500);
        tabs->addTab(new QWidget(), QStringLiteral("other"));
        page = new Gui::Dotplot3dWidget(&dataSet, tabs);
        tabs->addTab(page, QStringLiteral("3D"));
        page->processNewChannelConfiguration(LibLumetQt::Data::axisParametersOf(&dataSet));
    }

    void TearDown() override { ThreeDee::Renderer::deliverRenderThreadStartUp(); }

    // Drawn twice, so that the clusters and wireframes of the first drawing wait for their
    // deferred deletion when the page goes.
    void showAndDraw()
    {
        tabs->setCurrentWidget(page);
        window->show();
        QCoreApplication::processEvents();
        for (int round = 0; round < 2; ++round) {
            TestSupport::selectChambers(*page, {0, 1});
            page->selectZones({5});
        }
    }

    ThreeDee::Renderer* renderer() const { return page->plot()->renderer(); }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    LibLumetQt::Data::ExperimentDataSet dataSet;
    std::unique_ptr<QWidget> window;
    QTabWidget* tabs = nullptr;
    QPointer<Gui::Dotplot3dWidget> page;
};

TEST_P(Dotplot3dLifetime, TheWholeSceneGoesWithThePage)
{
    const Ending& ending = GetParam();
    if (ending.shown)
        showAndDraw();
    Scene scene = sceneOf(renderer());
    if (ending.shown) {
        EXPECT_GT(scene.clusters, 0);
        EXPECT_GT(scene.lines, 0);
    }
    // An object of ours that only the scene holds, the way a node under the root is held.
    auto* ours = new QObject(renderer()->rootEntity());
    scene.objects.emplace_back(ours);
    // A component added to the root by us: a component is only referenced by the entities that
    // use it, its parent alone frees it.
    auto* component = new Qt3DCore::QTransform(renderer()->rootEntity());
    renderer()->rootEntity()->addComponent(component);
    scene.objects.emplace_back(component);

    ending.end(*this);

    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(scene.alive(), 0) << "of " << scene.objects.size() << " scene objects";
}

// The application's ending: the main window is deleted after the event loop has stopped, so the
// deferred deletions still pending are never delivered.
void deleteTheWindow(Dotplot3dLifetime& test)
{
    ThreeDee::Renderer::deliverRenderThreadStartUp();
    test.window.reset();
}

void closeThenDelete(Dotplot3dLifetime& test)
{
    test.window->close();
    QCoreApplication::processEvents();
    deleteTheWindow(test);
}

void removeThePage(Dotplot3dLifetime& test)
{
    ThreeDee::Renderer::deliverRenderThreadStartUp();
    test.tabs->removeTab(test.tabs->indexOf(test.page));
    test.page->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Endings, Dotplot3dLifetime,
                         ::testing::Values(Ending{"NeverShown", false, deleteTheWindow},
                                           Ending{"NeverShownPageRemoved", false, removeThePage},
                                           Ending{"ShownAndClosed", true, closeThenDelete},
                                           Ending{"ShownPageRemoved", true, removeThePage},
                                           Ending{"ShownAtApplicationExit", true, deleteTheWindow}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

} // namespace
