/*
 * Keeps, for each styled kind, a sheet template and the small and large texts made from it, plus
 * the widgets using that kind. The constructor fills all four kinds, and registerWidget records a
 * widget after giving it the large text. On each resize, onWindowResized picks a set by height.
 * applySizeSet then drops destroyed widgets, restyles the rest and sets the left-column widths
 * from the shared first-column width.
 */
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetgui/shell/guiconfiguration.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <gsl/narrow>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui {

namespace {

namespace Colors = LibLumetQt::InterfaceColors;

// The part of the push-button sheets after the border of the plain state.
QString buttonSheetTail()
{
    // Starts with the plain state's border colour. Hover gets a green fill, disabled a light grey
    // fill with a grey border, pressed light grey and checked lighter grey.
    return Colors::lightGrey + QStringLiteral(";background-color: white ; }QPushButton:hover { background-color: ")
           + Colors::green + QStringLiteral("; }QPushButton:disabled { background-color: ") + Colors::lightGrey
           + QStringLiteral("; border-color:gray}QPushButton:pressed { background-color: ") + Colors::lightGrey
           + QStringLiteral("; }QPushButton:checked { background-color: ") + Colors::lighterGrey
           + QStringLiteral("; }");
}

} // namespace

StyleSheetRegistry& StyleSheetRegistry::instance()
{
    static StyleSheetRegistry registry;
    return registry;
}

StyleSheetRegistry::StyleSheetRegistry()
{
    m_entries[Unstyled] = Entry{};

    const QString tabBar =
        QStringLiteral("QTabBar::tab {border-radius: 12px; margin-right:20px;margin-left:20px;background-color: "
                       "rgb(225, 225, 225); border: 2px solid rgb(220, 220, 220);font-size:%1px;}QTabBar::tab:hover{"
                       "background-color:rgb(240, 240, 240)}QTabBar::tab:selected{background-color:white; border: 2px "
                       "solid ")
        + Colors::lightGrey + QStringLiteral(";}QTabBar::tear{width:0px,border:none;}");
    // Entry order is template, small, large: tabs get a 12 px font in the small set and 14 px in
    // the large.
    m_entries[TabBar] = Entry{tabBar, tabBar.arg(QStringLiteral("12")), tabBar.arg(QStringLiteral("14")), {}};

    const QString button = QStringLiteral("QPushButton{ font: %1px; padding-left: %2px; padding-right: %2px; "
                                          "padding-bottom: %3px; padding-top: %3px; border: 1px solid ")
                           + buttonSheetTail();
    // %1 is the font size, %2 the left and right padding and %3 the top and bottom padding: 12, 10
    // and 5 in the small set, 16, 20 and 10 in the large.
    m_entries[Button] = Entry{button, button.arg(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("5")),
                              button.arg(QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("10")), {}};

    const QString smallButton = QStringLiteral("QPushButton{ font: %1px; padding-left: 4px; padding-right: 4px; "
                                               "padding-bottom: 4px; padding-top: 4px; border: 1px solid ")
                                + buttonSheetTail();
    m_entries[SmallButton] =
        Entry{smallButton, smallButton.arg(QStringLiteral("9")), smallButton.arg(QStringLiteral("11")), {}};
}

void StyleSheetRegistry::registerWidget(QPointer<QWidget> widget, int kind)
{
    // operator[] creates an empty entry for an unknown kind. Such kinds are never restyled, since
    // the switch covers only the four listed kinds.
    Entry& entry = m_entries[kind];
    if (widget)
        widget->setStyleSheet(entry.largeSheet);
    entry.widgets.append(widget);
}

void StyleSheetRegistry::registerResizableWidget(QPointer<QWidget> widget)
{
    m_resizableWidgets.append(widget);
}

QString StyleSheetRegistry::buttonStyleSheet() const
{
    return m_entries.at(Button).largeSheet;
}

QString StyleSheetRegistry::smallButtonStyleSheet() const
{
    return m_entries.at(Button).smallSheet;
}

int StyleSheetRegistry::registeredWidgetCount(int kind) const
{
    // Unlike operator[], find adds no entry. The count includes duplicates and destroyed widgets
    // not yet dropped.
    const auto found = m_entries.find(kind);
    return found == m_entries.end() ? 0 : int(found->second.widgets.size());
}

void StyleSheetRegistry::onWindowResized(QSize size)
{
    // A height of 950 gives the large set at scale 1, and 949 gives the small set at scale 2/3.
    if (size.height() >= 950)
        applySizeSet(true, 1.0);
    else
        applySizeSet(false, 2.0 / 3.0);
}

void StyleSheetRegistry::applySizeSet(bool large, double scale)
{
    m_largeInForce = large;
    for (int kind : {Unstyled, TabBar, Button, SmallButton}) {
        Entry& entry = m_entries[kind];
        const QString& sheet = large ? entry.largeSheet : entry.smallSheet;
        // Destroyed widgets are dropped first, because the loop below dereferences each pointer
        // unchecked.
        entry.widgets.erase(std::remove_if(entry.widgets.begin(), entry.widgets.end(),
                                           [](const QPointer<QWidget>& widget) { return widget.isNull(); }),
                            entry.widgets.end());
        for (const QPointer<QWidget>& widget : entry.widgets)
            widget->setStyleSheet(sheet);
    }
    // The default width of 300 gives 300 in the large set and 200 in the small. gsl::narrow throws
    // if the rounded-up value does not fit an int.
    const int width = gsl::narrow<int>(std::ceil(guiConfig().firstColumnWidth * scale));
    // This list is never pruned, so each entry is checked before use.
    for (const QPointer<QWidget>& widget : m_resizableWidgets) {
        if (widget)
            widget->setFixedWidth(width);
    }
}

} // namespace Korvan::Gui
