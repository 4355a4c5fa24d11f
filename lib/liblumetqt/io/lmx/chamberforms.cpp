/*
 * Turns a chamber's two XML forms into model records: ChamberForm text becomes sample data keyed
 * by channel id, and display-results text becomes a quality flag with its indicators. The channel
 * reader first collects raw attribute strings inside a try that rewraps XML-library faults. It
 * then converts and maps them outside that try, so conversion errors reach the caller unwrapped.
 */
#include "liblumetqt/io/lmx/chamberforms.h"

#include "liblumetqt/io/lmx/formtree.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <string>
#include <tuple>
#include <vector>

namespace Korvan::LibLumetQt::IO {

namespace {

const std::wstring chamberDataFailure = L"Unable to retrieve chamber data for: ";

struct FluorophoreTexts
{
    std::string number;
    std::wstring sampleType;
    std::string concentration;
    std::string dilution;
};

} // namespace

std::map<std::uint64_t, Data::ChamberChannelData> readChamberFormChannels(const std::wstring& text)
{
    std::uint64_t version = 1;
    std::vector<FluorophoreTexts> fluorophores;
    try {
        const FormTree::Tree document = FormTree::parseForm(text);
        const FormTree::Tree& root = document.get_child("ChamberForm");
        const FormTree::Tree& list = root.get_child("Fluorophores");
        // A missing Version attribute reads as version 1; a Version that is no whole number throws
        // the conversion's error, which the catch below does not take.
        version = FormTree::unsignedNumber(FormTree::optionalAttribute(root, "Version").value_or("1"));
        for (const auto& [name, fluorophore] : list) {
            if (name != "Fluorophore")
                continue;
            fluorophores.push_back({FormTree::attribute(fluorophore, "FluorophoreID"),
                                    FormTree::wideAttribute(fluorophore, "SampleType"),
                                    FormTree::attribute(fluorophore, "StandardConcentration"),
                                    FormTree::attribute(fluorophore, "DilutionFactor")});
        }
    } catch (const boost::property_tree::ptree_error& error) {
        throw LibUtils::RuntimeError(chamberDataFailure + LibUtils::fromUtf8Lossy(error.what()));
    }

    std::map<std::uint64_t, Data::ChamberChannelData> channels;
    for (const FluorophoreTexts& texts : fluorophores) {
        Data::ChamberChannelData data;
        data.sampleType = channelTypeFromString(texts.sampleType);
        // The concentration text is converted only for standard samples; for any other type it is
        // never parsed, so it may hold anything.
        if (channelTypeToString(data.sampleType) == L"S")
            data.referenceConcentration = FormTree::realNumber(texts.concentration);
        data.dilutionFactor = FormTree::realNumber(texts.dilution);
        const auto number = static_cast<std::int64_t>(FormTree::unsignedNumber(texts.number));
        // Version 1 with exactly three Fluorophore elements uses every second channel: numbers 1,
        // 2, 3 give 0, 2, 4. Every other form maps n to n - 1. Number 0 gives -2 or -1 and is
        // refused below.
        const std::int64_t channel = version == 1 && fluorophores.size() == 3 ? 2 * number - 2 : number - 1;
        if (channel < 0 || !isValidChannelId(static_cast<std::size_t>(channel)))
            throw LibUtils::RuntimeError(chamberDataFailure + L"FluorophoreID " + LibUtils::fromUtf8(texts.number)
                                         + L" names no channel");
        // A repeated number overwrites the earlier entry, so the last element for a channel wins.
        channels.insert_or_assign(static_cast<std::uint64_t>(channel), data);
    }
    return channels;
}

Data::ChamberQuality readDisplayResults(const std::wstring& text)
{
    const FormTree::Tree document = FormTree::parseForm(text);
    const FormTree::Tree& root = document.get_child("DisplayResults");
    Data::ChamberQuality quality;
    quality.flag = FormTree::wideAttribute(root, "ColoredGeneralQualityFlag");
    for (const auto& [name, flag] : root.get_child("QualityFlags")) {
        // Every other child of QualityFlags is read as an indicator whatever its name, and it must
        // carry Name, Color and Score; a repeated Name keeps the last one's pair.
        if (name == "<xmlattr>" || name == "<xmlcomment>")
            continue;
        quality.indicators.insert_or_assign(FormTree::wideAttribute(flag, "Name"),
                                            std::pair{FormTree::wideAttribute(flag, "Color"), FormTree::wideAttribute(flag, "Score")});
    }
    return quality;
}

} // namespace Korvan::LibLumetQt::IO
