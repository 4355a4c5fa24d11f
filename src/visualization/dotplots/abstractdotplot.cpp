/*
 * Implements the dot-plot base: one curve per colour class, built from the concrete plot's
 * curveColor and the current dot size and alpha, and a redraw that rebuilds those curves and asks
 * the subclass to fill them from the selected chambers. ReplotHold counts nested holds in
 * m_replotHolds. While any hold lives, replot only records that a replot is waiting, and the
 * destructor of the last hold performs it. A failure during a redraw goes to showRedrawFailure,
 * which leaves empty curves and a dirty plot.
 */
#include "visualization/dotplots/abstractdotplot.h"

#include "visualization/dotplots/dotcurve.h"
#include "visualization/dotplots/redrawlog.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"


#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <gsl/assert>
#include <gsl/narrow>

#include <QElapsedTimer>
#include <QPen>

#include <exception>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

constexpr int longestLargeTitle = 35;

} // namespace

AbstractDotplot::AbstractDotplot(LibLumetQt::Data::ExperimentDataSet* dataSet, bool withHoverOverlay, QWidget* parent)
    : QwtDotplot(dataSet, withHoverOverlay, parent)
{
}

AbstractDotplot::~AbstractDotplot() = default;

AbstractDotplot::ReplotHold::ReplotHold(AbstractDotplot& plot)
    : m_plot(plot)
{
    ++m_plot.m_replotHolds;
}

AbstractDotplot::ReplotHold::~ReplotHold()
{
    // Only the outermost hold replots, and only if a replot was asked for while held: two nested
    // holds and three replot requests give one replot, when the second hold ends.
    if (--m_plot.m_replotHolds > 0 || !m_plot.m_replotWaiting)
        return;
    m_plot.m_replotWaiting = false;
    // A destructor must not throw, so a failing replot is only logged.
    try {
        m_plot.replot();
    } catch (...) {
        logRedrawFailure(m_plot);
    }
}

void AbstractDotplot::replot()
{
    if (m_replotHolds > 0) {
        m_replotWaiting = true;
        return;
    }
    QwtDotplot::replot();
}

void AbstractDotplot::setColorMode(int colorMode)
{
    m_colorMode = colorMode;
    requestRedraw();
}

QwtPlotCurve* AbstractDotplot::curve(std::size_t colorClass) const
{
    // Both bounds are checked because curveCount() can exceed the curves made so far until
    // createCurves runs again.
    Expects(colorClass < curveCount() && colorClass < m_curves.size());
    return m_curves[colorClass];
}

void AbstractDotplot::setCurvesZ(double z)
{
    for (auto* curve : m_curves)
        curve->setZ(z);
}

int AbstractDotplot::nbOfRenderedCurves() const
{
    int rendered = 0;
    // A curve counts as rendered when it holds at least one sample.
    for (const auto* curve : m_curves)
        rendered += curve->dataSize() > 0 ? 1 : 0;
    return rendered;
}

QFont AbstractDotplot::titleFont(const QwtText& title)
{
    auto font = title.font();
    const bool large = title.text().size() <= longestLargeTitle;
    font.setWeight(large ? 63 : 50);
    font.setPointSize(large ? 11 : 10);
    return font;
}

QwtText AbstractDotplot::axisTitleText(const QString& text)
{
    QwtText title(text);
    // Exports render the plots while the window is frozen: a title taking the palette's text
    // colour would come out in its disabled grey.
    title.setColor(Qt::black);
    return title;
}

QwtText AbstractDotplot::makeAxisTitle(const QString& text)
{
    QwtText title = axisTitleText(text);
    title.setFont(titleFont(title));
    title.setRenderFlags(title.renderFlags() | Qt::TextWrapAnywhere);
    return title;
}

void AbstractDotplot::clearCurves()
{
    for (auto* curve : m_curves)
        curve->setSamples(QVector<QPointF>());
}

QwtPlotCurve* AbstractDotplot::createCurve(std::size_t colorClass)
{
    auto* curve = new DotCurve(QString());
    curve->setStyle(QwtPlotCurve::NoCurve);
    const auto color = curveColor(colorClass);
    auto penColor = color;
    // The outline sits halfway between the fill alpha and opaque, using integer division: with the
    // default alpha 250 the brush gets 250 and the pen 250 + (255 - 250) / 2 = 252.
    penColor.setAlpha(m_alpha + (255 - m_alpha) / 2);
    auto brushColor = color;
    brushColor.setAlpha(m_alpha);
    // gsl::narrow throws if the dot size does not fit an int.
    const auto size = gsl::narrow<int>(m_dotSize);
    curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(brushColor), QPen(penColor, 1), QSize(size, size)));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    return curve;
}

void AbstractDotplot::createCurves()
{
    // The loop starts at the number of curves that already exist, so only the missing classes are
    // added.
    for (std::size_t colorClass = m_curves.size(); colorClass < curveCount(); ++colorClass) {
        auto* curve = createCurve(colorClass);
        curve->attach(this);
        // Class 0 is drawn above the other classes (z 10 against 0).
        curve->setZ(colorClass == 0 ? 10 : 0);
        m_curves.push_back(curve);
    }
}

void AbstractDotplot::deleteCurves()
{
    for (auto* curve : m_curves)
        delete curve; // detaches itself
    m_curves.clear();
}

void AbstractDotplot::recreateCurves()
{
    // Colours, dot size and alpha are fixed when a curve is created, so the curves are rebuilt
    // rather than cleared for changes to take effect.
    deleteCurves();
    createCurves();
}

void AbstractDotplot::redraw()
{
    const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
    if (!locked)
        return;
    try {
        QElapsedTimer timer;
        timer.start();
        recreateCurves();
        const auto chambers = chamberSelection();
        // An empty selection still rebuilds and replots, which leaves the plot empty.
        if (chambers.empty()) {
            clearCurves();
        } else {
            const auto count = LibLumetQt::Data::pipelineChamberCount(dataSet());
            for (const auto chamber : chambers) {
                // The selection of an experiment that is being replaced: its next selection comes.
                if (chamber.position >= count)
                    return;
            }
            extractDataForCurves(chambers);
        }
        replot();
        // The dirty flag is cleared only after a complete fill; the lock miss and the early return
        // above leave it unchanged.
        setDirty(false);
        logRedrawTime(*this, timer.elapsed());
    } catch (...) {
        showRedrawFailure();
    }
}

void AbstractDotplot::showRedrawFailure() noexcept
{
    logRedrawFailure(*this);
    setDirty(true);
    try {
        clearCurves();
        replot();
    } catch (...) { // NOLINT(bugprone-empty-catch): the plot stays as it is, the error is logged
    }
}

void AbstractDotplot::showEvent(QShowEvent* event)
{
    // A plot that went dirty while hidden catches up when shown; if redrawsQueued() is set, the
    // redraw goes through requestRedraw instead of running inside the show event.
    if (isDirty()) {
        if (redrawsQueued())
            requestRedraw();
        else
            redraw();
    }
    QwtDotplot::showEvent(event);
}

void AbstractDotplot::mouseDoubleClickEvent(QMouseEvent* event)
{
    QwtDotplot::mouseDoubleClickEvent(event);
    // The base handles the double click first; the rebuild and redraw then run inside guardedCall
    // so that nothing thrown escapes the event handler.
    LibLumetGui::guardedCall(this, [&] {
        recreateCurves();
        redraw();
    });
}

void AbstractDotplot::wheelEvent(QWheelEvent* event)
{
    QwtDotplot::wheelEvent(event);
}

} // namespace Korvan::Gui::Visualization::Dotplots
