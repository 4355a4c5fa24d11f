#pragma once

#include "visualization/dotplots/abstractdotplot2d.h"

#include "liblumetqt/compensation/compensation.h"

#include <QPointF>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots {

// The two-channel plot of the spill-over compensation page: the selected droplets as the data set
// gives them (light grey) and, once a preview matrix is set, the same droplets with that matrix
// applied drawn over them (dark grey), so the effect of a matrix shows before it is applied. It
// carries no zoning of its own and writes nothing to the experiment.
class CompensationDotplot2d : public AbstractDotplot2d
{
    Q_OBJECT

public:
    // One chamber's points: as given, and with the preview applied (empty without preview).
    struct PointsContainers
    {
        QVector<QPointF> plain;
        QVector<QPointF> previewed;
    };

    CompensationDotplot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel, std::uint64_t yChannel,
                          QWidget* parent);
    ~CompensationDotplot2d() override;

    const std::optional<LibLumet::Compensation>& previewCompensation() const { return m_previewCompensation; }
    // The pages give the plot the channel pair of their cell; the next redraw shows it.
    void setChannels(std::uint64_t xChannel, std::uint64_t yChannel);

    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override;
    std::size_t curveCount() const override { return 2; }
    // Contract: 0 or 1.
    QColor curveColor(std::size_t colorClass) const override;
    QString fileNamePrefix() const override;

    // The points of one chamber; the droplets must carry both channels (std::out_of_range
    // otherwise) and, with a preview, exactly the preview's channels.
    static PointsContainers chamberPoints(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                          std::uint64_t xChannel, std::uint64_t yChannel,
                                          const std::optional<LibLumet::Compensation>& preview);

public slots:
    void setCompensation(const Korvan::LibLumet::Compensation& compensation);
    void displayHelpPopup();

private:
    std::optional<LibLumet::Compensation> m_previewCompensation;
};

} // namespace Korvan::Gui::Visualization::Dotplots
