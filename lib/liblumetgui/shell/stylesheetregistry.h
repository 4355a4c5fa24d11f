#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <map>

namespace Korvan::Gui {

// Per kind of styled widget a large and a small style sheet, the widgets styled with each kind,
// and the left-column widgets whose width follows the same switch. Every resize of the main
// window applies the large set from a height of 950 pixels and the small set below it.
// GUI thread only; created on first use.
class StyleSheetRegistry
{
public:
    enum Kind : int { Unstyled = 0, TabBar = 1, Button = 2, SmallButton = 3 };

    struct Entry
    {
        QString templateSheet;
        QString smallSheet;
        QString largeSheet;
        // A widget registered twice is listed twice; destroyed ones are dropped by the next switch.
        QList<QPointer<QWidget>> widgets;
    };

    static StyleSheetRegistry& instance();

    // Gives the widget the kind's large sheet, whatever set is in force. An unknown kind gets an
    // empty entry first.
    void registerWidget(QPointer<QWidget> widget, int kind);
    // The width is set by the next switch only.
    void registerResizableWidget(QPointer<QWidget> widget);

    // The large and the small push-button sheets, whatever set is in force.
    QString buttonStyleSheet() const;
    QString smallButtonStyleSheet() const;

    // Called with the main window's size on every resize event; re-applies every sheet each time.
    void onWindowResized(QSize size);

    bool largeInForce() const { return m_largeInForce; }
    const Entry& entry(int kind) const { return m_entries.at(kind); }
    int registeredWidgetCount(int kind) const;

    StyleSheetRegistry(const StyleSheetRegistry&) = delete;
    StyleSheetRegistry& operator=(const StyleSheetRegistry&) = delete;

private:
    StyleSheetRegistry();
    void applySizeSet(bool large, double scale);

    std::map<int, Entry> m_entries;
    // Guarded: a left-column widget destroyed before the main window is skipped, not touched.
    QList<QPointer<QWidget>> m_resizableWidgets;
    bool m_largeInForce = true;
};

} // namespace Korvan::Gui
