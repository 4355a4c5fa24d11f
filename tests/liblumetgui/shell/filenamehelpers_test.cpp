/*
 * Checks the shell's file-name helpers and two small widget helpers. It covers which paths count
 * as valid Windows file names, how forbidden characters are replaced, and how the last-used
 * directory and a configured export directory decide the default folder. It also checks how an
 * export base name is built from an experiment and a chamber selection, and the settings of the
 * integer field, the styled button and the two-picture toggle button.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/guiconfiguration.h"
#include "liblumetgui/shell/widgethelpers.h"
#include "liblumetgui/widgets/togglablebutton.h"

#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "support/datasetfixtures.h"
#include "support/saveservices.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

TEST(FileNameHelpersTest, WindowsFileNameRules)
{
    struct Case
    {
        QString path;
        bool valid;
    };
    const QString drive = QStringLiteral("C:\\");
    const std::vector<Case> cases{
        {QString(), false},
        {QStringLiteral("\\\\?\\C:\\a<b>|*.png"), true},
        {QStringLiteral("C:\\data\\plot.png"), true},
        {QStringLiteral("C:\\data\\plot.png."), false},
        {QStringLiteral("C:\\data\\plot.png "), false},
        {QStringLiteral("D:\\x:y.png"), false},
        {QStringLiteral("C:/data/a?.png"), false},
        {QStringLiteral("lpt1.png"), false},
        {QStringLiteral("lpt10.png"), true},
        {QStringLiteral("nul.txt"), false},
        {QStringLiteral("C:\\dir\\com1.csv"), false},
        {QStringLiteral("COM10"), true},
        {drive + QString(259, QLatin1Char('a')), true},  // 262 characters, 260 after the drive
        {drive + QString(260, QLatin1Char('a')), false}, // 263 characters, 261 after the drive
        {QStringLiteral("\\\\.\\device"), false},
        {QStringLiteral("C:\\data\\"), false},
        {QStringLiteral("C:/data/plot.png"), true},
    };
    for (const Case& row : cases)
        EXPECT_EQ(isValidWindowsFileName(row.path), row.valid) << row.path.toStdString();
}

TEST(FileNameHelpersTest, ForbiddenCharactersBecomeUnderscores)
{
    EXPECT_EQ(replaceForbiddenFileNameChars(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j")),
              QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(replaceForbiddenFileNameChars(QStringLiteral("plate 1 (rerun).x")), QStringLiteral("plate 1 (rerun).x"));
}

TEST(FileNameHelpersTest, LastDirectoryAndTheCommandLineExportFolder)
{
    // guiConfig is shared by every test, so the export directory is cleared before the remembered
    // folder is checked.
    guiConfig().defaultExportDirectory.reset();
    rememberLastDirectory(QStringLiteral("C:/a/b/c.png"));
    EXPECT_EQ(defaultDirectory(), QStringLiteral("C:/a/b"));
    rememberLastDirectory(QStringLiteral("C:\\a\\b.png"));
    EXPECT_EQ(defaultDirectory(), QStringLiteral("C:\\a"));
    // A name with no folder part leaves the remembered directory as it was.
    rememberLastDirectory(QStringLiteral("bare.png"));
    EXPECT_EQ(defaultDirectory(), QStringLiteral("C:\\a"));

    // A configured export directory wins over the remembered one. The folder from the next line is
    // still remembered and shows once the setting is cleared.
    guiConfig().defaultExportDirectory = L"/exports";
    rememberLastDirectory(QStringLiteral("/elsewhere/x.png"));
    EXPECT_EQ(defaultDirectory(), QStringLiteral("/exports"));
    guiConfig().defaultExportDirectory.reset();
    EXPECT_EQ(defaultDirectory(), QStringLiteral("/elsewhere"));
}

TEST(FileNameHelpersTest, ExportBaseNameFromTheExperimentAndTheChamberSelection)
{
    TestSupport::ensureWidgetApplication();
    TestSupport::SaveServices services{false, nullptr};
    LibLumetQt::Data::ExperimentDataSet empty;
    // An experiment with nothing loaded gives an empty base name.
    EXPECT_TRUE(exportFileBaseName(&empty, {}).isEmpty());

    LibLumetQt::Data::ExperimentDataSet dataSet;
    auto loaded = TestSupport::loadedRun({{1, 10}, {1, 10}, {1, 10}});
    // The '*' is dropped, not turned into an underscore, so the base is "Run".
    loaded.experiment.name = L"R*un";
    loaded.experiment.chamber(LibLumet::Index(0)).sampleName = L"K 3";
    dataSet.loadExperiment(std::move(loaded));
    const QString first = LibLumetQt::chamberNameAt(&dataSet, LibLumet::Index(0));
    const QString last = LibLumetQt::chamberNameAt(&dataSet, LibLumet::Index(2));
    ASSERT_TRUE(first.endsWith(QStringLiteral("K 3")));

    EXPECT_EQ(exportFileBaseName(&dataSet, {}), QStringLiteral("Run"));
    // One selected chamber is joined to the experiment name with an underscore. Several chambers
    // give the name, the first chamber, "..." and the last chamber, with no underscore.
    EXPECT_EQ(exportFileBaseName(&dataSet, {LibLumet::Index(0)}), QStringLiteral("Run_") + first);
    EXPECT_EQ(exportFileBaseName(&dataSet, {LibLumet::Index(0), LibLumet::Index(1), LibLumet::Index(2)}),
              QStringLiteral("Run") + first + QStringLiteral("...") + last);
}

TEST(WidgetHelpersTest, IntegerFieldAndStyledButton)
{
    TestSupport::ensureWidgetApplication();
    // The edit comes back with no parent, so the test owns it. The edit allows 5 characters,
    // matching the validator's range of 0 to 65535.
    std::unique_ptr<QLineEdit> edit(makeIntLineEdit());
    EXPECT_EQ(edit->parent(), nullptr);
    EXPECT_EQ(edit->maxLength(), 5);
    EXPECT_EQ(edit->width(), 100);
    const auto* validator = qobject_cast<const QIntValidator*>(edit->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->bottom(), 0);
    EXPECT_EQ(validator->top(), 65535);

    QPushButton button;
    makeStyledButton(&button, QStringLiteral(":/images/Global_Simplex.png"), QSize(30, 30));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(30, 30));
    EXPECT_TRUE(button.styleSheet().contains(QStringLiteral("width: 30; height:30;")));
    // A missing picture leaves the button with a null icon rather than failing.
    makeStyledButton(&button, QStringLiteral(":/images/no_such_picture.png"), QSize(30, 30));
    EXPECT_TRUE(button.icon().isNull());
}

TEST(WidgetHelpersTest, TogglableButtonAlternatesItsTwoPictures)
{
    TestSupport::ensureWidgetApplication();
    QPixmap white(8, 8);
    white.fill(Qt::white);
    QPixmap black(8, 8);
    black.fill(Qt::black);
    TogglableButton button(white, black);
    // Samples the centre pixel of the 8 by 8 icon, which tells the white picture from the black
    // one.
    auto shown = [&] { return button.icon().pixmap(8, 8).toImage().pixelColor(4, 4); };
    EXPECT_TRUE(button.isFirstShown());
    EXPECT_EQ(shown(), QColor(Qt::white));
    button.toggleIcon();
    EXPECT_EQ(shown(), QColor(Qt::black));
    button.toggleIcon();
    EXPECT_TRUE(button.isFirstShown());
    EXPECT_EQ(shown(), QColor(Qt::white));
    EXPECT_EQ(button.styleSheet(), plotToolButtonStyleSheet());
}

} // namespace
} // namespace Korvan::Gui
