/*
 * Helpers shared by the zoning editor widget tests. They make the single QApplication, build a
 * shown plot whose canvas maps are ready to use, convert between plot coordinates and canvas
 * pixels, and send mouse events straight to the plot canvas. makePlot calls ensureApplication
 * itself, so a test may start with either one. The mouse helpers take canvas pixel positions,
 * usually obtained through toCanvas.
 */
#include "zoningeditor/plotfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace Korvan::ZoningEditor::Test {

void ensureApplication()
{
    // argc, argv and the name are static because QApplication keeps references to them for its
    // whole life, which outlasts this call.
    static int argc = 1;
    static char name[] = "test_zoningeditor";
    static char* argv[] = {name, nullptr};
    // A later call finds the existing instance and makes nothing; the application is never
    // deleted, so it lasts until the program ends.
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

std::unique_ptr<QwtPlot> makePlot()
{
    ensureApplication();
    auto plot = std::make_unique<QwtPlot>();
    plot->resize(400, 300);
    // Fixed scales turn off autoscaling, so a given plot point maps to the same pixel for the
    // whole test.
    plot->setAxisScale(QwtPlot::xBottom, 0.0, 65535.0);
    plot->setAxisScale(QwtPlot::yLeft, 0.0, 65535.0);
    plot->show();
    // Layout and replot give the canvas its size, so the canvas maps reflect that size before the
    // first conversion.
    plot->updateLayout();
    plot->replot();
    return plot;
}

QPoint toCanvas(const QwtPlot& plot, QPointF plotPoint)
{
    const QwtScaleMap x = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap y = plot.canvasMap(QwtPlot::yLeft);
    // Rounding to the nearest pixel rather than truncating keeps the result within half a pixel of
    // the exact position; for example, 12.6 becomes 13, not 12.
    return {static_cast<int>(std::lround(x.transform(plotPoint.x()))),
            static_cast<int>(std::lround(y.transform(plotPoint.y())))};
}

QPointF toPlot(const QwtPlot& plot, QPoint canvasPosition)
{
    // Whole pixels map back to plot units, so toPlot(toCanvas(p)) can differ from p by up to half
    // a pixel's worth of units.
    return {plot.canvasMap(QwtPlot::xBottom).invTransform(canvasPosition.x()),
            plot.canvasMap(QwtPlot::yLeft).invTransform(canvasPosition.y())};
}

void press(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(plot.canvas(), button, modifiers, canvasPosition);
}

void release(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(plot.canvas(), button, modifiers, canvasPosition);
}

void move(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButtons held)
{
    QWidget* canvas = plot.canvas();
    // The move is built by hand so the held buttons can be set; a move event carries no button of
    // its own, only the held ones.
    QMouseEvent event(QEvent::MouseMove, canvasPosition, canvas->mapToGlobal(canvasPosition), Qt::NoButton, held,
                      Qt::NoModifier);
    // sendEvent delivers the event at once, so a test can check item states on the very next line.
    QApplication::sendEvent(canvas, &event);
}

void click(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A press and a release at the same spot with no move between them count as a click rather
    // than a drag.
    press(plot, canvasPosition, button, modifiers);
    release(plot, canvasPosition, button, modifiers);
}

} // namespace Korvan::ZoningEditor::Test
