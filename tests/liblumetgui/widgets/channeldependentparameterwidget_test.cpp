/*
 * Tests a base panel that rebuilds its per-channel content only when its channels change and
 * refreshes values on every update, and its static helper that empties a layout. ChannelPanel
 * counts each hook call and records the list it last built for, so the tests can check when the
 * base class clears, builds and refreshes.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/widgets/channeldependentparameterwidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Korvan::LibLumetGui {
namespace {

// A panel over a channel list that the test changes.
class ChannelPanel : public ChannelDependentParameterWidget
{
public:
    // channels is set by the test. builtFor records the list the current rows were made for, and
    // channelsChanged compares the two.
    std::vector<std::uint64_t> channels{0, 2, 4};
    std::vector<std::uint64_t> builtFor;
    int built = 0;
    int cleared = 0;
    int refreshed = 0;
    // Built with this as parent, so it becomes the panel's layout and collects the rows.
    QVBoxLayout* rows = new QVBoxLayout(this);

protected:
    bool channelsChanged() override { return channels != builtFor; }
    void clearChannelContent() override
    {
        ++cleared;
        clearLayout(rows);
        // Emptying builtFor keeps it true to the content: after a clear, no rows exist for any
        // channel.
        builtFor.clear();
    }
    void createChannelContent() override
    {
        ++built;
        for (auto channel : channels)
            rows->addWidget(new QLabel(QString::number(channel)));
        builtFor = channels;
    }
    void refreshValues() override { ++refreshed; }
};

TEST(ChannelDependentParameterWidgetTest, BuildsOnceForUnchangedChannelsAndRebuildsOnAChange)
{
    TestSupport::ensureWidgetApplication();
    ChannelPanel panel;
    panel.updateContent();
    panel.updateContent();
    // The second update finds builtFor equal to channels and skips the rebuild, yet refreshValues
    // runs on both calls.
    EXPECT_EQ(panel.built, 1);
    EXPECT_EQ(panel.refreshed, 2);

    // Each case differs from the list before it. The first adds a channel, the second removes two,
    // and the third keeps the length but changes an id. Each must rebuild and leave exactly one
    // row per channel.
    for (const auto& changed : {std::vector<std::uint64_t>{0, 2, 4, 5}, std::vector<std::uint64_t>{0, 2},
                                std::vector<std::uint64_t>{0, 3}}) {
        const int before = panel.built;
        panel.channels = changed;
        panel.updateContent();
        EXPECT_EQ(panel.built, before + 1);
        EXPECT_EQ(panel.rows->count(), int(changed.size()));
    }
    // Four builds happen in all, each after a clear. Refreshes run on every one of the five
    // updates.
    EXPECT_EQ(panel.cleared, 4) << "the first build clears the empty content too";
    EXPECT_EQ(panel.refreshed, 5);
}

TEST(ChannelDependentParameterWidgetTest, ClearLayoutEmptiesNestedLayoutsAndDeletesLater)
{
    TestSupport::ensureWidgetApplication();
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    // An empty layout is accepted and stays empty.
    ChannelDependentParameterWidget::clearLayout(layout);
    EXPECT_EQ(layout->count(), 0);

    // A QPointer becomes null once its object is deleted, so these guards show when the deferred
    // deletions have run.
    QPointer<QLabel> top = new QLabel;
    QPointer<QLabel> deep = new QLabel;
    auto* inner = new QHBoxLayout;
    QPointer<QHBoxLayout> innerGuard = inner;
    inner->addWidget(deep);
    inner->addStretch();
    layout->addWidget(top);
    layout->addLayout(inner);
    layout->addSpacing(4);
    // The top label, the nested layout with its label and stretch, and the spacer are all taken
    // out. The counts drop to zero at once, while deletion waits for DeferredDelete events.
    ChannelDependentParameterWidget::clearLayout(layout);
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(inner->count(), 0);
    EXPECT_FALSE(top.isNull()) << "deleted at the next return to the event loop";
    // Delivers the pending DeferredDelete events without an event loop, which carries out the
    // deleteLater calls.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(deep.isNull());
    EXPECT_TRUE(innerGuard.isNull());
}

} // namespace
} // namespace Korvan::LibLumetGui
