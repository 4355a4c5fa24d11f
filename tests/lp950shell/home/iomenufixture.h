#pragma once

#include "home/iomenuprocessor.h"
#include "pages/export/singlefileexporter.h"
#include "visualization/plotexporter.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"

#include "guisupport/scripteddialogs.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// Takes the place of the desktop's handler of local files while it lives, and keeps what it was
// asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A run "Run 7" of two chambers (C1-A1, C1-A2) over channels 0, 2 and 4 with the populations P0
// (positive in channel 0) and P1 (positive in channel 2), focus 1.5 and exposure times 100, 200
// and 50 ms; with records, an experiment that keeps an audit trail.
LibLumetQt::IO::LoadedExperiment ioMenuRun(bool records);

// The I/O menu processor over a data set, with scripted dialogs and a user logged in to the stub
// service of the chosen edition.
class IoMenuFixture : public ::testing::Test
{
protected:
    explicit IoMenuFixture(bool regulated = false);
    ~IoMenuFixture() override;

    void load(LibLumetQt::IO::LoadedExperiment loaded);
    void loadRun(bool records = false) { load(ioMenuRun(records)); }
    QString path(const std::string& name) const;
    std::vector<std::wstring> auditMessages() const;
    // The audit messages recorded after the first `count`.
    std::vector<std::wstring> auditMessagesAfter(std::size_t count) const;
    QString lastMessage() const;
    std::size_t messageCount() const;

    struct Application
    {
        Application();
    };

    Application m_application;
    LibElectronicRecords::Testing::InstalledStub m_services;
    ScriptedDialogs m_dialogs;
    TempFolder m_folder;
    QWidget m_window;
    LibLumetQt::Data::ExperimentDataSet m_dataSet;
    Gui::PlotExporter m_plotExporter{&m_dataSet};
    std::unique_ptr<Gui::IoMenuProcessor> m_processor;
};

} // namespace Korvan::TestSupport
