/*
 * Declares ChamberDisplay, a widget that owns the chamber image and its control strip. It exposes
 * the image and each control through accessors, forwards three signals, and passes the selection,
 * population, exclusion and polygon slots on to the image.
 */
#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/display/colormode.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/populationselection.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetGui {
class ChannelSelectionWidget;
class ContrastAdjustmentButtons;
} // namespace Korvan::LibLumetGui
namespace Korvan::Gui::Visualization::ChamberWidgets {
class ChamberWithPopulationWidget;
}

namespace Korvan::Gui {

class ColorModeWidget;

// The chamber image with population overlay that pages put beside their dot plots, above a strip
// of controls: dot-plot colour mode and overlay opacity, channel, contrast and droplet exclusion.
class ChamberDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit ChamberDisplay(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // "Exclude", "Restore" and "Exclude displayed population"; "Cancel" stays enabled.
    void setExclusionButtonsEnabled(bool enabled);

    // These accessors return child widgets that this display made; callers must not delete them.
    Visualization::ChamberWidgets::ChamberWithPopulationWidget* chamberImage() const { return m_chamberImage; }
    LibLumetGui::ChannelSelectionWidget* channelSelection() const { return m_channelSelection; }
    ColorModeWidget* colorModeWidget() const { return m_colorModeWidget; }
    LibLumetGui::ContrastAdjustmentButtons* contrastButtons() const { return m_contrastButtons; }

signals:
    // Emitted with each colour mode chosen in the colour mode widget.
    void changeColorMode(Korvan::LibLumetQt::ColorMode mode);
    void exclusionChanged();
    // Re-emitted when the chamber image is clicked.
    void clicked();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void onPopulationSelected(Korvan::LibLumetQt::PopulationSelection populations);
    void onClearPopulationSelection();
    void updatePopulations();
    void onExclusionChanged();
    void cancelPolygonCreation();
    // The argument is ignored; only the data set's channels are checked.
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeColorModeBox();
    QWidget* makeChannelBox();
    QWidget* makeExclusionBox();
    void rebuildChannels();

    // Not owned; the data set must outlive this widget, since its signal and its channel queries
    // are used throughout.
    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    Visualization::ChamberWidgets::ChamberWithPopulationWidget* m_chamberImage = nullptr;
    // Holds the channel selection so that it can be swapped when an experiment loads or is added.
    QVBoxLayout* m_channelBoxLayout = nullptr;
    // Points at the current selection widget and changes on every rebuild, so callers should not
    // keep an old pointer.
    LibLumetGui::ChannelSelectionWidget* m_channelSelection = nullptr;
    ColorModeWidget* m_colorModeWidget = nullptr;
    LibLumetGui::ContrastAdjustmentButtons* m_contrastButtons = nullptr;
    QPushButton* m_excludeButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_excludePopulationButton = nullptr;
};

} // namespace Korvan::Gui
