/*
 * Checks that the section page tour takes a picture of each page of the main window, including
 * pages held in tab widgets nested inside tab widgets, names each picture from its chain of
 * titles, and leaves every tab where the user left it. Each test gets a fresh, shown and sized
 * main window, scripted dialogs and a temporary folder for the tour to write into. The test adds a
 * new section, runs the tour, and then looks for each expected name both in the tour's list and as
 * a PNG on disk. Finally it removes one picture and checks that the picture check reports exactly
 * that page.
 */
#include "screens/sectionpagetour.h"
#include "screenscheck/pagepicturecheck.h"

#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Korvan::Screens {
namespace {

// A page with a label, so that its picture shows something.
QLabel* page(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

class SectionPageTourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A widget application must exist before any widget is made, so it comes first; meta types
        // and shell resources are registered before the window is built from them.
        TestSupport::ensureWidgetApplication();
        Gui::registerMetaTypes();
        Gui::initShellResources();
        window = std::make_unique<Gui::MainWindow>();
        // The window is given a fixed size and shown, so that its pages are laid out before the
        // tour pictures them.
        window->resize(1200, 800);
        window->show();
    }

    LibElectronicRecords::Testing::InstalledStub services{false};
    TestSupport::ScriptedDialogs dialogs;
    std::unique_ptr<Gui::MainWindow> window;
    // QTemporaryDir removes its folder, and every picture in it, when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(SectionPageTourTest, APageAddedToTheSectionScreenIsPicturedWithItsTabsWithinTabs)
{
    // As another page lands: a section of its own whose page holds tabs, one of them tabs again.
    Gui::CentralScreen* screen = window->centralScreen();
    // The returned section index is the leading number of every picture name for this page, as the
    // stem below shows.
    const std::size_t section = screen->addTab(QStringLiteral("NEW SECTION"));
    auto* inner = new QTabWidget;
    inner->addTab(page(QStringLiteral("a")), QStringLiteral("Inner A"));
    inner->addTab(page(QStringLiteral("b")), QStringLiteral("Inner B"));
    auto* tabs = new QTabWidget;
    tabs->addTab(page(QStringLiteral("first")), QStringLiteral("&First Tab"));
    tabs->addTab(inner, QStringLiteral("Second Tab"));
    // Both tab widgets are left on their second tab, so the test can check afterwards that the
    // tour put the current tabs back after visiting each one.
    tabs->setCurrentIndex(1);
    inner->setCurrentIndex(1);
    screen->addSubTab(section, QStringLiteral("New\nPage"), tabs);

    // The tour writes one PNG per page into the folder and records each picture's name.
    SectionPageTour tour(*window, dialogs, QDir(folder.path()));
    ASSERT_TRUE(tour.run());
    // A name joins the section index and title with an underscore, the page title with a hyphen,
    // and each nested tab title with a double hyphen. For example, section index 7 gives
    // 7_new_section-new_page--second_tab--inner_b.
    const QString stem = QStringLiteral("%1_new_section-new_page").arg(section);
    // Besides the five pictures of the new page, the test also checks a sample of the window's
    // other pages, so the tour must cover more than the added section.
    for (const QString& name : {stem, stem + "--first_tab", stem + "--second_tab", stem + "--second_tab--inner_a", stem + "--second_tab--inner_b",
                                QStringLiteral("0_quality_control-qc_output"), QStringLiteral("5_export-export--export"),
                                QStringLiteral("home_page"), QStringLiteral("about_page"), QStringLiteral("audit_trail_viewer")}) {
        EXPECT_TRUE(tour.names().contains(name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(name + ".png"))) << name.toStdString();
    }
    // The tabs are left as the user had them.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(inner->currentIndex(), 1);
    // With every picture present the check returns no problems; otherwise the problems are joined
    // and printed.
    EXPECT_TRUE(checkPagePictures(folder.path()).isEmpty()) << checkPagePictures(folder.path()).join("; ").toStdString();

    // A page whose picture is gone fails the check.
    ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath(stem + "--second_tab--inner_b.png")));
    // Removing one nested picture leaves exactly one problem, which names the page by its titles
    // joined with slashes, with the line break shown as a space.
    const QStringList problems = checkPagePictures(folder.path());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], "NEW SECTION / New Page / Second Tab / Inner B: no picture (" + stem + "--second_tab--inner_b.png)");
}

TEST_F(SectionPageTourTest, NamesAreMadeOfTheTitles)
{
    // The expectations show that nameOf lower-cases the text, drops ampersands and brackets, turns
    // runs of spaces, slashes and line breaks into single underscores, and trims the ends: " QC /
    // Output (2) " becomes qc_output_2.
    EXPECT_EQ(SectionPageTour::nameOf(QStringLiteral("Plots And\nPopulations")), QStringLiteral("plots_and_populations"));
    EXPECT_EQ(SectionPageTour::nameOf(QStringLiteral("&Premium Report")), QStringLiteral("premium_report"));
    EXPECT_EQ(SectionPageTour::nameOf(QStringLiteral(" QC / Output (2) ")), QStringLiteral("qc_output_2"));
}

} // namespace
} // namespace Korvan::Screens
