/*
 * Shared setup for the zoning panel tests. It makes sure a widget application exists, logs in a
 * user with ValidateExperiment permission, and loads a synthetic pattern run with the given
 * channels, chambers and populations into the data set. Helpers then read the experiment's audit
 * trail and count the messages the scripted dialogs recorded.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"

#include "liblumetqt/zoning/zoning.h"

#include <algorithm>
#include <map>

namespace Korvan::TestSupport {

namespace Records = LibElectronicRecords;

void ZoningPanelFixture::SetUp()
{
    ensureWidgetApplication();
}

void ZoningPanelFixture::load(const std::vector<std::uint64_t>& channels, std::size_t chambers, bool mayAnalyse,
                              const std::vector<LibLumetQt::Population::Population>& populations)
{
    stub.logIn(Records::User{L"erin", L"Erin Analyst", {Records::Permission::ValidateExperiment}, L"Analyst"});
    std::map<std::uint64_t, std::size_t> counts;
    // One entry per channel pattern, 2^n for n channels: channels 0 and 2 give patterns 0 to 3,
    // each with 4 droplets in every chamber.
    for (std::uint64_t pattern = 0; pattern < (std::uint64_t(1) << channels.size()); ++pattern)
        counts[pattern] = 4;
    std::vector<PatternChamber> run(chambers, PatternChamber{counts, std::nullopt, 1.0});
    dataSet.loadExperiment(patternRun(run, channels, populations, Records::RegulatoryData(std::nullopt, {})));
    // A signed experiment is closed to analysis, whoever is logged in.
    if (!mayAnalyse) {
        ASSERT_TRUE(dataSet.experiment().sign(L"Reviewed").has_value());
    }
}

std::vector<std::wstring> ZoningPanelFixture::auditTrail() const
{
    std::vector<std::wstring> messages;
    for (const auto& entry : dataSet.experiment().auditTrail())
        messages.push_back(entry.message);
    return messages;
}

std::wstring ZoningPanelFixture::lastAudit() const
{
    const auto trail = auditTrail();
    // An empty trail gives an empty string rather than failing.
    return trail.empty() ? std::wstring() : trail.back();
}

std::size_t ZoningPanelFixture::messages(LibLumetGui::MessageKind kind) const
{
    // Counts only message calls of the given kind; questions and modal dialogs are not included.
    return std::size_t(std::count_if(dialogs.calls().begin(), dialogs.calls().end(), [kind](const ScriptedDialogs::Call& call) {
        return call.kind == ScriptedDialogs::Kind::Message && call.message.kind == kind;
    }));
}

} // namespace Korvan::TestSupport
