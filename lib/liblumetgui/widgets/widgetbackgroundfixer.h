#pragma once

#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace Korvan::LibLumetGui {

// A plain QWidget subclass ignores the "background" of its style sheet unless it draws the
// style's widget primitive itself; pages put this over their base to get their white background.
template <typename Base>
class WidgetBackgroundFixer : public Base
{
public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        this->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        Base::paintEvent(event);
    }
};

} // namespace Korvan::LibLumetGui
