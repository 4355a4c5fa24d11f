/*
 * Builds the uncertainty-curve tab from three UDotPlot instances, each starting on a non-linear
 * axis, and registers two exports with the plot exporter; both render images of the first plot per
 * population. The legend built by sidePanel has four icon rows. Its third row's label is kept and
 * rewritten from the first plot's minUncertityFound signal, so the stated optimum follows that
 * plot only. optimumText serves both that label and the sizing of the legend row.
 */
#include "pages/results/viewresultsuncertaintygraph.h"

#include "visualization/plotexporter.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/display/displayhelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <mutex>

// Q_INIT_RESOURCE has to be invoked outside any namespace, hence this file-level helper; it
// registers the resource named results before the legend loads its icon paths.
static void initResultsResource()
{
    Q_INIT_RESOURCE(results);
}

namespace Korvan::Gui {

using Visualization::Dotplots::UDotPlot;

ViewResultsUncertaintyGraph::ViewResultsUncertaintyGraph(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                         PlotExporter& plotExporter, QWidget* parent)
    : ViewResultsPlot<UDotPlot>(
          createPlots(dataSet, {"blue_uncertainty_plot", "green_uncertainty_plot", "red_uncertainty_plot"}), dataSet, parent)
{
    setObjectName(QStringLiteral("ViewResultsUncertaintyGraph"));
    buildLayout(dataSet);
    const auto& plots = typedPlots();
    // Plot i starts with a non-linear axis, and box i of the scale panel is told that automatic
    // scaling is off, so panel boxes and plots share one index.
    for (std::size_t i = 0; i < plots.size(); ++i) {
        plots[i]->changeAxisScale(false);
        scalePanel()->scaleAutomaticallyChanged(i, false);
    }
    // The argument 3 goes to the exporter as it stands. Both registrations differ only in the
    // folder name passed to exportCurves, and both lambdas capture this, so the exporter must not
    // call them once the widget is gone.
    plotExporter.registerChamberExport(
        3, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& prefix) { return exportCurves(renderer, chambers, directory, prefix, QStringLiteral("Uncertainty_Curve")); });
    plotExporter.registerAllChambersExport(
        3, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& prefix) {
            return exportCurves(renderer, chambers, directory, prefix, QStringLiteral("Uncertainty_Curve_All_Chambers"));
        });
}

// Each number is rounded by roundForDisplay and then written with at most six significant digits
// ('g', 6): for example, 1234.5 stays "1234.5", while very large or very small values switch to
// exponent form.
QString ViewResultsUncertaintyGraph::optimumText(QPointF optimum)
{
    return tr("Optimal concentration (%1 cp/uL)\nminimizing uncertainty (%2%)")
        .arg(QString::number(LibLumetQt::roundForDisplay(optimum.x()), 'g', 6),
             QString::number(LibLumetQt::roundForDisplay(optimum.y()), 'g', 6));
}

QWidget* ViewResultsUncertaintyGraph::sidePanel()
{
    // call_once registers the resource a single time per process, however many legends are built.
    static std::once_flag once;
    std::call_once(once, [] { initResultsResource(); });
    auto* legend = new QGroupBox(QObject::tr("Legend"));
    legend->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const std::pair<const char*, QString> rows[] = {
        {":/images/legend_u_curve.png", QObject::tr("Uncertainty curve (CI 95%)")},
        {":/images/legend_u_curve_chamber.png", QObject::tr("Estimated chamber concentration")},
        {":/images/legend_u_curve_min.png", QObject::tr("Optimal concentration minimizing uncertainty")},
        {":/images/legend_u_lod.png", QObject::tr("Dynamic range limits")},
    };
    int row = 0;
    for (const auto& [icon, text] : rows) {
        auto* holder = new QPushButton(legend);
        holder->setFlat(true);
        holder->setStyleSheet(QStringLiteral("QPushButton{padding: 5; background-color: white ; width: 30;  height:20 ;}"));
        holder->setIcon(QPixmap(QString::fromLatin1(icon)).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        holder->setIconSize(QSize(20, 20));
        grid->addWidget(holder, row, 0, Qt::AlignCenter);
        auto* label = new QLabel(text, legend);
        label->setAlignment(Qt::AlignLeft);
        grid->addWidget(label, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Row 2 is the third entry, the optimum row, so its label is the one that the
        // minUncertityFound handler rewrites.
        if (row == 2) {
            m_optimumLabel = label;
            // The optimum arrives once the legend is laid out: its two lines get their room now,
            // so that they never run over the box's edge or the next line.
            const QString widest = optimumText(QPointF(88888.8, 88.8));
            // The sample text's bounding box, measured with the label's own font and its line
            // break, becomes the label's minimum size.
            label->setMinimumSize(label->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, widest).size());
        }
        ++row;
    }
    // This connect must follow the loop, because the handler uses m_optimumLabel, which the loop
    // sets.
    connect(typedPlots().front(), &UDotPlot::minUncertityFound, this, [this](QPointF optimum) {
        LibLumetGui::guardedCall(this, [&] { m_optimumLabel->setText(optimumText(optimum)); });
    });
    return legend;
}

QString ViewResultsUncertaintyGraph::exportCurves(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                                  const QString& directory, const QString& prefix, const QString& folderName)
{
    // Each image file is named with the exporter's prefix, an underscore, then the name that
    // exportFirstPlot supplies. prefix is captured by reference and lives only for this call.
    return exportFirstPlot(renderer, chambers, directory, folderName,
                           [&prefix](const QString& name) { return prefix + QLatin1Char('_') + name; });
}

} // namespace Korvan::Gui
