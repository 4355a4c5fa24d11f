#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"

#include "zoningeditor/plotbounds.h"

#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QImage;
class QwtPlot;
class QwtPlotRenderer;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

// What the plot-page holders share beyond their template: turning stored bounds into axis
// parameters, completing and checking pages read from files, and handing pages to the data set.
namespace Korvan::Gui::PlotPages {

// The axis list entry of a one-channel plot's other (horizontal) axis.
inline constexpr std::uint64_t horizontalAxisChannel = std::numeric_limits<std::uint64_t>::max();
// The range a page without stored bounds starts with, and that of a new page's horizontal axis.
inline constexpr double fullRange = 65535.0;
inline constexpr double newPageRange = 65000.0;

ZoningEditor::PlotBounds toEditorBounds(const LibLumetQt::Data::PlotBounds& bounds);
LibLumetQt::Data::PlotBounds toStoredBounds(const ZoningEditor::PlotBounds& bounds);

// A stored bound as an axis end: a negative bound counts as 0, the rest is rounded. Throws
// gsl::narrowing_error for a value that does not fit an unsigned 64-bit integer.
std::uint64_t axisEnd(double bound);

std::optional<LibLumetQt::AxisParameter> parameterOf(const QList<LibLumetQt::AxisParameter>& parameters,
                                                     std::uint64_t channel);

// The axis lists that show a page entry: for one-channel plots the channel's parameter over the
// vertical bounds and the horizontal parameter over the horizontal ones; for two-channel plots
// the x channel's then the y channel's. Empty when a channel has no parameter or the entry no
// bounds.
QList<LibLumetQt::AxisParameter> axisFor(const LibLumetQt::Data::Dotplot1DSet& entry,
                                         const QList<LibLumetQt::AxisParameter>& parameters);
QList<LibLumetQt::AxisParameter> axisFor(const LibLumetQt::Data::HistogramPlotSet& entry,
                                         const QList<LibLumetQt::AxisParameter>& parameters);
QList<LibLumetQt::AxisParameter> axisFor(const LibLumetQt::Data::Dotplot2DSet& entry,
                                         const QList<LibLumetQt::AxisParameter>& parameters);

// Gives an entry read without bounds the bounds it starts with; answers whether it had none.
// A channel without parameter takes the full 16-bit range.
bool completeBounds(LibLumetQt::Data::Dotplot1DSet& entry, const QList<LibLumetQt::AxisParameter>& parameters);
bool completeBounds(LibLumetQt::Data::HistogramPlotSet& entry, const QList<LibLumetQt::AxisParameter>& parameters);
bool completeBounds(LibLumetQt::Data::Dotplot2DSet& entry, const QList<LibLumetQt::AxisParameter>& parameters);

// Why a page read with the experiment or from a plot-settings file cannot be shown by a holder
// with plots at `cells` over `channels`; empty when it can. Pages come from files: a cell the
// holder does not have, bounds that are not finite or reach 2^64, a channel the experiment does
// not have and an empty page are refused.
using CellSet = std::set<LibLumetQt::Data::GridCell, LibLumetQt::Data::DummyPointCompare>;
QString pageProblem(const LibLumetQt::Data::PlotPage<LibLumetQt::Data::Dotplot1DSet>& page, const CellSet& cells,
                    const std::vector<std::uint64_t>& channels);
QString pageProblem(const LibLumetQt::Data::PlotPage<LibLumetQt::Data::HistogramPlotSet>& page, const CellSet& cells,
                    const std::vector<std::uint64_t>& channels);
QString pageProblem(const LibLumetQt::Data::PlotPage<LibLumetQt::Data::Dotplot2DSet>& page, const CellSet& cells,
                    const std::vector<std::uint64_t>& channels);

// The experiment's default pages of the kind, over its channels, for a refused list.
void defaultPages(std::vector<LibLumetQt::Data::PlotPage<LibLumetQt::Data::Dotplot1DSet>>& pages,
                  const std::vector<std::uint64_t>& channels);
void defaultPages(std::vector<LibLumetQt::Data::PlotPage<LibLumetQt::Data::HistogramPlotSet>>& pages,
                  const std::vector<std::uint64_t>& channels);
void defaultPages(std::vector<LibLumetQt::Data::PlotPage<LibLumetQt::Data::Dotplot2DSet>>& pages,
                  const std::vector<std::uint64_t>& channels);

// Replaces the experiment's pages of that kind only.
void storePages(LibLumetQt::Data::ExperimentDataSet* dataSet,
                const std::vector<LibLumetQt::Data::PlotPage<LibLumetQt::Data::Dotplot1DSet>>& pages);
void storePages(LibLumetQt::Data::ExperimentDataSet* dataSet,
                const std::vector<LibLumetQt::Data::PlotPage<LibLumetQt::Data::HistogramPlotSet>>& pages);
void storePages(LibLumetQt::Data::ExperimentDataSet* dataSet,
                const std::vector<LibLumetQt::Data::PlotPage<LibLumetQt::Data::Dotplot2DSet>>& pages);

// The sub-folder of an export: made inside `directory` (which ends with a separator) and returned
// as directory + name. Throws LibUtils::RuntimeError when it is not a folder afterwards.
QString makeExportFolder(const QString& directory, const QString& name);

// The path of a channel's image in an export folder: the base name with the characters a file name
// cannot hold replaced, then `stem`, the channel number counted from 1 and ".png". Throws
// LibUtils::RuntimeError with `failureMessage` when the path is not a valid file name or would not
// stay directly inside the folder.
QString channelImagePath(const QString& folder, const QString& baseName, const QString& stem, std::uint64_t channel,
                         const QString& failureMessage);
// The same for a channel pair: stem, x channel + 1, stem, y channel + 1.
QString channelPairImagePath(const QString& folder, const QString& baseName, const QString& stem, std::uint64_t x,
                             std::uint64_t y, const QString& failureMessage);

// The chambers in the order the chamber tables show them (pooled chambers under their pooling's
// row), so that a picture lays them out as the screen does; ties keep their order.
QList<LibLumet::Index> inDisplayOrder(const LibLumetQt::Data::ExperimentDataSet& dataSet, QList<LibLumet::Index> chambers);

// A plot on a page never shown was never laid out and may have no size at all, which the renderer
// takes for nothing to draw: such a plot is given the picture's size (the page's layout gives it
// its own when the page is shown).
void ensureRenderableSize(QwtPlot& plot, QSize pictureSize);

// The plot as a picture of 150 by 100 millimetres at 150 dots per inch. Reads the plot's widgets:
// GUI thread only.
QImage renderPlotPicture(QwtPlotRenderer& renderer, QwtPlot& plot);
// Writes the picture as PNG through a temporary file, so that a failure leaves an existing image
// as it was; any thread may call it. Answers whether an image is at the path afterwards.
bool writePlotPicture(const QImage& picture, const QString& path);

// Writes the pictures of an export on a worker thread while the GUI thread renders the next one:
// one at a time and in the order given, so that a later picture for the same path wins as it did
// when every picture was written at once. A failed picture is reported by the next call, and
// nothing more is written after it.
class PictureWriter
{
public:
    PictureWriter();
    // Waits for the picture in flight.
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Waits for the picture in flight. When it was written (or there was none) starts writing this
    // one and answers an empty text; else answers the failed picture's path and drops this one.
    QString write(QImage picture, const QString& path);
    // Waits for the picture in flight: its path when it failed, else an empty text.
    QString finish();

private:
    struct InFlight;
    std::unique_ptr<InFlight> m_inFlight;
};

// Logs the refusal at warning severity.
void warnRefusedPages(const QString& pageName, const QString& problem);

} // namespace Korvan::Gui::PlotPages
