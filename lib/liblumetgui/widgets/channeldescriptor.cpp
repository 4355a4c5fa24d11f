/*
 * Builds the text and descriptor the channel selector buttons show for each channel of an
 * experiment data set. channelDescriptors walks the data set's channel ids and pairs each id's
 * colour with the label from channelLabel.
 */
#include "liblumetgui/widgets/channeldescriptor.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/datamodelconstants.h"

#include <gsl/gsl>

namespace Korvan::LibLumetGui {

QString channelLabel(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::size_t channel)
{
    const auto names = LibLumetQt::channelColorNames();
    QString name;
    // Ids above the int32 range skip the colour-name lookup, so gsl::narrow cannot throw; such ids
    // get an empty name before the fluorophore.
    if (channel <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        const auto found = names.find(gsl::narrow<std::int32_t>(channel));
        if (found != names.end())
            name = found->second;
    }
    return name + QStringLiteral(" (") + dataSet.channelFluorophore(channel) + QStringLiteral(")");
}

QList<ChannelDescriptor> channelDescriptors(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    QList<ChannelDescriptor> descriptors;
    for (const auto channel : dataSet.channelIds())
        descriptors.append({dataSet.channelColor(channel), channelLabel(dataSet, channel), channel});
    return descriptors;
}

} // namespace Korvan::LibLumetGui
