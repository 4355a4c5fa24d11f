#include "pages/analyze/analysedataplotswidget.h"

#include "pages/analyze/pendingplotpage.h"
#include "shell/plotexporter.h"
#include "visualization/dotplot3dwidget.h"

#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include <QMetaMethod>
#include <QPointer>
#include <QTabBar>

#include <gsl/assert>

namespace Korvan::Gui {

namespace {

using LibLumetQt::AxisParameter;

// A page's slot as this section's pages declare it (types spelled inside the top namespace), or
// spelled in full as some shared pages do; -1 when the page has neither.
int slotOf(const QObject* page, const char* shortForm, const char* fullForm)
{
    const QMetaObject* meta = page->metaObject();
    if (LibLumetQt::hasSlot(page, shortForm))
        return meta->indexOfSlot(QMetaObject::normalizedSignature(shortForm).constData());
    if (LibLumetQt::hasSlot(page, fullForm))
        return meta->indexOfSlot(QMetaObject::normalizedSignature(fullForm).constData());
    return -1;
}

void forwardAxis(const QList<QWidget*>& pages, const char* shortForm, const char* fullForm,
                 const QList<AxisParameter>& parameters)
{
    for (QWidget* page : pages) {
        const int index = slotOf(page, shortForm, fullForm);
        if (index < 0)
            continue;
        const QMetaMethod method = page->metaObject()->method(index);
        method.invoke(page, Qt::AutoConnection, QGenericArgument(method.parameterTypes().value(0).constData(), &parameters));
    }
}

void invokeIfPresent(QWidget* page, const char* name, const char* signature, bool flag)
{
    if (page != nullptr && LibLumetQt::hasSlot(page, signature))
        QMetaObject::invokeMethod(page, name, Qt::AutoConnection, Q_ARG(bool, flag));
}

} // namespace

AnalyseDataPlotsWidget::AnalyseDataPlotsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter&,
                                               QWidget* parent, PageFactory make3dPage)
    : TabWidget(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    setObjectName(QStringLiteral("AnalyseDataPlotsWidget"));
    resizeTabsWithWidth = true;
    StyleSheetRegistry::instance().registerWidget(QPointer<QWidget>(tabBar()), StyleSheetRegistry::TabBar);

    m_histogram = new PendingPlotPage(tr("Histogram"));
    m_dotplot1d = new PendingPlotPage(tr("1D dot plot"));
    m_dotplot2d = new PendingPlotPage(tr("2D dot plot"));
    QWidget* dotplot3d = make3dPage ? make3dPage(dataSet, this) : new Dotplot3dWidget(dataSet, this);
    dotplot3d->setObjectName(QStringLiteral("Dotplot3dWidget"));
    m_populationEditor = new PendingPlotPage(tr("Population Editor"));

    addTab(tr("Histogram"), m_histogram);
    addTab(tr("1D dot plot"), m_dotplot1d);
    addTab(tr("2D dot plot"), m_dotplot2d);
    addTab(tr("3D dot plot"), dotplot3d);
    addTab(tr("Population Editor"), m_populationEditor);

    relayHeavyProcessing(m_dotplot1d);
    relayHeavyProcessing(m_dotplot2d);
    setCurrentIndex(Dotplot1D);
}

void AnalyseDataPlotsWidget::relayHeavyProcessing(QWidget* page)
{
    // By name: a page that does not announce heavy work yet is simply not relayed.
    if (page->metaObject()->indexOfSignal("heavyProcessingStarted()") >= 0) {
        connect(page, SIGNAL(heavyProcessingStarted()), this, SIGNAL(heavyProcessingStarted()));
        connect(page, SIGNAL(heavyProcessingFinished()), this, SIGNAL(heavyProcessingFinished()));
    }
}

QWidget* AnalyseDataPlotsWidget::page(int tab) const
{
    const auto pages = widgets();
    Expects(tab >= 0 && tab < pages.size());
    return pages[tab];
}

void AnalyseDataPlotsWidget::setEditable(bool editable)
{
    for (QWidget* page : {m_histogram, m_dotplot1d, m_dotplot2d})
        invokeIfPresent(page, "setZoningEditable", "setZoningEditable(bool)", editable);
    invokeIfPresent(m_populationEditor, "setButtonsEnabled", "setButtonsEnabled(bool)", editable);
}

void AnalyseDataPlotsWidget::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                       const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    static const char* shortForm =
        "onChamberSelectionChanged(const QList<LibLumet::Index>&, const QList<LibLumetQt::ExperimentMvc::RowId>&)";
    static const char* fullForm = "onChamberSelectionChanged(const QList<Korvan::LibLumet::Index>&, "
                                  "const QList<Korvan::LibLumetQt::ExperimentMvc::RowId>&)";
    for (QWidget* page : widgets()) {
        const int index = slotOf(page, shortForm, fullForm);
        if (index < 0)
            continue;
        const QMetaMethod method = page->metaObject()->method(index);
        const auto types = method.parameterTypes();
        method.invoke(page, Qt::AutoConnection, QGenericArgument(types.value(0).constData(), &chamber_indexes),
                      QGenericArgument(types.value(1).constData(), &row_indexes));
    }
}

void AnalyseDataPlotsWidget::onAxisUpdated(const QList<AxisParameter>& parameters)
{
    // The pages take new axis parameters under the name updateAxis.
    forwardAxis(widgets(), "updateAxis(const QList<LibLumetQt::AxisParameter>&)",
                "updateAxis(const QList<Korvan::LibLumetQt::AxisParameter>&)", parameters);
}

void AnalyseDataPlotsWidget::processNewChannelConfiguration(const QList<AxisParameter>& parameters)
{
    forwardAxis(widgets(), "processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>&)",
                "processNewChannelConfiguration(const QList<Korvan::LibLumetQt::AxisParameter>&)", parameters);
}

void AnalyseDataPlotsWidget::loadNewPlotSets(const LibLumetQt::Data::PlotSets&)
{
    // The histogram, 1D and 2D pages take their pages here when they are in place.
}

} // namespace Korvan::Gui
