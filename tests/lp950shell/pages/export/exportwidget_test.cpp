/*
 * Tests the export page in the research edition. The fixture publishes the research service,
 * builds a data set and a plot exporter, and swaps the widget's static folder opener for one that
 * records URLs. It creates the widget on first use, with the target folder typed in. A typical
 * test loads a generated experiment, ticks check boxes, clicks export and calls settle, which
 * waits for the background task and pumps events. Plot rendering is requested through the
 * requestPlotExport signal, and the test answers it by calling onPlotExportDone or
 * onPlotExportError itself. Dialogs are scripted, so messages and questions are read back from the
 * recorded calls.
 */
#include "pages/export/exportpanel.h"
#include "pages/export/exporttabs.h"
#include "pages/export/exportwidget.h"
#include "pages/export/exportwidgetadaptor.h"
#include "home/experimentfiles.h"
#include "visualization/plotexporter.h"
#include "widgets/tabwidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/experimentfixtures.h"
#include "support/tempfolder.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/zoning/populationchannels.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/ruoservice.h"
#include "libelectronicrecords/usermanagement.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Korvan::Gui {
namespace {

using Kind = TestSupport::ScriptedDialogs::Kind;
using LibLumetGui::MessageKind;

// Makes a uniform 512 by 512 grey picture. The scale-bar test uses value 0, so any white pixel in
// the saved file comes from the bar.
QImage greyImage(int value)
{
    QImage image(512, 512, QImage::Format_Grayscale8);
    image.fill(value);
    return image;
}

// Experiment `name` on chip "C1" with one chamber per sample, channels 0, 2 and 4, an image per
// channel (none for the channels listed in `missing`) and population `population`.
LibLumetQt::IO::LoadedExperiment experimentWithImages(const std::wstring& name, const std::vector<std::wstring>& samples,
                                                      const QString& population = QStringLiteral("P0"),
                                                      bool withoutLastImage = false)
{
    // When withoutLastImage is set, only the last chamber loses its third image. It is then left
    // with two images for three channels.
    const std::vector<std::uint64_t> channels{0, 2, 4};
    // Exposure times, which the compensation file is normalised with.
    LibLumetQt::Data::ChannelValues scanning{0.0, {{0, 100}, {2, 100}, {4, 100}}};
    LibLumetQt::Data::Experiment experiment(name, TestSupport::experimentChannels(channels), std::move(scanning), L"",
                                            LibLumet::ImageAnalysisConfig{}, L"e.lmr", std::nullopt, {});
    for (std::size_t c = 0; c < samples.size(); ++c) {
        std::vector<LibLumet::Droplet> droplets;
        // Each chamber has twenty droplets. The first five (x from 0 to 4) read 5000 in channel 0,
        // and every other value is 100, so channel 0 has two clearly separated levels.
        for (int d = 0; d < 20; ++d) {
            LibLumet::Droplet droplet;
            droplet.x = d;
            for (const auto channel : channels)
                droplet.fluo[channel] = d < 5 && channel == 0 ? 5000 : 100;
            droplets.push_back(droplet);
        }
        LibLumetQt::Data::Chamber::ChannelData channelData;
        for (const auto channel : channels)
            channelData.emplace(channel, LibLumetQt::Data::ChamberChannelData{});
        std::vector<QImage> images{greyImage(40), greyImage(80), greyImage(120)};
        if (withoutLastImage && c + 1 == samples.size())
            images.pop_back();
        // Well names come from the chamber's position, A1, A2 and so on. With chip C1 and sample
        // S1, the first chamber's images are exported as ExpA_C1-A1_S1_<n>.png.
        experiment.addChamber(LibLumetQt::Data::Chamber(L"C1", L"A" + std::to_wstring(c + 1), samples[c], L"", std::move(droplets),
                                                        std::move(channelData), {}, std::move(images), L"run.zavdata",
                                                        LibLumetQt::Data::ChamberQuality{L"Green", {}}, {}, std::nullopt,
                                                        std::nullopt));
    }
    const auto index = experiment.addPopulation();
    experiment.population(index).name = population;
    // The population's zones are built for the three channels and are positive in channel 0.
    // Calling setModified(false) afterwards lets the loaded experiment start unmodified despite
    // these edits.
    experiment.population(index).zones = LibLumetQt::Zoning::zonesPositiveInChannel(channels.size(), 0);
    experiment.setModified(false);
    return LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {});
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Hidden entries, system entries and every subdirectory are listed, so a stray file anywhere
    // under the folder shows up. Paths are made relative and then sorted, so two listings of the
    // same content compare equal.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class ExportWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        // Only the research service and the holder are published, with no second service. The page
        // is therefore built without a Signature box, as a later test checks.
        LibElectronicRecords::publishRegulatoryServices(&m_research, nullptr, &m_holder);
        m_dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        m_plotExporter = std::make_unique<PlotExporter>(m_dataSet.get());
        // The static opener is saved and replaced, so a finished export records its folder URL in
        // m_opened instead of opening it. TearDown restores the opener once the widget is gone.
        m_previousOpener = ExportWidget::folderOpener;
        ExportWidget::folderOpener = [this](const QUrl& url) { m_opened << url; };
        m_target = QString::fromStdString((m_folder.path() / "target").string());
        QDir().mkpath(m_target);
    }
    void TearDown() override
    {
        // The widget is destroyed before the plot exporter and the data set it was constructed
        // with. The services are unpublished last.
        m_widget.reset();
        ExportWidget::folderOpener = m_previousOpener;
        m_plotExporter.reset();
        m_dataSet.reset();
        LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
    }

    // The compensation is named Spill, which is why a full export writes Spill.lmm. Passing false
    // leaves the compensation unset, so the no-compensation question is asked.
    void load(LibLumetQt::IO::LoadedExperiment loaded, bool compensated = true)
    {
        m_dataSet->loadExperiment(std::move(loaded));
        if (compensated)
            m_dataSet->setCompensation({L"Spill", LibLumet::Compensation(3)});
    }
    // The widget is built on first use, so each test can load its experiment first. The directory
    // field is then overwritten with the target folder, replacing the widget's default.
    ExportWidget& widget()
    {
        if (!m_widget) {
            m_widget = std::make_unique<ExportWidget>(m_dataSet.get(), *m_plotExporter, nullptr);
            m_widget->show();
            m_widget->findChild<QLineEdit*>("directory_edit")->setText(m_target);
        }
        return *m_widget;
    }
    // Finds a check box by its visible text and returns null when none matches. The
    // research-edition test relies on that null to show the Signature box is absent.
    QCheckBox* box(const QString& text)
    {
        for (QCheckBox* candidate : widget().findChildren<QCheckBox*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    // Only enabled boxes are touched. Disabled ones, such as the workbook box, keep the state the
    // widget gave them.
    void checkEverything()
    {
        for (QCheckBox* candidate : widget().findChildren<QCheckBox*>())
            if (candidate->isEnabled())
                candidate->setChecked(true);
    }
    void clickExport() { widget().findChild<QPushButton*>("export_button")->click(); }
    // Waits for the task and hands its queued signals and the watcher's end to the widget.
    void settle()
    {
        widget().waitForTask();
        // Polls for up to 10 s until the export has ended, or until a plot request has arrived
        // that the test has not yet answered. A pending plot export keeps isExporting true, so
        // waiting only for the end would time out.
        QTRY_VERIFY_WITH_TIMEOUT(!m_widget->isExporting() || m_plotRequests.size() > m_answeredPlots, 10000);
        QCoreApplication::processEvents();
    }
    // Collects the recorded message dialogs of one kind, in call order. Questions and file pickers
    // are skipped.
    std::vector<TestSupport::ScriptedDialogs::Call> messages(MessageKind kind) const
    {
        std::vector<TestSupport::ScriptedDialogs::Call> found;
        for (const auto& call : m_dialogs.calls())
            if (call.kind == Kind::Message && call.message.kind == kind)
                found.push_back(call);
        return found;
    }
    // The export goes into a folder named after the experiment inside the target, hence /ExpA for
    // an experiment named ExpA.
    QString exportFolder() const { return m_target + QStringLiteral("/ExpA"); }

    LibElectronicRecords::RuoService m_research;
    LibElectronicRecords::UserManagement m_holder;
    TestSupport::ScriptedDialogs m_dialogs;
    TestSupport::TempFolder m_folder;
    QString m_target;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> m_dataSet;
    std::unique_ptr<PlotExporter> m_plotExporter;
    std::unique_ptr<ExportWidget> m_widget;
    std::function<void(const QUrl&)> m_previousOpener;
    QList<QUrl> m_opened;
    // m_plotRequests holds each requested plot destination. m_answeredPlots counts those the test
    // has answered, and settle compares the two.
    QStringList m_plotRequests;
    int m_answeredPlots = 0;
};

TEST_F(ExportWidgetTest, EveryItemWritesTheWholeExportAndEndsOnceInEitherOrder)
{
    // Runs twice. In one round the plot request is answered as soon as it arrives. In the other
    // the task ends first and the plots are answered afterwards. Both orders must give exactly one
    // release and one success message.
    for (const bool plotsFirst : {true, false}) {
        SCOPED_TRACE(plotsFirst ? "plots answered first" : "task ends first");
        // Each round starts with a fresh widget, empty plot bookkeeping and no export folder from
        // the previous round, but reuses the same data set.
        m_widget.reset();
        m_plotRequests.clear();
        m_answeredPlots = 0;
        QDir(exportFolder()).removeRecursively();
        load(experimentWithImages(L"ExpA", {L"S1", L"S2"}));
        checkEverything();
        QSignalSpy freeze(&widget(), &ExportWidget::askForFreezeGui);
        QSignalSpy release(&widget(), &ExportWidget::releaseFreezeGui);
        const std::size_t successesBefore = messages(MessageKind::Success).size();
        QObject receiver;
        // The connection is queued, so the answer arrives from the event loop during settle rather
        // than inside the call that emits the request.
        QObject::connect(&widget(), &ExportWidget::requestPlotExport, &receiver, [&](QString destination) {
            m_plotRequests << destination;
            if (plotsFirst) {
                ++m_answeredPlots;
                widget().onPlotExportDone();
            }
        }, Qt::QueuedConnection);

        clickExport();
        // The window is frozen exactly once, already by the time the click returns.
        EXPECT_EQ(freeze.count(), 1);
        settle();
        ASSERT_EQ(m_plotRequests.size(), 1);
        EXPECT_EQ(QDir::cleanPath(m_plotRequests[0]), exportFolder() + QStringLiteral("/Plots"));
        if (!plotsFirst) {
            // The task is over, the plots are not: nothing is reported yet.
            EXPECT_TRUE(widget().isExporting());
            EXPECT_EQ(messages(MessageKind::Success).size(), successesBefore);
            widget().onPlotExportDone();
        }
        // By this point both the task and the plots have answered, so the export is over in either
        // order.
        EXPECT_FALSE(widget().isExporting());
        // A late or repeated answer changes nothing.
        widget().onPlotExportDone();
        widget().onExportDone();
        EXPECT_EQ(release.count(), 1);
        ASSERT_EQ(messages(MessageKind::Success).size(), successesBefore + 1);
        EXPECT_EQ(messages(MessageKind::Success).back().text, QStringLiteral("Export done."));
        EXPECT_FALSE(widget().adaptor().hasExporter());

        const QStringList files = filesUnder(exportFolder());
        // Expected entries are the workbook, the Spill compensation file, the plot settings, the
        // .lma file, the droplet data and the plots folder. There is also one PNG per chamber,
        // with suffixes 1, 3 and 5 for its three channel images.
        for (const QString expected : {"ExpA.xlsx", "Spill.lmm", "ExpA.lmp", "ExpA.lma", "droplet-level-data", "Plots",
                                       "Images/ExpA_C1-A1_S1_1.png", "Images/ExpA_C1-A1_S1_3.png", "Images/ExpA_C1-A1_S1_5.png",
                                       "Images/ExpA_C1-A2_S2_1.png", "Images/ExpA_C1-A2_S2_3.png", "Images/ExpA_C1-A2_S2_5.png"})
            EXPECT_TRUE(files.contains(expected)) << expected.toStdString();
        // Two chambers times three channels gives exactly six files under Images.
        EXPECT_EQ(files.filter(QRegularExpression("^Images/")).size(), 6);
        // At least nine CSV files must sit directly in the export folder; the check is only a
        // lower bound.
        EXPECT_GE(files.filter(QRegularExpression("^[^/]*\\.csv$")).size(), 9) << files.join(", ").toStdString();
    }
    // The folder is opened once per successful round.
    EXPECT_EQ(m_opened.size(), 2);
}

TEST_F(ExportWidgetTest, TheImagesBearTheScaleBar)
{
    // The bar's label is fixed text and is checked without drawing anything.
    EXPECT_EQ(ExportWidgetAdaptor::scaleBarText(), QStringLiteral("1.7 mm"));
    const QString path = QString::fromStdString(m_folder.file("bar.png").string());
    ExportWidgetAdaptor::saveImage(greyImage(0), path);
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(512, 512));
    // The bar ends 160 px left of and above the bottom-right corner and is drawn in white.
    int bright = 0;
    // Scans a 251 by 201 pixel box (x from 101 to 351, y from 311 to 511) whose right edge is 160
    // px from the right border. On a black picture, more than 250 bright pixels there can only
    // come from the white bar.
    for (int x = 511 - 160 - 250; x <= 511 - 160; ++x)
        for (int y = 511 - 200; y < 512; ++y)
            bright += qGray(saved.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(bright, 250);
    // A corner far from the bar stays black, which shows the picture itself was not brightened.
    EXPECT_EQ(qGray(saved.pixel(5, 5)), 0);
}

TEST_F(ExportWidgetTest, PreconditionsWriteNothingAndNeverFreeze)
{
    // Each case sets up one failing precondition. The expected text is either the error shown or
    // the question that gets declined.
    struct Case
    {
        const char* name;
        QString directory;
        bool compensated;
        bool existingFolder;
        QString expected; // error text, or the question asked
    };
    const QString missing = m_target + QStringLiteral("/missing");
    const std::vector<Case> cases{
        {"empty", QString(), true, false, QStringLiteral("Selected directory does not exist")},
        {"missing", missing, true, false, QStringLiteral("Selected directory does not exist")},
        {"existing export declined", m_target, true, true, QStringLiteral("An export with the same filename already exist, proceed anyway ?")},
        {"no compensation declined", m_target, false, false, QStringLiteral("No compensation applied. Do you wish to continue?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_widget.reset();
        QDir(exportFolder()).removeRecursively();
        // A new data set is made for each case, so the compensation from an earlier case does not
        // carry over into the uncompensated one.
        m_dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        load(experimentWithImages(L"ExpA", {L"S1"}), c.compensated);
        if (c.existingFolder)
            QDir(m_target).mkdir("ExpA");
        const QStringList before = filesUnder(m_target);
        widget().findChild<QLineEdit*>("directory_edit")->setText(c.directory);
        QSignalSpy freeze(&widget(), &ExportWidget::askForFreezeGui);
        // A No answer is queued in every case, so the cases that ask a question are declined.
        m_dialogs.queueQuestionAnswer(QMessageBox::No);
        const std::size_t callsBefore = m_dialogs.calls().size();
        clickExport();
        // The last recorded dialog must carry the expected text. There must be no freeze signal
        // and an unchanged listing, which together show that nothing was written.
        ASSERT_GT(m_dialogs.calls().size(), callsBefore);
        EXPECT_EQ(m_dialogs.calls().back().text, c.expected);
        EXPECT_EQ(freeze.count(), 0);
        EXPECT_EQ(filesUnder(m_target), before);
        EXPECT_FALSE(widget().isExporting());
    }
}

TEST_F(ExportWidgetTest, AnEmptyDirectoryAsksForAValidName)
{
    load(experimentWithImages(L"ExpA", {L"S1"}));
    // The empty text is the current working folder's child for QDir, so the empty case is told apart.
    widget().findChild<QLineEdit*>("directory_edit")->setText(QString());
    clickExport();
    ASSERT_FALSE(m_dialogs.calls().empty());
    // Either message is accepted; the test only requires that an empty field is refused with a
    // dialog.
    EXPECT_TRUE(m_dialogs.calls().back().text == QStringLiteral("Please enter a valid filename") ||
                m_dialogs.calls().back().text == QStringLiteral("Selected directory does not exist"));
}

TEST_F(ExportWidgetTest, AFileNamedImagesFailsTheStepAndReleasesTheWindow)
{
    load(experimentWithImages(L"ExpA", {L"S1"}));
    QDir(m_target).mkdir("ExpA");
    // A plain file occupies the path where the Images folder would be created, so creating that
    // folder fails.
    TestSupport::writeFile(m_folder.path() / "target" / "ExpA" / "Images", "in the way");
    box("Spillover compensation file")->setChecked(false);
    box("Images")->setChecked(true);
    QSignalSpy release(&widget(), &ExportWidget::releaseFreezeGui);
    // Yes answers the existing-export question, which is asked because ExpA was created above.
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    clickExport();
    settle();
    EXPECT_EQ(release.count(), 1);
    const auto errors = messages(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The error joins the prefix, a line break and the failing path, built with the platform
    // separator.
    EXPECT_EQ(errors[0].text.toStdString(), (QStringLiteral("Unable to export data: \nUnable to create directory ") + exportFolder() +
                                  QDir::separator() + QStringLiteral("Images")).toStdString());
    EXPECT_TRUE(messages(MessageKind::Success).empty());
}

TEST_F(ExportWidgetTest, AMissingChannelImageIsAStepError)
{
    // The last chamber has only two images, so one of its channel images cannot be written.
    load(experimentWithImages(L"ExpA", {L"S1", L"S2"}, QStringLiteral("P0"), true));
    box("Images")->setChecked(true);
    clickExport();
    settle();
    // The export must still end, with exactly one error reported.
    EXPECT_FALSE(widget().isExporting());
    EXPECT_EQ(messages(MessageKind::Error).size(), 1u);
}

TEST_F(ExportWidgetTest, HostileNamesStayInsideTheChosenFolder)
{
    // The experiment name, the sample and the population all contain .. or a colon.
    load(experimentWithImages(L"../x", {L"a:b"}, QStringLiteral("../../p")));
    checkEverything();
    // No receiver records plot requests in this test. With plots checked, settle would therefore
    // wait for its full timeout.
    box("Plots")->setChecked(false);
    clickExport();
    settle();
    EXPECT_TRUE(messages(MessageKind::Error).empty()) << (messages(MessageKind::Error).empty() ? "" : messages(MessageKind::Error)[0].text.toStdString());
    // Nothing beside the chosen folder.
    EXPECT_EQ(filesUnder(QString::fromStdString(m_folder.path().string())).filter(QRegularExpression("^[^/]*$")),
              QStringList{"target"});
    const QStringList files = filesUnder(m_target);
    // The colon in the sample name is written as an underscore, as the a_b_1.png pattern shows.
    EXPECT_FALSE(files.filter(QRegularExpression("a_b_1\\.png$")).isEmpty()) << files.join(", ").toStdString();
    // No path component anywhere in the listing may be "..".
    for (const QString& file : files)
        EXPECT_FALSE(file.split(QLatin1Char('/')).contains(QStringLiteral("..")));
}

TEST_F(ExportWidgetTest, TheResearchEditionOffersNoSignatureAndTheWorkbookIsAlwaysWritten)
{
    load(experimentWithImages(L"ExpA", {L"S1"}));
    // No Signature box exists because SetUp published only the research service.
    EXPECT_EQ(box("Signature"), nullptr);
    // The workbook box is disabled but checked, so the workbook is always written.
    EXPECT_FALSE(widget().findChild<QCheckBox*>("xlsx_box")->isEnabled());
    EXPECT_TRUE(widget().findChild<QCheckBox*>("xlsx_box")->isChecked());
    EXPECT_FALSE(box("Experiment Context Data")->isEnabled());
    EXPECT_FALSE(box("Images")->isChecked());

    // The tabs are built on the same data set, and their second tab (index 1) must be hidden in
    // this edition.
    ExportTabs tabs(m_dataSet.get(), *m_plotExporter, nullptr);
    tabs.show();
    EXPECT_FALSE(tabs.tabWidget()->tabBar()->isTabVisible(1));
}

// WCAG's contrast ratio between the lightest and the darkest pixel of the picture.
double contrastRatio(const QImage& picture)
{
    const auto luminance = [](QColor colour) {
        // Converts an sRGB component to linear light: values up to 0.03928 are divided by 12.92,
        // and larger ones use the 2.4 power curve. The weighted sum then gives the relative
        // luminance.
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    // The extremes start at opposite ends, so the first pixel sets both. For example, white on
    // black gives (1 + 0.05) / (0 + 0.05) = 21.
    double lightest = 0.0;
    double darkest = 1.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double l = luminance(picture.pixelColor(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    }
    return (lightest + 0.05) / (darkest + 0.05);
}

// Whether the picture shows the green of a switched-on box somewhere.
bool showsOn(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Green must exceed red by more than 50 and blue by more than 20. For example, (40,
            // 160, 100) counts, while a grey such as (128, 128, 128) never does.
            if (c.green() > c.red() + 50 && c.green() > c.blue() + 20)
                return true;
        }
    }
    return false;
}

TEST_F(ExportWidgetTest, ItemsThatAreAlwaysWrittenLookOnAndTheResearchNoticeCanBeRead)
{
    load(experimentWithImages(L"ExpA", {L"S1"}));
    // A fixed size and one pass of events let the layout finish before any part is grabbed.
    widget().resize(1000, 900);
    QCoreApplication::processEvents();
    // Grabs the widget's own pixels over the child's rectangle, mapped into widget coordinates.
    // This checks what is drawn rather than the box's checked state.
    const auto shown = [this](QWidget* part) {
        return widget().grab(QRect(part->mapTo(&widget(), QPoint(0, 0)), part->size())).toImage();
    };
    const struct
    {
        const char* what;
        QCheckBox* box;
        bool on;
    } cases[] = {
        {"always written", box("Experiment Context Data"), true},
        {"the workbook", widget().findChild<QCheckBox*>("xlsx_box"), true},
        {"chosen and checked", box("QC indicators"), true},
        {"chosen and unchecked", box("Images"), false},
        {"csv unchecked", widget().findChild<QCheckBox*>("csv_box"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.box, nullptr);
        EXPECT_EQ(showsOn(shown(c.box)), c.on);
    }
    auto* notice = widget().findChild<QLabel*>("research_use_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "For Research Use Only: Not for use in diagnostic procedures.");
    // The notice's lightest and darkest pixels must differ by a ratio of at least 4.5.
    EXPECT_GE(contrastRatio(shown(notice)), 4.5);
}

TEST_F(ExportWidgetTest, TheBrowsedOrTypedFolderSurvivesLeavingThePage)
{
    load(experimentWithImages(L"ExpA", {L"S1"}));
    auto* edit = widget().findChild<QLineEdit*>("directory_edit");
    // Hiding and showing replaces the target set from code with the page's standard folder, and
    // the later steps compare against that folder.
    widget().hide();
    widget().show();
    const QString standard = edit->text();
    EXPECT_NE(standard, m_target);
    // Text set from code, rather than typed, is not kept: after hide and show the field returns to
    // the standard folder.
    edit->setText(QStringLiteral("typed"));
    widget().hide();
    widget().show();
    EXPECT_EQ(edit->text(), standard);

    // The file dialog is scripted to return the target folder. A browsed folder is kept across
    // hide and show.
    m_dialogs.queueFile(m_target);
    widget().findChild<QPushButton*>("browse_button")->click();
    EXPECT_EQ(edit->text(), m_target);
    widget().hide();
    widget().show();
    EXPECT_EQ(edit->text(), m_target);

    // Typed by the user.
    edit->selectAll();
    // Real key presses replace the selected text, and the typed path is kept across hide and show.
    QTest::keyClicks(edit, QStringLiteral("/data/exports"));
    widget().hide();
    widget().show();
    EXPECT_EQ(edit->text(), QStringLiteral("/data/exports"));
}

TEST_F(ExportWidgetTest, PlotErrorsAndLateStepFailuresAreReported)
{
    load(experimentWithImages(L"ExpA", {L"S1"}));
    box("Spillover compensation file")->setChecked(false);
    box("Plots")->setChecked(true);
    QObject receiver;
    // Requests are only recorded, never answered here, so the export stays open until the test
    // answers it below.
    QObject::connect(&widget(), &ExportWidget::requestPlotExport, &receiver, [&](QString destination) { m_plotRequests << destination; },
            Qt::QueuedConnection);
    clickExport();
    settle();
    ASSERT_TRUE(widget().isExporting());
    // The plot error ends the export with the prefixed message and no success message.
    widget().onPlotExportError(QStringLiteral("no plot"));
    const auto errors = messages(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("Unable to export data: \nno plot"));
    EXPECT_TRUE(messages(MessageKind::Success).empty());

    // The plot settings file fails after the plots were asked for: the rendering's success does
    // not hide it.
    QDir(exportFolder()).mkpath(QStringLiteral("ExpA.lmp"));
    box("Plot Settings File (.lmp)")->setChecked(true);
    // Yes answers the existing-export question, which is asked because ExpA remains from the first
    // export.
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    clickExport();
    settle();
    // There are two requests in total, and the second comes from this export.
    ASSERT_EQ(m_plotRequests.size(), 2);
    ASSERT_TRUE(widget().isExporting());
    // Answering the plots ends the export. The step failure becomes the second error, and no
    // success message appears.
    widget().onPlotExportDone();
    EXPECT_FALSE(widget().isExporting());
    EXPECT_EQ(messages(MessageKind::Error).size(), 2u);
    EXPECT_TRUE(messages(MessageKind::Success).empty());
}

TEST(ExperimentFiles, ExtensionsAreComparedExactly)
{
    // The extension comparison is case-sensitive, so the upper-case form is refused.
    EXPECT_FALSE(hasOpenableExtension(L"x.ZAVDATA"));
    EXPECT_TRUE(hasOpenableExtension(L"x.zavdata"));
    EXPECT_TRUE(hasOpenableExtension(L"x.zavresult"));
    // Each pattern in the filter is preceded by a space, including the first.
    EXPECT_EQ(experimentFileFilter(), QStringLiteral(" *.zavdata *.zavresult"));
}

} // namespace
} // namespace Korvan::Gui
