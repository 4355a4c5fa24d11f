#include "shell/metatypes.h"

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"
#include "liblumetqt/model/populationindex.h"

#include "libzavcore/image.h"

#include <qwt_legend_data.h>
#include <qwt_plot_renderer.h>

#include <QAbstractItemModel>
#include <QList>
#include <QMetaType>
#include <QPersistentModelIndex>

namespace Korvan::Gui {

void registerMetaTypes()
{
    using AxisParameter = LibLumetQt::AxisParameter;
    using SortedIndex = LibLumetQt::ExperimentMvc::SortedIndex;
    using PopulationIndex = LibLumetQt::Population::Index;

    qRegisterMetaType<LibImageProcessing::Image>("Image");
    qRegisterMetaType<LibLumetQt::Data::PlotSets>("LibLumetQt::Data::PlotSets");
    qRegisterMetaType<AxisParameter>("LumetQt::AxisParameter");
    qRegisterMetaType<AxisParameter>("LibLumetQt::AxisParameter");
    qRegisterMetaType<QList<AxisParameter>>("QList<LibLumetQt::AxisParameter>");
    qRegisterMetaType<LibLumet::Index>("LibLumet::Index");
    qRegisterMetaType<SortedIndex>("LumetQt::ExperimentMvc::SortedIndex");
    qRegisterMetaType<SortedIndex>("LibLumetQt::ExperimentMvc::SortedIndex");
    qRegisterMetaType<LibLumet::CompensationWithName>("LibLumet::CompensationWithName");
    qRegisterMetaType<LibLumet::Compensation>("LibLumet::Compensation");
    qRegisterMetaType<PopulationIndex>("Population::Index");
    qRegisterMetaType<PopulationIndex>("LibLumetQt::Population::Index");
    qRegisterMetaType<Qt::SortOrder>("Qt::SortOrder");
    qRegisterMetaType<QList<QPersistentModelIndex>>("QList<QPersistentModelIndex>");
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>("QAbstractItemModel::LayoutChangeHint");
    qRegisterMetaType<std::size_t>("std::size_t");
    qRegisterMetaType<QList<QwtLegendData>>("QList<QwtLegendData>");
    qRegisterMetaType<QwtPlotRenderer*>("QwtPlotRenderer*");
    qRegisterMetaType<QList<LibLumet::Index>>("QList<Korvan::LibLumet::Index>");
    qRegisterMetaType<QList<SortedIndex>>("QList<LibLumetQt::ExperimentMvc::SortedIndex>");
}

} // namespace Korvan::Gui
