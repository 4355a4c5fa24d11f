/*
 * Tests the readers of the LMX XML forms and FormTree's number and document formatting. Small
 * builders put form XML together from a raw attribute string and repeated child elements, so each
 * case changes only the part it checks. The cases show how a form's version and its fluorophore or
 * illumination count choose channel ids. They also show which fields survive a parse fault.
 * Finally they pin down which exception each bad input raises: Utils::RuntimeError for missing or
 * invalid content, std::invalid_argument for text that is not a number, and std::out_of_range for
 * a whole number too large.
 */
#include "liblumetqt/io/lmx/chamberforms.h"
#include "liblumetqt/io/lmx/experimentforms.h"
#include "liblumetqt/io/lmx/formtree.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "support/decimalcommalocale.h"
#include "support/streamcapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

namespace IO = Korvan::LibLumetQt::IO;
namespace Utils = Korvan::LibUtils;
using Korvan::LibLumetQt::Data::ChamberChannelData;
using Korvan::TestSupport::StreamCapture;

namespace {

// Lossy conversion is enough here, because the result only labels test failure messages.
std::string narrow(const std::wstring& text)
{
    return Utils::toUtf8Lossy(text);
}

// rootAttributes is pasted in unchecked, so a case can leave out Version or Comments to test those
// faults.
std::wstring experimentForm(const std::wstring& rootAttributes, const std::wstring& fluorophores)
{
    return L"<?xml version=\"1.0\" encoding=\"utf-8\"?><ExperimentForm " + rootAttributes + L"><Fluorophores>" + fluorophores
           + L"</Fluorophores></ExperimentForm>";
}

// The name and target follow from the id; for example, fluorophore(2, ...) gives Name="F2" and
// TargetID="T2". extra is appended unchanged, for attributes such as ColorName.
std::wstring fluorophore(int id, const std::wstring& color, const std::wstring& extra = L"")
{
    return L"<Fluorophore Name=\"F" + std::to_wstring(id) + L"\" FluorophoreID=\"" + std::to_wstring(id) + L"\" TargetID=\"T"
           + std::to_wstring(id) + L"\" ColorID=\"" + color + L"\" " + extra + L"/>";
}

// Each exposure time is ten times its illumination id, so id 7 gives 70, and a test can tell which
// id landed under which key. ZValue is always 1.25.
std::wstring scanningForm(const std::wstring& version, const std::vector<int>& illuminations)
{
    std::wstring channels;
    for (const int id : illuminations)
        channels += L"<Channel IlluminationID=\"" + std::to_wstring(id) + L"\" ExposureTime=\"" + std::to_wstring(10 * id) + L"\"/>";
    return L"<ScanningForm " + version + L" ZValue=\"1.25\"><Channels>" + channels + L"</Channels></ScanningForm>";
}

std::wstring chamberForm(const std::wstring& version, const std::wstring& fluorophores)
{
    return L"<ChamberForm " + version + L" SampleID=\"S1\"><Fluorophores>" + fluorophores + L"</Fluorophores></ChamberForm>";
}

// StandardConcentration defaults to 100 and DilutionFactor is always 2.5.
std::wstring chamberFluorophore(int id, const std::wstring& type, const std::wstring& concentration = L"100")
{
    return L"<Fluorophore FluorophoreID=\"" + std::to_wstring(id) + L"\" SampleType=\"" + type + L"\" StandardConcentration=\""
           + concentration + L"\" DilutionFactor=\"2.5\"/>";
}

// Logging starts only after the capture is in place, and its sinks are removed before the text is
// taken, so the result holds only what f wrote to the console.
template <typename F>
std::string consoleLogOf(F&& f)
{
    StreamCapture out(std::cout);
    Utils::initConsoleLogging();
    f();
    Utils::removeLogSinks();
    return out.text();
}

} // namespace

TEST(LmxFormTree, NumbersAndDocumentsFollowTheFormConventions)
{
    // realText prints 17 significant digits and drops a zero fraction: 0.1 becomes
    // 0.10000000000000001, and 100.0 becomes 100. zValueText keeps three significant digits, so
    // 1234 becomes 1.23e+03.
    EXPECT_EQ(IO::FormTree::realText(0.1), "0.10000000000000001");
    EXPECT_EQ(IO::FormTree::realText(100.0), "100");
    EXPECT_EQ(IO::FormTree::realText(2.5), "2.5");
    EXPECT_EQ(IO::FormTree::zValueText(1234.0F), "1.23e+03");
    EXPECT_EQ(IO::FormTree::zValueText(12.5F), "12.5");

    auto document = IO::FormTree::newFormTree("Root");
    auto& root = IO::FormTree::root(document, "Root");
    IO::FormTree::putAttribute(root, "Version", std::string("2"));
    IO::FormTree::putText(root, "Text", L"a < b & \u00e9");
    IO::FormTree::addChild(IO::FormTree::addChild(root, "List"), "Item");
    // The root gets the xsd and xsi namespace declarations ahead of its own attributes. Children
    // are indented by two spaces, < and & are escaped, and an empty element closes itself.
    EXPECT_EQ(IO::FormTree::documentText(document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Root xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "Version=\"2\">\n"
              "  <Text>a &lt; b &amp; \xc3\xa9</Text>\n"
              "  <List>\n"
              "    <Item/>\n"
              "  </List>\n"
              "</Root>\n");
}

TEST(LmxExperimentForm, ChannelIdsFollowTheFormVersionAndCount)
{
    // A version 1 form with three fluorophores maps ids 1, 2 and 3 to channels 0, 2 and 4. It
    // replaces the form's colors with fixed colors and names.
    const auto threeOld = IO::readExperimentForm(experimentForm(
        L"Version=\"1\" Comments=\"c\"",
        fluorophore(1, L"#FF0000FF") + fluorophore(2, L"#FF00FF00") + fluorophore(3, L"#FFFF0000")));
    ASSERT_EQ(threeOld.channels.size(), 3U);
    EXPECT_EQ(threeOld.channels.at(0).color, L"#2B4B9B");
    EXPECT_EQ(threeOld.channels.at(2).color, L"#67B32E");
    EXPECT_EQ(threeOld.channels.at(2).name, L"Green");
    EXPECT_EQ(threeOld.channels.at(4).color, L"#E52620");
    EXPECT_EQ(threeOld.channels.at(4).name, L"Red");
    EXPECT_EQ(threeOld.channels.at(2).fluorophore, L"F2");
    EXPECT_EQ(threeOld.channels.at(2).targetId, L"T2");
    EXPECT_EQ(threeOld.comments, L"c");

    // Six fluorophores with no Version map ids 1 to 6 onto channels 0 to 5. They keep the form's
    // colors and are named Channel_<id>.
    std::wstring six;
    for (int id = 1; id <= 6; ++id)
        six += fluorophore(id, L"#FF123456");
    const auto sixOld = IO::readExperimentForm(experimentForm(L"Comments=\"\"", six));
    ASSERT_EQ(sixOld.channels.size(), 6U);
    EXPECT_EQ(sixOld.channels.at(5).name, L"Channel_6");
    EXPECT_EQ(sixOld.channels.at(5).color, L"#FF123456");

    // In version 2 the channel is the id minus one (7 gives 6), and the name comes from ColorName.
    // The chip type "tirso" reads as 1.
    const auto current = IO::readExperimentForm(
        experimentForm(L"Version=\"2\" ChipType=\"tirso\" Comments=\"x\"", fluorophore(7, L"#FF000000", L"ColorName=\"Purple\"")));
    EXPECT_EQ(current.chipType, 1);
    EXPECT_EQ(current.channels.at(6).name, L"Purple");

    // Four fluorophores in version 1, or any form of version 3, yield no channels rather than an
    // error.
    std::wstring four;
    for (int id = 1; id <= 4; ++id)
        four += fluorophore(id, L"#FF123456");
    EXPECT_TRUE(IO::readExperimentForm(experimentForm(L"Version=\"1\" Comments=\"\"", four)).channels.empty());
    EXPECT_TRUE(IO::readExperimentForm(experimentForm(L"Version=\"3\" Comments=\"\"", fluorophore(1, L"#F"))).channels.empty());
}

TEST(LmxExperimentForm, ChipTypeNamesAndFaults)
{
    struct Case
    {
        std::wstring attribute;
        std::int32_t chipType;
    };
    // A missing or "N/A" chip type reads as 0; "Pelno" and "vasko" both read as 2.
    for (const Case& c : std::vector<Case>{{L"", 0}, {L"ChipType=\"N/A\"", 0}, {L"ChipType=\"Pelno\"", 2}, {L"ChipType=\"vasko\"", 2}})
        EXPECT_EQ(IO::readExperimentForm(experimentForm(c.attribute + L" Comments=\"\"", L"")).chipType, c.chipType)
            << narrow(c.attribute);

    // A missing Comments attribute raises a RuntimeError with the fluorophore prefix, and the
    // message names the attribute.
    try {
        IO::readExperimentForm(experimentForm(L"Version=\"2\"", L""));
        ADD_FAILURE() << "no Comments accepted";
    } catch (const Utils::RuntimeError& error) {
        EXPECT_EQ(error.message().rfind(L"Unable to retrieve fluorophore data: ", 0), 0U);
        EXPECT_NE(error.message().find(L"Comments"), std::wstring::npos) << error.what();
    }
    // Text that is not XML and FluorophoreID 0 raise RuntimeError. A Version that is not a number
    // instead raises std::invalid_argument.
    EXPECT_THROW(IO::readExperimentForm(L"not xml"), Utils::RuntimeError);
    EXPECT_THROW(IO::readExperimentForm(experimentForm(L"Version=\"2\" Comments=\"\"", fluorophore(0, L"#F", L"ColorName=\"x\""))),
                 Utils::RuntimeError);
    EXPECT_THROW(IO::readExperimentForm(experimentForm(L"Version=\"two\" Comments=\"\"", L"")), std::invalid_argument);
}

TEST(LmxScanningForm, IlluminationIdsFollowTheFormVersion)
{
    // Version 1 with six illuminations reverses the order: id 7 goes to key 0 (70) and id 1 goes
    // to key 6 (10). focus takes ZValue.
    const auto sixOld = IO::readScanningForm(scanningForm(L"Version=\"1\"", {1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(sixOld.focus, 1.25);
    EXPECT_EQ(sixOld.exposureTimes.at(0), 70U);
    EXPECT_EQ(sixOld.exposureTimes.at(6), 10U);
    // With no Version, three illuminations 7, 6 and 5 land on keys 0, 2 and 4.
    const auto threeOld = IO::readScanningForm(scanningForm(L"", {7, 6, 5}));
    EXPECT_EQ(threeOld.exposureTimes, (std::map<std::uint64_t, std::uint64_t>{{0, 70}, {2, 60}, {4, 50}}));
    // In version 2 the key is the id minus one; version 3 gives no exposure times.
    const auto current = IO::readScanningForm(scanningForm(L"Version=\"2\"", {7}));
    EXPECT_EQ(current.exposureTimes, (std::map<std::uint64_t, std::uint64_t>{{6, 70}}));
    EXPECT_TRUE(IO::readScanningForm(scanningForm(L"Version=\"3\"", {1})).exposureTimes.empty());

    // A scanning form without ZValue raises a RuntimeError carrying the exposure-times prefix.
    try {
        IO::readScanningForm(L"<ScanningForm Version=\"2\"><Channels/></ScanningForm>");
        ADD_FAILURE() << "no ZValue accepted";
    } catch (const Utils::RuntimeError& error) {
        EXPECT_EQ(error.message().rfind(L"Unable to retrieve exposure times: ", 0), 0U) << error.what();
    }
    // Illumination 8 has no key in version 2 and is refused.
    EXPECT_THROW(IO::readScanningForm(scanningForm(L"Version=\"2\"", {8})), Utils::RuntimeError);
}

TEST(LmxExperimentDetails, ReadsWhatItCanAndKeepsDefaultsAfterAFault)
{
    // The elements every case below shares; each case appends its own tail.
    const std::wstring head = L"<ExperimentDetails><Version>2</Version><ExperimentID>E1</ExperimentID><SerialNumber>SN</SerialNumber>"
                              L"<ScannerResolution>R</ScannerResolution>";
    // The four-part version is read in full. Missing fields take defaults: softwareName is
    // Unknown, scannerType is Korim3, and mixName and chipHolderId are n.a. The timestamp keeps
    // its leading space, and an IsOfficialTemplate of 1 reads as true.
    const auto full = IO::readExperimentDetails(
        head + L"<SoftwareVersion>2.1.0.7</SoftwareVersion><Timestamp> 2024-01-02</Timestamp><UserName>u</UserName>"
               L"<IsOfficialTemplate>1</IsOfficialTemplate><Poolings><Pooling><Chamber>A1</Chamber><Chamber>B1</Chamber></Pooling>"
               L"</Poolings><RegulatoryUid>uid-3</RegulatoryUid></ExperimentDetails>");
    EXPECT_EQ(full.infos.softwareVersion, Korvan::LibUtils::KorvanVersion(2, 1, 0, 7));
    EXPECT_EQ(full.infos.softwareName, L"Unknown");
    EXPECT_EQ(full.infos.timestamp, L" 2024-01-02");
    EXPECT_EQ(full.infos.userName, L"u");
    EXPECT_EQ(full.infos.scannerType, L"Korim3");
    EXPECT_EQ(full.infos.mixName, L"n.a.");
    EXPECT_EQ(full.infos.chipHolderId, L"n.a.");
    EXPECT_TRUE(full.infos.isOfficialTemplate);
    EXPECT_EQ(full.poolings, (std::vector<std::vector<std::wstring>>{{L"A1", L"B1"}}));
    EXPECT_EQ(full.regulatoryUid, L"uid-3");

    // Templates saved without a user keep their poolings and identifier.
    const auto withoutUser = IO::readExperimentDetails(
        head + L"<SoftwareVersion>2.1</SoftwareVersion><Timestamp>--</Timestamp><Poolings><Pooling><Chamber>A1</Chamber>"
               L"<Chamber>C2</Chamber></Pooling></Poolings><RegulatoryUid>uid-4</RegulatoryUid></ExperimentDetails>");
    // A two-part SoftwareVersion is expected as KorvanVersion(0, 0, 0, 3), and a missing UserName
    // stays empty.
    EXPECT_EQ(withoutUser.infos.softwareVersion, Korvan::LibUtils::KorvanVersion(0, 0, 0, 3));
    EXPECT_EQ(withoutUser.infos.userName, L"");
    EXPECT_EQ(withoutUser.poolings.size(), 1U);
    EXPECT_EQ(withoutUser.regulatoryUid, L"uid-4");

    // IsOfficialTemplate "yes" is a fault that only logs a warning. ExperimentID and MixName keep
    // the values read, while kitName stays n.a. and chipHolderId stays empty.
    IO::ExperimentDetailsContent broken;
    const std::string log = consoleLogOf([&] {
        broken = IO::readExperimentDetails(head + L"<Timestamp>t</Timestamp><MixName>m</MixName>"
                                                  L"<IsOfficialTemplate>yes</IsOfficialTemplate><KitName>k</KitName></ExperimentDetails>");
    });
    EXPECT_NE(log.find("[warning] - Unable to parse experiment details"), std::string::npos) << log;
    EXPECT_EQ(broken.infos.experimentId, L"E1");
    EXPECT_EQ(broken.infos.mixName, L"m");
    EXPECT_EQ(broken.infos.kitName, L"n.a.");
    EXPECT_EQ(broken.infos.chipHolderId, L"");

    // Without a Timestamp, scannerResolution is still read, but scannerType stays empty. Input
    // that is not XML returns default LumetInfos instead of throwing.
    const auto missingTimestamp = IO::readExperimentDetails(head + L"</ExperimentDetails>");
    EXPECT_EQ(missingTimestamp.infos.scannerResolution, L"R");
    EXPECT_EQ(missingTimestamp.infos.scannerType, L"");
    EXPECT_EQ(IO::readExperimentDetails(L"no xml").infos, Korvan::LibLumet::LumetInfos());
}

TEST(LmxChipDetails, PositionsAndFaults)
{
    // A missing HolderPositionNo raises RuntimeError; a position that is not a number raises
    // std::invalid_argument.
    EXPECT_EQ(IO::readChipPositions(L"<ChipDetails ChipPositionNo=\"2\" HolderPositionNo=\"3\"/>"), (std::pair<std::uint64_t, std::uint64_t>{2, 3}));
    EXPECT_THROW(IO::readChipPositions(L"<ChipDetails ChipPositionNo=\"2\"/>"), Utils::RuntimeError);
    EXPECT_THROW(IO::readChipPositions(L"<ChipDetails ChipPositionNo=\"x\" HolderPositionNo=\"1\"/>"), std::invalid_argument);
}

TEST(LmxChamberForm, ChannelsSampleTypesAndFaults)
{
    // In version 1, ids 1 to 3 go to channels 0, 2 and 4. S is type 3 with its concentration of
    // 12.5. U, even with "none", and N, even with 100, are types 0 and 1 with no concentration.
    // Dilution is always 2.5.
    const auto old = IO::readChamberFormChannels(
        chamberForm(L"Version=\"1\"", chamberFluorophore(1, L"S", L"12.5") + chamberFluorophore(2, L"U", L"none") + chamberFluorophore(3, L"N")));
    EXPECT_EQ(old, (std::map<std::uint64_t, ChamberChannelData>{
                       {0, {3, 12.5, 2.5}}, {2, {0, std::nullopt, 2.5}}, {4, {1, std::nullopt, 2.5}}}));
    // In version 3 the same three ids land on keys 0, 1 and 2.
    const auto later = IO::readChamberFormChannels(
        chamberForm(L"Version=\"3\"", chamberFluorophore(1, L"P") + chamberFluorophore(2, L"U") + chamberFluorophore(3, L"N")));
    EXPECT_EQ((std::vector<std::uint64_t>{later.begin()->first, std::next(later.begin())->first, later.rbegin()->first}),
              (std::vector<std::uint64_t>{0, 1, 2}));

    // Type S needs a numeric concentration, so "none" is refused.
    EXPECT_THROW(IO::readChamberFormChannels(chamberForm(L"", chamberFluorophore(1, L"S", L"none"))), std::invalid_argument);
    try {
        IO::readChamberFormChannels(chamberForm(L"", chamberFluorophore(1, L"X")));
        ADD_FAILURE() << "a wrong letter accepted";
    } catch (const Utils::RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Invalid Type string: X");
    }
    // A chamber form without Fluorophores, or id 9 in version 2, raises RuntimeError.
    EXPECT_THROW(IO::readChamberFormChannels(L"<ChamberForm SampleID=\"S\"/>"), Utils::RuntimeError);
    EXPECT_THROW(IO::readChamberFormChannels(chamberForm(L"Version=\"2\"", chamberFluorophore(9, L"U"))), Utils::RuntimeError);
}

TEST(LmxDisplayResults, EveryQualityFlagCounts)
{
    // Flags are keyed by their Name attribute, whatever the element's name. The second Focus
    // replaces the first, leaving two indicators, with Focus at Yellow and 3.
    const auto quality = IO::readDisplayResults(
        L"<DisplayResults ColoredGeneralQualityFlag=\"Yellow\"><QualityFlags>"
        L"<A Name=\"Focus\" Color=\"Green\" Score=\"1\"/><B Name=\"Count\" Color=\"Red\" Score=\"2\"/>"
        L"<A Name=\"Focus\" Color=\"Yellow\" Score=\"3\"/></QualityFlags></DisplayResults>");
    EXPECT_EQ(quality.flag, L"Yellow");
    EXPECT_EQ(quality.indicators.size(), 2U);
    EXPECT_EQ(quality.indicators.at(L"Focus"), (std::pair<std::wstring, std::wstring>{L"Yellow", L"3"}));
    // A missing ColoredGeneralQualityFlag throws.
    EXPECT_ANY_THROW(IO::readDisplayResults(L"<DisplayResults><QualityFlags/></DisplayResults>"));
}

// Under a decimal comma, as a Qt application runs for many users: the numbers of the forms keep
// their point, and a number with anything around it is refused, never read as its first part.
TEST(LmxForms, NumbersAreReadWholeWithAPointUnderADecimalCommaLocale)
{
    // If the locale cannot be installed, the guard reports it and the test ends early.
    Korvan::TestSupport::DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    struct Case
    {
        std::wstring text;
        std::optional<double> value;
    };
    // Surrounding spaces, a sign and an exponent are accepted. A comma, grouping, trailing text,
    // an inner space, empty text, nan, inf and hex are all refused.
    const Case cases[] = {
        {L"0.1", 0.1}, {L"1234.5", 1234.5}, {L" 2.5 ", 2.5}, {L"+1e3", 1000.0}, {L"0,1", {}}, {L"1,234.5", {}},
        {L"0.1x", {}},  {L"12 34", {}},      {L"", {}},        {L"nan", {}},      {L"inf", {}}, {L"0x10", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        // Built by hand, because chamberFluorophore fixes DilutionFactor at 2.5.
        const std::wstring dilution = L"<Fluorophore FluorophoreID=\"1\" SampleType=\"U\" StandardConcentration=\"100\" "
                                      L"DilutionFactor=\"" + c.text + L"\"/>";
        // Uses type S, the only type shown above to keep a reference concentration.
        const std::wstring concentration = chamberFluorophore(1, L"S", c.text);
        const std::wstring scanning = L"<ScanningForm Version=\"2\" ZValue=\"" + c.text + L"\"><Channels/></ScanningForm>";
        if (c.value) {
            EXPECT_EQ(IO::readChamberFormChannels(chamberForm(L"", dilution)).at(0).dilutionFactor, *c.value);
            EXPECT_EQ(IO::readChamberFormChannels(chamberForm(L"", concentration)).at(0).referenceConcentration, *c.value);
            EXPECT_EQ(IO::readScanningForm(scanning).focus, *c.value);
        } else {
            EXPECT_THROW(IO::readChamberFormChannels(chamberForm(L"", dilution)), std::invalid_argument);
            EXPECT_THROW(IO::readChamberFormChannels(chamberForm(L"", concentration)), std::invalid_argument);
            EXPECT_THROW(IO::readScanningForm(scanning), std::invalid_argument);
        }
    }
}

TEST(LmxForms, WholeNumbersAreReadWholeAndPositive)
{
    struct Case
    {
        std::string text;
        std::optional<std::uint64_t> value;
    };
    // unsignedNumber trims spaces but refuses a sign, even "+3", as well as a fraction, empty
    // text, trailing text and hex.
    const Case cases[] = {{"12", 12}, {" 7 ", 7}, {"12x", {}}, {"-1", {}}, {"+3", {}}, {"1.0", {}}, {"", {}}, {"0x10", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value)
            EXPECT_EQ(IO::FormTree::unsignedNumber(c.text), *c.value);
        else
            EXPECT_THROW(IO::FormTree::unsignedNumber(c.text), std::invalid_argument);
    }
    // 2^64 is one past the largest std::uint64_t value.
    EXPECT_THROW(IO::FormTree::unsignedNumber("18446744073709551616"), std::out_of_range);
}
