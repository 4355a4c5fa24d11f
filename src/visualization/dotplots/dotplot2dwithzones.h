#pragma once

#include "visualization/dotplots/dotplot2d.h"

#include "liblumetqt/model/dropletwithzones.h"

#include <cstddef>
#include <map>

namespace Korvan::ZoningEditor {
class PlotItemZone;
}

namespace Korvan::Gui::Visualization::Dotplots {

// A read-only 2D dot plot on which the user picks zones of the applied zoning: every zone is
// outlined in the plot's pair of channels and a click toggles it. The plot reports the selected
// zones and never changes the experiment. No polygon is drawn here.
class Dotplot2dWithZones : public Dotplot2d
{
    Q_OBJECT

public:
    Dotplot2dWithZones(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel, std::uint64_t yChannel,
                       QWidget* parent);
    ~Dotplot2dWithZones() override;

    PolygonCreator2d* polygonCreator() override { return nullptr; }
    void onPolygonDrawn(const QVector<QPointF>&) override {}
    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override;

    const std::map<std::size_t, ZoningEditor::PlotItemZone*>& zoneItems() const { return m_zoneItems; }
    // The zones now selected, ascending.
    LibLumet::ZoneContainer_t selectedZones() const;

signals:
    void zoneChanged(Korvan::LibLumet::ZoneContainer_t zones, std::size_t x_channel, std::size_t y_channel);

public slots:
    // Rebuilds the outlines from the applied zoning; keeps the user's selection when the number of
    // zones stays. Only tries the data set's lock: while a writer holds it or waits for it, the plot
    // is left without outlines until the next rebuild.
    virtual void rebuildZoneItems();
    virtual void unselectZones();
    // Shows a selection made elsewhere, each zone once, without zoneChanged.
    void display(Korvan::LibLumet::ZoneContainer_t zones);
    void displayHelpPopup() override;

protected:
    void deleteZoneItems();

private:
    void unselectWithoutSignal();

    std::map<std::size_t, ZoningEditor::PlotItemZone*> m_zoneItems;
};

} // namespace Korvan::Gui::Visualization::Dotplots
