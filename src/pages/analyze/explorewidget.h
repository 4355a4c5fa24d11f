#pragma once

#include "pages/widgetwithchamberselection.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"
#include "liblumetqt/display/axisparameter.h"

#include <QList>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ExploreChamberDisplay;
class LeftMenu;

// The "Explore Vessims" page of the ANALYZE DATA section: one chamber at a time, chosen in the
// left menu, with its image, where the droplets of a population are highlighted and excluded.
class ExploreWidget : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    explicit ExploreWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // The chamber display follows the permission to analyse the experiment; the rest stays usable.
    void updatePermissions();

    LeftMenu* leftMenu() const { return m_leftMenu; }
    ExploreChamberDisplay* display() const { return m_display; }

signals:
    void exclusionChanged();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex> indexes);
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void onExclusionChanged();

protected:
    void applyChamberSelection(IndexList_t indexes) override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    LeftMenu* m_leftMenu = nullptr;
    ExploreChamberDisplay* m_display = nullptr;
};

} // namespace Korvan::Gui
