#pragma once

namespace Korvan::LibLumetGui {

// The busy mark of the application's taskbar entry. Linux desktops have no such mark that Qt
// reaches, so this keeps the state the window asks for and shows nothing.
class TaskbarProgress
{
public:
    TaskbarProgress() = default;

    void setValue(int value) { m_value = value; }
    void show() { m_visible = true; }
    // Value 0, hidden.
    void reset()
    {
        m_value = 0;
        m_visible = false;
    }

    int value() const { return m_value; }
    bool isVisible() const { return m_visible; }
    // The range the value lies in.
    static constexpr int minimum = 0;
    static constexpr int maximum = 100;

private:
    int m_value = 0;
    bool m_visible = false;
};

} // namespace Korvan::LibLumetGui
