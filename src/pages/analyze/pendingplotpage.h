#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace Korvan::Gui {

// Holds the place of the 3D page where there is no display to draw it on (offscreen): its title,
// and the three slots the section hands every page, which it only counts so that the section's
// forwarding can be seen working.
class PendingPlotPage : public QWidget
{
    Q_OBJECT

public:
    PendingPlotPage(const QString& title, QWidget* parent = nullptr);

    int axisUpdates() const { return m_axisUpdates; }
    int channelConfigurations() const { return m_channelConfigurations; }
    const QList<LibLumet::Index>& chambers() const { return m_chambers; }

public slots:
    void updateAxis(const QList<LibLumetQt::AxisParameter>& parameters);
    void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters);
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes);

private:
    QLabel* m_selection = nullptr;
    int m_axisUpdates = 0;
    int m_channelConfigurations = 0;
    QList<LibLumet::Index> m_chambers;
};

} // namespace Korvan::Gui
