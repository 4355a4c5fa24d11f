#include "visualization/dotplots/plotwithsettingspopup.h"

#include "visualization/dotplots/plotsettingswidget.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include "zoningeditor/plotnavigator.h"

#include <gsl/assert>

namespace Korvan::Gui::Visualization::Dotplots {

PlotWithSettingsPopup::PlotWithSettingsPopup(LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

PlotWithSettingsPopup::~PlotWithSettingsPopup() = default;

PlotSettingsContent PlotWithSettingsPopup::settingsContent(const ZoningEditor::PlotNavigator& navigator) const
{
    PlotSettingsContent content;
    const auto parameters = LibLumetQt::Data::axisParametersOf(m_dataSet);
    if (parameters.isEmpty())
        return content;
    const auto channel = settingsChannel();
    for (const auto& parameter : parameters) {
        content.channelNames.append(parameter.label);
        if (parameter.channelId == channel)
            content.yChannel = parameter.label;
    }
    const auto bounds = navigator.currentBounds();
    content.yLowerBound = bounds.yMin;
    content.yUpperBound = bounds.yMax;
    return content;
}

PlotWithSettingsPopup::SettingsPopup PlotWithSettingsPopup::createSettingsPopup(const PlotSettingsContent& content,
                                                                               QWidget* plot)
{
    Expects(plot != nullptr);
    auto* widget = new PlotSettingsWidget(content);
    auto popup = std::make_unique<LibLumetGui::PopUpWidget>(plot, widget, QSize(600, 420), nullptr, false,
                                                           LibLumetQt::backgroundRect());
    popup->moveable = true;
    popup->setTransparentBackdrop();
    return {widget, std::move(popup)};
}

} // namespace Korvan::Gui::Visualization::Dotplots
