/*
 * Checks, at four window sizes from 1000x563 up to 1920x1080, that the main window's header menus,
 * its section menu and key widgets on the quality, analysis plot, export and experiment header
 * pages lie whole inside their parents and can be scrolled into view. Each test starts from a
 * window that is resized, shown and has a one-chamber run opened, with events settled. Tests then
 * switch pages through showPage and compare geometry in window coordinates through inWindow.
 * expectReachable scrolls a widget into its scroll area before it checks that the widget fits the
 * viewport and that the viewport fits the window.
 */
#include "lp950shell/shell/windowfixture.h"

#include "pages/analyze/analysedataplotswidget.h"
#include "pages/export/exportpanel.h"
#include "pages/export/exporttabs.h"
#include "pages/qualitycontrol/qcwidget.h"
#include "pages/qualitycontrol/qualityflaggroupbox.h"
#include "shell/centraltabwidget/graphicscenewithclick.h"
#include "shell/centraltabwidget/menu.h"
#include "shell/centraltabwidget/tabitem.h"
#include "shell/menulabel.h"

#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>

#include <filesystem>

using namespace Korvan;

namespace {

// The window as a lab user has it, maximised on a common screen, down to its minimum.
class WindowSizesTest : public TestSupport::WindowFixture, public ::testing::WithParamInterface<QSize>
{
protected:
    // The base SetUp must run first because it creates the window and points QSettings at the
    // test's folder. The run is then built by hand so that chamber A1 carries quality flags, which
    // writeRun does not set.
    void SetUp() override
    {
        WindowFixture::SetUp();
        // A chamber with the reader's three indicators shown on the QC page.
        TestSupport::ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Run 12");
        builder.chip(0, "CHIP-1");
        TestSupport::ZavChamber chamber;
        // Each flag is an object with name, value and color. The quality page test expects one
        // QualityFlagGroupBox per flag, so three boxes in all.
        chamber.flags = nlohmann::json::array({{{"name", "Nb Analyzable Droplets"}, {"value", "15000"}, {"color", "Green"}},
                                               {{"name", "Nb Saturated Objects"}, {"value", "2"}, {"color", "Yellow"}},
                                               {{"name", "Separability"}, {"value", "0.92"}, {"color", "Green"}}});
        builder.chamber(0, "A1", chamber);
        const QString path = m_folder.filePath("run.zavdata");
        builder.write(std::filesystem::path(path.toStdString()));

        // An explicit minimum equal to the smallest parameter keeps the layout from imposing a
        // larger one, so resizing to 1000x563 is not clamped.
        m_window->setMinimumSize(1000, 563);
        m_window->resize(GetParam());
        // The window is shown before the run opens so that pages are laid out at the tested size
        // when the tests measure them.
        m_window->show();
        open(path);
        settle();
    }

    // A fixed five rounds of event processing let layout requests posted during one round be
    // handled in a later one, so geometry read afterwards is current.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    void showPage(std::size_t tab, std::size_t subTab)
    {
        // Indices as the tests use them: 0 is the quality page, 2 holds the analysis plots, 1 and
        // 3 carry the experiment header, and 5 is the export page.
        m_window->centralScreen()->openTab(tab, subTab);
        settle();
    }

    // Where a widget lies in the window.
    QRect inWindow(const QWidget* widget, const QRect& rect) const
    {
        // The top-left corner is mapped from the widget into the window and the size is kept. For
        // example, a widget placed at (10,20) in the window with rect (5,5,30,10) gives
        // (15,25,30,10).
        return QRect(widget->mapTo(m_window.get(), rect.topLeft()), rect.size());
    }
    QRect inWindow(const QWidget* widget) const { return inWindow(widget, widget->rect()); }

    // Brings a widget into the view of the scroll area around it, then checks that it shows there
    // whole, and that the area's view lies inside the window.
    void expectReachable(QScrollArea* scroll, QWidget* widget)
    {
        // Zero margins scroll the widget just to the viewport's edge, so the containment check
        // below has no slack to hide a partly cut widget.
        scroll->ensureWidgetVisible(widget, 0, 0);
        settle();
        ASSERT_TRUE(widget->isVisible());
        const QRect place(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(place));
        // Without this check, a widget scrolled fully into its viewport could still lie outside
        // the window when the viewport itself is cut off.
        EXPECT_TRUE(m_window->rect().contains(inWindow(scroll->viewport())));
    }
};

} // namespace

TEST_P(WindowSizesTest, BothHeaderMenusShowInsideTheHeader)
{
    Gui::MenuLabel* label = m_window->menuBarLabel();
    // The bar is looked up as a child of the label, and both menus must sit in that single bar.
    auto* bar = label->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect header = inWindow(label->parentWidget());
    for (QMenu* menu : {label->fileMenu(), label->ioMenu()}) {
        SCOPED_TRACE(menu->title().toStdString());
        // An empty entry rect would mean the bar gave this menu no place, so the containment
        // checks that follow would prove nothing.
        const QRect entry = bar->actionGeometry(menu->menuAction());
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_TRUE(bar->rect().contains(entry));
        // The header is the label's parent. The entry is mapped from bar to window coordinates so
        // it can be compared with that header.
        EXPECT_TRUE(header.contains(inWindow(bar, entry)));
    }
}

TEST_P(WindowSizesTest, EverySectionEntryLiesInsideTheSectionMenu)
{
    auto* menu = m_window->centralScreen()->menu();
    QGraphicsView* view = menu->view();
    const auto& items = menu->scene()->tabItems();
    // Six section entries are expected. The count also guards against the loop passing on an empty
    // list.
    ASSERT_EQ(items.size(), 6u);
    for (const auto* item : items) {
        SCOPED_TRACE(item->title().toStdString());
        // An entry's box is its scaled width taken up to the next whole pixel.
        const QRectF drawn = view->viewportTransform().mapRect(item->sceneBoundingRect());
        EXPECT_GE(drawn.left(), 0);
        // The +1 pixel of slack allows for a right edge that falls between pixels after scaling.
        EXPECT_LE(drawn.right(), view->viewport()->width() + 1);
        EXPECT_TRUE(item->isVisible());
    }
}

TEST_P(WindowSizesTest, TheQualityPageKeepsItsLegendRowsApartAndItsIndicatorsReadable)
{
    showPage(0, 0);
    auto* page = qobject_cast<Gui::QCWidget*>(m_window->centralScreen()->currentPage());
    ASSERT_NE(page, nullptr);
    QList<QWidget*> rows;
    // The four legend checkboxes are found by object name. The combo box found under the second
    // checkbox's parent joins them as a fifth row.
    for (const char* name : {"show_all_annotations", "show_artifacts", "show_negative_droplets", "show_positive_droplets"})
        rows.append(page->findChild<QCheckBox*>(QString::fromLatin1(name)));
    // A name that does not match makes findChild return nullptr, so the test stops here rather
    // than dereferencing it below.
    ASSERT_FALSE(rows.contains(nullptr));
    rows.append(rows[1]->parentWidget()->findChild<QComboBox*>());
    ASSERT_NE(rows.last(), nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(rows[i]->height(), rows[i]->minimumSizeHint().height());
        // Each pair is checked once, with j always greater than i, so five rows give ten overlap
        // checks.
        for (int j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(inWindow(rows[i]).intersects(inWindow(rows[j]))) << j;
    }

    const auto boxes = page->findChildren<Gui::QualityFlagGroupBox*>();
    // One box is expected for each of the three flags written in SetUp.
    ASSERT_EQ(boxes.size(), 3);
    for (const auto* box : boxes) {
        SCOPED_TRACE(box->title().toStdString());
        const QLabel* score = box->scoreLabel();
        // Each score label must be at least one text line of its own font tall and must lie inside
        // its box, so the value stays readable.
        EXPECT_GE(score->height(), score->fontMetrics().height());
        EXPECT_TRUE(inWindow(box).contains(inWindow(score)));
    }
}

TEST_P(WindowSizesTest, TheExportButtonCanBeReached)
{
    showPage(5, 0);
    auto* page = qobject_cast<Gui::ExportTabs*>(m_window->centralScreen()->currentPage());
    ASSERT_NE(page, nullptr);
    // The button is looked up anywhere in the page, while the scroll area is taken from the export
    // panel, which must contain the button for the reach check to work.
    auto* button = page->findChild<QPushButton*>(QStringLiteral("export_button"));
    ASSERT_NE(button, nullptr);
    auto* scroll = page->exportPanel()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    expectReachable(scroll, button);
}

TEST_P(WindowSizesTest, TheZoningPanelKeepsItsCombosWholeAndReachableOnEveryPlotPage)
{
    showPage(2, 0);
    auto* plots = m_window->findChild<Gui::AnalyseDataPlotsWidget*>();
    ASSERT_NE(plots, nullptr);
    for (const int tab : {Gui::AnalyseDataPlotsWidget::Histogram, Gui::AnalyseDataPlotsWidget::Dotplot1D,
                          Gui::AnalyseDataPlotsWidget::Dotplot2D}) {
        // The tab is selected and events are settled before its page is measured, because a page
        // that has never been shown may not be laid out yet.
        plots->setCurrentIndex(tab);
        settle();
        QWidget* page = plots->page(tab);
        // The scroll area and the combo boxes are looked up only within this tab's page, not
        // elsewhere in the window.
        auto* scroll = page->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        for (const char* name : {"zoningwidget_zoning_cb", "zoningwidget_thresholding_cb"}) {
            SCOPED_TRACE(std::to_string(tab) + " " + name);
            auto* combo = page->findChild<QComboBox*>(QString::fromLatin1(name));
            ASSERT_NE(combo, nullptr);
            // Squeezed, the combo's box cuts it at its bottom edge.
            const QWidget* box = combo->parentWidget();
            EXPECT_GE(combo->height(), combo->minimumSizeHint().height());
            // The combo's rect is mapped into its parent and must fit inside the parent's rect.
            EXPECT_TRUE(box->rect().contains(QRect(combo->mapTo(box, QPoint(0, 0)), combo->size())));
            expectReachable(scroll, combo);
        }
    }
}

// The experiment header above the table of SETUP and VIEW RESULTS: its texts are not cut, and a
// window too narrow for it scrolls it sideways.
TEST_P(WindowSizesTest, TheExperimentHeaderShowsItsTextsWhole)
{
    // Both pages carry their own copy of the header, so each copy is checked in turn.
    for (const auto& [tab, subTab] : {std::pair<std::size_t, std::size_t>{1, 0}, std::pair<std::size_t, std::size_t>{3, 0}}) {
        showPage(tab, subTab);
        QWidget* page = m_window->centralScreen()->currentPage();
        ASSERT_NE(page, nullptr);
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("experiment_header_scroll"));
        ASSERT_NE(scroll, nullptr);
        for (const char* name : {"scanning_parameter_scanner_label", "scanning_parameter_mix_label",
                                 "scanning_parameter_chip_type_label", "scanning_parameter_view_protocols_button"}) {
            SCOPED_TRACE(std::to_string(tab) + " " + name);
            auto* widget = page->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(widget, nullptr);
            // The bar above the table has a fixed height, so only the widths are owed in full.
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width());
            // Reachability covers a window too narrow for the header, where the header scroll area
            // must bring each text into view.
            expectReachable(scroll, widget);
        }
    }
}

// Four screen sizes are tested, from the window's minimum up to full HD.
INSTANTIATE_TEST_SUITE_P(CommonScreens, WindowSizesTest,
                         ::testing::Values(QSize(1000, 563), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Each instance is named by its size, such as 1366x768, instead of by
                             // an index, so a failure shows which screen it concerns.
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
