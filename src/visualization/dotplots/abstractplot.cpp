#include "visualization/dotplots/abstractplot.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

// The plots whose redraw waits for a turn of the event loop, served one step per turn. The turns
// come from a timer rather than from queued calls: queued calls are delivered together with the
// paint a step asked for, so that a step and the paint of the step before it held the window as
// one; a timer's turn comes after the paints and queued calls pending.
class RedrawQueue
{
public:
    static RedrawQueue& instance()
    {
        static RedrawQueue queue;
        return queue;
    }

    void add(AbstractPlot* plot)
    {
        if (plot->m_queued)
            return;
        plot->m_queued = true;
        m_plots.push_back(plot);
        post();
    }

    void remove(AbstractPlot* plot)
    {
        if (!plot->m_queued)
            return;
        plot->m_queued = false;
        m_plots.erase(std::find(m_plots.begin(), m_plots.end(), plot));
    }

    bool empty() const { return m_plots.empty() && m_waiting == 0; }
    void setWaiting(AbstractPlot* plot, bool waiting)
    {
        if (plot->m_waiting == waiting)
            return;
        plot->m_waiting = waiting;
        m_waiting += waiting ? 1 : -1;
    }

private:
    void post()
    {
        if (m_plots.empty())
            return;
        // The timer goes with the application; another application gets another timer.
        if (m_turn == nullptr) {
            m_turn = new QTimer(QCoreApplication::instance());
            m_turn->setSingleShot(true);
            m_turn->setInterval(0);
            QObject::connect(m_turn, &QTimer::timeout, [this] { serve(); });
        }
        if (!m_turn->isActive())
            m_turn->start();
    }

    void serve()
    {
        if (m_plots.empty())
            return;
        auto* plot = m_plots.front();
        m_plots.pop_front();
        plot->m_queued = false;
        bool unfinished = false;
        // A plot logs what fails in its redraw and stays dirty; nothing may leave an event.
        try {
            if (plot->m_dirty && plot->m_holds == 0 && plot->isVisible())
                unfinished = plot->redrawStep();
        } catch (...) { // NOLINT(bugprone-empty-catch)
        }
        // A plot that has begun finishes before the next one starts, so that the plots appear
        // one after the other rather than all at the end.
        if (unfinished && !plot->m_queued) {
            plot->m_queued = true;
            m_plots.push_front(plot);
        }
        post();
    }

    std::deque<AbstractPlot*> m_plots;
    int m_waiting = 0;
    QPointer<QTimer> m_turn;
};

AbstractPlot::AbstractPlot(LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

AbstractPlot::~AbstractPlot()
{
    RedrawQueue::instance().remove(this);
    RedrawQueue::instance().setWaiting(this, false);
}

int AbstractPlot::currentSelectionSize() const
{
    return gsl::narrow<int>(m_chambers.size());
}

void AbstractPlot::requestRedraw()
{
    m_dirty = true;
    ++m_requests;
    if (m_holds > 0 || !isVisible())
        return;
    // Without an event loop (no application) there is no later turn.
    if (!m_redrawsQueued || QCoreApplication::instance() == nullptr) {
        redraw();
        return;
    }
    RedrawQueue::instance().add(this);
}

void AbstractPlot::continueRedraw()
{
    if (m_dirty && m_holds == 0 && isVisible() && QCoreApplication::instance() != nullptr)
        RedrawQueue::instance().add(this);
}

void AbstractPlot::setWaitingForPool(bool waiting)
{
    RedrawQueue::instance().setWaiting(this, waiting);
}

bool AbstractPlot::redrawsPending()
{
    return !RedrawQueue::instance().empty();
}

bool AbstractPlot::redrawStep()
{
    redraw();
    return false;
}

void AbstractPlot::releaseRedraws()
{
    Expects(m_holds > 0);
    if (--m_holds == 0 && m_dirty && isVisible())
        redraw();
}

void AbstractPlot::onChamberSelectionChanged(const QList<LibLumet::Index>& chambers,
                                             const QList<LibLumetQt::ExperimentMvc::RowId>& rows)
{
    m_chambers.assign(chambers.begin(), chambers.end());
    m_rows.assign(rows.begin(), rows.end());
    requestRedraw();
}

void AbstractPlot::setSelection(std::vector<LibLumet::Index> chambers, std::vector<LibLumetQt::ExperimentMvc::RowId> rows)
{
    m_chambers = std::move(chambers);
    m_rows = std::move(rows);
    m_dirty = true;
}

RedrawHold::RedrawHold(std::vector<AbstractPlot*> plots)
    : m_plots(std::move(plots))
{
    for (auto* plot : m_plots)
        plot->holdRedraws();
}

RedrawHold::~RedrawHold()
{
    for (auto* plot : m_plots) {
        // The plots log what fails in a redraw and stay dirty; nothing may leave a destructor.
        try {
            plot->releaseRedraws();
        } catch (...) { // NOLINT(bugprone-empty-catch)
        }
    }
}

} // namespace Korvan::Gui::Visualization::Dotplots
