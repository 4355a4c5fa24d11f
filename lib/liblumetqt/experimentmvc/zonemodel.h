#pragma once

#include "liblumetqt/experimentmvc/announcedtablemodel.h"
#include "liblumetqt/model/dropletwithzones.h"


namespace Korvan::LibLumetQt {

namespace Data {
class ExperimentDataSet;
}

// The zones of the applied zoning with three check marks that the population editor keeps:
// visible, positive (the population's zones) and negative (its specific negative zones). The
// lists survive resets and may hold zones the zoning no longer has. The rows are the zones last
// announced (taken from the applied zoning when a reset ends); names are read under the data set's
// read lock, only tried: empty while a writer holds it.
class ZoneModel : public ExperimentMvc::AnnouncedTableModel
{
    Q_OBJECT

public:
    ZoneModel(Data::ExperimentDataSet* dataSet, QObject* parent);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The value is not read: the call toggles the mark.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void addVisibleZones(const LibLumet::ZoneContainer_t& zones);
    void clearVisibleZones();
    void setPositiveZones(const LibLumet::ZoneContainer_t& zones);
    void setNegativeZones(const LibLumet::ZoneContainer_t& zones);
    void refreshCheckStates();

    const LibLumet::ZoneContainer_t& visibleZones() const { return m_visible; }
    const LibLumet::ZoneContainer_t& positiveZones() const { return m_positive; }
    const LibLumet::ZoneContainer_t& negativeZones() const { return m_negative; }

protected slots:
    void resetInternalData();

signals:
    void zoneCheckedChanged(Korvan::LibLumet::ZoneContainer_t positives, Korvan::LibLumet::ZoneContainer_t negatives);

private:

    Data::ExperimentDataSet* m_dataSet;
    LibLumet::ZoneContainer_t m_visible;
    LibLumet::ZoneContainer_t m_positive;
    LibLumet::ZoneContainer_t m_negative;
};

} // namespace Korvan::LibLumetQt
