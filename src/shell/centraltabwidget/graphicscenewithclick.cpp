/*
 * Draws the section strip as a graphics scene of TabItem entries and turns pointer input into
 * entry states. At most one entry is Open (m_open) and at most one is Hovered (m_hovered). Mouse
 * moves and the scene's Leave event update the hover; a left click opens the entry under the
 * pointer and emits itemOpened with its index and the sub-entry under the pointer; selectTab opens
 * an entry from code without emitting anything. Every state change ends in layoutTabs, which
 * places the entries left to right with overlap and scales them down to fit the first view.
 */
#include "shell/centraltabwidget/graphicscenewithclick.h"

#include "shell/centraltabwidget/tabitem.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QTransform>

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>

namespace Korvan::Gui::CentralTabWidget {

GraphicSceneWithClick::GraphicSceneWithClick()
{
    // Filtering its own events lets eventFilter see the Leave event when the pointer exits the
    // scene.
    installEventFilter(this);
}

std::size_t GraphicSceneWithClick::addTab(const QString& title)
{
    auto* item = new TabItem(title);
    m_items.push_back(item);
    addItem(item);
    item->setIndex(m_items.size() - 1);
    // The first entry added starts open on sub-entry 0; later entries are only placed by the next
    // layoutTabs.
    if (m_items.size() == 1) {
        item->setState(TabItem::State::Open);
        m_open = item;
        item->setSubTab(0);
        layoutTabs();
    }
    return m_items.size() - 1;
}

std::size_t GraphicSceneWithClick::addSubTab(std::size_t tab, const QString& title)
{
    const int index = gsl::narrow<int>(tab);
    // Unlike in selectTab, an unknown section here breaks the precondition instead of being
    // ignored.
    Expects(index >= 0 && static_cast<std::size_t>(index) < m_items.size());
    return m_items[tab]->addSubTab(title);
}

void GraphicSceneWithClick::selectTab(std::size_t tab, std::size_t subTab)
{
    const int index = gsl::narrow<int>(tab);
    if (static_cast<std::size_t>(index) >= m_items.size())
        return;
    if (m_open != nullptr)
        m_open->setState(TabItem::State::Normal);
    m_open = m_items[tab];
    // An entry that becomes open stops being the hovered one, so clearHovered never resets it to
    // Normal.
    if (m_hovered == m_open)
        m_hovered = nullptr;
    m_open->setState(TabItem::State::Open);
    m_open->setSubTab(subTab);
    layoutTabs();
}

void GraphicSceneWithClick::layoutTabs()
{
    double scale = 1;
    // The strip only ever shrinks, when the first view is narrower than neededWidth, and never
    // grows past scale 1; neededWidth is called only when there is at least one entry.
    if (!views().isEmpty() && !m_items.empty())
        scale = std::min(1.0, views().first()->width() / neededWidth());
    double shift = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Entry i sits at i * (NormalWidth - Overlap), plus ExpandedShift for every earlier entry
        // that is Open or Hovered; shift grows after x is taken, so a widened entry pushes only
        // the entries to its right.
        const double step = static_cast<double>(i) * (TabItem::NormalWidth - TabItem::Overlap);
        const double x = step + shift;
        if (m_items[i]->state() != TabItem::State::Normal)
            shift += TabItem::ExpandedShift;
        m_items[i]->setMenuScale(scale);
        m_items[i]->setPos(x * scale, 0);
    }
    update();
}

double GraphicSceneWithClick::neededWidth() const
{
    // The open entry and a hovered one may both be widened; counting both keeps the scale, and so
    // every entry, in place while the pointer moves over the strip.
    const std::size_t count = m_items.size();
    // With 6 entries, for example, the width is 5 * (NormalWidth - Overlap) + NormalWidth + 2 *
    // ExpandedShift; with a single entry only one shift is counted.
    const double expanded = static_cast<double>(std::min<std::size_t>(count, 2));
    return static_cast<double>(count - 1) * (TabItem::NormalWidth - TabItem::Overlap) + TabItem::NormalWidth +
           expanded * TabItem::ExpandedShift;
}

TabItem* GraphicSceneWithClick::tabItemAt(const QPointF& position) const
{
    return dynamic_cast<TabItem*>(itemAt(position, QTransform()));
}

void GraphicSceneWithClick::clearHovered()
{
    if (m_hovered != nullptr) {
        m_hovered->setState(TabItem::State::Normal);
        m_hovered = nullptr;
    }
}

void GraphicSceneWithClick::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    TabItem* target = tabItemAt(event->scenePos());
    if (target != nullptr) {
        // Moving onto another entry sets the open entry's pointer position to (-1, -1).
        if (target != m_open && m_open != nullptr)
            m_open->setPointerPos(QPointF(-1, -1));
        clearHovered();
        if (target->state() != TabItem::State::Open) {
            m_hovered = target;
            target->setState(TabItem::State::Hovered);
            target->setPointerPos(event->scenePos());
        } else if (target == m_open) {
            m_open->setPointerPos(event->scenePos());
        }
    } else {
        clearHovered();
    }
    layoutTabs();
}

void GraphicSceneWithClick::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TabItem* target = tabItemAt(event->scenePos());
    if (target == nullptr)
        return;
    // Every TabItem in the scene is visited: the clicked one becomes open and all others,
    // including the previously open and hovered ones, become Normal.
    for (QGraphicsItem* item : items()) {
        auto* tab = dynamic_cast<TabItem*>(item);
        if (tab == nullptr)
            continue;
        if (tab == target) {
            tab->setState(TabItem::State::Open);
            m_open = tab;
            const std::size_t subTab = tab->subTabAt(event->scenePos());
            m_hovered = nullptr;
            emit itemOpened(tab->index(), subTab);
        } else {
            tab->setState(TabItem::State::Normal);
        }
    }
    layoutTabs();
}

bool GraphicSceneWithClick::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the scene drops the hover, and the event still goes on to the base filter.
    if (event->type() == QEvent::Leave && m_hovered != nullptr) {
        clearHovered();
        update();
        layoutTabs();
    }
    return QGraphicsScene::eventFilter(watched, event);
}

} // namespace Korvan::Gui::CentralTabWidget
