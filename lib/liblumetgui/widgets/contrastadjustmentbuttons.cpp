/*
 * Builds the "Contrast Adjustment" group with "Auto" and "Reset" check buttons and a grid of
 * contrast and brightness step buttons. The group is either a collapsible box or a plain centred
 * one. Clicks only emit signals. After each click setChecks forces the check state of the two text
 * buttons. Auto alone is checked after Auto, Reset alone after Reset, and neither after a step.
 * setContrastStateForCurrentChannel sets the same state from outside without emitting.
 */
#include "liblumetgui/widgets/contrastadjustmentbuttons.h"

#include "liblumetgui/popup/boxlayouts.h"
#include "liblumetgui/widgets/collapsablegroupbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

ContrastAdjustmentButtons::ContrastAdjustmentButtons(bool horizontal, QWidget* parent, bool collapsable)
    : QWidget(parent)
{
    // With no parent the names lose their prefix, e.g. "_auto_btn".
    const QString prefix = parent != nullptr ? parent->objectName() : QString();
    QBoxLayout* outer = nullptr;
    QBoxLayout* textLayout = nullptr;
    // Horizontal puts the text buttons in a column beside the grid; vertical puts them side by
    // side above it.
    if (horizontal) {
        outer = makeHBoxLayout(0, 0);
        textLayout = new QVBoxLayout();
    } else {
        outer = new QVBoxLayout();
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        textLayout = new QHBoxLayout();
    }
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(4);

    m_autoButton = new QPushButton(tr("Auto"));
    m_autoButton->setCheckable(true);
    m_autoButton->setChecked(false);
    m_autoButton->setObjectName(prefix + QStringLiteral("_auto_btn"));
    m_autoButton->setToolTip(tr("Adjusts the chamber image contrast automatically"));
    textLayout->addWidget(m_autoButton);

    m_resetButton = new QPushButton(tr("Reset"));
    m_resetButton->setCheckable(true);
    // Reset starts checked: the image is shown as loaded.
    m_resetButton->setChecked(true);
    m_resetButton->setObjectName(prefix + QStringLiteral("_reset_btn"));
    m_resetButton->setToolTip(tr("Restores the original chamber image"));
    textLayout->addWidget(m_resetButton);

    auto* grid = new QGridLayout();
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    auto* contrastLabel = new QLabel(tr("Contrast"));
    auto* contrastPlus = new QPushButton();
    contrastPlus->setObjectName(prefix + QStringLiteral("_contrast_plus"));
    auto* contrastMinus = new QPushButton();
    contrastMinus->setObjectName(prefix + QStringLiteral("_contrast_minus"));
    auto* brightnessLabel = new QLabel(tr("Brightness"));
    auto* brightnessPlus = new QPushButton();
    brightnessPlus->setObjectName(prefix + QStringLiteral("_brightness_plus"));
    auto* brightnessMinus = new QPushButton();
    brightnessMinus->setObjectName(prefix + QStringLiteral("_brightness_minus"));
    grid->addWidget(contrastLabel, 0, 0);
    grid->addWidget(contrastMinus, 0, 1);
    grid->addWidget(contrastPlus, 0, 2);
    grid->addWidget(brightnessLabel, 1, 0);
    grid->addWidget(brightnessMinus, 1, 1);
    grid->addWidget(brightnessPlus, 1, 2);
    // QPointer entries become null if a widget is deleted elsewhere, and hideStepButtons skips
    // those.
    m_gridWidgets = {contrastLabel, contrastPlus, contrastMinus, brightnessLabel, brightnessPlus, brightnessMinus};
    // Brightness comes first in both lists, as plusButtons and minusButtons promise.
    m_plusButtons = {brightnessPlus, contrastPlus};
    m_minusButtons = {brightnessMinus, contrastMinus};

    outer->addLayout(textLayout);
    outer->addLayout(grid);

    QGroupBox* group = nullptr;
    // The collapsible box adds outer to its own layout. The plain box takes outer directly and
    // gets wider margins and spacing.
    if (collapsable) {
        group = new CollapsableGroupBox(tr("Contrast Adjustment"), outer, this);
    } else {
        group = new QGroupBox(tr("Contrast Adjustment"), this);
        outer->setContentsMargins(20, 20, 20, 20);
        outer->setSpacing(5);
        textLayout->setSpacing(15);
        group->setLayout(outer);
        group->setAlignment(Qt::AlignCenter);
    }
    auto* own = makeHBoxLayout(0, 0);
    own->addWidget(group);
    setLayout(own);

    // A click has already toggled the checkable button. setChecks then overrides that, so clicking
    // a checked Reset leaves it checked instead of unchecking it.
    connect(m_resetButton, &QPushButton::clicked, this, [this] {
        emit resetCurrentImage();
        setChecks(false, true);
    });
    connect(m_autoButton, &QPushButton::clicked, this, [this] {
        emit autoAdjust();
        setChecks(true, false);
    });
    // Wires a step button to one of the four step signals through a pointer to member, and clears
    // both check marks after it emits.
    const auto step = [this](QPushButton* button, void (ContrastAdjustmentButtons::*signal)()) {
        connect(button, &QPushButton::clicked, this, [this, signal] {
            emit(this->*signal)();
            setChecks(false, false);
        });
    };
    step(contrastPlus, &ContrastAdjustmentButtons::moreContrast);
    step(contrastMinus, &ContrastAdjustmentButtons::lessContrast);
    step(brightnessPlus, &ContrastAdjustmentButtons::moreBrightness);
    step(brightnessMinus, &ContrastAdjustmentButtons::lessBrightness);
}

std::vector<QPushButton*> ContrastAdjustmentButtons::textButtons() const
{
    return {m_autoButton, m_resetButton};
}

void ContrastAdjustmentButtons::hideStepButtons()
{
    for (const auto& widget : m_gridWidgets)
        if (widget)
            widget->hide();
    // Nothing in this class shows the buttons again, so the flag only records that they were
    // hidden once.
    m_stepButtonsHidden = true;
}

void ContrastAdjustmentButtons::setChecks(bool autoChecked, bool resetChecked)
{
    m_autoButton->setChecked(autoChecked);
    m_resetButton->setChecked(resetChecked);
}

void ContrastAdjustmentButtons::setContrastStateForCurrentChannel(int state)
{
    // State 1 checks only Auto, 0 only Reset, and any other value, e.g. 2, clears both. No signal
    // is emitted.
    setChecks(state == 1, state == 0);
}

} // namespace Korvan::LibLumetGui
