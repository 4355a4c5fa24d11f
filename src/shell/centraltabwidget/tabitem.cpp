/*
 * Draws and hit-tests one section of the strip, with geometry chosen by the state the scene sets.
 * A Normal entry is 190 by 45 units starting 10 down. An Open or Hovered entry is 260 by 55. Each
 * width is multiplied by the menu scale and rounded up. Z-values keep a hovered entry above the
 * open one and both above normal ones. Sub-entry titles and their cell rectangles are two parallel
 * lists; the cells are filled in only while painting, and subTabAt reads them back to turn a click
 * into an index. Every text is shrunk to fit its room before drawing.
 */
#include "shell/centraltabwidget/tabitem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <QPainter>
#include <QPainterPath>

#include <gsl/narrow>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::CentralTabWidget {

TabItem::TabItem(const QString& title, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_title(title)
{
    setObjectName(title);
}

std::size_t TabItem::addSubTab(const QString& title)
{
    // The rectangle list grows with the title list so one index names both; the empty rectangle
    // contains no point until the first paint sets it.
    m_subTitles.append(title);
    m_subRects.append(QRectF());
    // The new entry's index: the first sub-entry gets 0.
    return static_cast<std::size_t>(m_subTitles.size()) - 1;
}

void TabItem::setMenuScale(double scale)
{
    // The scale feeds boundingRect, so a real change must be announced with prepareGeometryChange
    // before it happens; an equal scale skips that.
    if (scale == m_scale)
        return;
    prepareGeometryChange();
    m_scale = scale;
}

void TabItem::setState(State state)
{
    // Only a move between Normal and the two expanded states changes the bounding rectangle; Open
    // to Hovered keeps the same size, so the scene is not told.
    if (expanded() != (state != State::Normal))
        prepareGeometryChange();
    m_state = state;
    // Normal and Hovered clear the chosen sub-entry, while Open keeps whatever setSubTab or
    // subTabAt last chose.
    switch (state) {
    case State::Normal:
        setZValue(0);
        m_chosen = -1;
        break;
    case State::Hovered:
        setZValue(2);
        m_chosen = -1;
        break;
    case State::Open:
        setZValue(1);
        break;
    }
    update();
}

void TabItem::setSubTab(std::size_t subTab)
{
    // gsl::narrow throws rather than wraps if the index does not fit an int; an index at or past
    // the count leaves the item unchanged.
    const int wanted = gsl::narrow<int>(subTab);
    if (wanted >= m_subTitles.size())
        return;
    // Normal is the one state with the smaller rectangle, so only a move from it changes geometry.
    if (!expanded())
        prepareGeometryChange();
    m_state = State::Open;
    setZValue(1);
    m_chosen = wanted;
    update();
}

void TabItem::setPointerPos(const QPointF& point)
{
    // Kept in item coordinates, like the cell rectangles, so paintSubTabs can compare the two
    // directly to bold the cell under the pointer.
    m_pointer = mapFromParent(point);
    update();
}

std::size_t TabItem::subTabAt(const QPointF& point)
{
    const QPointF local = mapFromParent(point);
    // Takes the first cell holding the point and records it as chosen; the cells are those of the
    // last paint.
    for (int i = 0; i < m_subRects.size(); ++i) {
        if (m_subRects[i].contains(local)) {
            m_chosen = i;
            break;
        }
    }
    // A click beside every cell keeps the chosen entry of an open section and opens the first
    // entry of one that was not open.
    if (m_chosen < 0)
        m_chosen = 0;
    return static_cast<std::size_t>(m_chosen);
}

QRectF TabItem::boundingRect() const
{
    // Example: at scale 0.5 an expanded entry is ceil(130) = 130 wide and a normal one ceil(95) =
    // 95, the normal one starting 10 lower.
    if (expanded())
        return QRectF(0, 0, std::ceil(ExpandedWidth * m_scale), 55);
    return QRectF(0, 10, std::ceil(NormalWidth * m_scale), 45);
}

QPainterPath TabItem::shape() const
{
    const double s = m_scale;
    QPainterPath path;
    // Both outlines start at the bottom-left corner, rise, run along a rounded top and fall to the
    // bottom-right; the expanded one spans 0 to 260 times the scale, like its bounding rectangle.
    if (expanded()) {
        path.moveTo(0, 55);
        path.quadTo(5 * s, 0, 40 * s, 0);
        path.lineTo(220 * s, 0);
        path.quadTo(255 * s, 0, 260 * s, 55);
        path.moveTo(0, 55);
    } else {
        path.moveTo(0, 55);
        path.lineTo(5, 16);
        path.quadTo(10 * s, 10, 20 * s, 10);
        path.lineTo(170 * s, 10);
        path.quadTo(180 * s, 10, 185 * s, 16);
        path.lineTo(190 * s, 55);
        path.moveTo(0, 55);
    }
    return path;
}

void TabItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    // Normal entries draw only a filled outline and a bold centred title; Open and Hovered fall
    // through to the shared drawing below, with Hovered leaving a darker pen for the text.
    switch (m_state) {
    case State::Open:
        painter->setBrush(Qt::white);
        painter->setPen(QColor(100, 100, 100));
        painter->drawPath(shape());
        break;
    case State::Hovered:
        painter->setPen(QColor(170, 170, 170));
        painter->setBrush(QColor(225, 225, 225));
        painter->drawPath(shape());
        painter->setPen(QColor(100, 100, 100));
        break;
    case State::Normal:
        painter->setBrush(QColor("#000000"));
        painter->setPen(QColor("#000000"));
        painter->drawPath(shape());
        painter->setPen(QColor(255, 255, 255));
        paintTitleCentred(*painter, QFont::Bold);
        // This branch returns early, so it must balance the save itself.
        painter->restore();
        return;
    }
    // Two or more sub-entries give a title on top and a row of cells; with one or none the section
    // shows only its centred title.
    if (m_subTitles.size() >= 2) {
        paintTitleOnTop(*painter);
        paintSubTabs(*painter);
    } else {
        paintTitleCentred(*painter, QFont::Bold);
    }
    painter->restore();
}

namespace {

// On a narrow window the entries are scaled down further than the smaller font allows for: a text
// wider than its room is drawn smaller, down to a legible least, rather than into its neighbours.
QFont fitted(QFont font, const QString& text, double room)
{
    constexpr double leastPointSize = 5;
    // A multi-line text is measured by its widest line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto widest = [&lines](const QFont& candidate) {
        const QFontMetricsF metrics(candidate);
        double width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    // Steps down half a point at a time until the widest line fits. For example, a 10-point font
    // is tried at 9.5, then 9 and so on, and stops at 5 even if still too wide.
    while (font.pointSizeF() > leastPointSize && widest(font) > room)
        font.setPointSizeF(std::max(leastPointSize, font.pointSizeF() - 0.5));
    return font;
}

// The room a text has in a box: a few pixels off each side for the entry's curved edges.
double roomIn(const QRectF& box)
{
    // For example, an expanded entry at scale 1 is 260 wide, which leaves 252 for its text.
    return box.width() - 8;
}

} // namespace

void TabItem::paintTitleCentred(QPainter& painter, int bold) const
{
    // A normal entry lies under its right neighbour by the overlap; the title stays centred, so it
    // keeps clear of that much on both sides.
    const double room = expanded() ? roomIn(boundingRect()) : boundingRect().width() - 2 * Overlap * m_scale;
    // At scale 1 a normal entry is 190 wide, less twice the 20 overlap, so its title gets 150.
    // Below scale 0.8 the title starts at 8 points instead of 10.
    const QFont font = fitted(QFont(QStringLiteral("Familiar Pro"), m_scale < FontThresholdScale ? 8 : 10, bold), m_title, room);
    painter.setFont(font);
    painter.drawText(boundingRect(), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
}

void TabItem::paintTitleOnTop(QPainter& painter) const
{
    const QRectF bounds = boundingRect();
    const QFont font = fitted(QFont(QStringLiteral("Familiar Pro"), m_scale < FontThresholdScale ? 7 : 8, QFont::Normal), m_title,
                              roomIn(bounds));
    painter.setFont(font);
    painter.setPen(QColor("#000000"));
    // The title strip is the top half of the box less 5: at height 55 it runs from 0 to 22.5.
    painter.drawText(QRectF(bounds.left(), 0, bounds.width(), bounds.height() / 2 - 5), Qt::AlignHCenter | Qt::AlignVCenter,
                     m_title);
}

void TabItem::paintSubTabs(QPainter& painter)
{
    const QRectF bounds = boundingRect();
    const double height = bounds.height();
    // The band starts 5 above the middle and is half the height tall: at height 55 it runs from
    // 22.5 to 50, just below the title strip.
    const QRectF band(bounds.left(), height * 0.5 - 5, bounds.width(), height * 0.5);
    const int count = gsl::narrow<int>(m_subTitles.size());
    // Rounding up can push the last cell past the box: for example, 260 over 3 cells gives 87
    // each, ending at 261.
    const double cellWidth = std::ceil(band.width() / count);
    for (int i = 0; i < count; ++i) {
        QRectF cell = band;
        cell.setWidth(cellWidth);
        cell.moveLeft(i * cellWidth);
        // Painting records each cell so that subTabAt hits exactly what was last drawn.
        m_subRects[i] = cell;
        QFont font(QStringLiteral("Arial"), m_scale < FontThresholdScale ? 7 : 9);
        // The chosen entry wins over the hovered one; both are bold, and the chosen one uses the
        // accent colour.
        if (i == m_chosen) {
            painter.setPen(QColor("#00a651"));
            font.setWeight(QFont::Bold);
        } else if (cell.contains(m_pointer)) {
            painter.setPen(QColor("#000000"));
            font.setWeight(QFont::Bold);
        } else {
            painter.setPen(Qt::black);
            font.setWeight(QFont::Normal);
        }
        // Leaves 4 units of margin inside each cell.
        painter.setFont(fitted(font, m_subTitles[i], cell.width() - 4));
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, m_subTitles[i]);
    }
}

} // namespace Korvan::Gui::CentralTabWidget
