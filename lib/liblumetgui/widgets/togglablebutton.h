#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace Korvan::Gui {

// A flat tool button that shows one of two pictures and switches between them.
class TogglableButton : public QPushButton
{
    Q_OBJECT

public:
    TogglableButton(const QPixmap& first, const QPixmap& second, QWidget* parent = nullptr);

    void toggleIcon();
    bool isFirstShown() const { return m_firstShown; }

private:
    QIcon m_first;
    QIcon m_second;
    bool m_firstShown = true;
};

} // namespace Korvan::Gui
