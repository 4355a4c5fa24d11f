#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QPushButton;

namespace Korvan::LibLumetGui {

// The "Contrast Adjustment" group beside a chamber image: "Auto" and "Reset" check buttons and a
// grid of contrast and brightness steps. It only emits; the page connects it to an image label.
// The parent must be given: the buttons' object names start with the parent's.
class ContrastAdjustmentButtons : public QWidget
{
    Q_OBJECT

public:
    ContrastAdjustmentButtons(bool horizontal, QWidget* parent, bool collapsable);

    // "Auto", then "Reset".
    std::vector<QPushButton*> textButtons() const;
    // Brightness, then contrast.
    std::vector<QPushButton*> plusButtons() const { return m_plusButtons; }
    std::vector<QPushButton*> minusButtons() const { return m_minusButtons; }
    void hideStepButtons();
    bool stepButtonsHidden() const { return m_stepButtonsHidden; }

signals:
    void resetCurrentImage();
    void autoAdjust();
    void lessContrast();
    void moreContrast();
    void lessBrightness();
    void moreBrightness();

public slots:
    // 0 the image as loaded, 1 automatic contrast, anything else a manual adjustment.
    void setContrastStateForCurrentChannel(int state);

private:
    void setChecks(bool autoChecked, bool resetChecked);

    std::vector<QPointer<QWidget>> m_gridWidgets;
    bool m_stepButtonsHidden = false;
    QPushButton* m_autoButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    std::vector<QPushButton*> m_plusButtons;
    std::vector<QPushButton*> m_minusButtons;
};

} // namespace Korvan::LibLumetGui
