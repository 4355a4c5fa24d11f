/*
 * Puts one horizontal threshold line, in the channel's colour, on a 1D dot plot and reports its
 * value through thresholdMoved once the user finishes dragging it. setThresholds moves the line
 * from outside, and can move its reference value with it.
 */
#include "visualization/dotplots/manualdotplot1d.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotitemthreshold.h"

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// Where the line starts, in plot units, until setThresholds moves it.
constexpr double initialThreshold = 10000.0;
constexpr double thresholdZ = 30.0;

} // namespace

ManualDotplot1d::ManualDotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent)
    : BasicDotplot1d(dataSet, channel, parent)
    , m_threshold(new ZoningEditor::PlotItemThreshold(this, initialThreshold, dataSet->channelColor(channel),
                                                      Qt::Horizontal, false))
{
    // A higher z draws the line over the plot's items of lower z.
    m_threshold->setZ(thresholdZ);
    // Any item that finishes a move triggers the check, and it runs inside guardedCall, which
    // reports a failure.
    connect(this, &ZoningDotPlot::itemDoneBeingMoved, this,
            [this] { LibLumetGui::guardedCall(this, [this] { onThresholdMoved(); }); });
}

ManualDotplot1d::~ManualDotplot1d() = default;

QString ManualDotplot1d::fileNamePrefix() const
{
    return QStringLiteral("ManualDotplot1D_channel") + dataSet()->channelName(channel());
}

void ManualDotplot1d::setThresholds(const std::map<std::size_t, std::size_t>& thresholds, bool reference)
{
    const auto value = static_cast<double>(thresholds.at(channel()));
    m_threshold->setPosition(value);
    if (reference)
        m_threshold->setReferenceValue(value);
}

void ManualDotplot1d::onThresholdMoved()
{
    // A value at or below zero snaps to 0 before it is reported, so a drag to -120 emits 0.
    if (m_threshold->value() <= 0)
        m_threshold->setPosition(0);
    emit thresholdMoved(m_threshold->value());
}

} // namespace Korvan::Gui::Visualization::Dotplots
