#pragma once

#include <QGraphicsScene>

#include <cstddef>
#include <vector>

namespace Korvan::Gui::CentralTabWidget {

class TabItem;

// The scene of the menu strip: holds the sections in order (a section's position is its id), lays
// them out scaled so that all of them fit the view's width, and turns pointer moves and left
// presses into hover and open.
class GraphicSceneWithClick : public QGraphicsScene
{
    Q_OBJECT

public:
    GraphicSceneWithClick();

    std::size_t addTab(const QString& title);
    // Contract: `tab` names an existing section.
    std::size_t addSubTab(std::size_t tab, const QString& title);
    void selectTab(std::size_t tab, std::size_t subTab);
    void layoutTabs();
    // The width at scale 1 that holds every entry with the open one and a hovered one widened;
    // the layout scales down to fit it into the view.
    double neededWidth() const;

    const std::vector<TabItem*>& tabItems() const { return m_items; }
    TabItem* openItem() const { return m_open; }
    TabItem* hoveredItem() const { return m_hovered; }

signals:
    void itemOpened(std::size_t tab, std::size_t subTab);

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TabItem* tabItemAt(const QPointF& position) const;
    void clearHovered();

    TabItem* m_hovered = nullptr;
    TabItem* m_open = nullptr;
    std::vector<TabItem*> m_items;
};

} // namespace Korvan::Gui::CentralTabWidget
