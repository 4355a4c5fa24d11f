/*
 * Builds four exclusive icon buttons that choose the colour mode and emits colorModeChanged
 * whenever a button is clicked or setColorMode takes a mode. All buttons start unchecked. The
 * constructor ends by calling setColorMode with the initial mode, so only that call checks a
 * button. colorMode reads the buttons back in a fixed order. The enable slots only toggle enabled
 * state and never change which button is checked.
 */
#include "liblumetgui/widgets/colormodewidget.h"

#include "liblumetgui/shell/widgethelpers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace Korvan::Gui {

namespace ColorModes = LibLumetQt::ColorModes;

ColorModeWidget::ColorModeWidget(LibLumetQt::ColorMode initial, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_layout(new QHBoxLayout(this))
{
    // The mode is an int under its own names; queued connections and spies need them known.
    qRegisterMetaType<LibLumetQt::ColorMode>("Korvan::LibLumetQt::ColorMode");
    // The same type is registered under both names a signal signature may spell it with.
    qRegisterMetaType<LibLumetQt::ColorMode>("LibLumetQt::ColorMode");
    m_group->setExclusive(true);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(10);
    m_layout->addStretch();

    // button refers to the member pointer, so the loop below fills m_simplex and the others in
    // place.
    struct Row
    {
        QPushButton*& button;
        const char* objectName;
        const char* image;
        QString toolTip;
        LibLumetQt::ColorMode mode;
        bool enabled;
    };
    // Rows follow the left-to-right order. Simplex and duplex start enabled only when they are the
    // initial mode. Full and population always start enabled.
    const Row rows[] = {
        {m_simplex, "two_colors_btn", ":/images/Global_Simplex.png",
         tr("Display only two colors for positive and negative populations."), ColorModes::Simplex,
         initial == ColorModes::Simplex},
        {m_duplex, "four_colors_btn", ":/images/Global_Duplex.png", tr("Display a simplify four-color modes."),
         ColorModes::Duplex, initial == ColorModes::Duplex},
        {m_full, "true_colors_btn", ":/images/Global_Triplex.png",
         tr("Display eight-color mode, identifying double and triple-positive droplets."), ColorModes::Full, true},
        {m_population, "population_selection", ":/images/Global_Population_Selection.png",
         tr("Select a population to reveal its included droplets into the dotplots."),
         ColorModes::PopulationSelection, true},
    };
    for (const Row& row : rows) {
        row.button = new QPushButton(this);
        row.button->setObjectName(QString::fromLatin1(row.objectName));
        makeStyledButton(row.button, QString::fromLatin1(row.image), QSize(30, 30));
        row.button->setCheckable(true);
        row.button->setToolTip(row.toolTip);
        row.button->setEnabled(row.enabled);
        // Nothing is checked here; setColorMode at the end of the constructor checks the initial
        // mode.
        row.button->setChecked(false);
        m_group->addButton(row.button);
        m_layout->addWidget(row.button);
        const LibLumetQt::ColorMode mode = row.mode;
        // clicked fires even on a button that is already checked, so re-clicking the current mode
        // emits again.
        connect(row.button, &QPushButton::clicked, this, [this, mode] { emit colorModeChanged(mode); });
    }
    m_layout->addStretch();
    // The signal emitted by this call cannot reach anything outside yet. An unknown initial mode
    // leaves every button unchecked.
    setColorMode(initial);
}

QPushButton* ColorModeWidget::buttonOf(LibLumetQt::ColorMode mode) const
{
    switch (mode) {
    case ColorModes::Full:
        return m_full;
    case ColorModes::Duplex:
        return m_duplex;
    case ColorModes::Simplex:
        return m_simplex;
    case ColorModes::PopulationSelection:
        return m_population;
    default:
        // Any other mode has no button; setColorMode then does nothing.
        return nullptr;
    }
}

// Buttons are tested in a fixed order; population is returned both when its button is checked and
// when none is.
LibLumetQt::ColorMode ColorModeWidget::colorMode() const
{
    if (m_simplex->isChecked())
        return ColorModes::Simplex;
    if (m_duplex->isChecked())
        return ColorModes::Duplex;
    if (m_full->isChecked())
        return ColorModes::Full;
    return ColorModes::PopulationSelection;
}

// Disabling a checked button leaves it checked, and colorMode still reports its mode.
void ColorModeWidget::enableFullColorMode(bool is_enabled)
{
    m_full->setEnabled(is_enabled);
}

void ColorModeWidget::enableSimplexColorMode(bool is_enabled)
{
    m_simplex->setEnabled(is_enabled);
}

void ColorModeWidget::enableDuplexColorMode(bool is_enabled)
{
    m_duplex->setEnabled(is_enabled);
}

void ColorModeWidget::enablePopulationColorMode(bool is_enabled)
{
    m_population->setEnabled(is_enabled);
}

void ColorModeWidget::setColorMode(LibLumetQt::ColorMode new_mode)
{
    QPushButton* button = buttonOf(new_mode);
    // A mode the experiment does not offer stays unchosen. A button that is only disabled with its
    // window (frozen during a heavy task) takes the mode all the same, which a click would not.
    if (button == nullptr || button->testAttribute(Qt::WA_ForceDisabled))
        return;
    // In the exclusive group this unchecks the previous button. setChecked does not emit clicked,
    // so the mode is announced explicitly below.
    button->setChecked(true);
    emit colorModeChanged(new_mode);
}

} // namespace Korvan::Gui
