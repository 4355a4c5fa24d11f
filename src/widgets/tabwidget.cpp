/*
 * Pairs a QTabBar in a header row with a QStackedLayout of pages and keeps the bar's current tab
 * and the stack's current page at the same index. addTab appends a tab and a page together, so
 * equal indices name a tab and its page. A click moves the bar, whose currentChanged goes through
 * onIndexChanged to the stack and out as currentIndexChanged. When resizeTabsWithWidth is set,
 * each resize replaces the widget's style sheet with one that tabGeometryStyleSheet computes from
 * the new width.
 */
#include "widgets/tabwidget.h"

#include "liblumetgui/popup/boxlayouts.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include <gsl/assert>
#include <gsl/narrow>

#include <cmath>

namespace Korvan::Gui {

TabWidget::TabWidget(QWidget* parent)
    : QWidget(parent)
    , m_tabBar(new QTabBar(this))
{
    m_tabBar->setObjectName(QStringLiteral("CustomTabBar"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setElideMode(Qt::ElideRight);
    m_tabBar->setExpanding(true);
    m_tabBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_tabBar, &QTabBar::currentChanged, this, &TabWidget::onIndexChanged);
    connect(m_tabBar, &QTabBar::tabBarClicked, this, &TabWidget::tabClicked);

    setObjectName(QStringLiteral("TabWidget"));
    setAutoFillBackground(true);

    m_header = new QHBoxLayout();
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(0);
    auto* barLayout = LibLumetGui::makeVBoxLayout(10, 0);
    barLayout->addWidget(m_tabBar);
    // Stretch 1 gives the bar's column the spare width of the header row.
    m_header->addLayout(barLayout, 1);

    m_stack = new QStackedLayout();
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);

    auto* outer = LibLumetGui::makeVBoxLayout(0, 0);
    outer->addLayout(m_header, 0);
    // The header gets stretch 0 and the stack 1, so the pages take all the height the header does
    // not need.
    outer->addLayout(m_stack, 1);
    setLayout(outer);
}

void TabWidget::addTab(const QString& title, QWidget* page)
{
    // Hidden while the tab and page go in, so the half-built state is never painted.
    hide();
    m_tabBar->addTab(title);
    m_stack->addWidget(page);
    show();
}

void TabWidget::setCurrentIndex(int index)
{
    // Checked against the stack's count; it equals the bar's count as long as tabs come only
    // through addTab.
    Expects(index >= 0 && index < m_stack->count());
    // Stack first, then bar: when the bar's index changes it emits currentChanged, onIndexChanged
    // sets the stack to the same index again and currentIndexChanged goes out; an index that is
    // already current emits nothing.
    m_stack->setCurrentIndex(index);
    m_tabBar->setCurrentIndex(index);
}

int TabWidget::count() const
{
    return m_tabBar->count();
}

QWidget* TabWidget::currentWidget() const
{
    return m_stack->currentWidget();
}

void TabWidget::hideTab(int index)
{
    // The page keeps its place in the stack, so the indices of later tabs do not shift.
    m_tabBar->setTabVisible(index, false);
}

QList<QWidget*> TabWidget::widgets() const
{
    QList<QWidget*> pages;
    for (int i = 0; i < m_stack->count(); ++i)
        pages.append(m_stack->itemAt(i)->widget());
    return pages;
}

void TabWidget::freeze()
{
    // A disabled bar takes no clicks, so the user cannot switch pages; setCurrentIndex still works
    // from code.
    m_tabBar->setEnabled(false);
}

void TabWidget::unfreeze()
{
    m_tabBar->setEnabled(true);
}

void TabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The sheet is set on this widget itself and replaces any sheet set on it directly before.
    if (resizeTabsWithWidth)
        setStyleSheet(tabGeometryStyleSheet(event->size().width()));
}

void TabWidget::onIndexChanged(int index)
{
    m_stack->setCurrentIndex(index);
    // gsl::narrow checks the conversion, so a negative index from the bar does not turn into a
    // large unsigned value.
    emit currentIndexChanged(gsl::narrow<std::size_t>(index));
}

QString tabGeometryStyleSheet(int width)
{
    // ceil rounds each share up to whole pixels; for example 999 wide with factor 0.14 gives
    // 139.86, so 140.
    const auto share = [width](double factor) { return gsl::narrow<int>(std::ceil(width * factor)); };
    if (width < 1000) {
        return QStringLiteral("QTabBar::tab#CustomTabBar {margin-right:4px;margin-left:4px;width: %1px;min-height: 30px; "
                              "max-height:30px}")
            .arg(share(0.14));
    }
    // From 1000 to 1399 pixels the margin scales too: at 1000, the margin is ceil(8.0) = 8 and the
    // width ceil(150.0) = 150.
    if (width < 1400) {
        const int margin = share(0.008);
        return QStringLiteral("QTabBar::tab#CustomTabBar {margin-right:%1px;margin-left:%1px;width: %2px;height: 30px;}")
            .arg(margin)
            .arg(share(0.15));
    }
    // From 1400 pixels up the geometry is fixed: 200px tabs with 20px margins on each side.
    return QStringLiteral("QTabBar::tab#CustomTabBar {margin-right:20px;margin-left:20px;width: 200px;height: 30px;}");
}

} // namespace Korvan::Gui
