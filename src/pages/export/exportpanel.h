/*
 * Declares the export tab that builds its export form in the constructor, exposes it, and passes
 * the form's signals out and export results in.
 */
#pragma once

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QString>
#include <QWidget>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ExportWidget;
class PlotExporter;

// The "Export" tab: the export form on the page's white background.
class ExportPanel : public LibLumetGui::WidgetBackgroundFixer<QWidget>
{
    Q_OBJECT

public:
    ExportPanel(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent);

    ExportWidget* exportWidget() const { return m_exportWidget; }

signals:
    // Re-emitted from the form unchanged.
    void requestPlotExport(QString destination);
    void askForFreezeGui();
    void releaseFreezeGui();

public slots:
    void onPlotExportDone();
    void onPlotExportError(QString error);

private:
    // Set in the constructor's initializer and never reassigned.
    ExportWidget* m_exportWidget;
};

} // namespace Korvan::Gui
