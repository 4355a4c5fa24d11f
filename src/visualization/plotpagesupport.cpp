/*
 * Shared helpers for the plot pages: bounds conversion between the stored and editor forms, axis
 * parameters and default bounds derived from a page entry, checks on pages read from a data set,
 * and the writing of exported plot pictures. One-channel dot plots, histograms and two-channel dot
 * plots each get a matching overload, so page holders can call them from one template. A check
 * returns an empty string for a usable page and otherwise a short reason, which warnRefusedPages
 * logs. For export, a plot is rendered into a fixed-size image, a path is built and checked inside
 * an export folder, and PictureWriter saves one image on a background task while the caller goes
 * on.
 */
#include "visualization/plotpagesupport.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/channelpairs.h"

#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetqt/io/savefile.h"

#include "libutils/future.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Korvan::Gui::PlotPages {

using LibLumetQt::AxisParameter;
using namespace LibLumetQt::Data;

namespace {

// 2^64: the first value an axis end cannot take.
constexpr double axisLimit = 18446744073709551616.0;

// NaN, infinities and values such as 1e20 are refused; negative values pass, and axisEnd turns
// them into 0.
bool isUsableBound(double value)
{
    return std::isfinite(value) && value < axisLimit;
}

AxisParameter withRange(AxisParameter parameter, double lower, double upper)
{
    parameter.min = axisEnd(lower);
    parameter.max = axisEnd(upper);
    return parameter;
}

std::pair<double, double> rangeOf(const QList<AxisParameter>& parameters, std::uint64_t channel)
{
    // A channel without a parameter falls back to the range 0..fullRange.
    if (const auto parameter = parameterOf(parameters, channel))
        return {static_cast<double>(parameter->min), static_cast<double>(parameter->max)};
    return {0.0, fullRange};
}

bool hasChannel(const std::vector<std::uint64_t>& channels, std::uint64_t channel)
{
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

// The checks every kind shares: a known cell and usable bounds.
template <typename Set>
QString commonProblem(const PlotPage<Set>& page, const CellSet& cells)
{
    // The first problem found is returned, so an empty page is reported before any cell is looked
    // at.
    if (page.empty())
        return QStringLiteral("a page without plots");
    for (const auto& [cell, entry] : page) {
        if (!cells.contains(cell))
            return QStringLiteral("no plot at cell (%1, %2)").arg(cell.x).arg(cell.y);
        // An entry without bounds passes; completeBounds is what fills such an entry.
        if (entry.bounds) {
            const auto& b = *entry.bounds;
            if (!isUsableBound(b.xMin) || !isUsableBound(b.xMax) || !isUsableBound(b.yMin) || !isUsableBound(b.yMax))
                return QStringLiteral("unusable bounds at cell (%1, %2)").arg(cell.x).arg(cell.y);
        }
    }
    return {};
}

QString unknownChannel(std::uint64_t channel)
{
    return QStringLiteral("unknown channel %1").arg(channel);
}

template <typename Set>
QString oneChannelProblem(const PlotPage<Set>& page, const CellSet& cells, const std::vector<std::uint64_t>& channels)
{
    if (auto problem = commonProblem(page, cells); !problem.isEmpty())
        return problem;
    for (const auto& [cell, entry] : page) {
        if (!hasChannel(channels, entry.channel))
            return unknownChannel(entry.channel);
    }
    return {};
}

} // namespace

ZoningEditor::PlotBounds toEditorBounds(const PlotBounds& bounds)
{
    return {bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax};
}

PlotBounds toStoredBounds(const ZoningEditor::PlotBounds& bounds)
{
    return {bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax};
}

std::uint64_t axisEnd(double bound)
{
    // Negative bounds become 0 before rounding; e.g. -5.3 is treated as 0.
    return LibLumetQt::roundNarrowToSize(bound > 0.0 ? bound : 0.0);
}

std::optional<AxisParameter> parameterOf(const QList<AxisParameter>& parameters, std::uint64_t channel)
{
    // The first parameter with a matching channel wins, so later duplicates in the list are
    // ignored.
    for (const auto& parameter : parameters) {
        if (parameter.channelId == channel)
            return parameter;
    }
    return std::nullopt;
}

QList<AxisParameter> axisFor(const Dotplot1DSet& entry, const QList<AxisParameter>& parameters)
{
    const auto parameter = parameterOf(parameters, entry.channel);
    // Without the channel's parameter or without bounds there is nothing to derive, and the list
    // is empty.
    if (!parameter || !entry.bounds)
        return {};
    const auto& b = *entry.bounds;
    AxisParameter horizontal;
    horizontal.channelId = horizontalAxisChannel;
    // The channel's parameter gets the vertical range and a horizontal-axis entry gets the
    // horizontal one; e.g. x 0..100 and y 10..500 give the channel 10..500 and the horizontal axis
    // 0..100.
    return {withRange(*parameter, b.yMin, b.yMax), withRange(horizontal, b.xMin, b.xMax)};
}

QList<AxisParameter> axisFor(const HistogramPlotSet& entry, const QList<AxisParameter>& parameters)
{
    // A histogram is handled as a one-channel dot plot with the same bounds and channel.
    return axisFor(Dotplot1DSet{entry.bounds, entry.channel}, parameters);
}

QList<AxisParameter> axisFor(const Dotplot2DSet& entry, const QList<AxisParameter>& parameters)
{
    const auto x = parameterOf(parameters, entry.xChannel);
    const auto y = parameterOf(parameters, entry.yChannel);
    if (!x || !y || !entry.bounds)
        return {};
    const auto& b = *entry.bounds;
    return {withRange(*x, b.xMin, b.xMax), withRange(*y, b.yMin, b.yMax)};
}

// Returns true only when it filled missing bounds, so the caller can tell that the entry changed;
// existing bounds are left untouched. The horizontal axis gets 0..fullRange and the vertical axis
// the channel's parameter range.
bool completeBounds(Dotplot1DSet& entry, const QList<AxisParameter>& parameters)
{
    if (entry.bounds)
        return false;
    const auto [low, high] = rangeOf(parameters, entry.channel);
    entry.bounds = PlotBounds{0.0, fullRange, low, high};
    return true;
}

bool completeBounds(HistogramPlotSet& entry, const QList<AxisParameter>&)
{
    if (entry.bounds)
        return false;
    // Histogram defaults ignore the parameters: both axes get 0..fullRange.
    entry.bounds = PlotBounds{0.0, fullRange, 0.0, fullRange};
    return true;
}

bool completeBounds(Dotplot2DSet& entry, const QList<AxisParameter>& parameters)
{
    if (entry.bounds)
        return false;
    const auto [xLow, xHigh] = rangeOf(parameters, entry.xChannel);
    const auto [yLow, yHigh] = rangeOf(parameters, entry.yChannel);
    entry.bounds = PlotBounds{xLow, xHigh, yLow, yHigh};
    return true;
}

QString pageProblem(const PlotPage<Dotplot1DSet>& page, const CellSet& cells, const std::vector<std::uint64_t>& channels)
{
    return oneChannelProblem(page, cells, channels);
}

QString pageProblem(const PlotPage<HistogramPlotSet>& page, const CellSet& cells, const std::vector<std::uint64_t>& channels)
{
    return oneChannelProblem(page, cells, channels);
}

QString pageProblem(const PlotPage<Dotplot2DSet>& page, const CellSet& cells, const std::vector<std::uint64_t>& channels)
{
    if (auto problem = commonProblem(page, cells); !problem.isEmpty())
        return problem;
    for (const auto& [cell, entry] : page) {
        // The x channel is checked first, so when both channels are unknown the x channel is the
        // one named.
        for (const auto channel : {entry.xChannel, entry.yChannel}) {
            if (!hasChannel(channels, channel))
                return unknownChannel(channel);
        }
    }
    return {};
}

void defaultPages(std::vector<PlotPage<Dotplot1DSet>>& pages, const std::vector<std::uint64_t>& channels)
{
    // Each overload takes its own kind from one makeDefaultPlotSets result and replaces whatever
    // the vector held.
    pages = makeDefaultPlotSets(channels).dotplots1D;
}

void defaultPages(std::vector<PlotPage<HistogramPlotSet>>& pages, const std::vector<std::uint64_t>& channels)
{
    pages = makeDefaultPlotSets(channels).histograms;
}

void defaultPages(std::vector<PlotPage<Dotplot2DSet>>& pages, const std::vector<std::uint64_t>& channels)
{
    pages = makeDefaultPlotSets(channels).dotplots2D;
}

void storePages(ExperimentDataSet* dataSet, const std::vector<PlotPage<Dotplot1DSet>>& pages)
{
    // As the three overloads show, setPlotSets takes histograms, 1D dot plots and 2D dot plots in
    // that order; each overload passes its own pages and nullopt for the other two.
    dataSet->setPlotSets(std::nullopt, pages, std::nullopt);
}

void storePages(ExperimentDataSet* dataSet, const std::vector<PlotPage<HistogramPlotSet>>& pages)
{
    dataSet->setPlotSets(pages, std::nullopt, std::nullopt);
}

void storePages(ExperimentDataSet* dataSet, const std::vector<PlotPage<Dotplot2DSet>>& pages)
{
    dataSet->setPlotSets(std::nullopt, std::nullopt, pages);
}

namespace {

[[noreturn]] void fail(const QString& message)
{
    // Every failure here is thrown as a RuntimeError carrying the message as a wide string.
    throw LibUtils::RuntimeError(message.toStdWString());
}

QString checkedImagePath(const QString& folder, const QString& fileName, const QString& failureMessage)
{
    // The path is refused unless it is a valid Windows file name, QFileInfo reads back the same
    // file name, and its parent resolves to the same canonical folder as the export folder.
    const QString path = folder + QDir::separator() + fileName;
    const QFileInfo info(path);
    // The base name comes from chamber and experiment names: whatever they hold, the image stays
    // directly inside the export folder.
    if (!isValidWindowsFileName(path) || info.fileName() != fileName ||
        QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        fail(failureMessage);
    return path;
}

} // namespace

QString makeExportFolder(const QString& directory, const QString& name)
{
    // The directory is joined to the name with no separator added, so it has to end with one
    // already.
    const QString folder = directory + name;
    // The result of mkdir is not used: the folder counts as made whenever it is a directory
    // afterwards, so an existing folder is reused.
    QDir(directory).mkdir(name);
    if (!QFileInfo(folder).isDir()) {
        fail(QCoreApplication::translate("Korvan::Gui::PlotPages", "Unable to create the export folder '%1'.")
                 .arg(QDir::toNativeSeparators(folder)));
    }
    return folder;
}

QString channelImagePath(const QString& folder, const QString& baseName, const QString& stem, std::uint64_t channel,
                         const QString& failureMessage)
{
    // Channels count from 1 in file names, and only the base name has forbidden characters
    // replaced; e.g. base "exp", stem "_h", channel 0 gives "exp_h1.png".
    const QString fileName = replaceForbiddenFileNameChars(baseName) + stem + QString::number(channel + 1) + QStringLiteral(".png");
    return checkedImagePath(folder, fileName, failureMessage);
}

QString channelPairImagePath(const QString& folder, const QString& baseName, const QString& stem, std::uint64_t x,
                             std::uint64_t y, const QString& failureMessage)
{
    // The stem appears before each channel; e.g. stem "_c", x 0 and y 3 give the base followed by
    // "_c1_c4.png".
    const QString fileName = replaceForbiddenFileNameChars(baseName) + stem + QString::number(x + 1) + stem +
                             QString::number(y + 1) + QStringLiteral(".png");
    return checkedImagePath(folder, fileName, failureMessage);
}

QList<LibLumet::Index> inDisplayOrder(const LibLumetQt::Data::ExperimentDataSet& dataSet, QList<LibLumet::Index> chambers)
{
    using LibLumetQt::ExperimentMvc::SortedIndex;
    // Each chamber is paired with its sorted index. A stable sort by listedBefore keeps equally
    // placed chambers in their given order, and the list is then overwritten in place, keeping its
    // size.
    std::vector<std::pair<SortedIndex, LibLumet::Index>> placed;
    placed.reserve(static_cast<std::size_t>(chambers.size()));
    for (const auto chamber : chambers)
        placed.emplace_back(dataSet.sortedIndexOf(chamber), chamber);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return SortedIndex::listedBefore(a.first, b.first); });
    for (std::size_t i = 0; i < placed.size(); ++i)
        chambers[static_cast<qsizetype>(i)] = placed[i].second;
    return chambers;
}

void ensureRenderableSize(QwtPlot& plot, QSize pictureSize)
{
    // A plot with a zero or negative width or height is first given the picture size, so the
    // renderer has an area to work from.
    if (plot.width() <= 0 || plot.height() <= 0)
        plot.resize(pictureSize);
}

QImage renderPlotPicture(QwtPlotRenderer& renderer, QwtPlot& plot)
{
    constexpr double widthMm = 150.0;
    constexpr double heightMm = 100.0;
    constexpr double dotsPerInch = 150.0;
    constexpr double mmPerInch = 25.4;
    // 150 mm by 100 mm at 150 dpi: 150*150/25.4 ≈ 885.8 rounds to 886 px and 100*150/25.4 ≈ 590.6
    // rounds to 591 px; the resolution stored below is 150*1000/25.4 ≈ 5905.5, which rounds to
    // 5906 dots per metre.
    const QSize size(qRound(widthMm * dotsPerInch / mmPerInch), qRound(heightMm * dotsPerInch / mmPerInch));
    QImage image(size, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(dotsPerInch * 1000.0 / mmPerInch);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // Areas the renderer leaves unpainted come out white in the PNG.
    image.fill(Qt::white);
    ensureRenderableSize(plot, size);
    {
        // The painter lives in its own scope, so painting on the image has ended before the image
        // is returned.
        QPainter painter(&image);
        renderer.render(&plot, &painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

bool writePlotPicture(const QImage& picture, const QString& path)
{
    LibLumetQt::IO::SaveFile file(path);
    if (!file.openNew())
        return false;
    // The file is committed only after the PNG was written to it, and cancelled if either step
    // fails; the final result then also requires the path to exist as a file.
    if (!picture.save(&file, "PNG") || !file.commit()) {
        file.cancel();
        return false;
    }
    return QFileInfo(path).isFile();
}

struct PictureWriter::InFlight
{
    LibUtils::Futures::Future<bool> written;
    QString path;
};

PictureWriter::PictureWriter() = default;

PictureWriter::~PictureWriter()
{
    // A pending write is waited for before the writer goes away.
    if (m_inFlight && m_inFlight->written.valid())
        m_inFlight->written.wait();
}

QString PictureWriter::finish()
{
    if (!m_inFlight)
        return {};
    // The task is moved out first, so the writer is idle afterwards even when get throws; an
    // exception from the task counts as a failed write.
    const auto inFlight = std::move(m_inFlight);
    bool written = false;
    try {
        written = inFlight->written.get();
    } catch (...) { // NOLINT(bugprone-empty-catch): a picture that could not be written is reported by its path
    }
    // An empty result means nothing was pending or the picture was written; otherwise it is the
    // failed picture's path.
    return written ? QString() : inFlight->path;
}

QString PictureWriter::write(QImage picture, const QString& path)
{
    // At most one write is in flight: the previous one is awaited first, and if it failed its path
    // is returned and the new picture is not written at all. The caller has to call finish to
    // learn how the last write went.
    if (QString failed = finish(); !failed.isEmpty())
        return failed;
    auto inFlight = std::make_unique<InFlight>();
    inFlight->path = path;
    // The task gets its own (shared, never modified) copies of the picture and the path.
    inFlight->written = LibUtils::Futures::async([picture, path] { return writePlotPicture(picture, path); });
    m_inFlight = std::move(inFlight);
    return {};
}

void warnRefusedPages(const QString& pageName, const QString& problem)
{
    // The page name and the reason from the page check are logged as a warning.
    LibUtils::log((QStringLiteral("Plot pages of the ") + pageName + QStringLiteral(" refused (") + problem +
                   QStringLiteral("); default pages are shown instead"))
                      .toStdWString(),
                  LibUtils::Severity::warning);
}

} // namespace Korvan::Gui::PlotPages
