#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <cstddef>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetGui {

// One channel as the channel selectors show it: its colour, its label (the button's tool tip)
// and its id in the experiment.
struct ChannelDescriptor
{
    QColor color;
    QString label;
    std::size_t channelId = 0;
};

// The translated colour name, then the fluorophore in parentheses, e.g. "Blue (FAM)". An id
// without a colour name gives an empty name.
QString channelLabel(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::size_t channel);

// One descriptor per channel of the experiment, in ascending id.
QList<ChannelDescriptor> channelDescriptors(const LibLumetQt::Data::ExperimentDataSet& dataSet);

} // namespace Korvan::LibLumetGui
