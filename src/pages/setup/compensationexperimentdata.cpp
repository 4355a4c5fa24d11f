/*
 * Thin adapters that let the compensation chamber step read the loaded experiment: row and chamber
 * counts, the chambers behind list rows, chamber and channel labels, and the channel ids. Each one
 * forwards to the data set or its experiment and keeps no state of its own.
 */
#include "pages/setup/compensationexperimentdata.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QAbstractItemModel>

#include <stdexcept>

namespace Korvan::Gui {

std::size_t experimentRowCount(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    const QAbstractItemModel* model = dataSet.chamberNameFilterModel();
    // A data set without a chamber-name model counts as zero rows; gsl::narrow throws rather than
    // wrapping if the model ever reports a negative row count.
    return model == nullptr ? 0 : gsl::narrow<std::size_t>(model->rowCount(QModelIndex()));
}

std::vector<LibLumet::Index> rowChambers(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                         const QList<LibLumetQt::ExperimentMvc::SortedIndex>& rows)
{
    const auto chambers = dataSet.toChamberIndices(rows);
    // Copies the data set's chamber indices into a vector and keeps their order.
    return {chambers.begin(), chambers.end()};
}

QString chamberLabel(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    // The contract is checked before the experiment is asked for the chamber, so an index at or
    // past the chamber count fails here instead of reaching the lookup.
    Expects(chamber.position < dataSet.chamberCount());
    return QString::fromStdWString(dataSet.experiment().chamber(chamber).displayName());
}

QString chamberTypesText(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    return dataSet.channelTypeLetters(chamber);
}

std::vector<std::uint64_t> experimentChannels(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    return dataSet.channelIds();
}

QString channelLabel(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::uint64_t channel)
{
    const auto& channels = dataSet.experiment().channels();
    const auto found = channels.find(channel);
    // The explicit find and throw give the same std::out_of_range that map::at would, for a
    // channel id the experiment lacks.
    if (found == channels.end())
        throw std::out_of_range("invalid map<K, T> key");
    return QString::fromStdWString(found->second.fluorophore);
}

std::size_t experimentChamberCount(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    return dataSet.chamberCount();
}

std::size_t experimentChannelCount(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    return dataSet.channelCount();
}

} // namespace Korvan::Gui
