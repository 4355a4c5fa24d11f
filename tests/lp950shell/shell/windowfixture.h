#pragma once

#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace Korvan::TestSupport {

// A main window of the research edition whose settings live in a folder of the test, with every
// dialog answered from a script.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureWidgetApplication();
        Gui::registerMetaTypes();
        Gui::initShellResources();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        m_window = std::make_unique<Gui::MainWindow>();
        m_window->resize(1400, 900);
    }
    void TearDown() override { m_window.reset(); }

    // A run "Run 12" of analysed chambers of one chip over three channels.
    QString writeRun(const QString& name = "run.zavdata", const QStringList& chambers = {"A1", "A2", "B1"})
    {
        ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Run 12");
        builder.chip(0, "CHIP-1");
        for (const QString& id : chambers)
            builder.chamber(0, id.toStdString());
        const std::filesystem::path path = m_folder.filePath(name).toStdString();
        builder.write(path);
        return QString::fromStdString(path.string());
    }

    void open(const QString& path)
    {
        m_window->openExperiment(path);
        m_window->centralScreen()->waitForTask();
    }

    QTemporaryDir m_folder;
    LibElectronicRecords::Testing::InstalledStub m_services{false};
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Gui::MainWindow> m_window;
};

} // namespace Korvan::TestSupport
