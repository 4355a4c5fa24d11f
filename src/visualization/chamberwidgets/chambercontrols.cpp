/*
 * Builds the controls that sit around a chamber image and wires them to it. Contrast buttons get
 * their styles and are connected both ways: the image reports its contrast state to the buttons,
 * and each button calls the image slot of the same name. Channel buttons are made from the data
 * set's channel descriptors and drive the image's onChannelChanged slot. replaceChannelSelection
 * goes through makeChannelSelection, so a rebuilt set of channel buttons is wired just like the
 * first one. The functions keep no state, and the widgets they create have no parent until the
 * caller puts them in a layout.
 */
#include "visualization/chamberwidgets/chambercontrols.h"

#include "visualization/chamberwidgets/abstractchambervisualizationwidgetwithpixmap.h"

#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/shell/widgethelpers.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetgui/widgets/contrastadjustmentbuttons.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QLayout>
#include <QPushButton>

namespace Korvan::Gui::Visualization::ChamberWidgets {

void connectContrastButtons(LibLumetGui::ContrastAdjustmentButtons* buttons,
                            AbstractChamberVisualizationWidgetWithPixmap* image)
{
    using Buttons = LibLumetGui::ContrastAdjustmentButtons;
    using Image = AbstractChamberVisualizationWidgetWithPixmap;
    for (auto* button : buttons->textButtons())
        StyleSheetRegistry::instance().registerWidget(button, StyleSheetRegistry::SmallButton);
    for (auto* button : buttons->plusButtons())
        makeStyledButton(button, QStringLiteral(":/images/List_Plus_1.png"), QSize(10, 10));
    for (auto* button : buttons->minusButtons())
        makeStyledButton(button, QStringLiteral(":/images/List_Minus_1.png"), QSize(10, 10));
    // The image sends the contrast state of its current channel and the buttons show it; the enum
    // is cast to int for setContrastStateForCurrentChannel, and with buttons as the context the
    // connection ends when the buttons are destroyed.
    QObject::connect(image, &Image::contrastStateForCurrentChannel, buttons, [buttons](LibLumetGui::ImageContrastState state) {
        buttons->setContrastStateForCurrentChannel(static_cast<int>(state));
    });
    // Each button signal goes straight to the image slot of the same name, with no check in
    // between.
    QObject::connect(buttons, &Buttons::resetCurrentImage, image, &Image::resetCurrentImage);
    QObject::connect(buttons, &Buttons::autoAdjust, image, &Image::autoAdjust);
    QObject::connect(buttons, &Buttons::lessContrast, image, &Image::lessContrast);
    QObject::connect(buttons, &Buttons::moreContrast, image, &Image::moreContrast);
    QObject::connect(buttons, &Buttons::lessBrightness, image, &Image::lessBrightness);
    QObject::connect(buttons, &Buttons::moreBrightness, image, &Image::moreBrightness);
}

LibLumetGui::ChannelSelectionWidget* makeChannelSelection(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                          AbstractChamberVisualizationWidgetWithPixmap* image)
{
    // The widget is created without a parent; the caller's layout or the replacement in
    // replaceChannelSelection gives it one.
    auto* selection = new LibLumetGui::ChannelSelectionWidget(LibLumetGui::channelDescriptors(dataSet));
    QObject::connect(selection, &LibLumetGui::ChannelSelectionWidget::channelChanged, image,
                     &AbstractChamberVisualizationWidgetWithPixmap::onChannelChanged);
    return selection;
}

LibLumetGui::ChannelSelectionWidget* replaceChannelSelection(QLayout* layout, LibLumetGui::ChannelSelectionWidget* old,
                                                             const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                             AbstractChamberVisualizationWidgetWithPixmap* image)
{
    // The replacement is built and connected before it takes the old widget's place, so it drives
    // the image from its first click.
    auto* replacement = makeChannelSelection(dataSet, image);
    // The layout hands back the item that held the old widget: it is the caller's to free.
    delete layout->replaceWidget(old, replacement, Qt::FindChildrenRecursively);
    // The old buttons are hidden at once so they do not stay on screen until the deferred deletion
    // runs; deleteLater lets any event or signal the old widget is handling finish first. If old
    // is not in the layout, replaceWidget returns null, nothing is inserted, and the replacement
    // is still returned.
    old->hide();
    old->deleteLater();
    return replacement;
}

QPushButton* makeSmallButton(const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(text);
    button->setToolTip(toolTip);
    // Only the text and tooltip are set; the size and look come from the SmallButton registration.
    StyleSheetRegistry::instance().registerWidget(button, StyleSheetRegistry::SmallButton);
    return button;
}

} // namespace Korvan::Gui::Visualization::ChamberWidgets
