#pragma once

#include "visualization/dotplots/abstractplot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace Korvan::Gui::Visualization::Dotplots::Testing {

// Runs the event loop until the queued plot redraws are drawn (at most ten seconds); answers
// whether they all were.
inline bool drawQueuedRedraws()
{
    QElapsedTimer waited;
    waited.start();
    while (AbstractPlot::redrawsPending() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !AbstractPlot::redrawsPending();
}

} // namespace Korvan::Gui::Visualization::Dotplots::Testing
