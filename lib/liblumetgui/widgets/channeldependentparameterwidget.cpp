#include "liblumetgui/widgets/channeldependentparameterwidget.h"

#include <QLayout>

namespace Korvan::LibLumetGui {

ChannelDependentParameterWidget::ChannelDependentParameterWidget(QWidget* parent) : QWidget(parent)
{
}

void ChannelDependentParameterWidget::updateContent()
{
    if (channelsChanged()) {
        clearChannelContent();
        createChannelContent();
    }
    refreshValues();
}

void ChannelDependentParameterWidget::clearLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (layout->count() > 0) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            // Hidden at once: until deleted it would still paint where the old row was.
            widget->hide();
            widget->deleteLater();
            delete item;
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
            // The item is the sub-layout itself; deleteLater deletes it.
            inner->deleteLater();
        } else {
            delete item;
        }
    }
}

} // namespace Korvan::LibLumetGui
