/*
 * Draws the compensation page's two-channel plot. For each selected chamber, one pool task reads
 * every droplet's x and y values and, when a preview matrix is set, the same values after applying
 * it. extractDataForCurves waits for all tasks, joins the chambers' points in selection order into
 * two lists, hands them to curves 0 and 1 with the previewed points on top, and resets the
 * navigator's view. Changing the channel pair or the preview matrix requests a redraw.
 */
#include "visualization/dotplots/compensationdotplot2d.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "libutils/future.h"
#include "libutils/runtimeerror.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_curve.h>

#include <gsl/assert>
#include <gsl/narrow>

#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// Built once on first use; the colour of curve 0, the droplets as given.
const QColor& plainColor()
{
    static const QColor color(QStringLiteral("#B2B2B2"));
    return color;
}

// The colour of curve 1, the previewed droplets.
const QColor& previewedColor()
{
    static const QColor color(QStringLiteral("#4B4F5D"));
    return color;
}

} // namespace

CompensationDotplot2d::CompensationDotplot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel,
                                             std::uint64_t yChannel, QWidget* parent)
    : AbstractDotplot2d(dataSet, xChannel, yChannel, parent)
{
    // Builds the curves that extractDataForCurves fills; it addresses only curve 0 and curve 1.
    createCurves();
}

CompensationDotplot2d::~CompensationDotplot2d() = default;

void CompensationDotplot2d::setChannels(std::uint64_t xChannel, std::uint64_t yChannel)
{
    // The same pair sends no signal and asks for no redraw.
    if (xChannel == this->xChannel() && yChannel == this->yChannel())
        return;
    // Both channels are set before the signal, so its receivers see the new pair.
    setXChannel(xChannel);
    setYChannel(yChannel);
    emit channelHasChanged();
    requestRedraw();
}

QColor CompensationDotplot2d::curveColor(std::size_t colorClass) const
{
    Expects(colorClass < 2);
    return colorClass == 0 ? plainColor() : previewedColor();
}

QString CompensationDotplot2d::fileNamePrefix() const
{
    return QStringLiteral("compensation_plot_") + dataSet()->channelName(xChannel()) + QLatin1Char('_')
        + dataSet()->channelName(yChannel());
}

void CompensationDotplot2d::setCompensation(const LibLumet::Compensation& compensation)
{
    LibLumetGui::guardedCall(this, [&] {
        // An existing preview is assigned in place; the first one is built into the optional.
        if (m_previewCompensation)
            *m_previewCompensation = compensation;
        else
            m_previewCompensation.emplace(compensation);
        // Every matrix handed in, even one equal to the last, asks for a redraw.
        requestRedraw();
    });
}

void CompensationDotplot2d::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(
        this, {tr("Help for CompensationDotplot2d"),
               tr("Dark gray plot shows the current state (compensated if a matrix is applied), \nLight gray plot shows the "
                  "original uncompensated state during compensation edition.")});
}

CompensationDotplot2d::PointsContainers
CompensationDotplot2d::chamberPoints(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                     std::uint64_t xChannel, std::uint64_t yChannel,
                                     const std::optional<LibLumet::Compensation>& preview)
{
    PointsContainers points;
    // gsl::narrow throws when the chamber's droplet count does not fit the int that QVector takes.
    const auto count = gsl::narrow<int>(LibLumetQt::Data::bufferedDropletCount(&dataSet, chamber));
    points.plain.reserve(count);
    // Without a preview the previewed list stays empty and unreserved.
    if (preview)
        points.previewed.reserve(count);
    for (const auto& droplet : LibLumetQt::Data::droplets(&dataSet, chamber)) {
        const auto& fluo = droplet.fluo;
        // at throws std::out_of_range when a droplet lacks either channel, which ends this
        // chamber's task.
        points.plain.append(QPointF(static_cast<double>(fluo.at(xChannel)), static_cast<double>(fluo.at(yChannel))));
        if (preview) {
            // A matrix of another size than the experiment's channels reaches the plot only by a
            // mistake of its page; it must not end the program.
            if (fluo.size() != preview->size())
                throw LibUtils::RuntimeError(L"The previewed compensation does not match the droplets' channels");
            // A copy held inline: compensating it allocates nothing.
            auto compensated = fluo;
            // Only the copy is compensated, so the plain point above keeps the droplet's values as
            // given.
            preview->applyInPlace(compensated);
            points.previewed.append(
                QPointF(static_cast<double>(compensated.at(xChannel)), static_cast<double>(compensated.at(yChannel))));
        }
    }
    return points;
}

void CompensationDotplot2d::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    Expects(!chambers.empty());
    namespace Futures = LibUtils::Futures;
    const auto* set = dataSet();
    const auto x = xChannel();
    const auto y = yChannel();
    // The tasks read the preview while the GUI thread waits; nothing changes it meanwhile.
    const std::optional<LibLumet::Compensation>* preview = &m_previewCompensation;
    // One task per chamber, each returning its own PointsContainers.
    std::vector<Futures::Future<PointsContainers>> tasks;
    tasks.reserve(chambers.size());
    for (const auto chamber : chambers)
        tasks.push_back(Futures::async([set, chamber, x, y, preview] { return chamberPoints(*set, chamber, x, y, *preview); }));
    // Blocks the window's thread until every chamber's points are in, in the order of the chamber
    // list.
    const auto perChamber = Futures::whenAll(std::move(tasks)).get();

    PointsContainers joined;
    // Totals first so each joined list is allocated once: chambers of 1000 and 500 droplets make
    // plain reserve 1500.
    qsizetype plainTotal = 0;
    qsizetype previewedTotal = 0;
    for (const auto& points : perChamber) {
        plainTotal += points.plain.size();
        previewedTotal += points.previewed.size();
    }
    joined.plain.reserve(gsl::narrow<int>(plainTotal));
    joined.previewed.reserve(gsl::narrow<int>(previewedTotal));
    // Appending in list order puts the first chamber's points first in each curve.
    for (const auto& points : perChamber) {
        joined.plain += points.plain;
        joined.previewed += points.previewed;
    }

    curve(0)->setSamples(joined.plain);
    // Curve 1 receives samples only once a preview exists.
    if (m_previewCompensation)
        curve(1)->setSamples(joined.previewed);
    // The higher z draws later, so the previewed points lie over the plain ones.
    curve(0)->setZ(0.0);
    curve(1)->setZ(1.0);
    // The default bounds are computed before resetView, so the view it returns to is the one just
    // computed.
    navigator()->computeDefaultBounds();
    navigator()->resetView();
}

} // namespace Korvan::Gui::Visualization::Dotplots
