#pragma once

#include <QPoint>
#include <QPointF>
#include <Qt>

#include <memory>

class QwtPlot;

namespace Korvan::ZoningEditor::Test {

// The QApplication of the widget tests, made once for the test program.
void ensureApplication();

// A shown 400 x 300 plot with both axes fixed to 0-65535, laid out so that its canvas maps hold.
std::unique_ptr<QwtPlot> makePlot();

// Canvas pixels of a plot point, and back.
QPoint toCanvas(const QwtPlot& plot, QPointF plotPoint);
QPointF toPlot(const QwtPlot& plot, QPoint canvasPosition);

// Mouse events sent to the canvas, as the window system would deliver them.
void press(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void release(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void move(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButtons held = Qt::NoButton);
void click(QwtPlot& plot, QPoint canvasPosition, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace Korvan::ZoningEditor::Test
