/*
 * A bar of round buttons for paging through plot pages (previous, next, add, delete) with a
 * "current / count" label. The constructor builds the buttons, places them in a compact row or a
 * grid, styles them and wires each click through guardedCall. Each click handler first changes the
 * page counters, then calls updateButtons to reset the enabled states and the label, and only then
 * emits its signals, so listeners see the widget already updated. The holder sets both counters
 * back through numberOfElementsChanged.
 */
#include "visualization/plotnavigationwidget.h"

#include "visualization/zoningpanelsupport.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Korvan::Gui {

namespace {

// The button has no text and a fixed square size; its object name is what the selector of
// roundButtonSheet matches.
QPushButton* makeRoundButton(QWidget* parent, const QString& objectName, const QString& icon, int iconSize, int size)
{
    auto* button = new QPushButton(QString(), parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(size, size);
    return button;
}

// The sheet applies only to the button with that object name. The radius is half the side, so the
// square button draws as a circle; e.g. size 32 gives a 16px radius. Framed buttons get a border
// that thickens on hover, unframed ones get none.
QString roundButtonSheet(const QString& objectName, int size, bool framed)
{
    const QString id = QStringLiteral("QPushButton#") + objectName;
    const QString radius = QString::number(size / 2);
    const QString border = framed ? QStringLiteral("1px solid #000000") : QStringLiteral("0px solid #000000");
    const QString hoverBorder = framed ? QStringLiteral("2px solid #000000") : QStringLiteral("none");
    const QString disabledBorder = framed ? QStringLiteral("1px solid #9B9B9B") : QStringLiteral("0px solid #9B9B9B");
    return id + QStringLiteral("{background-color: #FFFFFF; border: %1; border-radius: %2px; margin: 0px; padding: 0px; color: #000000;}")
                    .arg(border, radius)
           + id + QStringLiteral(":hover{background-color: #F4F4F4; border: %1;}").arg(hoverBorder)
           + id + QStringLiteral(":pressed{background-color: #E4E4E4;}")
           + id + QStringLiteral(":disabled{background-color: #f1f2f4; color: #9B9B9B; border: %1;}").arg(disabledBorder);
}

} // namespace

PlotNavigationWidget::PlotNavigationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, bool compact, QWidget* parent)
    : QWidget(parent), m_dataSet(dataSet)
{
    initAnalyzePanelResources();
    createButtons(compact);
    createLayout(compact);
    applyStyle(compact);
    connectButtons();
    // updateButtons then sets the states from the starting counters (page 1 of 1), which leaves
    // only add enabled.
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    m_delete->setEnabled(false);
    updateButtons();
}

void PlotNavigationWidget::createButtons(bool compact)
{
    // applyStyle repeats these button sizes for the corner radius, so a size changed here must be
    // changed there too, or the buttons stop being round.
    const int arrowIcon = compact ? 28 : 38;
    const int arrowSize = compact ? 28 : 40;
    const int signIcon = compact ? 11 : 12;
    const int signSize = compact ? 22 : 32;
    m_previous = makeRoundButton(this, QStringLiteral("previous_page_btn"), QStringLiteral(":/images/Previous_1.png"), arrowIcon, arrowSize);
    m_next = makeRoundButton(this, QStringLiteral("next_page_btn"), QStringLiteral(":/images/Next_1.png"), arrowIcon, arrowSize);
    m_add = makeRoundButton(this, QStringLiteral("add_page_btn"), QStringLiteral(":/images/plus.png"), signIcon, signSize);
    m_delete = makeRoundButton(this, QStringLiteral("delete_page_btn"), QStringLiteral(":/images/moins.png"), signIcon, signSize);
    m_counter = new QLabel(QStringLiteral(" x / y "), this);
    m_counter->setObjectName(QStringLiteral("page_counter_lbl"));
}

void PlotNavigationWidget::createLayout(bool compact)
{
    if (compact) {
        auto* layout = new QHBoxLayout(this);
        layout->setSpacing(5);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* pages = new QHBoxLayout;
        pages->addWidget(m_add);
        pages->addWidget(m_delete);
        auto* moves = new QHBoxLayout;
        moves->addWidget(m_previous);
        moves->addWidget(m_counter, 0, Qt::AlignCenter);
        moves->addWidget(m_next);
        layout->addLayout(pages, 1);
        // Fixed 32px gaps follow each stretched group, so the two groups share the remaining width
        // equally.
        layout->addSpacing(32);
        layout->addLayout(moves, 1);
        layout->addSpacing(32);
        return;
    }
    // The arrows and the counter span rows 1 and 2, while add and delete stack in column 4; column
    // 3 stays at least 20px wide as a gap.
    auto* grid = new QGridLayout(this);
    grid->setSpacing(5);
    grid->addWidget(m_previous, 1, 0, 2, 1);
    grid->addWidget(m_counter, 1, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(m_next, 1, 2, 2, 1);
    grid->setColumnMinimumWidth(3, 20);
    grid->addWidget(m_add, 1, 4);
    grid->addWidget(m_delete, 2, 4);
}

void PlotNavigationWidget::applyStyle(bool compact)
{
    const int arrowSize = compact ? 28 : 40;
    const int signSize = compact ? 22 : 32;
    setStyleSheet(roundButtonSheet(m_previous->objectName(), arrowSize, false)
                  + roundButtonSheet(m_next->objectName(), arrowSize, false)
                  + roundButtonSheet(m_add->objectName(), signSize, true)
                  + roundButtonSheet(m_delete->objectName(), signSize, true));
}

void PlotNavigationWidget::connectButtons()
{
    connect(m_previous, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { onPreviousClicked(); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { onNextClicked(); }); });
    connect(m_add, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { onAddClicked(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { onDeleteClicked(); }); });
}

void PlotNavigationWidget::updateButtons()
{
    // E.g. on page 3 of 3, previous and delete are enabled and next is disabled.
    m_previous->setEnabled(m_currentPage != 1);
    m_next->setEnabled(m_pageCount != m_currentPage);
    m_delete->setEnabled(m_pageCount != 1);
    m_add->setEnabled(true);
    updateCounter();
}

void PlotNavigationWidget::updateCounter()
{
    m_counter->setText(QString::number(m_currentPage) + QStringLiteral(" / ") + QString::number(m_pageCount));
}

void PlotNavigationWidget::onPreviousClicked()
{
    // The disabled buttons already stop these; a click that gets through never leaves the pages.
    if (!LibLumetQt::Data::hasExperimentOf(m_dataSet) || m_currentPage <= 1)
        return;
    const int previous = m_currentPage;
    m_currentPage = previous - 1;
    updateButtons();
    emit setToDisplayChanged(m_currentPage, previous);
}

void PlotNavigationWidget::onNextClicked()
{
    if (!LibLumetQt::Data::hasExperimentOf(m_dataSet) || m_currentPage >= m_pageCount)
        return;
    const int previous = m_currentPage;
    m_currentPage = previous + 1;
    updateButtons();
    emit setToDisplayChanged(m_currentPage, previous);
}

void PlotNavigationWidget::onAddClicked()
{
    // Unlike the other handlers, this check is made through requireExperiment with this widget as
    // the first argument.
    if (!requireExperiment(this, m_dataSet))
        return;
    const int previous = m_currentPage;
    // A new page always goes at the end and becomes current; e.g. from page 2 of 3 the count
    // becomes 4, the current page 4, and setToDisplayChanged(4, 2) follows addSet.
    ++m_pageCount;
    m_currentPage = m_pageCount;
    updateButtons();
    emit addSet();
    emit setToDisplayChanged(m_pageCount, previous);
}

void PlotNavigationWidget::onDeleteClicked()
{
    if (!LibLumetQt::Data::hasExperimentOf(m_dataSet) || m_pageCount <= 1)
        return;
    // Deleting page 3 of 5 leaves 4 pages and moves to page 2; deleting page 4 of 4 moves to page
    // 3, since 4 >= 3; deleting page 1 stays on page 1, which now holds the former page 2. The
    // last argument turns the new current page into a 0-based index.
    const int removed = m_currentPage;
    --m_pageCount;
    if (removed >= m_pageCount)
        m_currentPage = m_pageCount;
    else if (removed != 1)
        m_currentPage = removed - 1;
    updateButtons();
    emit removeCurrentSet(removed, m_currentPage - 1);
}

void PlotNavigationWidget::numberOfElementsChanged(int total, int current_index)
{
    // Both values are stored as they come, and current_index becomes the current page, which this
    // widget counts from 1.
    m_currentPage = current_index;
    m_pageCount = total;
    updateButtons();
}

} // namespace Korvan::Gui
