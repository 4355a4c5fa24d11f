/*
 * Chooses a legend picture from the resources according to which channels the plots show, and
 * hands it to SimpleImageLabel, which refits it into its current box. reset goes back to the full
 * three-colour picture; update and updateOneChannel pick the two-channel and one-channel pictures.
 */
#include "visualization/simplerosacewidget.h"

#include "visualization/zoningpanelsupport.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"

namespace Korvan::Gui {

namespace {

const char* const defaultPicture = ":/images/rosace_big.png";

QString initialPicture()
{
    // The resources are registered first, because the base-class constructor loads the picture
    // from this path while the widget is being built.
    initAnalyzePanelResources();
    return QString::fromLatin1(defaultPicture);
}

} // namespace

// The size of -1 by -1 is only stored; the picture first fits 200 by 200, and the thresholds panel
// rescales it later.
SimpleRosaceWidget::SimpleRosaceWidget(QWidget* parent) : SimpleImageLabel(initialPicture(), parent, QSize(-1, -1))
{
    installEventFilter(new ActionState::ActionStateHoverlayFilter(this));
}

void SimpleRosaceWidget::reset()
{
    setImage(QPixmap(QString::fromLatin1(defaultPicture)));
}

void SimpleRosaceWidget::update(size_t first_channel, size_t second_channel)
{
    // Any non-zero first channel selects the red-green picture. With a first channel of 0 (blue),
    // a second channel of 2 selects blue-green and any other value selects blue-red. For example,
    // (0, 4) gives blue-red and (2, 4) gives red-green.
    if (first_channel != 0)
        setImage(QPixmap(QStringLiteral(":/images/Rosaces_2D_red_green.png")));
    else if (second_channel == 2)
        setImage(QPixmap(QStringLiteral(":/images/Rosaces_2D_blue_green.png")));
    else
        setImage(QPixmap(QStringLiteral(":/images/Rosaces_2D_blue_red.png")));
}

void SimpleRosaceWidget::updateOneChannel(size_t channel)
{
    // Any channel id other than 0, 2 or 4 leaves the current picture in place.
    switch (channel) {
    case 0: setImage(QPixmap(QStringLiteral(":/images/Rosaces_1D_blue.png"))); break;
    case 2: setImage(QPixmap(QStringLiteral(":/images/Rosaces_1D_green.png"))); break;
    case 4: setImage(QPixmap(QStringLiteral(":/images/Rosaces_1D_red.png"))); break;
    default: break;
    }
}

void SimpleRosaceWidget::displayHelpPopup()
{
    // Both the title and the legend text go through tr, so a translated colour list appears where
    // one is installed.
    LibLumetGui::dialogs().showHelp(
        this, {tr("Help for SimpleRosaceWidget"),
               tr("Dotplot Legend:\n\tBlue: droplet positive only in the blue channel\n\tRed: droplet positive only in the red "
                  "channel\n\tGreen: droplet positive only in the green channel\n\tCyan: droplet positive in both blue and "
                  "green channels\n\tPurple: droplet positive in both blue and red channels\n\tYellow: droplet positive in "
                  "both red and green channels\n\tLight grey: droplet positive in the three channels\n\tDark grey: droplet "
                  "negative in the three channels.")});
}

} // namespace Korvan::Gui
