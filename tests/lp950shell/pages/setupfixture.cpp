/*
 * Builds the shared test experiments for the setup-page tests and the gtest fixture that loads
 * them. setupRun starts from patternRun with identical chambers. It then rewrites the per-channel
 * exposures, each chamber's infos and display position, installs the protocols from twoProtocols
 * and clears the modified flag last. SetupFixture owns a records-service stub and a data set:
 * SetUp loads four chambers and pools the last two, while loadRegulated loads a regulated
 * experiment for a logged-in user.
 */
#include "lp950shell/pages/setupfixture.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"

#include "libzavcore/partitionprogram.h"
#include "libelectronicrecords/signature.h"

#include "libzavcore/protocol.h"

namespace Korvan::TestSupport {

namespace {

namespace Zav = LibZavCore;

// Key 2 gets a name, an empty partition program and a program of one first step followed by the
// loop. Key 7 keeps no name and holds a single step.
LibLumetQt::Data::Protocols twoProtocols()
{
    LibLumetQt::Data::Protocols protocols;
    auto amplification = Zav::Protocol::create();
    amplification->setName(L"Amplification");
    amplification->setPartitionProgram(Zav::PartitionProgram{});
    // The inner list repeats its two steps 40 times, then is nested as the second element of the
    // outer list, which runs once.
    const Zav::ThermalStepList loop{{Zav::ThermalStep{95.0, 30, 2.5}, Zav::ThermalStep{60.0, 45, 1.5}}, 40};
    amplification->setThermocyclingProgram(Zav::ThermalStepList{{Zav::ThermalStep{95.0, 600, 2.5}, loop}, 1});
    protocols.emplace(LibLumetQt::Data::ProtocolKey(2), std::move(amplification));

    auto plain = Zav::Protocol::create();
    plain->setThermocyclingProgram(Zav::ThermalStepList{{Zav::ThermalStep{50.0, 60, 1.0}}, 1});
    protocols.emplace(LibLumetQt::Data::ProtocolKey(7), std::move(plain));
    return protocols;
}

} // namespace

LibLumetQt::IO::LoadedExperiment setupRun(std::size_t chambers, const std::vector<std::uint64_t>& channels,
                                          std::optional<LibElectronicRecords::RegulatoryData> records)
{
    // Every chamber is a copy of this one pattern, so all chambers start with the same values.
    const PatternChamber chamber{{{0, 20}, {1, 10}, {3, 5}}, std::nullopt, 1.0};
    auto loaded = patternRun(std::vector<PatternChamber>(chambers, chamber), channels, {}, std::move(records));
    LibLumetQt::Data::Experiment& experiment = loaded.experiment;
    const std::uint64_t exposures[] = {100, 200, 50};
    // Exposures go by position in channels, keyed by channel id: with {0, 2, 4}, channel 0 gets
    // 100, 2 gets 200 and 4 gets 50, and a fourth channel or later gets 10.
    for (std::size_t c = 0; c < channels.size(); ++c)
        experiment.channelValues().exposureTimes[channels[c]] = c < 3 ? exposures[c] : 10;
    for (std::size_t c = 0; c < chambers; ++c) {
        LibLumet::LumetInfos& infos = experiment.chamberInfos(LibLumet::Index(c));
        infos.chipType = std::nullopt;
        infos.scannerType = L"LP950";
        infos.mixName = L"Mix-A";
        infos.templateName = L"Std-1";
        // As a reader numbers them: the user order of the rows.
        experiment.chamber(LibLumet::Index(c)).displayPosition = c + 1;
    }
    experiment.setProtocols(twoProtocols());
    // Cleared after every edit above, so a test starts from an experiment reported as unmodified.
    experiment.setModified(false);
    return loaded;
}

// Members are initialised in declaration order, so ownedDataSet exists before dataSet binds to it.
SetupFixture::SetupFixture(bool regulated)
    : stub(std::make_unique<LibElectronicRecords::Testing::InstalledStub>(regulated))
    , ownedDataSet(std::make_unique<LibLumetQt::Data::ExperimentDataSet>())
    , dataSet(*ownedDataSet)
{
}

void SetupFixture::SetUp()
{
    // A widget application must exist before the tests build any page.
    ensureWidgetApplication();
    dataSet.loadExperiment(setupRun(4));
    // Pooling goes through the data set after the load, since it needs the loaded chambers.
    dataSet.createPooling({LibLumet::Index(2), LibLumet::Index(3)});
}

void SetupFixture::loadRegulated(std::vector<LibElectronicRecords::Permission> permissions, bool isSigned)
{
    // ASSERT_TRUE in a void helper returns only from this function, so the calling test goes on
    // unless it checks for a fatal failure.
    ASSERT_TRUE(stub->service.isRegulated());
    stub->logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", std::move(permissions), L"Analyst"});
    std::optional<LibElectronicRecords::Signature> signature;
    if (isSigned)
        signature = LibElectronicRecords::Signature{L"bob", 1700000005000, L"Approved"};
    auto loaded = setupRun(4, {0, 2, 4}, LibElectronicRecords::RegulatoryData(signature, {}));
    // Unlike SetUp, the pooling is put on the experiment before the data set loads it.
    loaded.experiment.addPooling({LibLumet::Index(2), LibLumet::Index(3)});
    dataSet.loadExperiment(std::move(loaded));
}

std::vector<std::wstring> SetupFixture::auditMessages() const
{
    std::vector<std::wstring> messages;
    for (const auto& entry : dataSet.experiment().auditTrail())
        messages.push_back(entry.message);
    return messages;
}

} // namespace Korvan::TestSupport
