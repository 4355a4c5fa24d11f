#pragma once

#include <QPoint>
#include <QWidget>

namespace Korvan::LibLumetGui {

// Declares the two window-move signals of frameless windows; nothing in the toolkit creates one.
class MoveableWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void windowAskedMove(QPoint position);
    void doubleClickEvent();
};

} // namespace Korvan::LibLumetGui
