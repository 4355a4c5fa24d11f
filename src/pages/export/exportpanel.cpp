/*
 * Puts the export form in a fitting scroll area on a white page and relays between it and the
 * section: its plot export request and GUI freeze signals go out unchanged, and plot export
 * results come back in through two slots.
 */
#include "pages/export/exportpanel.h"

#include "pages/export/exportwidget.h"

#include "liblumetgui/widgets/fittingscrollarea.h"

#include <QHBoxLayout>

namespace Korvan::Gui {

ExportPanel::ExportPanel(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent)
    : LibLumetGui::WidgetBackgroundFixer<QWidget>(parent)
    , m_exportWidget(new ExportWidget(dataSet, plotExporter, this))
{
    setObjectName(QStringLiteral("ExportPanel"));
    // A type selector, so every descendant QWidget gets the white background too.
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The form keeps its size; a window too small for it scrolls to its Export button.
    auto* scroll = new LibLumetGui::FittingScrollArea(m_exportWidget);
    scroll->setObjectName(QStringLiteral("ExportScroll"));
    layout->addWidget(scroll, 1);
    // Signal-to-signal connections, so these signals are re-emitted with the same arguments.
    connect(m_exportWidget, &ExportWidget::requestPlotExport, this, &ExportPanel::requestPlotExport);
    connect(m_exportWidget, &ExportWidget::askForFreezeGui, this, &ExportPanel::askForFreezeGui);
    connect(m_exportWidget, &ExportWidget::releaseFreezeGui, this, &ExportPanel::releaseFreezeGui);
}

void ExportPanel::onPlotExportDone()
{
    // Results are passed straight on to the form, which owns the export state.
    m_exportWidget->onPlotExportDone();
}

void ExportPanel::onPlotExportError(QString error)
{
    m_exportWidget->onPlotExportError(error);
}

} // namespace Korvan::Gui
