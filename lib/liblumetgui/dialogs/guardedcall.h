#pragma once

#include <utility>

class QWidget;

namespace Korvan::LibLumetGui {

// Logs the exception being handled (error severity) and shows its message in an error pop-up
// over the parent. Call it only inside a catch block. Never throws.
void reportCurrentException(QWidget* parent) noexcept;

// The one guard of slots, event handlers and redraws: no exception leaves it. Returns whether the
// function completed.
template <typename Function>
bool guardedCall(QWidget* parent, Function&& function) noexcept
{
    try {
        std::forward<Function>(function)();
        return true;
    } catch (...) {
        reportCurrentException(parent);
        return false;
    }
}

} // namespace Korvan::LibLumetGui
