#pragma once

#include "liblumetqt/model/dropletwithzones.h"

#include <QWidget>

#include <cstdint>
#include <map>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {
class ColoredBallWidget;
}

namespace Korvan::Gui::Populations {

// A grid of Positive, Negative and Undefined boxes per channel (ids 0 to 6) that picks the
// threshold zones whose channel states match, and shows a list of zones back as boxes.
class ZonesPosititySelector : public QWidget
{
    Q_OBJECT

public:
    // The ids of the three boxes of a channel's group.
    enum Box : int { Negative = 0, Positive = 1, Undefined = 2 };
    static constexpr std::uint64_t ChannelRows = 7;

    // Contract: a data set.
    ZonesPosititySelector(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // Sets the boxes to show the zones, without emitting; a channel in which the zones differ
    // shows Undefined and the warning label.
    void displayZones(const LibLumet::ZoneContainer_t& zones);
    QLabel* warningLabel() const { return m_warning; }

signals:
    void classesChanged(Korvan::LibLumet::ZoneContainer_t zones);

public slots:
    // Emits the zones, ascending, whose channel states pass every channel's boxes.
    void recomputeCheckedElements();
    // Shows the rows of the experiment's channels, named and coloured, and hides the others.
    void updateCheckBoxList();

private:
    QCheckBox* makeBox(const QString& namePrefix, std::uint64_t channel);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QGridLayout* m_grid = nullptr;
    std::map<std::uint64_t, QLabel*> m_labels;
    std::map<std::uint64_t, ColoredBallWidget*> m_balls;
    std::map<std::uint64_t, QButtonGroup*> m_groups;
    QLabel* m_warning = nullptr;
    bool m_enabled = true;
};

} // namespace Korvan::Gui::Populations
