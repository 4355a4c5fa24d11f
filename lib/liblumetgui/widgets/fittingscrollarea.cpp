#include "liblumetgui/widgets/fittingscrollarea.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace Korvan::LibLumetGui {

FittingScrollArea::FittingScrollArea(QWidget* panel, QWidget* parent, Qt::Orientation scrolling)
    : QScrollArea(parent)
    , m_scrolling(scrolling)
{
    setFrameShape(QFrame::NoFrame);
    // Across its scrolling, a horizontal area squeezes the panel as a layout would (to the height
    // it is given), so it sizes the panel itself; a vertical one lets the scroll area do it.
    setWidgetResizable(scrolling == Qt::Vertical);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(scrolling == Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(panel);
    // The layout around must hear when the panel's needs change (the panel tells its parent, the
    // viewport), and when the bar across comes or goes, which changes the room the panel needs.
    panel->installEventFilter(this);
    viewport()->installEventFilter(this);
    crossBar()->installEventFilter(this);
}

QScrollBar* FittingScrollArea::crossBar() const
{
    return m_scrolling == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

QSize FittingScrollArea::sizeHint() const
{
    if (widget() == nullptr)
        return QScrollArea::sizeHint();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
}

QSize FittingScrollArea::minimumSizeHint() const
{
    if (widget() == nullptr)
        return QScrollArea::minimumSizeHint();
    const QSize panel = widget()->minimumSizeHint();
    const bool barShown = crossBar()->isVisible();
    if (m_scrolling == Qt::Vertical)
        return {panel.width() + (barShown ? verticalScrollBar()->sizeHint().width() : 0), 0};
    return {0, panel.height() + (barShown ? horizontalScrollBar()->sizeHint().height() : 0)};
}

bool FittingScrollArea::hasHeightForWidth() const
{
    return m_scrolling == Qt::Horizontal && widget() != nullptr && widget()->hasHeightForWidth();
}

int FittingScrollArea::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return QScrollArea::heightForWidth(width);
    return widget()->heightForWidth(std::max(width, widget()->minimumSizeHint().width()));
}

void FittingScrollArea::fitPanel()
{
    if (m_scrolling != Qt::Horizontal || widget() == nullptr)
        return;
    const QSize room = viewport()->size();
    const int width = widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width();
    widget()->resize(std::max(room.width(), width), room.height());
}

void FittingScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitPanel();
    // Smaller across than the panel needs: the layout around worked from needs this area had not
    // yet told it, so it asks again (it gets no larger where the window has no room left).
    const QSize needed = minimumSizeHint();
    const bool squeezed = m_scrolling == Qt::Vertical ? width() < needed.width() : height() < needed.height();
    if (widget() != nullptr && squeezed)
        updateGeometry();
}

bool FittingScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden panel tells nobody of its new needs; it is measured again when it shows.
    const bool panelChanged = (watched == widget() || watched == viewport()) &&
                              (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show);
    const bool barToggled = watched == crossBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide);
    if (panelChanged || barToggled)
        updateGeometry();
    if (panelChanged || (watched == viewport() && event->type() == QEvent::Resize))
        fitPanel();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace Korvan::LibLumetGui
