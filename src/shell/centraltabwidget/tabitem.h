#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QRectF>
#include <QString>

#include <cstddef>

namespace Korvan::Gui::CentralTabWidget {

// One tab-shaped section of the menu strip. Open or hovered it widens, rises and shows its
// sub-entries; its shape is both what is painted and where the pointer finds it.
class TabItem : public QGraphicsObject
{
public:
    enum class State { Open = 0, Normal = 1, Hovered = 2 };

    static constexpr double NormalWidth = 190;
    static constexpr double ExpandedWidth = 260;
    static constexpr double Overlap = 20;
    static constexpr double ExpandedShift = ExpandedWidth - NormalWidth;
    static constexpr double FontThresholdScale = 0.8;

    explicit TabItem(const QString& title, QGraphicsItem* parent = nullptr);

    std::size_t addSubTab(const QString& title);
    void setState(State state);
    State state() const { return m_state; }
    void setSubTab(std::size_t subTab);
    int chosenSubTab() const { return m_chosen; }
    // Points in the coordinates of the item's parent (the scene).
    void setPointerPos(const QPointF& point);
    std::size_t subTabAt(const QPointF& point);

    void setIndex(std::size_t index) { m_index = index; }
    std::size_t index() const { return m_index; }
    void setMenuScale(double scale);
    double menuScale() const { return m_scale; }
    const QString& title() const { return m_title; }
    const QList<QString>& subTabTitles() const { return m_subTitles; }
    const QList<QRectF>& subTabRects() const { return m_subRects; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool expanded() const { return m_state != State::Normal; }
    void paintTitleCentred(QPainter& painter, int bold) const;
    void paintTitleOnTop(QPainter& painter) const;
    void paintSubTabs(QPainter& painter);

    double m_scale = 1.0;
    std::size_t m_index = 0;
    State m_state = State::Normal;
    QString m_title;
    int m_chosen = -1;
    QList<QString> m_subTitles;
    QList<QRectF> m_subRects;
    QPointF m_pointer;
};

} // namespace Korvan::Gui::CentralTabWidget
