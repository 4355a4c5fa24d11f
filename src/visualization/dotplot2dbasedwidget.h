#pragma once

#include "visualization/multipledotplotholder.h"

#include "liblumetqt/display/channelpairs.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Korvan::Gui {

// The plot-page holder of the channel-against-channel pages (the 2D dot-plot page and the
// compensation plots): pages of (x channel, y channel, bounds) per cell. A new page copies what
// the plots show; no channels are chosen for it.
template <typename Plot>
class Dotplot2DBasedWidget : public MultipleDotplotHolder<Plot, LibLumetQt::Data::Dotplot2DSet>
{
    using Base = MultipleDotplotHolder<Plot, LibLumetQt::Data::Dotplot2DSet>;

public:
    using typename Base::PlotSets_t;

    explicit Dotplot2DBasedWidget(LibLumetQt::Data::ExperimentDataSet* data_set)
        : Base(data_set)
    {
    }

    // Replaces the pages unless the list is empty, refuses pages it cannot show (warning, default
    // pages), completes missing bounds from the channels' ranges and hands the completed pages to
    // the experiment, shows page 0 and tells the zoning panel.
    virtual void loadNewPlotSets(const PlotSets_t& sets) { this->loadPlotPages(sets, pageName()); }

    // Appends a page holding every plot's cell, bounds and channel pair (an empty page when there
    // was no page yet).
    void addPlotSet() { this->appendPlotPage(); }

    // Both from 1: the plots' bounds and pairs go into page `previous_index`, then page
    // `set_index` is shown. Numbers outside the pages are logged and change nothing.
    bool changeDisplayedPlotSet(int set_index, int previous_index) { return this->changePage(set_index, previous_index); }

    void updateAxisOfAllPlots(const QList<LibLumetQt::AxisParameter>& parameters) { Base::updateAxisOfAllPlots(parameters); }

    // The pairs of the three plots from the channel ids in the given order (see
    // `channelPairsFor2dPlots`), plot k in cell order taking pair k. With fewer than three
    // channels every plot shows the first two (or the only one against itself); without channels
    // the plots stay as they are.
    void assignChannelPairs(const std::vector<std::uint64_t>& channels)
    {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
        if (channels.size() >= 3)
            pairs = LibLumetQt::channelPairsFor2dPlots(channels);
        else if (!channels.empty())
            pairs.assign(3, {channels.front(), channels.back()});
        std::size_t k = 0;
        for (auto& [cell, plot] : this->plots) {
            if (k < pairs.size())
                PlotPages::setChannelsOf(*plot, pairs[k].first, pairs[k].second);
            ++k;
        }
    }

protected:
    // How the refusal warning names the page.
    virtual QString pageName() const { return QStringLiteral("2D dot-plot page"); }
};

} // namespace Korvan::Gui
