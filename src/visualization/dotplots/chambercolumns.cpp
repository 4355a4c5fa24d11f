/*
 * Reads a chamber's buffered droplets straight from the pipeline's buffer model, and one channel's
 * values as a single column pointer with one value per droplet.
 */
#include "visualization/dotplots/chambercolumns.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dropletpipeline/buffermodel.h"
#include "liblumetqt/dropletpipeline/pipelineset.h"
#include "liblumetqt/dropletpipeline/simplemodelbuffer.h"
#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/zoneddropletcolumns.h"

#include <gsl/assert>

namespace Korvan::Gui::Visualization::Dotplots {

const LibLumet::ZonedDropletColumns& chamberColumns(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                    LibLumet::Index chamber)
{
    Expects(chamber.position < LibLumetQt::Data::pipelineChamberCount(dataSet));
    return dataSet->pipeline().bufferModel().buffer(chamber.position).droplets();
}

const std::uint64_t* channelValues(const LibLumet::DropletColumns& fields, std::uint64_t channel)
{
    // An empty store gives null before any channel lookup, so it never throws.
    if (fields.empty())
        return nullptr;
    const auto column = fields.columnOf(channel);
    // columnOf gives channelCount when no column holds the channel.
    if (column == fields.channelCount())
        LibLumet::throwMissingFluorescence(channel);
    // In a ragged store a column may lack some droplets' values, so every droplet is checked
    // first; a single gap throws.
    if (fields.ragged()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields.carries(i, column))
                LibLumet::throwMissingFluorescence(channel);
        }
    }
    return fields.column(column);
}

} // namespace Korvan::Gui::Visualization::Dotplots
