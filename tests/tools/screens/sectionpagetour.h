#pragma once

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QString>

class QTabBar;
class QWidget;

namespace Korvan::Gui {
class MainWindow;
}
namespace Korvan::TestSupport {
class ScriptedDialogs;
}

namespace Korvan::Screens {

// Takes a picture of every page a user can reach in the window, found from the widgets themselves
// rather than from a list kept by hand: each section and sub-page of the section menu, each tab of
// every tab bar inside a page (tabs within tabs too), and the home page, about page and audit trail
// pop-ups. A page added to the section screen, or a tab added to a page, is pictured without any
// change here.
//
// Pictures are named from the titles, so a name stays the same from run to run:
// "<section number>_<section>-<sub-page>[--<tab>[--<inner tab>...]].png". Every page is first written
// to "pages.txt" in the folder (file, the page's rectangle in the picture, what the page is), then
// pictured: the check of the pictures reads that list, so a page whose picture went missing fails it.
class SectionPageTour
{
public:
    SectionPageTour(Gui::MainWindow& window, TestSupport::ScriptedDialogs& dialogs, const QDir& output);

    // False, with the reason on standard error, when a page could not be reached or saved.
    bool run();
    int saved() const { return m_saved; }
    // The names (without ".png") of the pictures taken.
    const QSet<QString>& names() const { return m_names; }

    // The part of a file name made of a title: lower case, words joined by "_".
    static QString nameOf(const QString& title);

private:
    bool visitSections();
    bool visitTabs(QWidget* scope, const QString& stem, const QString& description);
    bool visitPopups();
    bool record(const QString& stem, const QString& description, const QPixmap& picture, QRect checked);
    QRect rectInWindow(const QWidget* widget) const;

    Gui::MainWindow& m_window;
    TestSupport::ScriptedDialogs& m_dialogs;
    QDir m_output;
    QFile m_list;
    QSet<QString> m_names;
    // The tab bars whose tabs are being visited, outermost first.
    QSet<QTabBar*> m_path;
    int m_saved = 0;
};

} // namespace Korvan::Screens
