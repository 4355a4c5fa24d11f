#pragma once

#include "liblumetqt/experimentmvc/announcedtablemodel.h"
#include "liblumetqt/experimentmvc/itemmodelfunctions.h"
#include "liblumetqt/model/populationindex.h"


#include <optional>
#include <vector>

namespace Korvan::LibLumetQt {

namespace Data {
class ExperimentDataSet;
}

using OptionalPopulation = std::optional<Population::Index>;

// The experiment's populations as a table of colour, name and a check mark. At most one
// population is checked: the selected one, whose zones the dot plots highlight. The rows are the
// ones last announced (taken from the experiment when an announcement ends); names, colours and
// zones are read under the data set's read lock, only tried: empty while a writer holds it.
class PopulationModel : public ExperimentMvc::AnnouncedTableModel
{
    Q_OBJECT

public:
    PopulationModel(Data::ExperimentDataSet* dataSet, QObject* parent);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void beginPopulationRemoval(Population::Index population);
    void endPopulationRemoval();
    // Closes the insertion that beginAppendRow announced.
    void endAppendRow();
    // Empty while a writer holds the lock.
    std::vector<std::size_t> selectedPopulationZones() const;
    const OptionalPopulation& selectedPopulation() const { return m_selected; }

signals:
    void populationSelectionChanged(Korvan::LibLumetQt::OptionalPopulation pop);

protected slots:
    void resetInternalData();

public slots:
    void beginReset();
    void endReset();
    void onPopulationUpdated(Korvan::LibLumetQt::Population::Index population_index);
    void selectionChangedInSomeView(Korvan::LibLumetQt::OptionalPopulation pop);

private:
    void announceRow(std::size_t population);

    Data::ExperimentDataSet* m_dataSet;
    OptionalPopulation m_selected;
};

} // namespace Korvan::LibLumetQt

Q_DECLARE_METATYPE(Korvan::LibLumetQt::OptionalPopulation)
