/*
 * Draws three overlapping circles whose eight zones, each a combination of being inside or outside
 * every circle, are selected by clicking. geometryFor recomputes the circle paths from the widget
 * size on every paint and hit test, so no layout is stored; zoneAt maps a point to a zone through
 * the channel-state helpers, and regionOf maps a zone back to a painted shape. m_selected holds
 * one flag per zone, while m_hovered and m_hovering mark the zone drawn darker under the pointer.
 * A mouse release toggles a zone and emits classesChanged; selectAll, clear and display change the
 * flags without emitting.
 */
#include "visualization/rosace.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"
#include "liblumetqt/zoning/channelstate.h"

#include <gsl/assert>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace Korvan::Gui::Visualization {

namespace {

namespace Zoning = LibLumetQt::Zoning;

// Fill of each zone when selected, indexed by zone; unselected zones are white.
const std::array<QColor, Rosace::zoneCount> zoneColors{
    QColor("#4B4F5D"), QColor("#2B4B9B"), QColor("#67B32E"), QColor("#6DC6D9"),
    QColor("#E52620"), QColor("#A6539B"), QColor("#F3E600"), QColor("#B2B2B2"),
};
// Circle 0 (blue) is drawn last, over the other outlines.
const std::array<std::pair<std::size_t, QColor>, 3> outlines{
    std::pair{std::size_t{1}, QColor("#67B32E")},
    std::pair{std::size_t{2}, QColor("#E52620")},
    std::pair{std::size_t{0}, QColor("#2B4B9B")},
};
constexpr double sideToRadius = 3.211;

// The same hue with saturation and lightness taken down by a tenth.
QColor darkened(const QColor& color)
{
    const auto hsl = color.toHsl();
    // For example, saturation 200 becomes 180 and lightness 100 becomes 90; alpha is forced to
    // 255.
    const auto scaled = [](int value) { return std::max(0, static_cast<int>(std::lround(value * 0.9))); };
    return QColor::fromHsl(hsl.hslHue(), scaled(hsl.hslSaturation()), scaled(hsl.lightness()), 255);
}

int ceiled(double value)
{
    // Rounds up, then converts to int: 27.9 gives 28, and an exact 28.0 stays 28.
    return static_cast<int>(std::lround(std::ceil(value)));
}

} // namespace

Rosace::Rosace(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(100, 100);
    setMouseTracking(true);
    installEventFilter(new ActionState::ActionStateHoverlayFilter(this));
}

Rosace::Geometry Rosace::geometryFor(QSize size)
{
    // Worked example for 200 by 150: side 150, radius floor(150 / 3.211) = 46, d = 32.2, f = 48.3
    // (49 rounded up), g = 27.9 (28); the corners are the top-left points of circles of diameter
    // 92 at (28, 0), (0, 49) and (56, 49), the width is 148 and the offset (25, 0) centres the
    // square horizontally.
    Geometry geometry;
    geometry.side = std::min(size.width(), size.height());
    geometry.radius = static_cast<int>(std::floor(geometry.side / sideToRadius));
    const double d = 0.7 * geometry.radius;
    const double f = 1.5 * d;
    const double g = d * std::sqrt(3.0) / 2.0;
    // Only the longer dimension gets an offset, which splits the spare space equally on both
    // sides.
    geometry.offset = size.width() > size.height() ? QPoint((size.width() - geometry.side) / 2, 0)
                                                   : QPoint(0, (size.height() - geometry.side) / 2);
    const double diameter = 2.0 * geometry.radius;
    const std::array<QPointF, 3> corners{QPointF(ceiled(g), 0), QPointF(0, ceiled(f)), QPointF(2 * ceiled(g), ceiled(f))};
    for (std::size_t i = 0; i < corners.size(); ++i)
        geometry.circles[i].addEllipse(QRectF(corners[i], QSizeF(diameter, diameter)));
    geometry.width = 2 * geometry.radius + 2 * ceiled(g);
    return geometry;
}

std::size_t Rosace::zoneAt(QPoint position) const
{
    const auto geometry = geometryFor(size());
    // Hit testing works in the same translated coordinates that paintEvent draws in.
    const QPointF local = position - geometry.offset;
    std::map<std::size_t, Zoning::ChannelState> states;
    // Every circle gets an entry, so the zone index is built from a full Positive or Negative
    // state for circles 0, 1 and 2.
    for (std::size_t i = 0; i < geometry.circles.size(); ++i)
        states[i] = geometry.circles[i].contains(local) ? Zoning::ChannelState::Positive : Zoning::ChannelState::Negative;
    return Zoning::zoneIndexFromChannelStates(states);
}

QColor Rosace::zoneFill(std::size_t zone) const
{
    // A zone outside 0 to 7 fails the precondition instead of reading past the arrays.
    Expects(zone < zoneCount);
    const QColor color = m_selected[zone] ? zoneColors[zone] : QColor(Qt::white);
    // Hover darkens either fill, so a white unselected zone also shows it is under the pointer.
    return m_hovering && m_hovered == zone ? darkened(color) : color;
}

QPainterPath Rosace::regionOf(std::size_t zone, const Geometry& geometry) const
{
    const auto states = Zoning::channelStatesFromZoneIndex(zone, {0, 1, 2});
    QPainterPath region;
    bool started = false;
    for (const auto& [position, state] : states) {
        if (state != Zoning::ChannelState::Positive)
            continue;
        // Starts from the first positive circle's own path rather than the empty one, since
        // intersecting with an empty path would stay empty.
        region = started ? region.intersected(geometry.circles[position]) : geometry.circles[position];
        started = true;
    }
    // Negative circles are subtracted only after all positive ones are combined. With no positive
    // circle the region stays empty; paintEvent never asks for zone 0 and draws it as the
    // background instead.
    for (const auto& [position, state] : states)
        if (state == Zoning::ChannelState::Negative)
            region = region.subtracted(geometry.circles[position]);
    return region;
}

QList<int> Rosace::selectedZones() const
{
    QList<int> flags;
    // One 0 or 1 per zone, in zone order, so the list is always zoneCount long.
    for (const bool selected : m_selected)
        flags.append(selected ? 1 : 0);
    return flags;
}

Rosace::ZoneCollection Rosace::selectedZoneIndices() const
{
    ZoneCollection zones;
    for (std::size_t zone = 0; zone < zoneCount; ++zone)
        if (m_selected[zone])
            zones.push_back(zone);
    return zones;
}

void Rosace::selectAll()
{
    m_selected.fill(true);
    update();
}

void Rosace::clear()
{
    m_selected.fill(false);
    update();
}

void Rosace::display(ZoneCollection zones)
{
    // A fresh array, so any zone not listed ends unselected; a duplicate just sets the same flag
    // again.
    std::array<bool, zoneCount> selected{};
    for (const auto zone : zones) {
        Expects(zone < zoneCount);
        selected[zone] = true;
    }
    m_selected = selected;
    update();
}

void Rosace::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(this, {tr("Help for Rosace"), tr("Help Popup for Rosace")});
}

void Rosace::mouseReleaseEvent(QMouseEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        const auto zone = zoneAt(event->pos());
        // Toggles rather than sets, so a second click on a zone unselects it; listeners receive
        // the whole selection, not the change.
        m_selected[zone] = !m_selected[zone];
        emit classesChanged(selectedZoneIndices());
        update();
    });
}

void Rosace::mouseDoubleClickEvent(QMouseEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        const auto zone = zoneAt(event->pos());
        // Only zones 1, 2 and 4 react, each used as one bit. For zone 2, zones 2, 3, 6 and 7 are
        // selected; 2 is toggled off here and back on by the release, which also emits
        // classesChanged.
        if (zone != 1 && zone != 2 && zone != 4)
            return;
        // The release that follows toggles the zone once more, so the gesture ends with exactly
        // the zones of the circle.
        for (std::size_t z = 1; z < zoneCount; ++z)
            m_selected[z] = (z & zone) != 0;
        m_selected[0] = false;
        m_selected[zone] = !m_selected[zone];
        update();
    });
}

void Rosace::mouseMoveEvent(QMouseEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        // Mouse tracking, set in the constructor, delivers moves without a pressed button, so the
        // hover follows the pointer.
        m_hovered = zoneAt(event->pos());
        m_hovering = true;
        update();
    });
    QWidget::mouseMoveEvent(event);
}

void Rosace::leaveEvent(QEvent* event)
{
    // Clearing the flag is enough: zoneFill checks m_hovering before m_hovered, so no zone stays
    // darkened.
    m_hovering = false;
    update();
    QWidget::leaveEvent(event);
}

void Rosace::paintEvent(QPaintEvent*)
{
    LibLumetGui::guardedCall(this, [&] {
        const auto geometry = geometryFor(size());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(geometry.offset);
        painter.setPen(Qt::NoPen);
        painter.setBrush(zoneFill(0));
        // The rectangle painted with zone 0's fill covers everything outside the circles; zones 1
        // to 7 are painted over it as regions.
        painter.drawRect(QRect(0, 0, geometry.width - 1, geometry.side - 1));
        for (std::size_t zone = 1; zone < zoneCount; ++zone) {
            painter.setBrush(zoneFill(zone));
            painter.drawPath(regionOf(zone, geometry));
        }
        // Outlines come last and unfilled, so each circle's edge stays visible over every zone
        // fill.
        painter.setBrush(Qt::NoBrush);
        for (const auto& [circle, color] : outlines) {
            painter.setPen(QPen(color, 1));
            painter.drawPath(geometry.circles[circle]);
        }
    });
}

} // namespace Korvan::Gui::Visualization
