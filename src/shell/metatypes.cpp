/*
 * Registers value types with Qt's meta-type system so that queued connections can copy them
 * between threads. Each call names the type with a string. Several types are registered two or
 * three times under different spellings, so a connection or invokeMethod that uses any of those
 * spellings finds the same type.
 */
#include "shell/metatypes.h"

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/display/colormode.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/zoning/populationselection.h"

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

    // The string argument also registers that spelling as a name of the type, so Image resolves to
    // the image-processing type.
    qRegisterMetaType<LibImageProcessing::Image>("Image");
    qRegisterMetaType<LibLumetQt::Data::PlotSets>("LibLumetQt::Data::PlotSets");
    // The short and the full namespace spelling both map to one type, so connections written
    // either way resolve.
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
    // A queued call copies only the pointer, not the renderer it points to.
    qRegisterMetaType<QwtPlotRenderer*>("QwtPlotRenderer*");
    qRegisterMetaType<QList<LibLumet::Index>>("QList<Korvan::LibLumet::Index>");
    qRegisterMetaType<QList<SortedIndex>>("QList<LibLumetQt::ExperimentMvc::SortedIndex>");
    // Zone lists and selections go from the dot plots and the zone model to the chamber images.
    qRegisterMetaType<LibLumet::ZoneContainer_t>("Korvan::LibLumet::ZoneContainer_t");
    qRegisterMetaType<LibLumet::ZoneContainer_t>("LibLumet::ZoneContainer_t");
    qRegisterMetaType<LibLumetQt::PopulationSelection>("Korvan::LibLumetQt::PopulationSelection");
    qRegisterMetaType<LibLumetQt::PopulationSelection>("LibLumetQt::PopulationSelection");
    qRegisterMetaType<LibLumetQt::OptionalPopulation>("Korvan::LibLumetQt::OptionalPopulation");
    // ColorMode and OptionalPopulation are registered under their fully qualified names only.
    qRegisterMetaType<LibLumetQt::ColorMode>("Korvan::LibLumetQt::ColorMode");
}

} // namespace Korvan::Gui
