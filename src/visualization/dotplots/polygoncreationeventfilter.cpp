/*
 * Watches its plot's mouse presses. Each press first refreshes the plot's edit permissions. A
 * right press then goes to the plot's polygon creator, or to a denial message for users who may
 * not analyse.
 */
#include "visualization/dotplots/polygoncreationeventfilter.h"

#include "visualization/dotplots/dotplot2d.h"
#include "visualization/dotplots/polygoncreator2d.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"

#include <gsl/assert>

#include <QMouseEvent>

namespace Korvan::Gui::Visualization::Dotplots {

PolygonCreationEventFilter::PolygonCreationEventFilter(Dotplot2d* plot)
    : QObject(plot)
    , m_plot(plot)
{
    Expects(plot != nullptr);
}

bool PolygonCreationEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Events sent to other objects, and every other event type, pass through untouched.
    if (watched != m_plot || event->type() != QEvent::MouseButtonPress)
        return false;
    bool handled = false;
    LibLumetGui::guardedCall(m_plot, [&] {
        m_plot->applyEditPermission();
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            handled = onRightPress(event);
    });
    // If guardedCall catches a failure, handled stays false and the press goes on to the plot.
    return handled;
}

bool PolygonCreationEventFilter::onRightPress(QEvent* event)
{
    if (!m_plot->mayAnalyse()) {
        LibLumetGui::dialogs().showHelp(m_plot, {tr("Action denied"), tr("Permission denied to create a new Polygon.")});
        return false;
    }
    auto* creator = m_plot->polygonCreator();
    if (creator == nullptr)
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    const auto modifiers = press->modifiers();
    // The press is mapped from widget pixels to plot coordinates, and the creator's return value
    // decides whether the press is consumed.
    return creator->onMousePress(m_plot->mapFromScreen(press->pos()), modifiers.testFlag(Qt::ControlModifier),
                                 modifiers.testFlag(Qt::ShiftModifier));
}

} // namespace Korvan::Gui::Visualization::Dotplots
