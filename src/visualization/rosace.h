#pragma once

#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstddef>
#include <vector>

namespace Korvan::Gui::Visualization {

// The eight threshold zones of a three-channel experiment as three overlapping circles: circle i
// stands for the channel at position i, each region for the zone positive in exactly the circles
// that hold it, the area around them for the zone negative in all three. A click toggles the zone
// under the pointer; a double click inside one circle alone selects every zone positive in that
// channel. The widget reports the selected zone indices, ascending.
class Rosace : public QWidget
{
    Q_OBJECT

public:
    using ZoneCollection = std::vector<std::size_t>;
    static constexpr std::size_t zoneCount = 8;

    // The drawing for a widget size, in pixels.
    struct Geometry
    {
        int side = 0;   // the smaller of width and height
        int radius = 0; // floor(side / 3.211)
        QPoint offset;  // where the drawing starts, centring it on the longer side
        std::array<QPainterPath, 3> circles;
        int width = 0;  // of the figure: two radii and two triangle half-sides
    };

    explicit Rosace(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {500, 500}; }

    // Entry z is 1 when zone z is selected, else 0.
    Q_INVOKABLE QList<int> selectedZones() const;
    ZoneCollection selectedZoneIndices() const;
    static Geometry geometryFor(QSize size);
    // The zone under a position of the widget: 0 outside every circle.
    std::size_t zoneAt(QPoint position) const;
    // The fill of a zone as painted now: its colour when selected, else white, darker under the
    // pointer.
    QColor zoneFill(std::size_t zone) const;

signals:
    void classesChanged(Korvan::Gui::Visualization::Rosace::ZoneCollection zones);

public slots:
    void selectAll();
    void clear();
    // Exactly these zones selected. Contract: every index below 8.
    void display(Korvan::Gui::Visualization::Rosace::ZoneCollection zones);
    void displayHelpPopup();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath regionOf(std::size_t zone, const Geometry& geometry) const;

    std::array<bool, zoneCount> m_selected{};
    bool m_hovering = false;
    std::size_t m_hovered = 0;
};

} // namespace Korvan::Gui::Visualization
