#pragma once

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

class QLayout;

namespace Korvan::LibLumetGui {

// Base of the panels that show controls per channel: their content is rebuilt when the
// experiment's channels change and only refreshed otherwise.
class ChannelDependentParameterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChannelDependentParameterWidget(QWidget* parent = nullptr);

    // Rebuilds the per-channel content when the channels changed, then refreshes the values.
    void updateContent();

    // Empties the layout, nested layouts first; widgets and sub-layouts go at the next return to
    // the event loop (deleteLater), the layout items at once.
    static void clearLayout(QLayout* layout);

    // Whether the map, keyed by channel id, holds exactly these ids (both ascending).
    template <typename ChannelMap>
    static bool hasChannels(const ChannelMap& map, const std::vector<std::uint64_t>& ids)
    {
        return ids.size() == map.size()
            && std::equal(ids.begin(), ids.end(), map.begin(),
                          [](std::uint64_t id, const auto& entry) { return id == static_cast<std::uint64_t>(entry.first); });
    }

protected:
    // Whether the experiment's channels differ from those the content was built for.
    virtual bool channelsChanged() = 0;
    virtual void clearChannelContent() = 0;
    virtual void createChannelContent() = 0;
    virtual void refreshValues() = 0;
};

} // namespace Korvan::LibLumetGui
