/*
 * Base of the bar plots: it builds two bar-only interval items and a round-marker curve in the
 * colour the subclass gives, and redraws them under a try-read lock of the data set. A redraw
 * empties the three items, lets the subclass's fillBars refill them and replots. A busy lock or a
 * stale selection skips the redraw, and any exception keeps the plot dirty and is logged. Showing
 * the widget always redraws it.
 */
#include "visualization/dotplots/abstractplotbar.h"

#include "visualization/dotplots/redrawlog.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"


#include <qwt_interval_symbol.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_symbol.h>

#include <gsl/assert>
#include <gsl/narrow>

#include <QElapsedTimer>

#include <exception>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

QwtPlotIntervalCurve* intervalItem(const QColor& color)
{
    // Bars only (NoCurve), drawn as 10-pixel-wide interval symbols, autoscaled and listed in the
    // legend.
    auto* item = new QwtPlotIntervalCurve(QString());
    item->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    item->setPen(QPen(color, 0, Qt::SolidLine));
    item->setStyle(QwtPlotIntervalCurve::NoCurve);
    auto* symbol = new QwtIntervalSymbol(QwtIntervalSymbol::Bar);
    symbol->setWidth(10);
    symbol->setPen(QPen(color, 2.0, Qt::SolidLine));
    item->setSymbol(symbol);
    item->setItemAttribute(QwtPlotItem::AutoScale, true);
    item->setItemAttribute(QwtPlotItem::Legend, true);
    return item;
}

} // namespace

AbstractPlotBar::AbstractPlotBar(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QwtDotplot(dataSet, true, parent)
{
}

AbstractPlotBar::~AbstractPlotBar() = default;

int AbstractPlotBar::currentSelectionSize() const
{
    // Counts selected rows, not chambers; gsl::narrow throws beyond the int range.
    return gsl::narrow<int>(rowSelection().size());
}

void AbstractPlotBar::updateAxis(QList<LibLumetQt::AxisParameter>, bool)
{
    requestRedraw();
}

void AbstractPlotBar::redraw()
{
    const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
    // A writer holds the lock: nothing is drawn and the dirty flag keeps its value.
    if (!locked)
        return;
    try {
        const auto count = LibLumetQt::Data::pipelineChamberCount(dataSet());
        for (const auto chamber : chamberSelection()) {
            // A chamber past the pipeline's count (position 5 when there are 5) leaves the plot as
            // it is, still dirty.
            if (chamber.position >= count)
                return;
        }
        QElapsedTimer timer;
        timer.start();
        // Without a population only the replot runs, and the items keep their samples.
        if (m_population) {
            // Emptied before fillBars, so a fill that throws leaves no bars of the previous
            // selection.
            for (auto* item : {m_intervalItem1, m_intervalItem2}) {
                if (item != nullptr)
                    item->setSamples(QVector<QwtIntervalSample>());
            }
            if (m_markerItem != nullptr)
                m_markerItem->setSamples(QVector<QPointF>());
            fillBars();
        }
        replot();
        setDirty(false);
        logRedrawTime(*this, timer.elapsed());
    } catch (...) {
        // Dirty again, so the next request or show retries.
        setDirty(true);
        logRedrawFailure(*this);
    }
}

void AbstractPlotBar::showEvent(QShowEvent* event)
{
    // Redraws whether or not the plot is dirty.
    redraw();
    QwtDotplot::showEvent(event);
}

void AbstractPlotBar::deleteBarItems()
{
    delete m_intervalItem1;
    delete m_intervalItem2;
    delete m_markerItem;
    // Nulled so that redraw's null checks and a later deleteBarItems see no deleted items.
    m_intervalItem1 = nullptr;
    m_intervalItem2 = nullptr;
    m_markerItem = nullptr;
}

void AbstractPlotBar::createBarItems()
{
    Expects(m_population.has_value());
    deleteBarItems();
    const auto color = barColor();
    m_intervalItem2 = intervalItem(color);
    // Only item 2 follows scale changes; item 1 ignores them.
    m_intervalItem2->setItemInterest(QwtPlotItem::ScaleInterest, true);
    m_intervalItem2->attach(this);
    m_intervalItem1 = intervalItem(color);
    m_intervalItem1->setItemInterest(QwtPlotItem::ScaleInterest, false);
    m_intervalItem1->attach(this);
    m_markerItem = new QwtPlotCurve(QString());
    m_markerItem->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    m_markerItem->setItemAttribute(QwtPlotItem::AutoScale, true);
    m_markerItem->setStyle(QwtPlotCurve::NoCurve);
    m_markerItem->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    m_markerItem->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color, 0, Qt::SolidLine), QSize(10, 10)));
    m_markerItem->attach(this);
}

} // namespace Korvan::Gui::Visualization::Dotplots
