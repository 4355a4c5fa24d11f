#pragma once

#include "visualization/dotplots/abstractdotplot2d.h"
#include "visualization/dotplots/chambercurves.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Korvan::ZoningEditor {
class PlotItemAbstract;
class PlotItemPolygon;
class PlotItemThreshold;
} // namespace Korvan::ZoningEditor

namespace Korvan::Gui::Visualization::Dotplots {

class DotLayer;
class Heatmap;
class PolygonCreator2d;

// The droplets of the selected chambers in the plane of two channels, in nine colour classes,
// optionally under a density heat map, with the experiment's zoning over them: the x and y
// threshold lines (dashed where the applied thresholds stand) or the polygon zones defined on this
// pair of channels. On an editable plot the user drags the lines and polygons, draws new polygons
// with the right button and deletes selected ones; each change goes into the temporary zoning with
// its audit sentence. A read-only plot shows locked lines and no polygon zone.
//
// Every write first checks that the user may analyse the experiment; without that right the items
// are locked and nothing is written. The zoning is only shown when it is in step with the
// selection (one chamber, or values locked together, and both zonings alike in size).
class Dotplot2d : public AbstractDotplot2d
{
    Q_OBJECT

public:
    static constexpr std::size_t classCount = 9;

    Dotplot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel, std::uint64_t yChannel,
              QWidget* parent, bool editable = true);
    ~Dotplot2d() override;

    // The creator of new polygons while the temporary zoning holds polygons, else null.
    virtual PolygonCreator2d* polygonCreator();
    // A polygon the user closed, in plot coordinates: added to the experiment on this pair of
    // channels (polygon zoning only).
    virtual void onPolygonDrawn(const QVector<QPointF>& vertices);

    std::optional<HeatmapSettings> heatmapSettings() const override;
    std::size_t curveCount() const override { return classCount; }
    QColor curveColor(std::size_t colorClass) const override;
    void clearCurves() override;
    // Hidden: the dot layers paint the curves.
    QwtPlotCurve* createCurve(std::size_t colorClass) override;
    void drawCanvas(QPainter* painter) override;
    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override;
    QString fileNamePrefix() const override;

    // Take effect at the next redraw.
    void setHighlightColor(const QColor& color) { m_highlightColor = color; }
    void setFaintPolygonFill(bool faint) { m_faintPolygonFill = faint; }
    // Redraws now, on screen or not.
    void forceRedraw();

    bool isEditable() const { return m_editable; }
    bool faintPolygonFill() const { return m_faintPolygonFill; }
    const QColor& highlightColor() const { return m_highlightColor; }
    // Whether the user may analyse the experiment (and so change its zoning here).
    bool mayAnalyse() const;
    // Locks the lines and polygon zones unless the plot is editable and the user may analyse.
    void applyEditPermission();
    ZoningEditor::PlotItemThreshold* xThresholdItem() const { return m_xThreshold; }
    ZoningEditor::PlotItemThreshold* yThresholdItem() const { return m_yThreshold; }
    const std::map<std::size_t, ZoningEditor::PlotItemPolygon*>& polygonItems() const { return m_polygonItems; }
    const Heatmap& heatmap() const { return *m_heatmap; }
    // Classes 1 to 8, and class 0 above the heat map.
    const DotLayer& dotLayer() const { return *m_dots; }

    // "<x>;<y>" per vertex, each rounded to a whole number, joined by "; ". Throws
    // gsl::narrowing_error for a coordinate beyond the int range.
    static std::wstring vertexListText(const QList<QPointF>& vertices);

signals:
    void enteredPlot(std::size_t first_channel_index, std::size_t second_channel_index);
    void leavedPlot();
    void heavyProcessingStarted();
    void heavyProcessingFinished();
    void newPolygonCreated();

public slots:
    virtual void displayHelpPopup();
    void onZoningSwitched();
    // Deletes the selected polygon zones from the temporary zoning; their slots stay empty so that
    // later zones keep their numbers. Contract: the temporary zoning holds polygons.
    void removeCurrentPolygons();
    void updateHeatmapSettings(Korvan::Gui::Visualization::Dotplots::HeatmapSettings settings) override;
    // The threshold lines only as long as the visible plot while the document is written.
    void saveAsVectorImage() override;

protected:
    // The creator that polygonCreator hands out when the plot offers one.
    PolygonCreator2d* ownPolygonCreator() const { return m_polygonCreator.get(); }
    // Rebuilds the zoning items; the caller holds the data set's read lock.
    void refreshZoning();

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void updateZoning();
    void updateItemMoved(QList<Korvan::ZoningEditor::PlotItemAbstract*> items);

private:
    // Whether the zoning can be shown for the present selection; its first chamber otherwise.
    std::optional<LibLumet::Index> zoningChamber() const;
    void paintZoning(LibLumet::Index chamber, bool withThresholds);
    void paintPolygonZone(std::size_t zone, ZoningEditor::PlotItemPolygon* item, LibLumet::Index chamber);
    QColor zoneColor(std::size_t zone) const;
    void recolorThresholds();
    void onChannelChanged();
    void removePolygonItems();
    void updateHeatmap(const CurveSet& curves);
    void writeThresholds(const std::vector<ZoningEditor::PlotItemAbstract*>& items, LibLumet::Index chamber);
    void writePolygons(const std::vector<ZoningEditor::PlotItemAbstract*>& items, LibLumet::Index chamber);
    void showDenial(const QString& text);

    ZoningEditor::PlotItemThreshold* m_xThreshold = nullptr;
    ZoningEditor::PlotItemThreshold* m_yThreshold = nullptr;
    bool m_editable;
    std::unique_ptr<PolygonCreator2d> m_polygonCreator;
    std::map<std::size_t, ZoningEditor::PlotItemPolygon*> m_polygonItems;
    bool m_faintPolygonFill = false;
    QColor m_highlightColor;
    std::unique_ptr<Heatmap> m_heatmap;
    // The points of the last redraw, shared with the curves, whose memory the next one reuses.
    CurveSet m_points;
    // Attached to the plot, which deletes them.
    DotLayer* m_dots = nullptr;
    DotLayer* m_highlightDots = nullptr;
    bool m_paintingCanvas = false;
};

} // namespace Korvan::Gui::Visualization::Dotplots
