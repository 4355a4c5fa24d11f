/*
 * Takes a picture of each page reachable in the window: every sub-page of every section menu item,
 * every tab of the tab bars inside those pages (recursing into tabs within tabs), then the Home,
 * About and audit trail pop-ups. run opens the page list, then visitSections drives openTab and
 * visitTabs, and visitPopups drives the FILE menu through the scripted dialogs. Every picture goes
 * through record, which gives it a unique name and appends its line to the list before saving it.
 * m_path holds the tab bars being walked, so a recursive visit never walks one of them again;
 * m_names and m_saved accumulate across the whole run.
 */
#include "sectionpagetour.h"

#include "shell/centralscreen.h"
#include "shell/centraltabwidget/graphicscenewithclick.h"
#include "shell/centraltabwidget/menu.h"
#include "shell/centraltabwidget/tabitem.h"
#include "shell/mainwindow.h"
#include "shell/menulabel.h"
#include "widgets/tabwidget.h"
#include "visualization/dotplots/abstractplot.h"

#include "guisupport/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <iostream>

namespace Korvan::Screens {

namespace {

using Gui::CentralTabWidget::TabItem;

// Pages draw some of their content from timers and queued model announcements, and their plots
// in turns of the event loop queued for them (given at most ten seconds).
void settle(int milliseconds)
{
    // Runs the event loop at least once, in slices of at most 10 ms, until the given time has
    // passed and then for as long as a plot still has a redraw pending, but never past 10 s in
    // all: settle(150) with redraws pending for 400 ms returns after about 400 ms.
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (timer.elapsed() < milliseconds ||
           (Gui::Visualization::Dotplots::AbstractPlot::redrawsPending() && timer.elapsed() < 10000));
}

// The page a tab bar shows: the current page of the tab widget that owns the bar.
QWidget* tabPage(const QTabBar* bar)
{
    // Bars owned by a QTabWidget or by the program's own Gui::TabWidget are handled; a bar with
    // any other owner gives nullptr, and the caller then pictures that owner as a whole.
    QWidget* owner = bar->parentWidget();
    if (auto* tabs = qobject_cast<QTabWidget*>(owner))
        return tabs->currentWidget();
    if (auto* tabs = qobject_cast<Gui::TabWidget*>(owner))
        return tabs->currentWidget();
    return nullptr;
}

QString oneLine(const QString& text)
{
    // Each description becomes one field of a tab-separated line of the page list, so it must hold
    // no tab or line break.
    QString line = text.simplified();
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return line;
}

} // namespace

SectionPageTour::SectionPageTour(Gui::MainWindow& window, TestSupport::ScriptedDialogs& dialogs, const QDir& output)
    : m_window(window)
    , m_dialogs(dialogs)
    , m_output(output)
    , m_list(output.filePath(QStringLiteral("pages.txt")))
{
}

QString SectionPageTour::nameOf(const QString& title)
{
    // Example: "View & Edit (Raw)" becomes "view  edit (raw)" after lower case and removing '&',
    // then "view_edit_raw_", and "view_edit_raw" once trimmed. Letters outside a to z count as
    // separators, so a title made only of such characters gives an empty name.
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    QString name = title.toLower();
    name.remove(QLatin1Char('&'));
    name.replace(separators, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('_')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

bool SectionPageTour::run()
{
    // Truncate drops the list of an earlier run; the header starts with '#', which the picture
    // check skips.
    if (!m_list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::cerr << "cannot write " << m_list.fileName().toStdString() << "\n";
        return false;
    }
    m_list.write("# picture\tx\ty\twidth\theight\tpage (the rectangle is the page's part of the picture)\n");
    // The pop-ups are visited only when every section succeeded; the list is closed on both
    // outcomes, so every line written is kept.
    const bool visited = visitSections() && visitPopups();
    m_list.close();
    return visited;
}

QRect SectionPageTour::rectInWindow(const QWidget* widget) const
{
    // The rectangle is cut to the window, so a widget running past its edge yields only the part
    // the picture holds.
    return QRect(widget->mapTo(&m_window, QPoint(0, 0)), widget->size()).intersected(m_window.rect());
}

bool SectionPageTour::visitSections()
{
    Gui::CentralScreen* screen = m_window.centralScreen();
    QSet<QWidget*> visited;
    // Sections come in the order of the menu scene, and each one must name at least one sub-page.
    for (const TabItem* item : screen->menu()->scene()->tabItems()) {
        const QString section = item->title();
        const QList<QString> subTitles = item->subTabTitles();
        if (subTitles.isEmpty()) {
            std::cerr << "the section " << oneLine(section).toStdString() << " has no page\n";
            return false;
        }
        for (int sub = 0; sub < subTitles.size(); ++sub) {
            screen->openTab(item->index(), static_cast<std::size_t>(sub));
            settle(150);
            QWidget* page = screen->currentPage();
            const QString subTitle = subTitles[sub].isEmpty() ? section : subTitles[sub];
            const QString description = oneLine(section) + QStringLiteral(" / ") + oneLine(subTitle);
            // A sub-page that opens nothing, or opens the same widget as an earlier one, fails the
            // tour, so each recorded page is a distinct widget.
            if (page == nullptr || visited.contains(page)) {
                std::cerr << description.toStdString() << " opens no page of its own\n";
                return false;
            }
            visited.insert(page);
            // Example: item index 3, section "View results" and sub-page "Graphs" give
            // "3_view_results-graphs"; an empty sub-page title falls back to the section title.
            const QString stem = QStringLiteral("%1_%2-%3").arg(item->index()).arg(nameOf(section), nameOf(subTitle));
            if (!record(stem, description, m_window.grab(), rectInWindow(page)) || !visitTabs(page, stem, description))
                return false;
        }
    }
    // Every page the screen holds must have been opened through the menu; a page that no menu item
    // reaches fails the tour.
    for (QWidget* page : screen->pages()) {
        if (!visited.contains(page)) {
            std::cerr << "a page (" << page->metaObject()->className() << ") cannot be reached from the section menu\n";
            return false;
        }
    }
    return true;
}

bool SectionPageTour::visitTabs(QWidget* scope, const QString& stem, const QString& description)
{
    // The bars shown in this page and not inside the page of another of them: a bar inside a tab
    // is visited when that tab is.
    QList<QTabBar*> shown;
    // Bars on m_path are skipped: when a tab has no known page, the scope is the bar's owner,
    // which contains the bar itself, and without this check the bar would be walked again without
    // end.
    for (QTabBar* bar : scope->findChildren<QTabBar*>()) {
        if (!m_path.contains(bar) && bar->isVisible() && bar->count() > 0)
            shown.append(bar);
    }
    QList<QTabBar*> outermost;
    for (QTabBar* bar : shown) {
        // A bar is nested when another shown bar's owner, other than its own owner, contains it;
        // two bars sharing one owner both stay outermost.
        const bool nested = std::any_of(shown.begin(), shown.end(), [bar](const QTabBar* other) {
            const QWidget* owner = other->parentWidget();
            return other != bar && owner != nullptr && owner != bar->parentWidget() && owner->isAncestorOf(bar);
        });
        if (!nested)
            outermost.append(bar);
    }

    for (int b = 0; b < outermost.size(); ++b) {
        QTabBar* bar = outermost[b];
        // With several outermost bars the stems get "tabs1-", "tabs2-" and so on, so equal tab
        // titles on different bars do not clash.
        const QString barName = outermost.size() > 1 ? QStringLiteral("tabs%1-").arg(b + 1) : QString();
        const int original = bar->currentIndex();
        m_path.insert(bar);
        for (int i = 0; i < bar->count(); ++i) {
            QString text = bar->tabText(i);
            text.remove(QLatin1Char('&'));
            if (nameOf(text).isEmpty())
                text = QStringLiteral("tab %1").arg(i + 1);
            const QString tabDescription = description + QStringLiteral(" / ") + oneLine(text);
            bar->setCurrentIndex(i);
            settle(150);
            // The index did not change, so the page still shows another tab, and picturing it
            // would give that picture the wrong tab's name.
            if (bar->currentIndex() != i) {
                // A tab this edition hides and will not show.
                std::cerr << "note: " << tabDescription.toStdString() << " cannot be shown in this edition\n";
                continue;
            }
            QWidget* page = tabPage(bar);
            QWidget* shownPart = page != nullptr ? page : bar->parentWidget();
            // Example: stem "3_view_results-graphs" and tab "&Uncertainty" on the only bar give
            // "3_view_results-graphs--uncertainty".
            const QString tabStem = stem + QStringLiteral("--") + barName + nameOf(text);
            const QString note = bar->isTabVisible(i) ? QString() : QStringLiteral(" (tab hidden in this edition)");
            if (!record(tabStem, tabDescription + note, m_window.grab(), rectInWindow(shownPart))
                || !visitTabs(shownPart, tabStem, tabDescription)) {
                // The bar leaves m_path on failure too, so the path holds only bars still being
                // walked.
                m_path.remove(bar);
                return false;
            }
        }
        // Selecting the tab that was current before leaves the page as it was found for the bars
        // and sections pictured after it.
        if (original >= 0) {
            bar->setCurrentIndex(original);
            settle(50);
        }
        m_path.remove(bar);
    }
    return true;
}

bool SectionPageTour::visitPopups()
{
    const Gui::MenuLabel* fileMenu = m_window.findChild<Gui::MenuLabel*>();
    // The FILE menu's entries, as the user picks them.
    const auto entry = [fileMenu](const QString& text) -> QAction* {
        if (fileMenu == nullptr)
            return nullptr;
        const QList<QAction*> actions = fileMenu->fileMenu()->actions();
        const auto found = std::find_if(actions.begin(), actions.end(), [&text](const QAction* action) { return action->text() == text; });
        return found == actions.end() ? nullptr : *found;
    };
    const auto popup = [this](const QString& stem, const QString& description, const std::function<void()>& open) {
        QPixmap picture;
        // The handler is the only writer of picture and captures it by reference; if no dialog
        // reached it during open or the short settle after it, the picture stays null and the
        // pop-up counts as not opened. Returning Rejected closes the dialog without effect.
        m_dialogs.queueModal([&picture](QDialog& dialog) {
            dialog.show();
            settle(300);
            picture = dialog.grab();
            dialog.hide();
            return int(QDialog::Rejected);
        });
        open();
        settle(50);
        if (picture.isNull()) {
            std::cerr << description.toStdString() << " did not open\n";
            return false;
        }
        return record(stem, description, picture, picture.rect());
    };
    QAction* home = entry(Gui::MenuLabel::tr("Home"));
    QAction* about = entry(Gui::MenuLabel::tr("About"));
    if (home == nullptr || about == nullptr) {
        std::cerr << "the FILE menu has no Home or About entry\n";
        return false;
    }
    // The && chain stops at the first pop-up that fails to open.
    return popup(QStringLiteral("home_page"), QStringLiteral("Home page"), [home] { home->trigger(); })
           && popup(QStringLiteral("about_page"), QStringLiteral("About page"), [about] { about->trigger(); })
           && popup(QStringLiteral("audit_trail_viewer"), QStringLiteral("Audit trail viewer"),
                    [this] { m_window.centralScreen()->displayAuditTrail(); });
}

bool SectionPageTour::record(const QString& stem, const QString& description, const QPixmap& picture, QRect checked)
{
    QString name = stem;
    // A name already taken gets "_2", "_3" and so on, so a second "a" is saved as "a_2.png".
    for (int n = 2; m_names.contains(name); ++n)
        name = stem + QStringLiteral("_%1").arg(n);
    // The name is kept even when the save below fails, so names() can hold a picture that was
    // never written.
    m_names.insert(name);
    const QString file = name + QStringLiteral(".png");
    // Listed before it is written: a picture that fails to be written is missed by the check.
    checked = checked.intersected(picture.rect());
    QTextStream(&m_list) << file << '\t' << checked.x() << '\t' << checked.y() << '\t' << checked.width() << '\t'
                         << checked.height() << '\t' << oneLine(description) << '\n';
    // Flushed at once, so the line is on disk even if the tour stops before the list is closed.
    m_list.flush();
    if (picture.isNull() || !picture.save(m_output.filePath(file))) {
        std::cerr << "cannot write " << m_output.filePath(file).toStdString() << "\n";
        return false;
    }
    // Only pictures written successfully are counted.
    ++m_saved;
    return true;
}

} // namespace Korvan::Screens
