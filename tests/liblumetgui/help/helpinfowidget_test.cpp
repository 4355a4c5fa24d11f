/*
 * Checks the help information page. It covers the version and release-date labels, the marks that
 * depend on the research-use flag, the legal link that opens the EULA pop-up, and which link
 * schemes are handed to the system. It also checks that the third-party notices file is loaded
 * each time the page is shown. UrlCatcher registers itself as the desktop handler for five
 * schemes, so outgoing links are recorded rather than opened, and it unregisters them on
 * destruction. ScriptedDialogs intercepts the modal pop-up so it can be inspected without user
 * input.
 */
#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include "liblumetgui/help/eulapopup.h"
#include "liblumetgui/help/helpinfowidget.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/resources/guiresources.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

using TestSupport::ScriptedDialogs;

// Records the links the page hands to the system.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unsets the same schemes so later tests get the default handling back.
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Builds page data with the given research-use value and a fixed optional info string, which the
// UDI label displays.
Gui::TWInfos infos(int marking)
{
    Gui::TWInfos record;
    record.researchUseOnly = marking;
    record.optionalInfo = L"(01)00000000000000";
    return record;
}

TEST(HelpInfoWidgetTest, VersionReleaseDateAndMarks)
{
    TestSupport::ensureWidgetApplication();
    initResources();
    // With researchUseOnly at 1, neither the UDI label nor the IVD icon is created.
    HelpInfoWidget page(infos(1));
    EXPECT_EQ(page.objectName(), "HelpInfoWidget");
    EXPECT_EQ(page.versionLabel()->text(), "Version: 1.5.8.3-47849");
    EXPECT_EQ(page.findChild<QLabel*>("ReleaseDateLabel")->text(), "Release Date: 2026-03");
    EXPECT_EQ(page.findChild<QLabel*>("UdiLabel"), nullptr);
    EXPECT_EQ(page.findChild<QLabel*>("IvdIcon"), nullptr);

    // With 0, both appear, and the UDI label shows the optional info text.
    HelpInfoWidget marked(infos(0));
    ASSERT_NE(marked.findChild<QLabel*>("UdiLabel"), nullptr);
    EXPECT_EQ(marked.findChild<QLabel*>("UdiLabel")->text(), "(01)00000000000000");
    EXPECT_NE(marked.findChild<QLabel*>("IvdIcon"), nullptr);
}

TEST(HelpInfoWidgetTest, TheEulaLinkOpensItsPopUpAndOnlyWebAndMailLinksLeave)
{
    TestSupport::ensureWidgetApplication();
    initResources();
    ScriptedDialogs dialogs;
    UrlCatcher catcher;
    HelpInfoWidget page(infos(1));
    QSize size;
    bool closable = false;
    // Inspects the pop-up while it runs and returns 0, which is QDialog::Rejected.
    dialogs.queueModal([&](QDialog& dialog) {
        auto& popup = static_cast<PopUpWidget&>(dialog);
        size = popup.container()->size();
        closable = popup.isClosable();
        EXPECT_NE(popup.findChild<EulaPopup*>(), nullptr);
        return 0;
    });
    // Emitting linkActivated with "EULA" follows the same path as clicking the link.
    emit page.findChild<QLabel*>("LegalLabel")->linkActivated("EULA");
    EXPECT_EQ(size, QSize(900, 850));
    EXPECT_TRUE(closable);

    // Only the https and mailto links reach the catcher. File and ftp also have handlers
    // registered, yet the page does not pass them on.
    for (const char* link : {"https://www.example.invalid/manuals", "mailto:support@example.invalid", "file:///etc/passwd",
                             "ftp://example.invalid/x", "javascript:alert(1)"})
        page.openLink(QString::fromLatin1(link));
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl("https://www.example.invalid/manuals"));
    EXPECT_EQ(catcher.opened[1], QUrl("mailto:support@example.invalid"));
}

TEST(HelpInfoWidgetTest, NoticesAreReadAfterEveryShow)
{
    TestSupport::ensureWidgetApplication();
    initResources();
    QTemporaryDir folder;
    const QString path = folder.filePath("notices.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<b>first</b>\nsecond line \xc3\xa9\n");
    }
    // The notices path is static, so it is saved here and restored at the end for other tests.
    const QString saved = HelpInfoWidget::noticesResource();
    HelpInfoWidget::setNoticesResource(path);
    HelpInfoWidget page(infos(1));
    // Before the page is shown, the label holds a placeholder.
    EXPECT_EQ(page.noticesLabel()->text(), " ... Loading third-parties licenses ... ");
    page.show();
    // The file is read after show, so the test waits for the label to update.
    QTest::qWait(250);
    // The file's newlines are gone from the label, while the markup is kept as written.
    EXPECT_EQ(page.noticesLabel()->text(), QString::fromUtf8("<b>first</b>second line \xc3\xa9"));

    page.hide();
    page.noticesLabel()->clear();
    // Clearing while hidden and showing again proves the file is read anew on each show, not once.
    page.show();
    EXPECT_TRUE(page.noticesLabel()->text().isEmpty());
    QTest::qWait(250);
    EXPECT_EQ(page.noticesLabel()->text(), QString::fromUtf8("<b>first</b>second line \xc3\xa9"));

    // A missing file produces an explanatory message, not an empty label.
    HelpInfoWidget::setNoticesResource(folder.filePath("missing.txt"));
    page.openThirdPartiesFile();
    EXPECT_TRUE(page.noticesLabel()->text().contains("The notices of the third-party libraries are not available in this build."));

    // With the built-in resource restored, the real notices load again.
    HelpInfoWidget::setNoticesResource(saved);
    page.openThirdPartiesFile();
    EXPECT_TRUE(page.noticesLabel()->text().contains("Qt 5.15"));
}

} // namespace
} // namespace Korvan::LibLumetGui

#include "helpinfowidget_test.moc"
