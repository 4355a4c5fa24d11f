#pragma once

#include "visualization/dotplots/dotplot2dwithzones.h"

#include "liblumetqt/zoning/populationselection.h"

namespace Korvan::Gui::Visualization::Dotplots {

// The zone-picking plot on which the user may instead draw one free polygon with the right button
// (Ctrl places vertices, a plain click closes it, Shift drops a diamond). While the polygon exists
// the zone outlines are withdrawn and the plot reports the polygon's vertices as a population
// selection; a right click outside it removes it and brings the zones back. A removed polygon is
// deleted at once.
class Dotplot2dWithZonesAndPolygon : public Dotplot2dWithZones
{
    Q_OBJECT

public:
    Dotplot2dWithZonesAndPolygon(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel,
                                 std::uint64_t yChannel, QWidget* parent);
    ~Dotplot2dWithZonesAndPolygon() override;

    PolygonCreator2d* polygonCreator() override { return ownPolygonCreator(); }
    // Replaces the user polygon by this one.
    void onPolygonDrawn(const QVector<QPointF>& vertices) override;

    const ZoningEditor::PlotItemPolygon* userPolygon() const { return m_userPolygon; }
    bool zoneItemsDisabled() const { return m_zoneItemsDisabled; }

signals:
    void polygonCreated();
    void polygonRemoved();
    void updatePolygonVertices(Korvan::LibLumetQt::PopulationSelection selection);
    void rightClickWithoutPolygon();

public slots:
    void rebuildZoneItems() override;
    void removePolygon();
    // Unselects the zones and removes the user polygon.
    void unselectZones() override;
    void cancelPolygonCreation();

private slots:
    void onPolygonUpdated();
    void disableZoneItems();
    void restoreZoneItems();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ZoningEditor::PlotItemPolygon* m_userPolygon = nullptr;
    bool m_zoneItemsDisabled = false;
};

} // namespace Korvan::Gui::Visualization::Dotplots
