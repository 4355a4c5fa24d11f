/*
 * Shared helpers for plots that have a settings pop-up. settingsContent fills the channel list and
 * the vertical bounds from the data set and a navigator. createSettingsPopup wraps a
 * PlotSettingsWidget in a movable pop-up. The settings button is created and placed at a fixed
 * offset from the plot's lower left corner.
 */
#include "visualization/dotplots/plotwithsettingspopup.h"

#include "visualization/dotplots/plotsettingswidget.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/datamodelconstants.h"

#include "zoningeditor/plotnavigator.h"

#include <gsl/assert>

#include <QPushButton>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// The button's distance from the left and bottom edges, and the length of its side, in pixels.
constexpr int buttonOffset = 40;
constexpr int buttonSide = 24;

} // namespace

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
    // Without axis parameters the content is empty: no channel names, no vertical selector, and
    // both bounds at 0.
    if (parameters.isEmpty())
        return content;
    const auto channel = settingsChannel();
    for (const auto& parameter : parameters) {
        content.channelNames.append(parameter.label);
        // If no parameter has the settings channel, yChannel stays empty and the vertical section
        // shows no selector; if several parameters have it, the last label wins.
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

QPushButton* PlotWithSettingsPopup::createSettingsButton(QWidget* plot)
{
    Expects(plot != nullptr);
    auto* button = new QPushButton(plot);
    button->setObjectName(QStringLiteral("settings_btn"));
    placeSettingsButton(*button, *plot);
    button->setIcon(QIcon(QStringLiteral(":/images/parameters.png")));
    button->setIconSize(QSize(16, 16));
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton{border-radius: 10px; background-color:white}QPushButton:hover{background-color:") +
        LibLumetQt::InterfaceColors::lightGrey + QStringLiteral("}"));
    return button;
}

void PlotWithSettingsPopup::placeSettingsButton(QPushButton& button, const QWidget& plot)
{
    // The top left corner sits 40 pixels in from the left and 40 up from the bottom, so in a plot
    // 300 pixels high the 24 pixel button spans y 260 to 284.
    button.setGeometry(buttonOffset, plot.height() - buttonOffset, buttonSide, buttonSide);
}

} // namespace Korvan::Gui::Visualization::Dotplots
