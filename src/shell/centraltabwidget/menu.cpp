/*
 * Builds the strip widget as a horizontal row: the left layout, a centre column and the right
 * layout. In the centre column a stretching filler pushes the fixed-height graphics view down to
 * the bottom. The view shows the scene the menu owns. The menu itself only forwards adding and
 * selecting sections to that scene and re-runs its layout on each resize. The scene's itemOpened
 * signal is re-emitted as the menu's own.
 */
#include "shell/centraltabwidget/menu.h"

#include "shell/centraltabwidget/graphicscenewithclick.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Korvan::Gui::CentralTabWidget {

Menu::Menu(const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_left(new QHBoxLayout())
    , m_right(new QHBoxLayout())
    , m_scene(new GraphicSceneWithClick())
    , m_view(new QGraphicsView())
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QWidget{background-color:#000000;}"));
    // The menu owns the scene for its whole life.
    m_scene->setParent(this);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    auto* centre = new QVBoxLayout();
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    auto* filler = new QWidget();
    auto* fillerLayout = new QVBoxLayout(filler);
    fillerLayout->setContentsMargins(0, 0, 0, 0);
    // The filler takes stretch 1 and the view 0, so the 5 pixels the 60-pixel strip has over the
    // 55-pixel view all go above the view.
    centre->addWidget(filler, 1);
    centre->addWidget(m_view, 0);
    main->addLayout(m_left, 0);
    main->addLayout(centre, 0);
    main->addLayout(m_right, 0);

    m_view->setObjectName(objectName + QStringLiteral("_view"));
    m_view->setFixedHeight(55);
    m_view->setMouseTracking(true);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setScene(m_scene);
    m_view->setStyleSheet(QStringLiteral("border: none"));
    // The layout scales the entries to fit the view's width, so the view never needs to scroll in
    // either direction.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The entries start at the view's left edge and grow to the right.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setFixedHeight(60);
    connect(m_scene, &GraphicSceneWithClick::itemOpened, this, &Menu::itemOpened);
}

std::size_t Menu::addTab(const QString& title)
{
    return m_scene->addTab(title);
}

std::size_t Menu::addSubTab(std::size_t tab, const QString& title)
{
    return m_scene->addSubTab(tab, title);
}

void Menu::selectTab(std::size_t tab, std::size_t subTab)
{
    m_scene->selectTab(tab, subTab);
}

void Menu::resizeEvent(QResizeEvent* event)
{
    // Every resize of the strip re-runs the scene's layout, which rescales the sections to the
    // view's width.
    m_scene->layoutTabs();
    QWidget::resizeEvent(event);
}

} // namespace Korvan::Gui::CentralTabWidget
