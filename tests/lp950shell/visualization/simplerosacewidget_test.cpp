/*
 * Tests SimpleRosaceWidget, which shows one of seven legend pictures from the Qt resources, scaled
 * to its size. A default widget shows rosace_big. update picks a two-channel picture from a pair
 * of channels, updateOneChannel picks a one-channel picture, and reset returns to the default. The
 * widget keeps the whole source picture and scales a shown copy from it. Help goes through the
 * scripted dialogs, so tests read its title and text and no window opens.
 */
#include "visualization/simplerosacewidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include "liblumetgui/pointeractions/actionstatemanager.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

using namespace Korvan;
using Gui::SimpleRosaceWidget;

namespace {

QImage picture(const QString& path)
{
    // A path that does not load gives a null pixmap and so a null image.
    return QPixmap(path).toImage();
}

class SimpleRosaceWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
};

TEST_F(SimpleRosaceWidgetTest, TheSevenPicturesShareOneSize)
{
    SimpleRosaceWidget rosace;
    for (const char* name : {"rosace_big", "Rosaces_2D_blue_green", "Rosaces_2D_blue_red", "Rosaces_2D_red_green",
                             "Rosaces_1D_blue", "Rosaces_1D_green", "Rosaces_1D_red"}) {
        const QImage image = picture(QStringLiteral(":/images/%1.png").arg(name));
        // All seven pictures share one size and have an alpha channel, so any of them can replace
        // another at the size already shown.
        EXPECT_EQ(image.size(), QSize(490, 464)) << name;
        EXPECT_TRUE(image.hasAlphaChannel()) << name;
    }
    EXPECT_EQ(rosace.sourcePicture().toImage(), picture(":/images/rosace_big.png"));
    // An unscaled default widget shows the picture 200 pixels wide.
    EXPECT_EQ(rosace.shownPicture().width(), 200);
}

TEST_F(SimpleRosaceWidgetTest, ChannelsChooseThePicture)
{
    struct Case
    {
        int first;
        int second;  // -1: one channel
        const char* expected;
    };
    const Case cases[] = {
        {2, 4, ":/images/Rosaces_2D_red_green.png"},   {0, 4, ":/images/Rosaces_2D_blue_red.png"},
        {0, 2, ":/images/Rosaces_2D_blue_green.png"},  {0, -1, ":/images/Rosaces_1D_blue.png"},
        {2, -1, ":/images/Rosaces_1D_green.png"},      {4, -1, ":/images/Rosaces_1D_red.png"},
        {1, -1, ":/images/rosace_big.png"},
    };
    // A fresh widget per case, so no picture from an earlier case carries over, and reset must
    // bring back the default each time. Channel 1 alone has no picture of its own and keeps
    // rosace_big.
    for (const Case& c : cases) {
        SimpleRosaceWidget rosace;
        if (c.second < 0)
            rosace.updateOneChannel(size_t(c.first));
        else
            rosace.update(size_t(c.first), size_t(c.second));
        EXPECT_EQ(rosace.sourcePicture().toImage(), picture(QString::fromLatin1(c.expected))) << c.first << " " << c.second;
        rosace.reset();
        EXPECT_EQ(rosace.sourcePicture().toImage(), picture(":/images/rosace_big.png"));
    }
}

TEST_F(SimpleRosaceWidgetTest, APictureTakesTheSizeOfTheOneShownBefore)
{
    SimpleRosaceWidget rosace;
    // 490x464 kept in proportion within 100x100 is 100 wide and 100 * 464 / 490 = 94.69 high, cut
    // to 94; the next picture takes that same shown size.
    rosace.rescale(QSize(100, 100));
    EXPECT_EQ(rosace.shownPicture().size(), QSize(100, 94));
    rosace.updateOneChannel(4);
    EXPECT_EQ(rosace.shownPicture().size(), QSize(100, 94));
    // The source stays whole, so growing again is sharp.
    EXPECT_EQ(rosace.sourcePicture().size(), QSize(490, 464));
}

TEST_F(SimpleRosaceWidgetTest, HelpExplainsTheColours)
{
    TestSupport::ScriptedDialogs dialogs;
    SimpleRosaceWidget rosace;
    rosace.displayHelpPopup();
    ASSERT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Help), 1u);
    const auto& call = dialogs.last(TestSupport::ScriptedDialogs::Kind::Help);
    EXPECT_EQ(call.help.title, "Help for SimpleRosaceWidget");
    EXPECT_TRUE(call.help.text.startsWith("Dotplot Legend:\n\tBlue: droplet positive only in the blue channel\n"));
    EXPECT_TRUE(call.help.text.endsWith("\tDark grey: droplet negative in the three channels."));
}

TEST_F(SimpleRosaceWidgetTest, TheArmedHelpActionOpensTheHelpOnClick)
{
    using Gui::ActionState::ActionStateManager;
    TestSupport::ScriptedDialogs dialogs;
    SimpleRosaceWidget rosace;
    rosace.resize(100, 100);
    rosace.show();
    // The armed action turns the next release on the widget into a help request; disarming
    // afterwards keeps the singleton's state from reaching other tests.
    ActionStateManager::instance().arm(ActionStateManager::DisplayHelpPopup);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&rosace, &release);
    ActionStateManager::instance().disarm();
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Help), 1u);
}

} // namespace
