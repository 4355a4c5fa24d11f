#pragma once

#include <QString>

class QLayout;
class QPushButton;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetGui {
class ChannelSelectionWidget;
class ContrastAdjustmentButtons;
} // namespace Korvan::LibLumetGui

namespace Korvan::Gui::Visualization::ChamberWidgets {

class AbstractChamberVisualizationWidgetWithPixmap;

// The controls that every panel around a chamber image builds the same way.

// Styles the contrast buttons (small text buttons, plus and minus icons) and wires them both ways
// to the image.
void connectContrastButtons(LibLumetGui::ContrastAdjustmentButtons* buttons,
                            AbstractChamberVisualizationWidgetWithPixmap* image);

// One button per channel of the data set's experiment, driving the image's channel.
LibLumetGui::ChannelSelectionWidget* makeChannelSelection(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                          AbstractChamberVisualizationWidgetWithPixmap* image);

// Puts new channel buttons in the place of the old ones, which are deleted later; returns the new.
LibLumetGui::ChannelSelectionWidget* replaceChannelSelection(QLayout* layout, LibLumetGui::ChannelSelectionWidget* old,
                                                             const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                             AbstractChamberVisualizationWidgetWithPixmap* image);

// A small-style push button registered for the size switches.
QPushButton* makeSmallButton(const QString& text, const QString& toolTip);

} // namespace Korvan::Gui::Visualization::ChamberWidgets
