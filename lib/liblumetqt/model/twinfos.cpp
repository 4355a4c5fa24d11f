#include "liblumetqt/model/twinfos.h"

#include <QCoreApplication>
#include <QString>

namespace Korvan::Gui {

namespace {

// The edition is chosen when the program is built; the research edition is the default.
#ifdef KORVAN_REGULATED_EDITION
constexpr bool RegulatedEdition = true;
#else
constexpr bool RegulatedEdition = false;
#endif

} // namespace

TWInfos::TWInfos()
    : version(1, 5, 8, 3, 47849)
    , researchUseOnly(1)
    , regulatedEdition(RegulatedEdition)
    , legacyLmxImport(false)
    , softwareName(analysisSoftwareName())
    , controlSoftwareName(Gui::controlSoftwareName())
    , shortName(applicationShortName())
    , catalogueNumber(L"R73921")
    , description(applicationDescription())
    , supportLinks(Gui::supportLinks())
{
}

std::wstring analysisSoftwareName()
{
    return L"LP950 Quellan System Analysis Software";
}

std::wstring applicationShortName()
{
    return L"LP950Analysis";
}

std::wstring instrumentSystemName()
{
    return L"LP950 system";
}

std::wstring controlSoftwareName()
{
    return L"LP950 Quellan System Control Software";
}

std::wstring applicationDescription()
{
    // The blank after "of the" is a no-break space, so the system name never starts a line.
    QString text = QCoreApplication::translate(
        "TWInfos", "The %1 software is the data analysis application of the\u00A0%2.<br>%1 software is used to analyze data "
                   "from the images acquired using the LP950 instrument<br> and the %3 software, and to calculate the "
                   "absolute concentrations of targeted nucleic acids.<br>%1 software is intended for use by laboratory "
                   "personnel trained in the techniques of Vessim Digital PCR®<br>%1 software is intended to be used only "
                   "with %2.<br>");
    text = text.arg(QString::fromStdWString(analysisSoftwareName()))
               .arg(QString::fromStdWString(instrumentSystemName()))
               .arg(QString::fromStdWString(controlSoftwareName()));
    text += QCoreApplication::translate("TWInfos", "For Research Use Only. Not for use in diagnostic procedures.<br>");
    return text.toStdWString();
}

std::map<std::wstring, std::wstring> supportLinks()
{
    // Nothing reads the map yet; the empty key stands for the general support page.
    return {{L"", L"https://www.example.invalid/technical-resources"}};
}

std::wstring versionText(const LibUtils::BuildVersion& version)
{
    return version.toWString();
}

std::wstring shortVersionText(const LibUtils::BuildVersion& version)
{
    return version.version.toWString();
}

} // namespace Korvan::Gui
