#pragma once

#include <QProxyStyle>

#include <functional>

class QAction;
class QPushButton;
class QToolBar;

namespace Korvan::Gui {

class MainWindow;

// Icons of 30 pixels in the screenshot menu.
class MenuProxyStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};

// The dark strip above the section menu: logo and menus on the left, screenshot and help on the
// right. The left block is where the menu's signals meet the section screen and the window.
QWidget* makeHeaderLeft(MainWindow& window);
QWidget* makeHeaderRight(MainWindow& window);
QToolBar* makeScreenshotToolBar(MainWindow& window);
QPushButton* makeHelpButton(MainWindow& window, const QString& baseName, std::function<void()> function);

} // namespace Korvan::Gui
