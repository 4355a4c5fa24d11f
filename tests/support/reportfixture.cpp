/*
 * Builds the eight-chamber run that report tests read: a generic loaded run gets its name, two
 * protocols, per-chamber details, poolings, one more population and its electronic records written
 * over it. Options change only chip type, chamber names, poolings, signature and audit length.
 * runBesideEventLoop then lets report work finish on another thread while Qt events are still
 * delivered on the calling one.
 */
#include "support/reportfixture.h"

#include "liblumetqt/model/protocolutils.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "support/datasetfixtures.h"

#include "libelectronicrecords/regulatorydata.h"

#include <boost/property_tree/ptree.hpp>

#include <QCoreApplication>

#include <chrono>
#include <future>

namespace Korvan::TestSupport {

using LibLumetQt::Data::ProtocolKey;

LibLumetQt::IO::LoadedExperiment reportFixture(const ReportFixtureOptions& options)
{
    // Eight chambers, each built from the same ChamberCounts {2, 10}; the per-chamber tables below
    // are indexed 0 to 7 to match.
    auto loaded = loadedRun(std::vector<ChamberCounts>(8, {2, 10}));
    auto& experiment = loaded.experiment;
    experiment.name = L"Fixture";
    experiment.channelValues().exposureTimes = {{0, 100}, {2, 200}, {4, 300}};

    LibLumetQt::Data::Protocols protocols;
    auto standard = LibZavCore::Protocol::create();
    standard->setName(L"Standard");
    standard->setPartitionProgram(LibZavCore::PartitionProgram{boost::property_tree::ptree()});
    // The inner list repeats its two steps 40 times; the outer list runs one long first step and
    // then that loop, once.
    LibZavCore::ThermalStepList loop{{LibZavCore::ThermalStep{95.0, 15, 2.5}, LibZavCore::ThermalStep{60.0, 60, 1.5}}, 40};
    standard->setThermocyclingProgram(LibZavCore::ThermalStepList{{LibZavCore::ThermalStep{95.0, 600, 2.5}, loop}, 1});
    protocols.emplace(ProtocolKey(3), std::move(standard));
    auto fast = LibZavCore::Protocol::create();
    fast->setTag(L"FAST");
    protocols.emplace(ProtocolKey(5), std::move(fast));
    experiment.setProtocols(std::move(protocols));

    // Parallel tables with one column per chamber index: chamber 6 has no protocol, and chamber 7
    // sits alone in holder 2.
    const wchar_t* chips[] = {L"C1", L"C1", L"C1", L"C1", L"C2", L"C2", L"C3", L"C4"};
    const std::uint64_t chipPositions[] = {1, 1, 1, 1, 2, 2, 3, 4};
    const std::uint64_t holders[] = {1, 1, 1, 1, 1, 1, 1, 2};
    const std::optional<ProtocolKey> protocolOf[] = {ProtocolKey(3), ProtocolKey(3), ProtocolKey(3), ProtocolKey(3),
                                                     ProtocolKey(5), ProtocolKey(5), std::nullopt,   ProtocolKey(3)};
    for (std::size_t c = 0; c < 8; ++c) {
        auto& chamber = experiment.chamber(LibLumet::Index(c));
        chamber.chipId = chips[c];
        // at() throws std::out_of_range when the options give fewer than eight names.
        chamber.chamberId = options.chamberNames.at(c);
        chamber.sampleName = L"S" + std::to_wstring(c + 1);
        chamber.protocolKey = protocolOf[c];
        auto& infos = chamber.infos;
        // Reset first, so an empty options.chipType leaves every chamber with no chip type rather
        // than any earlier value.
        infos.chipType.reset();
        if (options.chipType)
            infos.chipType = static_cast<LibLumet::ChipType>(*options.chipType);
        infos.holderPosition = holders[c];
        infos.chipPosition = chipPositions[c];
        infos.scannerType = L"LP950";
        infos.serialNumber = L"SN-17";
        infos.userName = L"scanner.op";
        infos.timestamp = L"2026-01-02T03:04:05";
        infos.softwareVersion = LibUtils::KorvanVersion(2, 4, 1, 3);
        infos.mixName = L"Mix A";
        infos.templateName = L"";
    }
    for (const auto& pooling : options.poolings) {
        std::vector<LibLumet::Index> chambers;
        for (const auto chamber : pooling)
            chambers.emplace_back(chamber);
        experiment.addPooling(std::move(chambers));
    }
    const auto second = experiment.addPopulation();
    experiment.population(second).name = "P1";
    experiment.population(second).zones = LibLumetQt::Zoning::zonesPositiveInChannel(3, 1);

    std::vector<LibElectronicRecords::AuditTrailEntry> audit;
    // Audit times run 0, 60 000, 120 000, ..., one step of 60 000 per entry, and the texts are
    // numbered from 1.
    for (std::size_t entry = 0; entry < options.auditEntries; ++entry)
        audit.emplace_back(static_cast<std::int64_t>(entry) * 60'000, L"akowalska",
                           L"Change number " + std::to_wstring(entry + 1));
    std::optional<LibElectronicRecords::Signature> signature;
    if (options.signature)
        signature = LibElectronicRecords::Signature{L"Anna Kowalska", 0, L"Approval"};
    experiment.regulatoryData() = LibElectronicRecords::RegulatoryData(signature, std::move(audit));
    // Cleared last, so the fixture starts unmodified whatever the edits above recorded.
    experiment.setModified(false);
    return loaded;
}

std::wstring runBesideEventLoop(const std::function<std::wstring()>& work)
{
    // launch::async runs the work on a new thread. Polling every 5 ms and processing events here
    // lets the work wait on anything this thread's event loop must deliver. get() rethrows any
    // exception the work threw.
    auto done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return done.get();
}

} // namespace Korvan::TestSupport
