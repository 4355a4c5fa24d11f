#pragma once

#include "liblumetqt/display/colormode.h"

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace Korvan::Gui {

// Four exclusive icon buttons choosing how droplets are coloured: simplex ("two_colors_btn"),
// duplex ("four_colors_btn"), full ("true_colors_btn") and population ("population_selection").
class ColorModeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorModeWidget(LibLumetQt::ColorMode initial, QWidget* parent = nullptr);

    // The checked button's mode; 4 when none is checked.
    LibLumetQt::ColorMode colorMode() const;

signals:
    void colorModeChanged(Korvan::LibLumetQt::ColorMode mode);

public slots:
    void enableFullColorMode(bool is_enabled);
    void enableSimplexColorMode(bool is_enabled);
    void enableDuplexColorMode(bool is_enabled);
    void enablePopulationColorMode(bool is_enabled);
    // Checks the mode's button and announces the mode, as its click does; a button disabled of its
    // own or an unknown mode changes nothing. A button disabled only with its window takes it.
    void setColorMode(Korvan::LibLumetQt::ColorMode new_mode);

private:
    QPushButton* buttonOf(LibLumetQt::ColorMode mode) const;

    QButtonGroup* m_group;
    QHBoxLayout* m_layout;
    QPushButton* m_simplex;
    QPushButton* m_duplex;
    QPushButton* m_full;
    QPushButton* m_population;
};

} // namespace Korvan::Gui
