/*
 * Holds the five tab pages of the analysis view and relays selection, axis and channel updates to
 * them. Selection and axis calls are looked up on each page's meta-object by slot signature, in
 * two spellings. Each call is invoked with the slot's own declared parameter type, and a page
 * without the slot is skipped. Plot sets and edit rights go straight to the histogram, 1D and 2D
 * pages. Only the 1D and 2D pages' heavy-processing signals are relayed outward.
 */
#include "pages/analyze/analysedataplotswidget.h"

#include "pages/analyze/histogramplotswidget.h"
#include "pages/analyze/pendingplotpage.h"
#include "pages/analyze/populationattributespopup.h"
#include "pages/analyze/populationeditor.h"
#include "visualization/plotexporter.h"
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplot2dwidget.h"
#include "visualization/dotplot3dwidget.h"
#include "visualization/dotplots/dotplot2d.h"

#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include <QGuiApplication>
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
    // The short spelling wins when a page has both. indexOfSlot needs the normalized form, so the
    // signature is normalized before lookup. For example, spaces after commas are dropped.
    const QMetaObject* meta = page->metaObject();
    if (LibLumetQt::hasSlot(page, shortForm))
        return meta->indexOfSlot(QMetaObject::normalizedSignature(shortForm).constData());
    if (LibLumetQt::hasSlot(page, fullForm))
        return meta->indexOfSlot(QMetaObject::normalizedSignature(fullForm).constData());
    return -1;
}

// Each page that has the slot under either spelling is called with the same parameter list. The
// others are skipped silently.
void forwardAxis(const QList<QWidget*>& pages, const char* shortForm, const char* fullForm,
                 const QList<AxisParameter>& parameters)
{
    for (QWidget* page : pages) {
        const int index = slotOf(page, shortForm, fullForm);
        if (index < 0)
            continue;
        const QMetaMethod method = page->metaObject()->method(index);
        // The argument is typed with the type name the page's slot itself declares, so the call
        // matches whichever spelling that page used. AutoConnection makes the call directly when
        // the page lives in the caller's thread.
        method.invoke(page, Qt::AutoConnection, QGenericArgument(method.parameterTypes().value(0).constData(), &parameters));
    }
}

// The call is made by name with one bool argument, for pages known only as QWidget. A null page or
// one without the slot is left alone.
void invokeIfPresent(QWidget* page, const char* name, const char* signature, bool flag)
{
    if (page != nullptr && LibLumetQt::hasSlot(page, signature))
        QMetaObject::invokeMethod(page, name, Qt::AutoConnection, Q_ARG(bool, flag));
}

} // namespace

AnalyseDataPlotsWidget::AnalyseDataPlotsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter,
                                               QWidget* parent, PageFactory make3dPage)
    : TabWidget(parent)
    , m_dataSet(dataSet)
{
    // Contract: a data set. Every page is built on it, and the population asker captures it.
    Expects(dataSet != nullptr);
    setObjectName(QStringLiteral("AnalyseDataPlotsWidget"));
    resizeTabsWithWidth = true;
    StyleSheetRegistry::instance().registerWidget(QPointer<QWidget>(tabBar()), StyleSheetRegistry::TabBar);

    // These three pages and the population editor are created without a parent. They are placed in
    // the tab widget by the addTab calls below.
    m_histogram = new HistogramPlotsWidget(dataSet, &plotExporter, nullptr);
    m_dotplot1d = new Dotplot1dWidget(dataSet, &plotExporter, nullptr);
    m_dotplot2d = new Dotplot2dWidget(dataSet, &plotExporter, nullptr);
    // A polygon drawn with auto-population on becomes a population named by the user.
    m_dotplot2d->setPopulationAsker([dataSet](QWidget* parent) {
        // The asker is called with the widget to parent the dialog. The suggested name and colour
        // are fixed here.
        return Populations::askNewPopulation(dataSet, tr("New Population"), QColor(179, 124, 78), parent);
    });
    // Choice of the third page: a given factory always wins. Otherwise the offscreen platform gets
    // a placeholder page and any other platform gets the OpenGL page.
    QWidget* dotplot3d = nullptr;
    if (make3dPage)
        dotplot3d = make3dPage(dataSet, this);
    else if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        // Without a display the 3D view cannot be drawn, and its offscreen surface outlives the
        // window: a stand-in holds its place.
        dotplot3d = new PendingPlotPage(tr("3D dot plot"), this);
    else
        dotplot3d = new Dotplot3dWidget(dataSet, this);
    // The factory's page and the placeholder also get this name, so the 3D tab can be found by it
    // whatever was built.
    dotplot3d->setObjectName(QStringLiteral("Dotplot3dWidget"));
    m_populationEditor = new Populations::PopulationEditor(dataSet);

    // The order of these calls fixes the tab indexes of the Tab enumeration: Histogram 0 through
    // PopulationEditor 4. Inserting a tab shifts every later value.
    addTab(tr("Histogram"), m_histogram);
    addTab(tr("1D dot plot"), m_dotplot1d);
    addTab(tr("2D dot plot"), m_dotplot2d);
    addTab(tr("3D dot plot"), dotplot3d);
    addTab(tr("Population Editor"), m_populationEditor);

    connect(m_dotplot1d, &Dotplot1dWidget::heavyProcessingStarted, this, &AnalyseDataPlotsWidget::heavyProcessingStarted);
    connect(m_dotplot1d, &Dotplot1dWidget::heavyProcessingFinished, this, &AnalyseDataPlotsWidget::heavyProcessingFinished);
    connect(m_dotplot2d, &Dotplot2dWidget::heavyProcessingStarted, this, &AnalyseDataPlotsWidget::heavyProcessingStarted);
    connect(m_dotplot2d, &Dotplot2dWidget::heavyProcessingFinished, this, &AnalyseDataPlotsWidget::heavyProcessingFinished);
    // Opens on index 1, the 1D dot plot.
    setCurrentIndex(Dotplot1D);
}

QWidget* AnalyseDataPlotsWidget::page(int tab) const
{
    const auto pages = widgets();
    // Contract: 0 to 4 with the five tabs added by the constructor.
    Expects(tab >= 0 && tab < pages.size());
    return pages[tab];
}

void AnalyseDataPlotsWidget::setEditable(bool editable)
{
    m_histogram->setZoningEditable(editable);
    m_dotplot1d->setZoningEditable(editable);
    m_dotplot2d->setZoningEditable(editable);
    // The editor's type is not known here, so its buttons are switched through the slot by name.
    invokeIfPresent(m_populationEditor, "setActionsEnabled", "setActionsEnabled(bool)", editable);
}

void AnalyseDataPlotsWidget::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                       const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    // Static, so the two spellings are built once for all calls.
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
        // Two arguments, each typed from the slot's own parameter list, in the order chambers,
        // rows.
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
    // Same relay as onAxisUpdated, under this slot's own name.
    forwardAxis(widgets(), "processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>&)",
                "processNewChannelConfiguration(const QList<Korvan::LibLumetQt::AxisParameter>&)", parameters);
}

void AnalyseDataPlotsWidget::loadNewPlotSets(const LibLumetQt::Data::PlotSets& sets)
{
    // The histogram takes every set, and the 1D and 2D pages take only their own kind. The 3D page
    // and the population editor get no plot sets here.
    m_histogram->loadNewPlotSets(sets);
    m_dotplot1d->loadNewPlotSets(sets.dotplots1D);
    m_dotplot2d->loadNewPlotSets(sets.dotplots2D);
}

} // namespace Korvan::Gui
