// The compensation page inside the real section screen: it is told about loads, and what it
// emits is applied by the screen's background task.
#include "pages/setup/compensationwidget.h"
#include "pages/setup/compensationwidget2d.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"
#include "visualization/matrixwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace Korvan::Gui {
namespace {

class CompensationSectionTest : public ::testing::Test
{
protected:
    // Builds the real main window on a run file and waits until its page is in place.
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        registerMetaTypes();
        initShellResources();
        // Settings are redirected into the temporary folder, so the test reads and writes no user
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        m_window = std::make_unique<MainWindow>();
        m_window->resize(1400, 900);
        // A run file with one chip and three chambers, written into the temporary folder.
        TestSupport::ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Run 12");
        builder.chip(0, "CHIP-1");
        for (const char* id : {"A1", "A2", "B1"})
            builder.chamber(0, id);
        const std::filesystem::path path = m_folder.filePath("run.zavdata").toStdString();
        builder.write(path);
        m_window->openExperiment(QString::fromStdString(path.string()));
        // Opening runs on the screen's background task, so the page is only looked up after the
        // task has finished.
        m_window->centralScreen()->waitForTask();
        page = m_window->findChild<CompensationWidget*>();
    }
    // The window is destroyed here, while the stub, the dialogs and the folder all still exist.
    void TearDown() override { m_window.reset(); }

    QTemporaryDir m_folder;
    LibElectronicRecords::Testing::InstalledStub m_services{false};
    TestSupport::ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    CompensationWidget* page = nullptr;
};

TEST_F(CompensationSectionTest, EditAndApplyReachTheDataSetThroughTheSectionScreen)
{
    ASSERT_NE(page, nullptr);
    auto& area = *page->workArea();
    auto* dataSet = m_window->dataSet();
    // The editor's dimension follows the loaded experiment's channel count.
    EXPECT_EQ(static_cast<std::size_t>(area.matrixWidget()->dimension()), dataSet->channelCount());
    // Edit emits the unnamed identity. The screen applies it on its task, so the test waits before
    // checking that nothing is compensated.
    area.editButton()->click();
    m_window->centralScreen()->waitForTask();
    EXPECT_FALSE(dataSet->isCompensated());
    // Box (1, 1) feeds matrixValue(1, 0), as the check below shows.
    area.matrixWidget()->spinBox(1, 1)->setValue(0.1);
    // Apply asks where to save an unnamed matrix, and this queued path answers that dialog.
    m_dialogs.queueFile(m_folder.filePath("edited.lmm"));
    area.applyButton()->click();
    m_window->centralScreen()->waitForTask();
    EXPECT_EQ(dataSet->pipeline().compensation().name, L"edited.lmm");
    EXPECT_DOUBLE_EQ(dataSet->pipeline().compensation().compensation.matrixValue(1, 0), 0.1);
    EXPECT_TRUE(std::filesystem::exists(m_folder.filePath("edited.lmm").toStdString()));
    // After applying, the page is idle again, so Apply is off.
    EXPECT_FALSE(area.applyButton()->isEnabled());

    // A dropped file is edited on the page, not applied at once.
    m_window->centralScreen()->loadCompensation({L"dropped", LibLumet::Compensation(dataSet->channelCount())});
    m_window->centralScreen()->waitForTask();
    EXPECT_EQ(area.editedMatrixName(), QStringLiteral("dropped.lmm"));
    EXPECT_FALSE(dataSet->isCompensated());
}

} // namespace
} // namespace Korvan::Gui
