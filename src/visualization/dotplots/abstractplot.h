#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"

#include <QList>

#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots {

// The chamber selection and redraw protocol of every plot. A change of the selection, or of
// anything a plot depends on, marks the plot dirty and redraws it at once when it is on screen;
// a hidden plot only stays dirty, and the widget redraws it once when it is shown. Pages keep
// several plots alive, and only the visible ones pay for a change. GUI thread only.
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

    void requestRedraw();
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

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::vector<LibLumet::Index> m_chambers;
    std::vector<LibLumetQt::ExperimentMvc::RowId> m_rows;
    bool m_dirty = false;
    int m_holds = 0;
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
