/*
 * Checks the language choice popup: what it shows on first display, and what it stores in the
 * application settings when a row is picked. It also checks that an unknown stored name is
 * handled, and that the stored code changes the texts of the application, the widget library and
 * the data model once translations are installed as at start-up. Settings go to a fresh temporary
 * folder for each test, so stored choices do not carry from one test to the next.
 */
#include "home/languagepopup.h"
#include "shell/startup.h"

#include "liblumetgui/help/eulapopup.h"
#include "liblumetgui/shell/applicationsettings.h"
#include "liblumetqt/model/protocolutils.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

using namespace Korvan::Gui;

namespace {

class LanguagePopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Korvan::TestSupport::ensureWidgetApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }
    // Reads one key from the "language" group; a missing key gives an empty string.
    static QString stored(const char* key)
    {
        auto settings = applicationSettings();
        settings.beginGroup("language");
        return settings.value(key).toString();
    }
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(LanguagePopupTest, TheFirstShowingStoresNothing)
{
    LanguagePopup popup;
    auto* combo = popup.findChild<QComboBox*>("language_cb");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "English (US)");
    // Showing the popup must not write a code; a first showing only reads.
    EXPECT_FALSE(applicationSettings().contains("language/code"));
    EXPECT_TRUE(popup.findChild<QLabel*>("language_restart_message")->isHidden());
}

TEST_F(LanguagePopupTest, ChoosingTheSecondRowStoresItAndAsksForARestart)
{
    {
        LanguagePopup popup;
        // Picking a row stores it at once, with no confirm step: the code, the display string and
        // a visible restart message.
        popup.findChild<QComboBox*>("language_cb")->setCurrentIndex(1);
        EXPECT_EQ(stored("code"), "zh");
        EXPECT_EQ(stored("string"), LanguagePopup::languages()[1].second);
        EXPECT_FALSE(popup.findChild<QLabel*>("language_restart_message")->isHidden());
        EXPECT_EQ(readLanguageCode(), "zh");
    }
    // A fresh popup selects the stored row but hides the restart message, which only follows a
    // change made in that same popup.
    LanguagePopup again;
    EXPECT_EQ(again.findChild<QComboBox*>("language_cb")->currentIndex(), 1);
    EXPECT_TRUE(again.findChild<QLabel*>("language_restart_message")->isHidden());
}

TEST_F(LanguagePopupTest, AnUnknownStoredNameSelectsEnglish)
{
    auto settings = applicationSettings();
    // The stored display string matches no row, so the popup must fall back to the English row.
    settings.setValue("language/string", "Klingon");
    settings.sync();
    LanguagePopup popup;
    EXPECT_EQ(popup.findChild<QComboBox*>("language_cb")->currentText(), "English (US)");
}

namespace {

// What a start-up shows with the stored language: the three catalogues installed as start-up
// installs them, and a text of each (the application, the widget library, the data model).
struct ShownTexts
{
    QString popupTitle;
    QString restartMessage;
    QString licenceTitle;
    QString altitude;
};

ShownTexts startAndLook()
{
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // The returned translators are held in a local until return, so every text read below is taken
    // while they are installed.
    const auto translators = installTranslations(application, readLanguageCode());
    ShownTexts shown;
    LanguagePopup popup;
    const auto labels = popup.findChildren<QLabel*>();
    for (auto* label : labels) {
        // The restart label is found by object name; the title is taken as the first label without
        // one.
        if (label->objectName() == "language_restart_message")
            shown.restartMessage = label->text();
        else if (label->objectName().isEmpty() && shown.popupTitle.isEmpty())
            shown.popupTitle = label->text();
    }
    Korvan::LibLumetGui::EulaPopup licence;
    shown.licenceTitle = licence.findChildren<QLabel*>().value(0)->text();
    shown.altitude = Korvan::LibLumetQt::ProtocolUtils::altitudeProfileText(1);
    return shown;
}

} // namespace

TEST_F(LanguagePopupTest, TheChosenLanguageShowsAfterARestart)
{
    initShellResources();
    const QFont interfaceFont = QApplication::font();
    struct Case
    {
        int row;
        const char* title;
        const char* restart;
        const char* licence;
        const char* altitude;
    };
    // Row 1's expected texts are escaped literals read through fromUtf8. Row 0 comes second, so
    // the English case also checks that a later change is picked up.
    const Case cases[] = {
        {1, "\u8bed\u8a00\u9009\u62e9", "\u8bf7\u91cd\u65b0\u542f\u52a8\u5e94\u7528\u7a0b\u5e8f\u4ee5\u5e94\u7528\u66f4\u6539",
         "\u6700\u7ec8\u7528\u6237\u8bb8\u53ef\u534f\u8bae", "\u9ad8"},
        {0, "Language selection", "Please restart the application to apply changes", "End User License Agreement", "High"},
    };
    for (const Case& c : cases) {
        {
            LanguagePopup popup;
            // The popup is destroyed right after the change; the stored value is what startAndLook
            // then reads.
            popup.findChild<QComboBox*>("language_cb")->setCurrentIndex(c.row);
        }
        const ShownTexts shown = startAndLook();
        EXPECT_EQ(shown.popupTitle, QString::fromUtf8(c.title)) << c.row;
        EXPECT_EQ(shown.restartMessage, QString::fromUtf8(c.restart)) << c.row;
        EXPECT_EQ(shown.licenceTitle, QString::fromUtf8(c.licence)) << c.row;
        EXPECT_EQ(shown.altitude, QString::fromUtf8(c.altitude)) << c.row;
    }
    // Restores the font saved at the start, so later tests in the same application start from it.
    QApplication::setFont(interfaceFont);
}
