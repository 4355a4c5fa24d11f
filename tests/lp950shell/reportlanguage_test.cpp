#include "report/pdfreport.h"
#include "report/reportsections.h"
#include "shell/startup.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/protocolutils.h"

#include "libutils/runtimeerror.h"

#include "guisupport/widgetapplication.h"
#include "support/pdftools.h"
#include "support/reportfixture.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <string>

using namespace Korvan;

namespace {

bool isChinese(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// The lines of the text that hold a Chinese character.
std::string chineseLines(const std::string& text)
{
    std::string found;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        for (const char32_t c : line.toUcs4()) {
            if (isChinese(c)) {
                found += line.toStdString() + "\n";
                break;
            }
        }
    }
    return found;
}

// Writes the report on a worker thread while this thread runs the event loop, as the application
// does; the failure's message, or "" on success.
std::wstring generate(const LibLumetQt::Data::ExperimentDataSet& dataSet, const std::filesystem::path& path)
{
    Tarnwell::PdfReport report(dataSet, std::make_unique<Tarnwell::ReportSections>(dataSet, Tarnwell::ChamberImageExport{}),
                               {true, true}, L"LP950 Analysis");
    return TestSupport::runBesideEventLoop([&]() -> std::wstring {
        try {
            report.generate(path.wstring());
        } catch (const LibUtils::RuntimeError& error) {
            return error.message();
        }
        return {};
    });
}

} // namespace

TEST(ReportLanguage, AReportMadeWhileTheWindowSpeaksChineseIsEnglishThroughout)
{
    TestSupport::ensureWidgetApplication();
    Gui::initShellResources();
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const QFont interfaceFont = QApplication::font();
    LibElectronicRecords::Testing::InstalledStub stub{true};
    stub.logIn(LibElectronicRecords::User{L"akowalska", L"Anna Kowalska", {}, L"Operator"});
    LibLumetQt::Data::ExperimentDataSet dataSet;
    // Protocols with a partition program and a looped thermocycling program, chamber pages and an
    // audit trail: every section of the report.
    dataSet.loadExperiment(TestSupport::reportFixture());
    const TestSupport::TempFolder folder;
    const auto path = folder.file("report.pdf");
    {
        const auto translators = Gui::installTranslations(application, QStringLiteral("zh"));
        // The data model's catalogue is in place: the window shows these texts in Chinese.
        ASSERT_EQ(LibLumetQt::ProtocolUtils::altitudeProfileText(0), QString::fromUtf8("\u4f4e"));
        ASSERT_EQ(generate(dataSet, path), L"");
    }
    QApplication::setFont(interfaceFont);

    const std::string text = TestSupport::pdfText(path);
    EXPECT_EQ(chineseLines(text), "");
    EXPECT_NE(text.find("Altitude profile: Low"), std::string::npos);
    EXPECT_NE(text.find("\u00b0C for "), std::string::npos);
    EXPECT_NE(text.find("Thermocycling program"), std::string::npos);
}
