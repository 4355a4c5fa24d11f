#pragma once

#include <QList>
#include <QWidget>

#include <cstddef>

class QHBoxLayout;
class QStackedLayout;
class QTabBar;

namespace Korvan::Gui {

// A tab bar above a page stack, kept in step by the widget. Unlike QTabWidget the bar is a
// member of its own: it is styled through the style-sheet registry, frozen while long work runs,
// and its tabs can follow the width of the page.
class TabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TabWidget(QWidget* parent = nullptr);

    void addTab(const QString& title, QWidget* page);
    // Contract: 0 <= index < count().
    void setCurrentIndex(int index);
    int count() const;
    QWidget* currentWidget() const;
    QTabBar* tabBar() const { return m_tabBar; }
    // Hides the tab; its page stays in the stack.
    void hideTab(int index);
    QList<QWidget*> widgets() const;

    // Set right after construction to give the tabs a width that follows the widget's.
    bool resizeTabsWithWidth = false;

public slots:
    void freeze();
    void unfreeze();

signals:
    void tabClicked(int index);
    void currentIndexChanged(std::size_t index);
    void windowAskedMove(QPoint position);
    void doubleClickEvent();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onIndexChanged(int index);

private:
    QStackedLayout* m_stack = nullptr;
    QHBoxLayout* m_header = nullptr;
    QTabBar* m_tabBar = nullptr;
};

// The sheet of the tab geometry for a widget `width` pixels wide.
QString tabGeometryStyleSheet(int width);

} // namespace Korvan::Gui
