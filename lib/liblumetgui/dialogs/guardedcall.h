#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace Korvan::LibLumetGui {

// The message of the exception being handled: a RuntimeError's own message, what() of any other
// standard exception, "Unknown error" otherwise. Call it only inside a catch block.
QString currentExceptionText();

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
