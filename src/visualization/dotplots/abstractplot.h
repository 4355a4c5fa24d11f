#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"

#include <QList>

#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots {

class RedrawQueue;

// The chamber selection and redraw protocol of every plot. A change of the selection, or of
// anything a plot depends on, marks the plot dirty and, when it is on screen, queues one redraw
// for a later turn of the event loop; a hidden plot only stays dirty, and the widget queues its
// redraw when it is shown. Pages keep several plots alive, and only the visible ones pay for a
// change.
//
// An open changes the selection, the axes, the channels and the zoning back to back: each used
// to redraw every visible plot, all in one turn, and the window froze for seconds. Queued, the
// changes of one turn cost one redraw per plot, and each plot redraws in a turn of its own, so
// that the window keeps painting and answering in between. Plots opt in (setRedrawsQueued); the
// others still redraw at once on every request. GUI thread only.
class AbstractPlot
{
public:
    // Contract: a data set (not owned).
    explicit AbstractPlot(LibLumetQt::Data::ExperimentDataSet* dataSet);
    virtual ~AbstractPlot();
    AbstractPlot(const AbstractPlot&) = delete;
    AbstractPlot& operator=(const AbstractPlot&) = delete;

    // The number of selected chambers; throws gsl::narrowing_error beyond the int range.
    virtual int currentSelectionSize() const;
    // Whether the plot widget is on screen.
    virtual bool isVisible() const = 0;
    // Recomputes and repaints for the stored selection; a completed redraw clears the dirty flag.
    virtual void redraw() = 0;

    // Marks the plot dirty and queues its redraw (see above), or redraws at once when the plot
    // does not queue its redraws; a plot already queued stays queued once.
    void requestRedraw();
    bool redrawsQueued() const { return m_redrawsQueued; }
    // Whether queued redraws are still waiting for their turn, or for work on the task pool.
    static bool redrawsPending();
    // While a plot is held, a requested redraw only marks it dirty; the last release redraws it
    // once when it is dirty and on screen. An export that changes the selection, the channel and
    // the axes before every image pays for one redraw per image instead of one per change.
    void holdRedraws() { ++m_holds; }
    void releaseRedraws();
    // Stores both lists as they are (nothing compares them with the previous ones) and requests a
    // redraw.
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chambers,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& rows);
    // Replaces the whole selection and marks the plot dirty, without redrawing.
    void setSelection(std::vector<LibLumet::Index> chambers, std::vector<LibLumetQt::ExperimentMvc::RowId> rows);

    std::vector<LibLumet::Index> chamberSelection() const { return m_chambers; }
    const std::vector<LibLumetQt::ExperimentMvc::RowId>& rowSelection() const { return m_rows; }
    bool isDirty() const { return m_dirty; }
    LibLumetQt::Data::ExperimentDataSet* dataSet() const { return m_dataSet; }

protected:
    void setDirty(bool dirty) { m_dirty = dirty; }
    void setRedrawsQueued(bool queued) { m_redrawsQueued = queued; }
    // One turn's share of a queued redraw; answers true when the plot needs another turn to finish
    // it. By default the whole redraw at once. A redraw spread over turns compares
    // redrawRequests() with the count it started from to learn that it has been overtaken.
    virtual bool redrawStep();
    std::uint64_t redrawRequests() const { return m_requests; }
    // Queues the next step of a redraw under way that waited for work off the GUI thread; unlike
    // requestRedraw it does not count as a new request.
    void continueRedraw();
    // While set, the redraw under way waits for work on the task pool, and redrawsPending() says so.
    void setWaitingForPool(bool waiting);

private:
    friend class RedrawQueue;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::vector<LibLumet::Index> m_chambers;
    std::vector<LibLumetQt::ExperimentMvc::RowId> m_rows;
    bool m_dirty = false;
    int m_holds = 0;
    bool m_redrawsQueued = false;
    bool m_queued = false;
    bool m_waiting = false;
    std::uint64_t m_requests = 0;
};

// Holds the redraws of the plots for its lifetime (AbstractPlot::holdRedraws). The plots must
// outlive it.
class RedrawHold
{
public:
    explicit RedrawHold(std::vector<AbstractPlot*> plots);
    ~RedrawHold();
    RedrawHold(const RedrawHold&) = delete;
    RedrawHold& operator=(const RedrawHold&) = delete;

private:
    std::vector<AbstractPlot*> m_plots;
};

} // namespace Korvan::Gui::Visualization::Dotplots
