#pragma once

#include <QWidget>

namespace Korvan::Gui::ActionState {

// A widget that answers the copy action.
class CopyTarget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    int copies = 0;
    int presses = 0;

public slots:
    void copyToClipboard() { ++copies; }

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace Korvan::Gui::ActionState
