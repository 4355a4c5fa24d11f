/*
 * Maps between checks in a grid of exclusive Positive, Negative and Undefined box groups, one per
 * channel id 0 to 6, and a list of threshold zones. recomputeCheckedElements enumerates all 2^n
 * zone indexes for the data set's sorted channels, tests each channel state from
 * channelStatesFromZoneIndex against that channel's checked box, and emits classesChanged with the
 * zones that pass. displayZones goes the other way: it merges the given zones' states per channel
 * and checks the matching boxes, clearing m_enabled so the toggles this causes emit nothing.
 * updateCheckBoxList names, colours and shows only the rows of channels the data set has. Every
 * data set read goes through a try-lock; recompute and update give up when it fails, displayZones
 * carries on with no channels.
 */
#include "pages/analyze/zonespositityselector.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/coloredballwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/zoning/channelstate.h"

#include "libutils/log.h"

#include <gsl/assert>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <mutex>

// The pictures of the population editor; the grid is built with every editor.
static void initPopulationEditorResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this global-scope helper.
    Q_INIT_RESOURCE(populationeditor);
}

namespace Korvan::Gui::Populations {

namespace {

using LibLumetQt::Zoning::ChannelState;

// Row 0 holds the column headers, so channel c sits on grid row 1 + c.
constexpr int FirstChannelRow = 1;

// The indicator images come from the resource registered by initPopulationEditorResource, which
// the constructor runs before applying this sheet.
const QString indicatorStyle = QStringLiteral(
    "QLabel { font-size: 11pt; }"
    "QCheckBox::indicator { width: 20px; height: 20px; }"
    "QCheckBox::indicator:unchecked { image: url(:/images/Global_Check_unchecked.png); }"
    "QCheckBox::indicator:unchecked:hover, QCheckBox::indicator:unchecked:pressed"
    " { image: url(:/images/Global_Uncheck_hover.png); }"
    "QCheckBox::indicator:unchecked:disabled { image: url(:/images/Global_Check_unchecked_disable.png); }"
    "QCheckBox::indicator:checked, QCheckBox::indicator:indeterminate:hover"
    " { image: url(:/images/Global_Radio_Checked.png); }");

// checkedBox is the group's checkedId, which QButtonGroup gives as -1 when no box is checked. For
// example, Positive checked and a Negative state fail; Undefined checked passes either state.
bool passes(int checkedBox, ChannelState state)
{
    switch (checkedBox) {
    case ZonesPosititySelector::Positive:
        return state == ChannelState::Positive;
    case ZonesPosititySelector::Negative:
        return state == ChannelState::Negative;
    default:
        // No box checked, or Undefined: either state.
        return true;
    }
}

// Channels with an id of 7 or more have no row or group, so the combination never constrains them;
// each gets one warning per call.
void warnSkippedChannels(const std::vector<std::uint64_t>& channels)
{
    for (const auto channel : channels) {
        if (channel >= ZonesPosititySelector::ChannelRows)
            LibUtils::log(L"Positivity combination: channel " + std::to_wstring(channel) + L" has no row and is left free",
                          LibUtils::Severity::warning);
    }
}

} // namespace

ZonesPosititySelector::ZonesPosititySelector(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    // Resources are registered once per process, however many grids are built, and call_once keeps
    // that one-time step thread-safe.
    static std::once_flag resources;
    std::call_once(resources, [] { initPopulationEditorResource(); });
    setObjectName(QStringLiteral("zones_positivity_selector"));
    setStyleSheet(indicatorStyle);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(50, 50, 50, 50);
    m_grid->setSpacing(10);
    m_grid->setRowMinimumHeight(0, 40);
    m_grid->setColumnMinimumWidth(1, 160);
    // The "Channel" header spans columns 0 and 1, above the coloured ball and the channel name.
    m_grid->addWidget(new QLabel(tr("Channel"), this), 0, 0, 1, 2, Qt::AlignCenter);
    m_grid->addWidget(new QLabel(tr("Positive"), this), 0, 2, Qt::AlignCenter);
    m_grid->addWidget(new QLabel(tr("Negative"), this), 0, 3, Qt::AlignCenter);
    m_grid->addWidget(new QLabel(tr("Undefined"), this), 0, 4, Qt::AlignCenter);

    for (std::uint64_t channel = 0; channel < ChannelRows; ++channel) {
        const int row = FirstChannelRow + int(channel);
        m_grid->setRowMinimumHeight(row, 20);
        auto* ball = new ColoredBallWidget(Qt::black, 20, this);
        m_grid->addWidget(ball, row, 0, Qt::AlignRight);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl_channel_") + QString::number(channel));
        m_grid->addWidget(label, row, 1, Qt::AlignCenter);
        // Exclusive, so at most one of a channel's three boxes is checked. The button ids follow
        // the Box enum (Negative 0, Positive 1) although the columns put Positive before Negative.
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        group->addButton(makeBox(QStringLiteral("positive_box_channel_"), channel), Positive);
        group->addButton(makeBox(QStringLiteral("negative_box_channel_"), channel), Negative);
        group->addButton(makeBox(QStringLiteral("undef_box_channel_"), channel), Undefined);
        m_grid->addWidget(group->button(Positive), row, 2, Qt::AlignCenter);
        m_grid->addWidget(group->button(Negative), row, 3, Qt::AlignCenter);
        m_grid->addWidget(group->button(Undefined), row, 4, Qt::AlignCenter);
        // All three maps are keyed by channel id 0 to 6; m_groups' keys decide which channels
        // recompute and display take into account.
        m_balls[channel] = ball;
        m_labels[channel] = label;
        m_groups[channel] = group;
    }
    // With seven channel rows this is row 8, a 120-pixel gap, and the warning goes below it on row
    // 9 across all five columns.
    const int spacerRow = FirstChannelRow + int(ChannelRows);
    m_grid->setRowMinimumHeight(spacerRow, 120);
    m_warning = new QLabel(tr("Warning: you selected some multiple zones\nthat can not be rendered with this simple positive/negative display."),
                           this);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setWordWrap(true);
    m_warning->hide();
    m_grid->addWidget(m_warning, spacerRow + 1, 0, 1, 5);
    // Fills names, colours and row visibility at once; m_grid is already set, so the guard there
    // lets it run.
    updateCheckBoxList();
}

QCheckBox* ZonesPosititySelector::makeBox(const QString& namePrefix, std::uint64_t channel)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(namePrefix + QString::number(channel));
    // Not stateChanged: a box reports that before its exclusive group has moved the check to it. A
    // user cannot uncheck a box of a group but by checking another one, so the checked box tells.
    connect(box, &QCheckBox::toggled, this, [this](bool checked) {
        // Unchecked toggles are ignored: the box that becomes checked alone triggers one recompute
        // per user click.
        if (checked)
            recomputeCheckedElements();
    });
    return box;
}

void ZonesPosititySelector::recomputeCheckedElements()
{
    LibLumetGui::guardedCall(this, [this] {
        // Cleared while displayZones sets the boxes, so its programmatic checks do not emit
        // classesChanged.
        if (!m_enabled)
            return;
        std::vector<std::uint64_t> channels;
        {
            // If the lock is not obtained at once, the recompute is dropped and nothing is
            // emitted.
            const LibLumetQt::TryReadLock reading(m_dataSet->lock());
            if (!reading)
                return;
            channels = m_dataSet->channelIds();
        }
        // Sorted the same way as in displayZones, so both directions hand
        // channelStatesFromZoneIndex the same channel order.
        std::sort(channels.begin(), channels.end());
        // Keeps the shift below within 2^31 zones; with 32 or more channels nothing is emitted at
        // all.
        if (channels.size() >= 32) {
            LibUtils::log(L"Positivity combination: too many channels to combine", LibUtils::Severity::warning);
            return;
        }
        warnSkippedChannels(channels);
        LibLumet::ZoneContainer_t matching;
        // For channels {0, 1, 2} this is 1 << 3 = 8, so zone indexes 0 to 7 are tested.
        const std::size_t zoneCount = std::size_t(1) << channels.size();
        for (std::size_t zone = 0; zone < zoneCount; ++zone) {
            const auto states = LibLumetQt::Zoning::channelStatesFromZoneIndex(zone, channels);
            const bool matches = std::all_of(states.begin(), states.end(), [this](const auto& channelState) {
                const auto group = m_groups.find(channelState.first);
                // A channel with no group passes any state, as does one whose group has no box
                // checked.
                return group == m_groups.end() || passes(group->second->checkedId(), channelState.second);
            });
            if (matches)
                matching.push_back(zone);
        }
        // The list is ascending because indexes are tested in increasing order.
        emit classesChanged(matching);
    });
}

void ZonesPosititySelector::displayZones(const LibLumet::ZoneContainer_t& zones)
{
    m_enabled = false;
    m_warning->hide();
    std::vector<std::uint64_t> channels;
    {
        const LibLumetQt::TryReadLock reading(m_dataSet->lock());
        // Unlike recomputeCheckedElements, a failed lock does not return: the boxes are still
        // reset from an empty channel list.
        if (reading)
            channels = m_dataSet->channelIds();
    }
    std::sort(channels.begin(), channels.end());
    // Undefined stands for a channel in which the zones differ.
    std::map<std::uint64_t, ChannelState> merged;
    for (const auto zone : zones) {
        for (const auto& [channel, state] : LibLumetQt::Zoning::channelStatesFromZoneIndex(zone, channels)) {
            if (!m_groups.contains(channel))
                continue;
            // The first zone sets a channel's state; a later zone with a different state in that
            // channel turns it Undefined and shows the warning, e.g. one zone Positive and another
            // Negative in channel 2.
            const auto [found, inserted] = merged.emplace(channel, state);
            if (!inserted && found->second != state) {
                found->second = ChannelState::Undefined;
                m_warning->show();
            }
        }
    }
    for (const auto& [channel, group] : m_groups) {
        const auto found = merged.find(channel);
        if (found == merged.end()) {
            // An exclusive group will not let its checked box be unchecked directly, so
            // exclusivity is lifted to clear all three boxes and then restored. This clears every
            // channel that no given zone mentions, and with an empty list every row.
            group->setExclusive(false);
            for (QAbstractButton* box : group->buttons())
                box->setChecked(false);
            group->setExclusive(true);
            continue;
        }
        // Positive and Negative map to their own boxes; Undefined, from the merge, maps to the
        // Undefined box.
        const int box = found->second == ChannelState::Positive ? Positive : found->second == ChannelState::Negative ? Negative : Undefined;
        group->button(box)->setChecked(true);
    }
    // Re-enabled only after every group has been set, so none of those toggles reached
    // recomputeCheckedElements.
    m_enabled = true;
}

void ZonesPosititySelector::updateCheckBoxList()
{
    // The constructor calls this only after building the grid; the guard covers any earlier call.
    if (m_grid == nullptr)
        return;
    std::vector<std::uint64_t> channels;
    std::map<std::uint64_t, std::pair<QColor, QString>> looks;
    {
        const LibLumetQt::TryReadLock reading(m_dataSet->lock());
        // When the lock is busy the rows are left exactly as they were.
        if (!reading)
            return;
        channels = m_dataSet->channelIds();
        // Names and colours of all seven ids are read while the lock is held, so the widget
        // updates below run without it.
        for (std::uint64_t channel = 0; channel < ChannelRows; ++channel)
            looks[channel] = {m_dataSet->channelColor(channel), m_dataSet->channelName(channel)};
    }
    warnSkippedChannels(channels);
    for (std::uint64_t channel = 0; channel < ChannelRows; ++channel) {
        const bool shown = std::find(channels.begin(), channels.end(), channel) != channels.end();
        m_balls[channel]->changeColor(looks[channel].first);
        m_labels[channel]->setText(looks[channel].second);
        const int row = FirstChannelRow + int(channel);
        // Hidden rows get a minimum height of 0 so they collapse; shown rows get 30 instead of the
        // constructor's 20.
        m_grid->setRowMinimumHeight(row, shown ? 30 : 0);
        // Every widget of the row is shown or hidden together: ball, name and the three boxes.
        for (int column = 0; column < m_grid->columnCount(); ++column) {
            if (QLayoutItem* item = m_grid->itemAtPosition(row, column); item != nullptr && item->widget() != nullptr)
                item->widget()->setVisible(shown);
        }
    }
}

} // namespace Korvan::Gui::Populations
