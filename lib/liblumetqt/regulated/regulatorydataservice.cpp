/*
 * Chooses, checks and publishes the regulatory service for one run. setUpRegulatoryService takes a
 * test double when a test switch is given and the build holds them, or the research-use service
 * outside the regulated edition. Otherwise it reads the Network group of the data-service settings
 * file and checks, in this order, the host, its scheme, plain-http locality, the port, the
 * time-outs and the signing key, then hands them to connectToDataService. Each refusal goes
 * through refuse, which logs a line and yields the translated message; each success goes through
 * install, whose RegulatoryServices publishes the pointers process-wide in its constructor and
 * withdraws them in its destructor.
 */
#include "liblumetqt/regulated/regulatorydataservice.h"

#include "libelectronicrecords/lumetdataserviceapi.h"
#include "libelectronicrecords/ruoservice.h"
#include "libhttpclient/httpclient.h"
#include "liblumetqt/regulated/brandfolders.h"
#include "libutils/log.h"
#include "libutils/textconversion.h"

#ifdef KORVAN_TEST_SERVICES
#include "liblumetqt/regulated/fakeregulatoryservice.h"
#include "liblumetqt/regulated/squishregulatoryservice.h"
#endif

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace Korvan::LibLumetQt::RegulatoryDataService {

using LibElectronicRecords::IFileService;
using LibElectronicRecords::IUserService;
using LibElectronicRecords::UserManagement;
using LibUtils::Severity;

namespace {

const QString NetworkGroup = QStringLiteral("Network");
const std::wstring SettingsProblemLog = L"Unable to retrieve connection parameters from the LP950DataService.ini file";

// Logs the English line at error severity and returns the translated message as an unexpected
// value, which converts to SetUpResult at the call site, so each failing check is a single return
// statement.
std::unexpected<QString> refuse(const std::wstring& logLine, QString message)
{
    LibUtils::log(logLine, Severity::error);
    return std::unexpected(std::move(message));
}

// Service must derive from both IFileService and IUserService: one object serves both roles.
template <typename Service>
SetUpResult install(std::unique_ptr<Service> service)
{
    // The file-service pointer is taken before release hands ownership to the user-service
    // pointer; RegulatoryServices then owns the object once, and this pointer stays valid exactly
    // as long as that owner lives.
    IFileService* fileService = service.get();
    std::unique_ptr<IUserService> userService(service.release());
    return RegulatoryServices(std::make_unique<UserManagement>(), std::move(userService), fileService);
}

// A test switch matches only when written exactly; "--fake-regulatory=1" is another argument.
bool hasSwitch(const std::vector<std::string>& arguments, const std::string& name)
{
    return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
}

// The client sends credentials to this address, so only a plain http(s) address with a host is
// accepted: no user part, query or fragment, no blanks or control characters.
bool isValidHost(const QString& host)
{
    // Blanks and control characters are refused before parsing, whatever QUrl would make of them.
    if (std::any_of(host.begin(), host.end(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
        return false;
    const QUrl url(host.contains(QStringLiteral("://")) ? host : QStringLiteral("http://") + host, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty()
        && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

// The client takes only a full address: a bare "localhost" or "127.0.0.1" would pass here and then
// fail every request.
bool hasScheme(const QString& host)
{
    const int end = host.indexOf(QStringLiteral("://"));
    return end > 0 && QUrl(host, QUrl::StrictMode).scheme().size() == end;
}

// Credentials and tokens travel to the host: plain http is only for a service on this computer.
bool isSecureOrLocal(const QString& host)
{
    const QUrl url(host, QUrl::StrictMode);
    return url.scheme().toLower() == QStringLiteral("https") || LibHttpClient::isLoopbackHost(url.host().toStdString());
}

bool isValidPort(const QString& port, const QString& baseAddress)
{
    // With no port setting the host address stands as it is.
    if (port.isEmpty())
        return true;
    // Only ASCII digits are allowed, because toInt alone would also accept a sign such as "+80".
    if (!std::all_of(port.begin(), port.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return false;
    bool ok = false;
    const int number = port.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        return false;
    // The port is appended to the host: a host that ends in a path or a port of its own would
    // turn it into something else.
    const QUrl url(baseAddress.contains(QStringLiteral("://")) ? baseAddress : QStringLiteral("http://") + baseAddress, QUrl::StrictMode);
    return url.isValid() && url.port() == number;
}

// A PEM key file is a few kilobytes; anything much larger is not one.
constexpr qint64 MaximumKeyFileSize = 64 * 1024;

// The signing key named by "signingKeyFile" (relative to the settings file's folder), or the
// message why it cannot be had. Nothing when the settings name no key file.
std::optional<std::expected<std::string, QString>> readSigningKey(const QString& named, const QString& settingsPath)
{
    // No key file named: the caller keeps the key it was handed.
    if (named.isEmpty())
        return std::nullopt;
    // A relative name is resolved against the settings file's folder, not the current directory.
    const QString path = QFileInfo(named).isAbsolute() ? named : QFileInfo(settingsPath).absoluteDir().absoluteFilePath(named);
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    QFile file(path);
    // The size is checked before anything is read, so an oversized file is never loaded. Not a
    // regular file, too large and not openable all give the same message.
    if (!info.isFile() || info.size() > MaximumKeyFileSize || !file.open(QIODevice::ReadOnly))
        return std::unexpected(QObject::tr("Unable to read the LP950 Data Service signing key file %1.").arg(shown));
    // As ssh does with its keys: a key every account may read (or replace) is no private key any more.
    if (info.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)) {
        return std::unexpected(QObject::tr("The LP950 Data Service signing key file %1 is open to every account of this computer. "
                                           "Remove the permissions of the others, for example with: chmod o-rwx %1")
                                   .arg(shown));
    }
    const QByteArray bytes = file.readAll();
    // An empty file is reported as unreadable instead of replacing the caller's key with nothing.
    if (bytes.isEmpty())
        return std::unexpected(QObject::tr("Unable to read the LP950 Data Service signing key file %1.").arg(shown));
    // The bytes are kept as they are, line breaks included; nothing is trimmed.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Opens and closes the group on every call, so calls are independent and the settings object is
// left at its top level; a missing key gives an empty string.
QString settingsText(QSettings& settings, const QString& key)
{
    settings.beginGroup(NetworkGroup);
    const QString text = settings.value(key).toString();
    settings.endGroup();
    return text;
}

// The longest time-out a setting may ask for: ten minutes.
constexpr int MaximumTimeoutSeconds = 600;

// A time-out setting in whole seconds (1 to 600), the default when absent, or nothing when invalid.
std::optional<std::chrono::milliseconds> readTimeout(QSettings& settings, const QString& key, std::chrono::milliseconds fallback)
{
    // Surrounding blanks are trimmed here, unlike for the port.
    const QString text = settingsText(settings, key).trimmed();
    if (text.isEmpty())
        return fallback;
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    bool ok = false;
    const int seconds = text.toInt(&ok);
    // "0" and "601" are refused, while "30" passes and becomes 30000 ms on return.
    if (!ok || seconds < 1 || seconds > MaximumTimeoutSeconds)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

} // namespace

RegulatoryServices::RegulatoryServices(std::unique_ptr<UserManagement> holder, std::unique_ptr<IUserService> service,
                                       IFileService* fileService)
    : m_holder(std::move(holder))
    , m_service(std::move(service))
{
    // Publication happens as soon as the object exists. fileService is not owned here; through
    // install it points into the object that m_service owns.
    LibElectronicRecords::publishRegulatoryServices(m_service.get(), fileService, m_holder.get());
}

RegulatoryServices::~RegulatoryServices()
{
    // Withdraws only while the published user service is still this one, so a later publication by
    // another object is left alone. A moved-from object has a null m_service and withdraws
    // nothing.
    if (m_service && LibElectronicRecords::userService() == m_service.get())
        LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
    m_service.reset();
    m_holder.reset();
}

std::optional<QString> refusedTestSwitch(const std::vector<std::string>& arguments)
{
#ifdef KORVAN_TEST_SERVICES
    // Builds with the test services accept the switches, so nothing is refused.
    Q_UNUSED(arguments)
    return std::nullopt;
#else
    // Each refusal is logged as well as returned.
    if (hasSwitch(arguments, "--fake-regulatory")) {
        return refuse(L"The in-memory test service is not available in this build",
                      QObject::tr("The in-memory test service (--fake-regulatory) is not available in this build."))
            .error();
    }
    if (hasSwitch(arguments, "--squish-regulatory")) {
        return refuse(L"The test-automation service is not available in this build",
                      QObject::tr("The test-automation service (--squish-regulatory) is not available in this build."))
            .error();
    }
    return std::nullopt;
#endif
}

QString dataServiceSettingsPath()
{
    return programDataBrandFolder().absoluteFilePath(QStringLiteral("LP950DataService.ini"));
}

QString readHost(QSettings& settings)
{
    QString host = settingsText(settings, QStringLiteral("host"));
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString readBaseAddress(QSettings& settings)
{
    const QString port = settingsText(settings, QStringLiteral("port"));
    const QString host = readHost(settings);
    // The port is appended as written; isValidPort checks it afterwards against this very address.
    return port.isEmpty() ? host : host + QLatin1Char(':') + port;
}

SetUpResult setUpRegulatoryService(bool regulatedEdition, const std::vector<std::string>& arguments,
                                   const std::string& privateKey, QObject* application)
{
#ifdef KORVAN_TEST_SERVICES
    // The test switches are checked before the edition, so they also replace the research-use
    // service.
    if (hasSwitch(arguments, "--fake-regulatory"))
        return install(std::make_unique<FakeRegulatoryService>());
    if (hasSwitch(arguments, "--squish-regulatory"))
        return install(std::make_unique<SquishRegulatoryService>(application));
#else
    // Without the test services a test switch stops the start instead of being ignored.
    Q_UNUSED(application) // the parent of the test-automation service
    if (auto refused = refusedTestSwitch(arguments))
        return std::unexpected(std::move(*refused));
#endif
    // The research edition needs no settings file.
    if (!regulatedEdition)
        return install(std::make_unique<LibElectronicRecords::RuoService>());

    const QString path = dataServiceSettingsPath();
    const QString shownPath = QDir::toNativeSeparators(path);
    const QFileInfo file(path);
    // A missing file is not refused here: QSettings then reads nothing, and the empty host gives
    // the "No host address" message. Only a file that exists but is not a readable regular file is
    // refused now.
    if (file.exists() && (!file.isFile() || !file.isReadable())) {
        return refuse(SettingsProblemLog,
                      QObject::tr("Unable to read the LP950 Data Service settings file %1.").arg(shownPath));
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (settings.status() != QSettings::NoError) {
        return refuse(SettingsProblemLog,
                      QObject::tr("Unable to read the LP950 Data Service settings file %1.").arg(shownPath));
    }
    const QString host = readHost(settings);
    if (host.isEmpty()) {
        return refuse(SettingsProblemLog,
                      QObject::tr("No host address for the LP950 Data Service in %1 file.").arg(shownPath));
    }
    // Validity comes before the scheme test, so a malformed host gets the "invalid" message rather
    // than the scheme hint.
    if (!isValidHost(host)) {
        return refuse(SettingsProblemLog,
                      QObject::tr("Invalid host address \"%1\" for the LP950 Data Service in %2 file.").arg(host, shownPath));
    }
    if (!hasScheme(host)) {
        return refuse(L"Refused the host without a scheme named in the LP950DataService.ini file",
                      QObject::tr("The host \"%1\" in %2 (setting \"host\" of the group [Network]) has no scheme: write it "
                                  "with https://, or with http:// for a service on this computer (localhost, 127.0.0.0/8 "
                                  "or ::1).")
                          .arg(host, shownPath));
    }
    if (!isSecureOrLocal(host)) {
        return refuse(L"Refused the plain http host named in the LP950DataService.ini file",
                      QObject::tr("The host \"%1\" in %2 (setting \"host\" of the group [Network]) is refused: the LP950 Data "
                                  "Service is reached with https, or with http only on this computer (localhost, 127.0.0.0/8 "
                                  "or ::1).")
                          .arg(host, shownPath));
    }
    const QString baseAddress = readBaseAddress(settings);
    // The raw port is read again for the check and for the message.
    const QString port = settingsText(settings, QStringLiteral("port"));
    if (!isValidPort(port, baseAddress)) {
        return refuse(SettingsProblemLog,
                      QObject::tr("Invalid port \"%1\" for the LP950 Data Service in %2 file.").arg(port, shownPath));
    }
    LibHttpClient::RequestLimits limits;
    // Each time-out defaults to the value already in limits, so an absent setting keeps the
    // library's default; the message shows the setting untrimmed.
    for (auto [key, target] : {std::pair{QStringLiteral("connectTimeout"), &limits.connectTimeout},
                               std::pair{QStringLiteral("requestTimeout"), &limits.totalTimeout}}) {
        const auto timeout = readTimeout(settings, key, *target);
        if (!timeout) {
            return refuse(SettingsProblemLog,
                          QObject::tr("Invalid time-out \"%1\" for the setting \"%2\" of the LP950 Data Service in %3 file: give "
                                      "whole seconds from 1 to %4.")
                              .arg(settingsText(settings, key), key, shownPath)
                              .arg(MaximumTimeoutSeconds));
        }
        *target = *timeout;
    }
    // The key that signs record registrations lives in a protected file of this installation,
    // never in the program; a key handed in by the caller serves when the settings name none.
    std::string signingKey = privateKey;
    // A named key file takes precedence over the handed-in key, and failing to read it stops the
    // start even when a key was handed in.
    if (auto read = readSigningKey(settingsText(settings, QStringLiteral("signingKeyFile")), path)) {
        if (!*read)
            return refuse(L"Unable to read the signing key file named in the LP950DataService.ini file", read->error());
        signingKey = std::move(**read);
    }
    if (signingKey.empty()) {
        return refuse(L"No signing key file in the LP950DataService.ini file",
                      QObject::tr("No signing key file for the LP950 Data Service in %1 file.").arg(shownPath));
    }
    LibUtils::log(L"starting the LP950 Data Service API", Severity::info);
    return connectToDataService(baseAddress.toStdString(), signingKey, limits);
}

SetUpResult connectToDataService(std::string baseAddress, const std::string& privateKey, LibHttpClient::RequestLimits limits)
{
    LibElectronicRecords::DataServiceOptions options;
    options.limits = limits;
    auto client = std::make_unique<LibElectronicRecords::LumetDataServiceApi>(std::move(baseAddress), privateKey, options);
    // Waits on the calling thread until setup has finished.
    const auto ready = client->setup().get();
    if (!ready) {
        // The detailed error goes only to the log; the user sees a general message.
        return refuse(L"Error while setting up the connection for the lumet\u00ae Data Service Api : " + ready.error().message,
                      QObject::tr("Unable to connect to the lumet\u00ae Data Service"));
    }
    // Only a client whose setup succeeded is installed and published.
    return install(std::move(client));
}

} // namespace Korvan::LibLumetQt::RegulatoryDataService
