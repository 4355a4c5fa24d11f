#pragma once

#include "visualization/dotplots/plotsettingscontent.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include <cstdint>
#include <memory>
#include <utility>

class QPushButton;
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

    // The small round button in the plot's lower left corner that opens the pop-up; the caller
    // connects its click and places it again on every resize.
    static QPushButton* createSettingsButton(QWidget* plot);
    static void placeSettingsButton(QPushButton& button, const QWidget& plot);

    // A handler for a pop-up signal: every change applies at once, and a failure is reported
    // while the pop-up stays open.
    template <typename Function>
    static auto guardedHandler(QWidget* plot, Function function)
    {
        return [plot, function](auto... values) { LibLumetGui::guardedCall(plot, [&] { function(values...); }); };
    }

protected:
    LibLumetQt::Data::ExperimentDataSet* settingsDataSet() const { return m_dataSet; }

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::Visualization::Dotplots
