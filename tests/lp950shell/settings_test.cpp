/*
 * Checks the user settings of a fresh profile, the application's description and version texts,
 * and the translation catalogues. Each settings test reads from its own empty temporary folder.
 * The translation test also captures standard output to see how a missing catalogue is reported.
 */
#include "shell/startup.h"

#include "liblumetgui/shell/applicationsettings.h"
#include "liblumetqt/model/twinfos.h"

#include "guisupport/widgetapplication.h"
#include "support/streamcapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

using namespace Korvan::Gui;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Korvan::TestSupport::ensureWidgetApplication();
        // User-scope settings are pointed at the fixture's empty temporary folder, so a test reads
        // no earlier profile.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(SettingsTest, AFreshProfileHasTheDefaults)
{
    EXPECT_EQ(readLanguageCode(), "en");
    EXPECT_TRUE(readHelpAutoLaunch());
    EXPECT_TRUE(readRecentFileList().isEmpty());
}

TEST(ApplicationInformation, DescriptionFillsEveryPlaceholder)
{
    Korvan::TestSupport::ensureWidgetApplication();
    const QString text = QString::fromStdWString(TWInfos().description);
    // No numbered placeholder may be left in the text.
    EXPECT_FALSE(text.contains("%1") || text.contains("%2") || text.contains("%3"));
    EXPECT_EQ(text.count("LP950 Quellan System Analysis Software"), 4);
    EXPECT_EQ(text.count("LP950 system"), 2);
    EXPECT_EQ(text.count("LP950 Quellan System Control Software"), 1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("application of the\u00A0LP950 system")));
    EXPECT_TRUE(text.endsWith("For Research Use Only. Not for use in diagnostic procedures.<br>"));
}

TEST(ApplicationInformation, VersionTexts)
{
    const TWInfos infos;
    EXPECT_EQ(versionText(infos.version), L"1.5.8.3-47849");
    EXPECT_EQ(shortVersionText(infos.version), L"1.5.8.3");
    EXPECT_FALSE(infos.regulatedEdition);
    EXPECT_EQ(infos.shortName, L"LP950Analysis");
}

TEST(Translations, EveryCatalogueLoadsAndAMissingOneIsReported)
{
    Korvan::TestSupport::ensureWidgetApplication();
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // Shell resources are initialised before any ':/translations' path is loaded.
    initShellResources();
    for (const char* catalogue : {"tarnwell_", "liblumetgui_", "liblumetqt_"}) {
        for (const char* code : {"en", "zh"}) {
            QTranslator translator;
            // Each catalogue must load in both en and zh.
            EXPECT_TRUE(translator.load(QStringLiteral(":/translations/") + catalogue + code + ".qm")) << catalogue << code;
        }
    }
    // Only standard output is captured, so the failure report for the missing xx catalogue must be
    // printed there, word for word.
    Korvan::TestSupport::StreamCapture out(std::cout);
    QTranslator translator;
    loadTranslator(application, translator, ":/translations/tarnwell_xx.qm");
    EXPECT_EQ(out.text(), "Failed to load the translation file :/translations/tarnwell_xx.qm\n");
}
