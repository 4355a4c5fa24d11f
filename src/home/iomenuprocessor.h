#pragma once

#include "report/pdfreportsettings.h"

#include "liblumetqt/compensation/compensationwithname.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <expected>
#include <memory>

class QWidget;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class PlotExporter;
class SingleFileExporter;

// The actions of the I/O menu: loading and saving the analysis settings (.lma), the compensation
// (.lmm) and the plot settings (.lmp), saving the template archive (.lmx) and writing the PDF
// report in the background. Each action asks for a loaded experiment, then for a file; a
// cancelled dialog ends it without a trace. Failures end in an error pop-up over the parent and
// never leave a slot.
class IoMenuProcessor : public QObject
{
    Q_OBJECT

public:
    // The path of the written report, or why it was not written.
    using ReportResult = std::expected<QString, QString>;

    // The parent (the main window) is the parent of every dialog and pop-up; it must not be null.
    IoMenuProcessor(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent);
    ~IoMenuProcessor() override;

    SingleFileExporter& fileExporter() const { return *m_exporter; }
    bool isReportRunning() const { return m_watcher->isRunning(); }
    // Waits for the report under way, if any, with the event loop turning, and handles its result
    // (tests, and the window's end).
    void waitForReport();

signals:
    void newCompensation(Korvan::LibLumet::CompensationWithName compensation);
    void newPlotSets();
    void askForFreezeGui();
    void releaseFreezeGui();

public slots:
    void ioLmaLoad();
    void ioLmaSave();
    void ioLmmLoad();
    void ioLmmSave();
    void ioLmpLoad();
    void ioLmpSave();
    void ioLmxSave();
    void ioPdfReportSave(Korvan::Tarnwell::PdfReportSettings settings);
    void onPdfReportDone();

private:
    bool guard() const;
    QString askOpenPath(const QString& caption, const QString& filter) const;
    QString askSavePath(const QString& caption, const QString& filter, const QString& defaultName) const;
    void showError(const QString& prefix, const QString& message) const;
    // Runs the work and turns every exception into the error pop-up with the prefix. Returns
    // whether the work completed.
    template <typename Work>
    bool reportFailures(const QString& prefix, Work&& work) const;
    // The common road of the three saves.
    template <typename Save>
    void save(const QString& caption, const QString& filter, QString (SingleFileExporter::*defaultName)() const,
              const wchar_t* logText, const QString& errorPrefix, Save&& write);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QWidget* m_parent;
    std::unique_ptr<SingleFileExporter> m_exporter;
    QFutureWatcher<ReportResult>* m_watcher;
    bool m_reportPending = false;
};

} // namespace Korvan::Gui
