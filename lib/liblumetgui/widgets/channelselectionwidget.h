#pragma once

#include "liblumetgui/widgets/channeldescriptor.h"

#include <QList>
#include <QWidget>

class QButtonGroup;

namespace Korvan::LibLumetGui {

// A centred row of round channel buttons, one per channel, exactly one checked; the first
// channel starts checked.
class ChannelSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChannelSelectionWidget(const QList<ChannelDescriptor>& descriptors, QWidget* parent = nullptr);

    // Only when the list has as many entries as the row has buttons.
    void updateToolTips(const QList<ChannelDescriptor>& descriptors);
    QButtonGroup* buttonGroup() const { return m_group; }

signals:
    void channelChanged(int channel);

private:
    QButtonGroup* m_group = nullptr;
};

} // namespace Korvan::LibLumetGui
