#pragma once

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QDir>
#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <QWidget>

#include <boost/optional.hpp>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QBoxLayout;
class QUrl;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ExportWidgetAdaptor;
class PlotExporter;

// One export item: its check box and the step it runs when checked.
struct ExportItem
{
    QCheckBox* box = nullptr;
    std::function<void()> step;
};

// The export form: file types, items, the template's chamber and the target directory. "Export"
// checks the preconditions, makes the export folder and the exporter, freezes the window and runs
// every checked item in one background task; the plots are rendered on the GUI thread at the
// task's request, and the export ends once both are over.
class ExportWidget : public LibLumetGui::WidgetBackgroundFixer<QWidget>
{
    Q_OBJECT

public:
    ExportWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent);
    ~ExportWidget() override;

    ExportWidgetAdaptor& adaptor() { return *m_adaptor; }
    // Whether an export runs (from "Export" until it is reported).
    bool isExporting() const { return m_exporting; }
    // Waits for the background task, if any (tests and closing).
    void waitForTask();

    // Opens the export folder after a successful export: the desktop's file browser; tests replace it.
    static std::function<void(const QUrl&)> folderOpener;

signals:
    void requestPlotExport(QString destination);
    void askForFreezeGui();
    void releaseFreezeGui();

public slots:
    void onPlotExportDone();
    void onPlotExportError(QString error);
    void onBrowseClicked();
    void onExportClicked();
    void onExportDone();
    void finishExport(boost::optional<QString> error = boost::none);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeContent();
    QBoxLayout* makeFileTypeLayout();
    QBoxLayout* makeElementsLayout();
    QBoxLayout* makeCheckboxes();
    QBoxLayout* makeLmaLayout(QBoxLayout* column);
    QCheckBox* addExportCheckbox(const QString& label, QList<ExportItem*>& list, bool checked, bool enabled,
                                 std::function<void()> step);
    bool validateExportPath(const QString& directory);
    void startExport();
    void exportPlots();
    void tryToFinish();

    std::unique_ptr<ExportWidgetAdaptor> m_adaptor;
    QList<ExportItem*> m_itemsBeforeSave;
    QList<ExportItem*> m_itemsAfterSave;
    QLineEdit* m_directoryEdit = nullptr;
    QFutureWatcher<QString>* m_watcher = nullptr;
    QString m_chosenDirectory;
    std::atomic<bool> m_plotExportPending = false;
    QCheckBox* m_csvBox = nullptr;
    QCheckBox* m_xlsxBox = nullptr;
    QComboBox* m_chamberChoice = nullptr;

    // The export under way: its folder, the template's chamber read before the task, and which of
    // its two ends (task, plot rendering) arrived, with their errors.
    QDir m_exportFolder;
    QString m_templateChamber;
    bool m_exporting = false;
    bool m_taskOver = false;
    bool m_plotsOver = false;
    boost::optional<QString> m_taskError;
    boost::optional<QString> m_plotError;
};

} // namespace Korvan::Gui
