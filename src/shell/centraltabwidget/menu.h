#pragma once

#include <QWidget>

#include <cstddef>

class QGraphicsView;
class QHBoxLayout;

namespace Korvan::Gui::CentralTabWidget {

class GraphicSceneWithClick;

// The black strip of sections, 60 pixels high, with a layout at each end for the window's own
// widgets. The view sits at the bottom of the strip.
class Menu : public QWidget
{
    Q_OBJECT

public:
    Menu(const QString& objectName, QWidget* parent);

    std::size_t addTab(const QString& title);
    std::size_t addSubTab(std::size_t tab, const QString& title);
    void selectTab(std::size_t tab, std::size_t subTab);

    QHBoxLayout* leftLayout() const { return m_left; }
    QHBoxLayout* rightLayout() const { return m_right; }
    GraphicSceneWithClick* scene() const { return m_scene; }
    QGraphicsView* view() const { return m_view; }

signals:
    void itemOpened(std::size_t tab, std::size_t subTab);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* m_left = nullptr;
    QHBoxLayout* m_right = nullptr;
    GraphicSceneWithClick* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
};

} // namespace Korvan::Gui::CentralTabWidget
