#pragma once

#include "visualization/simpleimagelabel.h"

#include <QObject>

#include <cstddef>

namespace Korvan::Gui {

// The dot-plot colour legend of a three-colour experiment: blue, green and red circles and their
// overlaps; when the plots show one or two channels only those circles keep their colours.
// Channel ids are those of the standard experiment: 0 blue, 2 green, 4 red.
class SimpleRosaceWidget : public SimpleImageLabel
{
    Q_OBJECT

public:
    explicit SimpleRosaceWidget(QWidget* parent = nullptr);

public slots:
    void reset();
    void update(size_t first_channel, size_t second_channel);
    void updateOneChannel(size_t channel);
    void displayHelpPopup();
};

} // namespace Korvan::Gui
