/*
 * Sets up the I/O menu tests. ioMenuRun builds a two-chamber run, and UrlCatcher intercepts "file"
 * URLs. IoMenuFixture logs a user in and builds the processor over its data set, with helpers that
 * read the audit trail and scripted messages. Members are constructed in declaration order, so
 * Application creates the widget application and registers meta types before anything else is
 * built.
 */
#include "lp950shell/home/iomenufixture.h"

#include "shell/metatypes.h"

#include "liblumetqt/zoning/populationchannels.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"

#include <QColor>
#include <QDesktopServices>

namespace Korvan::TestSupport {

LibLumetQt::IO::LoadedExperiment ioMenuRun(bool records)
{
    using LibLumetQt::Population::Population;
    const std::vector<std::uint64_t> channels{0, 2, 4};
    PatternChamber chamber;
    chamber.counts = {{0, 4}, {1, 3}, {2, 2}, {3, 1}};
    const std::vector<PatternChamber> chambers(2, chamber);
    const std::vector<Population> populations{
        Population(LibLumetQt::Zoning::zonesPositiveInChannel(channels.size(), 0), QStringLiteral("P0"), QColor(Qt::red)),
        Population(LibLumetQt::Zoning::zonesPositiveInChannel(channels.size(), 1), QStringLiteral("P1"), QColor(Qt::blue))};
    auto loaded = patternRun(chambers, channels, populations,
                             records ? std::optional<LibElectronicRecords::RegulatoryData>(LibElectronicRecords::RegulatoryData())
                                     : std::nullopt);
    loaded.experiment.name = L"Run 7";
    loaded.experiment.channelValues() = LibLumetQt::Data::ChannelValues{1.5, {{0, 100}, {2, 200}, {4, 50}}};
    // Cleared after the edits above, so the loaded run starts unmodified.
    loaded.experiment.setModified(false);
    return loaded;
}

UrlCatcher::UrlCatcher()
{
    // Qt calls the slot by the name "open" for every file URL while this object lives.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

IoMenuFixture::Application::Application()
{
    ensureWidgetApplication();
    Gui::registerMetaTypes();
}

IoMenuFixture::IoMenuFixture(bool regulated)
    : m_services(regulated)
{
    m_services.logIn(LibElectronicRecords::User{L"erin", L"Erin Vale", {}, L"Analyst"});
    m_processor = std::make_unique<Gui::IoMenuProcessor>(&m_dataSet, &m_plotExporter, &m_window);
}

IoMenuFixture::~IoMenuFixture()
{
    // Runs before any member is destroyed; the processor was given pointers to the data set, the
    // plot exporter and the window.
    m_processor->waitForReport();
}

void IoMenuFixture::load(LibLumetQt::IO::LoadedExperiment loaded)
{
    m_dataSet.loadExperiment(std::move(loaded));
}

QString IoMenuFixture::path(const std::string& name) const
{
    return QString::fromStdString(m_folder.file(name).string());
}

std::vector<std::wstring> IoMenuFixture::auditMessages() const
{
    std::vector<std::wstring> messages;
    for (const auto& entry : m_dataSet.experiment().auditTrail())
        messages.push_back(entry.message);
    return messages;
}

std::vector<std::wstring> IoMenuFixture::auditMessagesAfter(std::size_t count) const
{
    auto messages = auditMessages();
    // The count is clamped to the list's size: asking after 5 with only 3 messages erases all 3
    // and returns an empty list.
    messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(std::min(count, messages.size())));
    return messages;
}

QString IoMenuFixture::lastMessage() const
{
    // Gives an empty string when no message has been shown yet, instead of reading a missing last
    // entry.
    return m_dialogs.count(ScriptedDialogs::Kind::Message) == 0 ? QString() : m_dialogs.last(ScriptedDialogs::Kind::Message).text;
}

std::size_t IoMenuFixture::messageCount() const
{
    return m_dialogs.count(ScriptedDialogs::Kind::Message);
}

} // namespace Korvan::TestSupport
