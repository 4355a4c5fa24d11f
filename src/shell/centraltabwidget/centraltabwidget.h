#pragma once

#include <QList>
#include <QWidget>

#include <cstddef>
#include <map>
#include <utility>

class QHBoxLayout;
class QStackedLayout;

namespace Korvan::Gui::CentralTabWidget {

class Menu;

// The menu strip of sections above a stack of pages; each sub-entry of a section is bound to one
// page, which a click on the sub-entry brings to the front.
class CentralTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CentralTabWidget(QWidget* parent = nullptr);

    std::size_t addTab(const QString& title);
    // Contract: `tab` names an existing section.
    std::size_t addSubTab(std::size_t tab, const QString& title, QWidget* page);
    void openTab(std::size_t tab, std::size_t subTab);
    QWidget* currentPage() const;
    QList<QWidget*> pages() const { return m_pages; }
    QHBoxLayout* menuLeftLayout() const;
    QHBoxLayout* menuRightLayout() const;
    Menu* menu() const { return m_menu; }

signals:
    void tabOpened();

private:
    void showPage(std::size_t tab, std::size_t subTab);

    std::map<std::pair<std::size_t, std::size_t>, QWidget*> m_pageMap;
    Menu* m_menu = nullptr;
    QStackedLayout* m_stack = nullptr;
    QList<QWidget*> m_pages;
};

} // namespace Korvan::Gui::CentralTabWidget
