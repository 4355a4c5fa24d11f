/*
 * Reads the experiment-level and chip-level XML forms into model records through FormTree.
 * channelOfNumber and checkedChannel turn each form's 1-based channel numbers into checked ids;
 * the mapping depends on form kind, Version and element count. Three readers run inside
 * wrappingXmlFaults, so XML-library faults become a RuntimeError with that reader's prefix.
 * readExperimentDetails instead swallows any failure and returns what it read so far.
 */
#include "liblumetqt/io/lmx/experimentforms.h"

#include "liblumetqt/io/lmx/formtree.h"
#include "liblumetqt/io/lmx/lmxarchivereader.h"
#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "libutils/korvanversion.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QCoreApplication>

#include <optional>

namespace Korvan::LibLumetQt::IO {

namespace {

using FormTree::Tree;

// Which channel a form's 1-based number names: version-1 forms of three channels used 0, 2 and
// 4, version-1 scanning forms counted down from 7. None for an element the form's shape skips.
enum class FormKind { Experiment, Scanning, Chamber };

// Version 1 with three elements maps experiment numbers 1, 2, 3 to 0, 2, 4 and scanning numbers 7,
// 6, 5 to 0, 2, 4 (14 - 2n). Version 1 with six maps experiment n to n - 1 and scanning 7 ... 2 to
// 0 ... 5. Version 2 gives n - 1. For the experiment and scanning kinds any other shape yields
// none. Results may be negative; checkedChannel refuses those.
std::optional<std::int64_t> channelOfNumber(FormKind kind, std::uint64_t version, std::uint64_t count, std::uint64_t number)
{
    const auto n = static_cast<std::int64_t>(number);
    if (kind == FormKind::Chamber)
        return version == 1 && count == 3 ? 2 * n - 2 : n - 1;
    if (version == 1 && count == 3)
        return kind == FormKind::Experiment ? 2 * (n - 1) : 14 - 2 * n;
    if (version == 1 && count == 6)
        return kind == FormKind::Experiment ? n - 1 : 7 - n;
    if (version == 2)
        return n - 1;
    return std::nullopt;
}

// Refuses a negative id or one isValidChannelId rejects, naming the attribute after the reader's
// prefix, e.g. "Unable to retrieve exposure times: IlluminationID names no channel".
std::uint64_t checkedChannel(std::int64_t channel, const std::wstring& failure, const std::string& attribute)
{
    if (channel < 0 || !isValidChannelId(static_cast<std::size_t>(channel)))
        throw LibUtils::RuntimeError(failure + LibUtils::fromUtf8(attribute) + L" names no channel");
    return static_cast<std::uint64_t>(channel);
}

// A root without Version is version 1; a present Version must be a whole number, or the
// conversion's error is thrown.
std::uint64_t formVersion(const Tree& root)
{
    return FormTree::unsignedNumber(FormTree::optionalAttribute(root, "Version").value_or("1"));
}

std::size_t childCount(const Tree& element, const std::string& name)
{
    return element.count(name);
}

QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Three fixed version-1 codes are replaced by fixed texts; any other code is kept as written.
std::wstring versionOneColor(const std::wstring& code)
{
    if (code == L"#FF0000FF")
        return L"#2B4B9B";
    if (code == L"#FF00FF00")
        return L"#67B32E";
    if (code == L"#FFFF0000")
        return L"#E52620";
    return code;
}

std::wstring versionOneColorName(std::uint64_t fluorophoreId)
{
    if (fluorophoreId == 1)
        return translated("Blue").toStdWString();
    if (fluorophoreId == 2)
        return translated("Green").toStdWString();
    return translated("Red").toStdWString();
}

// Runs read and returns its result. Only XML-library faults, such as a missing path or text that
// is no XML, are rewrapped with the failure prefix and the library's message. Conversion errors
// and RuntimeErrors such as checkedChannel's pass through unchanged.
template <typename Read>
auto wrappingXmlFaults(const std::wstring& failure, Read&& read)
{
    try {
        return read();
    } catch (const boost::property_tree::ptree_error& error) {
        throw LibUtils::RuntimeError(failure + LibUtils::fromUtf8Lossy(error.what()));
    }
}

// Only the exact texts true, 1, false and 0 are accepted; anything else, e.g. "True", throws, and
// readExperimentDetails then stops reading there.
bool booleanText(const std::wstring& text)
{
    if (text == L"true" || text == L"1")
        return true;
    if (text == L"false" || text == L"0")
        return false;
    throw std::invalid_argument("not a boolean");
}

// Text that yields no version, or whose parsing throws, gives the fixed fallback below instead of
// an error.
LibUtils::KorvanVersion softwareVersion(const std::wstring& text)
{
    try {
        if (auto version = LibUtils::parseGenerationVersion(LibUtils::toUtf8(text)))
            return *version;
    } catch (const std::exception&) {
        // A number beyond 32 bits is no version either.
    }
    return {0, 0, 0, 3};
}

} // namespace

ExperimentFormContent readExperimentForm(const std::wstring& text)
{
    const std::wstring failure = L"Unable to retrieve fluorophore data: ";
    return wrappingXmlFaults(failure, [&] {
        const Tree document = FormTree::parseForm(text);
        const Tree& root = document.get_child("ExperimentForm");
        ExperimentFormContent content;
        content.comments = FormTree::wideAttribute(root, "Comments");
        // A missing ChipType reads as lumbra, and a name chipTypeFromName does not recognise falls
        // back to Lumbra at the end rather than failing.
        const std::wstring chipTypeName = LibUtils::fromUtf8(FormTree::optionalAttribute(root, "ChipType").value_or("lumbra"));
        const std::uint64_t version = formVersion(root);
        const Tree& fluorophores = root.get_child("Fluorophores");
        const std::size_t count = childCount(fluorophores, "Fluorophore");
        for (const auto& [name, fluorophore] : fluorophores) {
            if (name != "Fluorophore")
                continue;
            Data::ExperimentChannel channel;
            channel.fluorophore = FormTree::wideAttribute(fluorophore, "Name");
            const std::uint64_t number = FormTree::unsignedNumber(FormTree::attribute(fluorophore, "FluorophoreID"));
            channel.targetId = FormTree::wideAttribute(fluorophore, "TargetID");
            const std::wstring colorCode = FormTree::wideAttribute(fluorophore, "ColorID");
            // Name, FluorophoreID, TargetID and ColorID are read before this skip, so an element
            // that maps to no channel must still carry them all.
            const auto id = channelOfNumber(FormKind::Experiment, version, count, number);
            if (!id)
                continue;
            // Version 1 with three elements names channels by number (1 Blue, 2 Green, otherwise
            // Red) and replaces fixed colour codes. Version 1 with six names them
            // Channel_<number>, e.g. Channel_4. Only version 2 reaches the last branch, since
            // every other shape was skipped above, and it reads ColorName.
            if (version == 1 && count == 3) {
                channel.color = versionOneColor(colorCode);
                channel.name = versionOneColorName(number);
            } else if (version == 1) {
                channel.color = colorCode;
                channel.name = translated("Channel_%1").arg(number).toStdWString();
            } else {
                channel.color = colorCode;
                channel.name = FormTree::wideAttribute(fluorophore, "ColorName");
            }
            content.channels.insert_or_assign(checkedChannel(*id, failure, "FluorophoreID"), std::move(channel));
        }
        content.chipType = static_cast<std::int32_t>(LibLumet::chipTypeFromName(chipTypeName).value_or(LibLumet::ChipType::Lumbra));
        return content;
    });
}

ScanningFormContent readScanningForm(const std::wstring& text)
{
    const std::wstring failure = L"Unable to retrieve exposure times: ";
    return wrappingXmlFaults(failure, [&] {
        const Tree document = FormTree::parseForm(text);
        const Tree& root = document.get_child("ScanningForm");
        ScanningFormContent content;
        content.focus = FormTree::realNumber(FormTree::attribute(root, "ZValue"));
        const std::uint64_t version = formVersion(root);
        const Tree& channels = root.get_child("Channels");
        const std::size_t count = childCount(channels, "Channel");
        for (const auto& [name, channel] : channels) {
            if (name != "Channel")
                continue;
            // Both attributes are read before the skip, but ExposureTime is converted only for
            // kept channels.
            const std::string illumination = FormTree::attribute(channel, "IlluminationID");
            const std::string exposure = FormTree::attribute(channel, "ExposureTime");
            const auto id = channelOfNumber(FormKind::Scanning, version, count, FormTree::unsignedNumber(illumination));
            if (!id)
                continue;
            content.exposureTimes.insert_or_assign(checkedChannel(*id, failure, "IlluminationID"),
                                                   FormTree::unsignedNumber(exposure));
        }
        return content;
    });
}

ExperimentFormHeader checkExperimentForm(const LmxArchiveReader& archive)
{
    const std::wstring name = L"ExperimentForm.xml";
    // Only this presence check gets a readable error; a malformed form or a missing Fluorophores
    // element throws the XML library's own fault.
    if (!archive.holds(name))
        throw LibUtils::RuntimeError(L"Unable to find experiment form in " + archive.path().toStdWString());
    const Tree document = FormTree::parseForm(archive.readText(name));
    const Tree& root = document.get_child("ExperimentForm");
    const std::uint64_t version = formVersion(root);
    return ExperimentFormHeader{version == 1, childCount(root.get_child("Fluorophores"), "Fluorophore")};
}

ExperimentDetailsContent readExperimentDetails(const std::wstring& text)
{
    ExperimentDetailsContent content;
    LibLumet::LumetInfos& infos = content.infos;
    // Fields are filled in the order below, so a failure keeps every field set before it and
    // leaves the rest at their defaults. ExperimentID, SerialNumber, ScannerResolution and
    // Timestamp are required, and a missing one stops reading there.
    try {
        const Tree document = FormTree::parseForm(text);
        const Tree& root = document.get_child("ExperimentDetails");
        infos.experimentId = FormTree::wideText(root, "ExperimentID");
        infos.serialNumber = FormTree::wideText(root, "SerialNumber");
        infos.scannerResolution = FormTree::wideText(root, "ScannerResolution");
        infos.softwareVersion = softwareVersion(FormTree::optionalWideText(root, "SoftwareVersion").value_or(L"Unknown"));
        infos.softwareName = FormTree::optionalWideText(root, "SoftwareCommercialName").value_or(L"Unknown");
        infos.timestamp = FormTree::wideText(root, "Timestamp");
        infos.userName = FormTree::optionalWideText(root, "UserName").value_or(L"");
        infos.scannerType = FormTree::optionalWideText(root, "ScannerType").value_or(L"Korim3");
        infos.mixName = FormTree::optionalWideText(root, "MixName").value_or(L"n.a.");
        infos.templateName = FormTree::optionalWideText(root, "TemplateName").value_or(L"n.a.");
        infos.isOfficialTemplate = booleanText(FormTree::optionalWideText(root, "IsOfficialTemplate").value_or(L"false"));
        infos.kitName = FormTree::optionalWideText(root, "KitName").value_or(L"n.a.");
        infos.chipHolderId = FormTree::optionalWideText(root, "ChipHolderID").value_or(L"n.a.");
        // Each non-attribute, non-comment child of Poolings is a pooling whatever its name, and
        // each of its children's text is one chamber label; a pooling with no children adds an
        // empty list.
        if (const auto poolings = root.get_child_optional("Poolings")) {
            for (const auto& [poolingName, pooling] : *poolings) {
                if (poolingName == "<xmlattr>" || poolingName == "<xmlcomment>")
                    continue;
                std::vector<std::wstring> labels;
                for (const auto& [chamberName, chamber] : pooling)
                    if (chamberName != "<xmlattr>" && chamberName != "<xmlcomment>")
                        labels.push_back(LibUtils::fromUtf8(chamber.data()));
                content.poolings.push_back(std::move(labels));
            }
        }
        // Read last, so any earlier failure leaves it empty.
        content.regulatoryUid = FormTree::optionalWideText(root, "RegulatoryUid").value_or(L"");
    } catch (const std::exception&) {
        LibUtils::log(L"Unable to parse experiment details", LibUtils::Severity::warning);
    }
    return content;
}

std::pair<std::uint64_t, std::uint64_t> readChipPositions(const std::wstring& text)
{
    // Only the XML access is wrapped; the numbers are converted after it, so a bad number throws
    // the standard conversion's error rather than the prefixed one.
    const auto [chip, holder] = wrappingXmlFaults(L"Unable to retrieve chamber data for: ", [&] {
        const Tree document = FormTree::parseForm(text);
        const Tree& root = document.get_child("ChipDetails");
        return std::pair{FormTree::attribute(root, "ChipPositionNo"), FormTree::attribute(root, "HolderPositionNo")};
    });
    return {FormTree::unsignedNumber(chip), FormTree::unsignedNumber(holder)};
}

} // namespace Korvan::LibLumetQt::IO
