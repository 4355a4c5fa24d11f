#include "liblumetgui/widgets/fittingscrollarea.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace Korvan::LibLumetGui {

FittingScrollArea::FittingScrollArea(QWidget* panel, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setWidget(panel);
    // The layout around must hear when the panel's needs change (the panel tells its parent, the
    // viewport), and when the vertical bar comes or goes, which changes the width the panel needs.
    panel->installEventFilter(this);
    viewport()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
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
    int width = widget()->minimumSizeHint().width();
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->sizeHint().width();
    return {width, 0};
}

void FittingScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Narrower than the panel needs: the layout around worked from needs this area had not yet
    // told it, so it asks again (it gets no wider where the window has no room left).
    if (widget() != nullptr && width() < minimumSizeHint().width())
        updateGeometry();
}

bool FittingScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden panel tells nobody of its new needs; it is measured again when it shows.
    const bool panelChanged = (watched == widget() || watched == viewport()) &&
                              (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show);
    const bool barToggled = watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide);
    if (panelChanged || barToggled)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace Korvan::LibLumetGui
