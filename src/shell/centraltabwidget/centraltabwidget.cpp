/*
 * Builds the section shell: a menu strip on top and a stacked layout of pages below, linked by a
 * map from (section, sub-entry) pairs to pages. addSubTab registers the sub-entry with the menu
 * and the page with the stack and the map in one step. The menu's itemOpened signal, or openTab,
 * then looks up the pair and raises its page.
 */
#include "shell/centraltabwidget/centraltabwidget.h"

#include "shell/centraltabwidget/menu.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace Korvan::Gui::CentralTabWidget {

CentralTabWidget::CentralTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_menu(new Menu(QStringLiteral("main_menu"), this))
    , m_stack(new QStackedLayout())
{
    // The leading dot keeps the black to plain QWidgets: pages keep their own backgrounds.
    setStyleSheet(QStringLiteral(".QWidget{background-color: #000000}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_menu, 0);
    // With stretch 0 for the menu and 1 for the stack, all extra height goes to the pages.
    layout->addLayout(m_stack, 1);
    connect(m_menu, &Menu::itemOpened, this, &CentralTabWidget::showPage);
}

std::size_t CentralTabWidget::addTab(const QString& title)
{
    return m_menu->addTab(title);
}

std::size_t CentralTabWidget::addSubTab(std::size_t tab, const QString& title, QWidget* page)
{
    const std::size_t subTab = m_menu->addSubTab(tab, title);
    m_stack->addWidget(page);
    m_pages.append(page);
    m_pageMap[{tab, subTab}] = page;
    return tab;
}

void CentralTabWidget::openTab(std::size_t tab, std::size_t subTab)
{
    m_menu->selectTab(tab, subTab);
    // The page is raised here directly rather than through the menu's itemOpened signal.
    showPage(tab, subTab);
}

void CentralTabWidget::showPage(std::size_t tab, std::size_t subTab)
{
    const auto found = m_pageMap.find({tab, subTab});
    // An unmapped pair leaves the current page as it is, yet tabOpened is still emitted.
    if (found != m_pageMap.end())
        m_stack->setCurrentWidget(found->second);
    emit tabOpened();
}

QWidget* CentralTabWidget::currentPage() const
{
    return m_stack->currentWidget();
}

QHBoxLayout* CentralTabWidget::menuLeftLayout() const
{
    return m_menu->leftLayout();
}

QHBoxLayout* CentralTabWidget::menuRightLayout() const
{
    return m_menu->rightLayout();
}

} // namespace Korvan::Gui::CentralTabWidget
