#include "home/languagepopup.h"

#include "liblumetgui/shell/applicationsettings.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(applicationSettings().contains("language/code"));
    EXPECT_TRUE(popup.findChild<QLabel*>("language_restart_message")->isHidden());
}

TEST_F(LanguagePopupTest, ChoosingTheSecondRowStoresItAndAsksForARestart)
{
    {
        LanguagePopup popup;
        popup.findChild<QComboBox*>("language_cb")->setCurrentIndex(1);
        EXPECT_EQ(stored("code"), "zh");
        EXPECT_EQ(stored("string"), LanguagePopup::languages()[1].second);
        EXPECT_FALSE(popup.findChild<QLabel*>("language_restart_message")->isHidden());
        EXPECT_EQ(readLanguageCode(), "zh");
    }
    LanguagePopup again;
    EXPECT_EQ(again.findChild<QComboBox*>("language_cb")->currentIndex(), 1);
    EXPECT_TRUE(again.findChild<QLabel*>("language_restart_message")->isHidden());
}

TEST_F(LanguagePopupTest, AnUnknownStoredNameSelectsEnglish)
{
    auto settings = applicationSettings();
    settings.setValue("language/string", "Klingon");
    settings.sync();
    LanguagePopup popup;
    EXPECT_EQ(popup.findChild<QComboBox*>("language_cb")->currentText(), "English (US)");
}
