/*
 * Lays out one checkable channel button per descriptor in a row centred between two stretches, and
 * reports each click as channelChanged with that descriptor's channel id. Buttons join the group
 * under their position in the list, so updateToolTips can match the i-th descriptor to group id i.
 */
#include "liblumetgui/widgets/channelselectionwidget.h"

#include "liblumetgui/widgets/channelbutton.h"

#include <gsl/gsl>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>

namespace Korvan::LibLumetGui {

ChannelSelectionWidget::ChannelSelectionWidget(const QList<ChannelDescriptor>& descriptors, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addStretch(0);
    for (const auto& descriptor : descriptors) {
        auto* button = new ChannelButton(descriptor.color);
        // Object names count from 1: channel 0 gives "ChannelButton1".
        button->setObjectName(QStringLiteral("ChannelButton%1").arg(descriptor.channelId + 1));
        // front() is only reached inside the loop, so an empty list builds an empty row without
        // touching it.
        button->setChecked(descriptor.channelId == descriptors.front().channelId);
        // The group id is the button's index in the list, not the channel id.
        m_group->addButton(button, m_group->buttons().size());
        // gsl::narrow throws when the id does not fit an int.
        const int channel = gsl::narrow<int>(descriptor.channelId);
        connect(button, &QPushButton::clicked, this, [this, channel] { emit channelChanged(channel); });
        button->setToolTip(descriptor.label);
        layout->addWidget(button);
    }
    layout->addStretch(0);
    setLayout(layout);
}

void ChannelSelectionWidget::updateToolTips(const QList<ChannelDescriptor>& descriptors)
{
    if (descriptors.size() != m_group->buttons().size())
        return;
    for (int i = 0; i < descriptors.size(); ++i)
        if (auto* button = m_group->button(i))
            button->setToolTip(descriptors[i].label);
}

} // namespace Korvan::LibLumetGui
