#pragma once

#include <QWidget>

namespace Korvan::LibLumetGui {

// The end-user licence agreement, read-only; the surrounding pop-up's close button closes it.
class EulaPopup : public QWidget
{
    Q_OBJECT

public:
    explicit EulaPopup(QWidget* parent = nullptr);
};

// The scroll-bar rules of the about page's scrolling areas, ending with the area's margins.
QString aboutScrollBarStyleSheet(const QString& areaMargins);

} // namespace Korvan::LibLumetGui
