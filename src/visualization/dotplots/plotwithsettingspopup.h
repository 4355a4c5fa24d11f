#pragma once

#include "visualization/dotplots/plotsettingscontent.h"

#include <cstdint>
#include <memory>
#include <utility>

class QWidget;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetGui {
class PopUpWidget;
}

namespace Korvan::ZoningEditor {
class PlotNavigator;
}

namespace Korvan::Gui::Visualization::Dotplots {

class PlotSettingsWidget;

// Mixed into the plots that open a settings pop-up: fills what every plot shows (channels and
// vertical bounds) and builds the movable pop-up around a PlotSettingsWidget.
class PlotWithSettingsPopup
{
public:
    // Contract: a data set (not owned).
    explicit PlotWithSettingsPopup(LibLumetQt::Data::ExperimentDataSet* dataSet);
    virtual ~PlotWithSettingsPopup();
    PlotWithSettingsPopup(const PlotWithSettingsPopup&) = delete;
    PlotWithSettingsPopup& operator=(const PlotWithSettingsPopup&) = delete;

    // The channel that the vertical section preselects.
    virtual std::uint64_t settingsChannel() const = 0;

    // The channel labels, the preselected vertical channel and the navigator's vertical bounds.
    PlotSettingsContent settingsContent(const ZoningEditor::PlotNavigator& navigator) const;

    struct SettingsPopup
    {
        PlotSettingsWidget* widget;
        std::unique_ptr<LibLumetGui::PopUpWidget> popup;
    };
    // A 600 by 420 movable pop-up over the window's background, parented to the plot (contract:
    // not null), with a transparent backdrop. The caller connects the widget and runs the pop-up
    // through the dialog service.
    static SettingsPopup createSettingsPopup(const PlotSettingsContent& content, QWidget* plot);

protected:
    LibLumetQt::Data::ExperimentDataSet* settingsDataSet() const { return m_dataSet; }

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::Visualization::Dotplots
