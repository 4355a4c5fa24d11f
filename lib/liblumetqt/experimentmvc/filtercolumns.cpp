/*
 * Turns the first-column layout and the model's channel and population counts into the column
 * bounds that the filter models test against.
 */
#include "liblumetqt/experimentmvc/filtercolumns.h"

#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/experimentmodelcolums.h"
#include "liblumetqt/regulated/regulatorydataservice.h"

#include <gsl/narrow>

namespace Korvan::LibLumetQt::ExperimentMvc {

FilterColumns filterColumnsOf(const ExperimentModel* model)
{
    // A null model counts as zero channels and zero populations, so references and base both equal
    // first.
    const std::size_t channels = model == nullptr ? 0 : model->channelCount();
    const std::size_t populations = model == nullptr ? 0 : model->populationCount();
    FilterColumns columns;
    columns.regulated = RegulatoryDataService::isRegulated();
    const auto layout = ExperimentModelColums::firstColumnLayout(columns.regulated);
    columns.first = layout.count;
    columns.context = layout.context;
    columns.protocol = layout.protocol;
    columns.dropletCount = layout.dropletCount;
    // Each channel adds three reference columns and each population adds eight. With first 9, 2
    // channels and 1 population, references is 15 and base is 23.
    columns.references = columns.first + gsl::narrow<int>(3 * channels);
    columns.base = columns.references + gsl::narrow<int>(8 * populations);
    return columns;
}

} // namespace Korvan::LibLumetQt::ExperimentMvc
