#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/display/colormode.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <vector>

class QGridLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// Three 2D plots with clickable zones, one per channel pair, in one column or in two; the zone the
// user clicks comes out as one signal with the plot's channel pair. Empty until `initialize`.
class DotplotTripletHolder : public QWidget
{
    Q_OBJECT

public:
    DotplotTripletHolder(QWidget* parent, bool two_columns);
    ~DotplotTripletHolder() override;

    // Creates the plots and places them: plot i at row i, or with two columns at row i % 2,
    // column i / 2; each in colour mode 1. Contract: called once, with a data set.
    void initialize(LibLumetQt::Data::ExperimentDataSet* dataSet);

    virtual void createPlots(LibLumetQt::Data::ExperimentDataSet* dataSet);
    virtual QWidget* createPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t x_channel,
                                std::uint64_t y_channel);
    std::vector<QWidget*> plots() const { return m_plots; }

signals:
    void zonesChanged(Korvan::LibLumet::ZoneContainer_t zones, std::size_t x_channel, std::size_t y_channel);

public slots:
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void onAxisUpdated(const QList<LibLumetQt::AxisParameter>& parameters);
    void forceRedraw();
    void onColorModeChanged(Korvan::LibLumetQt::ColorMode mode);
    void display(Korvan::LibLumet::ZoneContainer_t zones);
    // The pairs of `channelPairsFor2dPlots` over the parameters' channels, in list order; with
    // fewer than three channels the plots keep theirs. Then the axes.
    void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters);

protected:
    std::vector<QWidget*> m_plots;

private:
    QGridLayout* m_grid;
    bool m_twoColumns;
};

} // namespace Korvan::Gui
