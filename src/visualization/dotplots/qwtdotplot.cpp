/*
 * A Qwt plot base for the dot plots. It converts between widget pixels and plot values, clamps
 * values to an axis's interval, maps a selection position to a chamber position, and exports the
 * plot to the clipboard, a PNG file or an SVG file. Every slot that can fail runs inside
 * guardedCall, which reports the failure. Auto replot is off, so changes show only after an
 * explicit replot.
 */
#include "visualization/dotplots/qwtdotplot.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"
#include "liblumetqt/io/savefile.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <gsl/assert>
#include <gsl/narrow>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// A vector document of 150 by 100 millimetres at 300 dots per inch, written through a temporary
// file. The renderer reports nothing, so an empty result counts as a failure.
bool writeSvg(QwtPlot& plot, const QString& path)
{
    constexpr double millimetresPerInch = 25.4;
    constexpr int resolution = 300;
    // 150 by 100 millimetres at 300 dots per inch give a view box of about 1772 by 1181 units.
    const QSizeF size = QSizeF(150.0, 100.0) / millimetresPerInch * resolution;
    const QRectF documentRect(QPointF(0.0, 0.0), size);

    LibLumetQt::IO::SaveFile file(path);
    if (!file.openNew())
        return false;
    {
        // The inner scope destroys the painter and the generator before the file size is checked,
        // so the document is finished by then.
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setResolution(resolution);
        generator.setViewBox(documentRect);
        QPainter painter(&generator);
        QwtPlotRenderer renderer;
        renderer.render(&plot, &painter, documentRect);
    }
    // An empty file or a failed commit cancels the temporary file and reports failure.
    if (file.size() <= 0 || !file.commit()) {
        file.cancel();
        return false;
    }
    // The committed file is checked once more on disk.
    const QFileInfo written(path);
    return written.exists() && written.size() > 0;
}

} // namespace

QwtDotplot::QwtDotplot(LibLumetQt::Data::ExperimentDataSet* dataSet, bool withHoverOverlay, QWidget* parent)
    : QwtPlot(parent)
    , AbstractPlot(dataSet)
    , SavableAsImage<QwtDotplot>(dataSet, canvas())
{
    Expects(canvas() != nullptr);
    setAutoReplot(false);
    setStyleSheet(QStringLiteral("background-color:white;"));
    axisWidget(QwtPlot::yLeft)->setSpacing(10);
    axisWidget(QwtPlot::xBottom)->setSpacing(10);
    if (withHoverOverlay)
        installEventFilter(new ActionState::ActionStateHoverlayFilter(this));
}

QwtDotplot::~QwtDotplot() = default;

int QwtDotplot::index(int position) const
{
    const auto chambers = chamberSelection();
    // The position indexes the current chamber selection, from 0 up to its size, and the result is
    // that chamber's position.
    Expects(position >= 0 && position < gsl::narrow<int>(chambers.size()));
    return gsl::narrow<int>(chambers[static_cast<std::size_t>(position)].position);
}

QPoint QwtDotplot::mapToScreen(int x, int y) const
{
    const QPointF onCanvas(canvasMap(QwtPlot::xBottom).transform(x), canvasMap(QwtPlot::yLeft).transform(y));
    auto point = onCanvas.toPoint();
    // Canvas pixels are shifted right by the difference between the widget's width and the
    // canvas's width; y is not shifted.
    point.rx() += width() - canvas()->width();
    return point;
}

QPointF QwtDotplot::mapFromScreen(int x, int y) const
{
    return mapFromScreen(QPoint(x, y));
}

QPointF QwtDotplot::mapFromScreen(QPoint point) const
{
    // The point is first moved into canvas coordinates, and then each axis's scale map inverts it.
    const auto onCanvas = canvas()->mapFrom(this, point);
    return {canvasMap(QwtPlot::xBottom).invTransform(onCanvas.x()), canvasMap(QwtPlot::yLeft).invTransform(onCanvas.y())};
}

double QwtDotplot::clampToAxisInterval(double value, int axis) const
{
    const auto& division = axisScaleDiv(axis);
    // For an axis shown from 0 to 100, 120 returns 100 and -5 returns 0.
    if (value > division.upperBound())
        return division.upperBound();
    if (value < division.lowerBound())
        return division.lowerBound();
    return value;
}

void QwtDotplot::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                           const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    LibLumetGui::guardedCall(this, [&] { AbstractPlot::onChamberSelectionChanged(chamber_indexes, row_indexes); });
}

void QwtDotplot::copyToClipboard()
{
    LibLumetGui::guardedCall(this, [&] { QApplication::clipboard()->setImage(renderImage(), QClipboard::Clipboard); });
}

void QwtDotplot::saveAsImage()
{
    LibLumetGui::guardedCall(this, [&] {
        // save gets the file extension and a writer that returns whether the file was written.
        save(QStringLiteral(".png"),
             [](QwtDotplot& plot, const QString& path) { return ImageSaving::writeImage(plot.renderImage(), path); });
    });
}

void QwtDotplot::saveAsVectorImage()
{
    LibLumetGui::guardedCall(this, [&] {
        save(QStringLiteral(".svg"), [](QwtDotplot& plot, const QString& path) { return writeSvg(plot, path); });
    });
}

} // namespace Korvan::Gui::Visualization::Dotplots
