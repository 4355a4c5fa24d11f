/*
 * Exercises setUpRegulatoryService, which picks a test service, a research service or a client of
 * the data service from the command-line switches, the regulated flag and an INI settings file
 * under PROGRAMDATA/Hollin. Each case points PROGRAMDATA, PUBLIC or HOME at a fresh TempFolder
 * through ScopedEnvironment before the call, because the paths are read from the environment at
 * that moment. Cases then write the settings and key files, call the set-up, and check either the
 * returned service and holder or the exact error text. They also check the process-wide
 * Records::userService, fileService and userManagement pointers. Data-service cases run a
 * FakeDataService on loopback and count the requests it records, to tell whether a host was
 * refused before anything was sent.
 */
#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/lumetdataserviceapi.h"
#include "liblumetqt/regulated/brandfolders.h"
#include "liblumetqt/regulated/regulatorydataservice.h"
#ifdef KORVAN_TEST_SERVICES
#include "liblumetqt/regulated/fakeregulatoryservice.h"
#endif
#include "support/fakedataservice.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::RegulatoryDataService;
using Korvan::TestSupport::TempFolder;
namespace Records = Korvan::LibElectronicRecords;

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnvironment
{
public:
    // The old value is copied into a std::string before setenv runs, because the pointer returned
    // by getenv may not stay valid once the variable changes. A value of nullopt unsets the
    // variable; an empty string sets it to empty.
    ScopedEnvironment(const char* name, std::optional<std::string> value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Restores the value seen at construction. Nested objects for the same name are destroyed in
    // reverse order, so each one puts back what the next outer one had set.
    ~ScopedEnvironment()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    // Empty when the variable did not exist at construction, which makes the destructor unset it
    // rather than set it to an empty string.
    std::optional<std::string> m_old;
};

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Missing leaves only the folder, NoHost writes a host that reduces to nothing, and Unreadable
// puts a folder at the file's path.
enum class Ini { Missing, Valid, NoHost, Unreadable };

// Writes the settings file where the set-up looks for it, under the PROGRAMDATA folder the caller
// has set. The folder is created in every case, so Missing means that only the file is absent.
void writeIni(const TempFolder& programData, Ini ini)
{
    const auto folder = programData.path() / "Hollin";
    std::filesystem::create_directories(folder);
    const auto file = folder / "LP950DataService.ini";
    switch (ini) {
    case Ini::Missing:
        break;
    case Ini::Valid:
        Korvan::TestSupport::writeFile(file, "[Network]\nhost=https://records.example.test/\nport=8443\n");
        break;
    case Ini::NoHost:
        // "host=/" loses its trailing slash when read (see ReadsHostAndBaseAddress), so the host
        // is empty and the result is the same as having no host line.
        Korvan::TestSupport::writeFile(file, "[Network]\nhost=/\nport=8443\n");
        break;
    case Ini::Unreadable:
        std::filesystem::create_directories(file); // a folder where the file should be
        break;
    }
}

} // namespace

// Which service starts, for every combination of switches, edition and settings file.
TEST(RegulatoryServiceSetUp, DecisionTable)
{
    // FakeUnavailable and SquishUnavailable name rows that use a switch: they expect an error in
    // builds without the test services, and the matching service in builds with them.
    enum class Outcome { FakeUnavailable, SquishUnavailable, Research, NoHost, Unreadable, NoSigningKey };
    struct Row
    {
        std::vector<std::string> arguments;
        bool regulated;
        Ini ini;
        Outcome outcome;
    };
    // The first element of each argument vector stands where the program name goes, so only the
    // later elements are switches.
    const std::vector<std::string> none{"lp950analysis"};
    const std::vector<std::string> fake{"lp950analysis", "--fake-regulatory"};
    const std::vector<std::string> squish{"lp950analysis", "--squish-regulatory"};
    const std::vector<std::string> both{"lp950analysis", "--squish-regulatory", "--fake-regulatory"};
    // Near-miss spellings (other case, a value attached, a trailing space, a single dash) must be
    // ignored, so these rows expect the same outcome as passing no switch.
    const std::vector<std::string> lookalikes{"lp950analysis", "--Fake-Regulatory", "--fake-regulatory=1", "--squish-regulatory ", "-fake-regulatory"};

    std::vector<Row> rows;
    // Builds 37 rows, 8 for each of the four settings cases and 5 more. With any switch, the
    // outcome does not depend on the edition or the settings file, and "both" resolves to the fake
    // service. Without a switch, the research edition ignores the settings file entirely.
    for (const Ini ini : {Ini::Missing, Ini::Valid, Ini::NoHost, Ini::Unreadable}) {
        for (const bool regulated : {false, true}) {
            rows.push_back({fake, regulated, ini, Outcome::FakeUnavailable});
            rows.push_back({squish, regulated, ini, Outcome::SquishUnavailable});
            rows.push_back({both, regulated, ini, Outcome::FakeUnavailable});
        }
        rows.push_back({none, false, ini, Outcome::Research});
        rows.push_back({lookalikes, false, ini, Outcome::Research});
    }
    // A missing file gives the same "no host" error as an empty host, so the set-up reads an
    // absent file as empty settings.
    rows.push_back({none, true, Ini::Missing, Outcome::NoHost});
    rows.push_back({none, true, Ini::NoHost, Outcome::NoHost});
    rows.push_back({none, true, Ini::Unreadable, Outcome::Unreadable});
    // A valid file has no signingKeyFile line, so checking passes the host and port and stops at
    // the signing key.
    rows.push_back({none, true, Ini::Valid, Outcome::NoSigningKey});
    rows.push_back({lookalikes, true, Ini::Valid, Outcome::NoSigningKey});

    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "arguments " << row.arguments.size() << " last " << row.arguments.back() << " regulated "
                                        << row.regulated << " ini " << static_cast<int>(row.ini));
        // Each row gets its own folder. The environment object is declared after it, so
        // PROGRAMDATA is restored before the folder is removed.
        TempFolder programData;
        ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
        writeIni(programData, row.ini);
        const QString iniPath = toQString(programData.path() / "Hollin" / "LP950DataService.ini");

        auto result = setUpRegulatoryService(row.regulated, row.arguments, "", nullptr);
#ifdef KORVAN_TEST_SERVICES
        if (row.outcome == Outcome::FakeUnavailable || row.outcome == Outcome::SquishUnavailable) {
            ASSERT_TRUE(result.has_value()) << result.error().toStdString();
            EXPECT_EQ(Records::userService(), result->service());
            EXPECT_EQ(Records::userManagement(), result->holder());
            EXPECT_NE(Records::fileService(), nullptr);
            // A test service switches on regulated mode even when the research edition was asked
            // for.
            EXPECT_TRUE(isRegulated()); // whatever the edition
            // The fake and squish services are told apart only by dynamic type, since both are
            // installed the same way.
            const bool isFake = dynamic_cast<RegulatoryDataService::FakeRegulatoryService*>(result->service()) != nullptr;
            EXPECT_EQ(isFake, row.outcome == Outcome::FakeUnavailable);
            continue;
        }
#endif
        if (row.outcome == Outcome::Research) {
            ASSERT_TRUE(result.has_value()) << result.error().toStdString();
            ASSERT_NE(result->holder(), nullptr);
            ASSERT_NE(result->service(), nullptr);
            EXPECT_EQ(Records::userManagement(), result->holder());
            EXPECT_EQ(Records::userService(), result->service());
            EXPECT_NE(Records::fileService(), nullptr);
            EXPECT_FALSE(isRegulated());
            EXPECT_FALSE(result->holder()->currentUser().has_value());
            // The research file service answers new_uid with an error value carrying this message
            // instead of a uid.
            EXPECT_EQ(Records::fileService()->new_uid().get().error().message, L"RuoService::new_uid should not be called");
            // Replacing the expected value destroys the holder and service it owned. The global
            // pointers are then null, which shows that the globals live only as long as the
            // returned result.
            result = std::unexpected(QString()); // destroys the services
            EXPECT_EQ(Records::userService(), nullptr);
            EXPECT_EQ(Records::userManagement(), nullptr);
            continue;
        }
        // Every failure must leave all three global pointers null, so a failed set-up installs
        // nothing.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(Records::userService(), nullptr);
        EXPECT_EQ(Records::fileService(), nullptr);
        EXPECT_EQ(Records::userManagement(), nullptr);
        const QString message = result.error();
        switch (row.outcome) {
        case Outcome::FakeUnavailable:
            EXPECT_EQ(message, "The in-memory test service (--fake-regulatory) is not available in this build.");
            break;
        case Outcome::SquishUnavailable:
            EXPECT_EQ(message, "The test-automation service (--squish-regulatory) is not available in this build.");
            break;
        case Outcome::NoHost:
            EXPECT_EQ(message, "No host address for the LP950 Data Service in " + iniPath + " file.");
            break;
        case Outcome::Unreadable:
            EXPECT_EQ(message, "Unable to read the LP950 Data Service settings file " + iniPath + ".");
            break;
        case Outcome::NoSigningKey:
            EXPECT_EQ(message, "No signing key file for the LP950 Data Service in " + iniPath + " file.");
            break;
        // Research rows were handled above; this case only keeps the switch complete over the
        // enum.
        case Outcome::Research:
            break;
        }
    }
}

TEST(RegulatoryServiceSetUp, SettingsValuesAreValidated)
{
    struct Row
    {
        std::string ini;
        QString message; // empty: accepted (the signing key is then found missing)
    };
    const QString badHost = "Invalid host address \"%1\" for the LP950 Data Service in %2 file.";
    const QString badPort = "Invalid port \"%1\" for the LP950 Data Service in %2 file.";
    const QString noHost = "No host address for the LP950 Data Service in %1 file.";
    const QString badTimeout = "Invalid time-out \"%1\" for the setting \"%2\" of the LP950 Data Service in %3 file: give whole "
                               "seconds from 1 to 600.";
    const QString plainHttp = "The host \"%1\" in %2 (setting \"host\" of the group [Network]) is refused: the LP950 Data "
                              "Service is reached with https, or with http only on this computer (localhost, 127.0.0.0/8 or ::1).";
    const QString noScheme = "The host \"%1\" in %2 (setting \"host\" of the group [Network]) has no scheme: write it with "
                             "https://, or with http:// for a service on this computer (localhost, 127.0.0.0/8 or ::1).";
    const std::vector<Row> rows{
        {"[Network]\nhost=http://127.0.0.1\n", {}},
        {"[Network]\nhost=http://127.200.1.9:8080\n", {}},
        {"[Network]\nhost=http://localhost\nport=8080\n", {}},
        {"[Network]\nhost=http://LocalHost/\n", {}},
        {"[Network]\nhost=http://[::1]:8080\n", {}},
        {"[Network]\nhost=localhost\nport=8080\n", noScheme.arg("localhost", "%1")},
        {"[Network]\nhost=http://10.0.0.5\n", plainHttp.arg("http://10.0.0.5", "%1")},
        {"[Network]\nhost=http://records.example.test\n", plainHttp.arg("http://records.example.test", "%1")},
        {"[Network]\nhost=records.example.test///\nport=8080\n", noScheme.arg("records.example.test", "%1")},
        {"[Network]\nhost=http://128.0.0.1\n", plainHttp.arg("http://128.0.0.1", "%1")},
        {"[Network]\nhost=http://localhost.example.test\n", plainHttp.arg("http://localhost.example.test", "%1")},
        {"[Network]\nhost=http://[::2]\n", plainHttp.arg("http://[::2]", "%1")},
        {"[Network]\nhost=https://records.example.test/api/\n", {}},
        {"[Network]\nhost=https://records.example.test:9000\n", {}},
        {"[Network]\nhost=https://records.example.test\nport=\n", {}},
        {"[network]\nhost=https://records.example.test\n", noHost},
        {"[Other]\nhost=https://records.example.test\n", noHost},
        {"[Network]\nhost=///\n", noHost},
        {"[Network]\nport=8080\n", noHost},
        {"", noHost},
        {"\xff\xfe garbage\n", noHost},
        {"[Network]\nhost=ftp://records.example.test\n", badHost.arg("ftp://records.example.test")},
        {"[Network]\nhost=file:///etc\n", badHost.arg("file:///etc")},
        {"[Network]\nhost=https://user:pw@records.example.test\n", badHost.arg("https://user:pw@records.example.test")},
        {"[Network]\nhost=\"https://records.example.test?x=1\"\n", badHost.arg("https://records.example.test?x=1")},
        {"[Network]\nhost=\"records example\"\n", badHost.arg("records example")},
        {"[Network]\nhost=https://records.example.test\nport=80a\n", badPort.arg("80a")},
        {"[Network]\nhost=https://records.example.test\nport=0\n", badPort.arg("0")},
        {"[Network]\nhost=https://records.example.test\nport=65536\n", badPort.arg("65536")},
        {"[Network]\nhost=https://records.example.test\nport=-1\n", badPort.arg("-1")},
        {"[Network]\nhost=https://records.example.test:9000\nport=8080\n", badPort.arg("8080")},
        {"[Network]\nhost=https://records.example.test/api\nport=8080\n", badPort.arg("8080")},
        {"[Network]\nhost=https://records.example.test\nconnectTimeout=5\nrequestTimeout=600\n", {}},
        {"[Network]\nhost=https://records.example.test\nconnectTimeout=0\n", badTimeout.arg("0", "connectTimeout")},
        {"[Network]\nhost=https://records.example.test\nrequestTimeout=601\n", badTimeout.arg("601", "requestTimeout")},
        {"[Network]\nhost=https://records.example.test\nrequestTimeout=2.5\n", badTimeout.arg("2.5", "requestTimeout")},
        {"[Network]\nhost=https://records.example.test\nrequestTimeout=-3\n", badTimeout.arg("-3", "requestTimeout")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ini);
        TempFolder programData;
        ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
        std::filesystem::create_directories(programData.path() / "Hollin");
        Korvan::TestSupport::writeFile(programData.path() / "Hollin" / "LP950DataService.ini", row.ini);
        const QString iniPath = toQString(programData.path() / "Hollin" / "LP950DataService.ini");

        // Regulated with no switch and no signingKeyFile line, so accepted settings always end at
        // the "No signing key file" error.
        const auto result = setUpRegulatoryService(true, {"lp950analysis"}, "", nullptr);
        ASSERT_FALSE(result.has_value());
        if (row.message.isEmpty())
            EXPECT_TRUE(result.error().startsWith("No signing key file")) << result.error().toStdString();
        else
            EXPECT_EQ(result.error(), row.message.arg(iniPath));
    }
}

TEST(RegulatoryServiceSetUp, UnreadableSettingsFileIsReported)
{
    // Root can read a file whatever its permission bits, so the unreadable case cannot be produced
    // and the test is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    TempFolder programData;
    ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
    const auto file = programData.path() / "Hollin" / "LP950DataService.ini";
    std::filesystem::create_directories(file.parent_path());
    Korvan::TestSupport::writeFile(file, "[Network]\nhost=https://records.example.test\n");
    // Removing every permission makes opening the file fail while it still exists, unlike the
    // folder-in-place case of the decision table.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    const auto result = setUpRegulatoryService(true, {"lp950analysis"}, "", nullptr);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Unable to read the LP950 Data Service settings file " + toQString(file) + ".");
    // Read access is restored so the content can be checked and the temporary folder can be
    // removed.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    // The set-up must not rewrite or reset a settings file it failed to read.
    EXPECT_EQ(Korvan::TestSupport::readFile(file), "[Network]\nhost=https://records.example.test\n"); // nothing written
}

TEST(RegulatoryServiceSetUp, ReadsHostAndBaseAddress)
{
    struct Row
    {
        const char* ini;
        const char* host;
        const char* baseAddress;
    };
    // The base address is the host, then ":" and the port when the port is non-empty. An empty
    // host still gives ":1", so emptiness has to be caught elsewhere (the set-up reports it as "no
    // host").
    const std::vector<Row> rows{
        {"[Network]\nhost=http://h/\nport=8080\n", "http://h", "http://h:8080"},
        {"[Network]\nhost=http://h///\n", "http://h", "http://h"},
        {"[Network]\nhost=http://h\nport=\n", "http://h", "http://h"},
        {"[Network]\nhost=/\nport=1\n", "", ":1"},
        {"[Network]\nport=1\n", "", ":1"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ini);
        TempFolder folder;
        Korvan::TestSupport::writeFile(folder.file("s.ini"), row.ini);
        QSettings settings(toQString(folder.file("s.ini")), QSettings::IniFormat);
        EXPECT_EQ(readHost(settings), row.host);
        EXPECT_EQ(readBaseAddress(settings), row.baseAddress);
        // Both readers must close any group they open, or later reads from the same settings would
        // land inside [Network].
        EXPECT_TRUE(settings.group().isEmpty());
    }
}

// userBrandFolder returns PUBLIC/Hollin/<name> and creates it. A second call gives the same path
// and keeps what is inside. An empty PUBLIC falls back to HOME.
TEST(BrandFolders, UserFolderIsCreatedOnceUnderPublicOrHome)
{
    TempFolder publicFolder;
    TempFolder home;
    {
        ScopedEnvironment pub("PUBLIC", publicFolder.path().string());
        ScopedEnvironment homeVariable("HOME", home.path().string());
        const QString first = userBrandFolder("LP950 Analysis");
        EXPECT_EQ(first, toQString(publicFolder.path() / "Hollin" / "LP950 Analysis"));
        EXPECT_TRUE(QFileInfo(first).isDir());
        Korvan::TestSupport::writeFile(publicFolder.path() / "Hollin" / "LP950 Analysis" / "keep.txt", "x");
        EXPECT_EQ(userBrandFolder("LP950 Analysis"), first);
        EXPECT_EQ(Korvan::TestSupport::readFile(publicFolder.path() / "Hollin" / "LP950 Analysis" / "keep.txt"), "x");
    }
    {
        // PUBLIC is set to an empty string, not unset, so an empty value has to count as absent
        // for the HOME fallback to be taken.
        ScopedEnvironment pub("PUBLIC", std::string());
        ScopedEnvironment homeVariable("HOME", home.path().string());
        EXPECT_EQ(userBrandFolder("App"), toQString(home.path() / "Hollin" / "App"));
        EXPECT_TRUE(std::filesystem::is_directory(home.path() / "Hollin" / "App"));
    }
}

TEST(BrandFolders, ProgramDataFolderFollowsProgramData)
{
    TempFolder programData;
    ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
    // The folder is PROGRAMDATA/Hollin and is created by the call. A second call returns the same
    // path, and the settings file path is LP950DataService.ini inside it.
    const QDir folder = programDataBrandFolder();
    EXPECT_EQ(folder.absolutePath(), toQString(programData.path() / "Hollin"));
    EXPECT_TRUE(folder.exists());
    EXPECT_EQ(programDataBrandFolder().absolutePath(), folder.absolutePath());
    EXPECT_EQ(dataServiceSettingsPath(), toQString(programData.path() / "Hollin" / "LP950DataService.ini"));
}

namespace {

// A settings file naming a data service on loopback and, when given, a signing key file.
void writeDataServiceIni(const TempFolder& programData, int port, const std::string& keyFileLine)
{
    const auto folder = programData.path() / "Hollin";
    std::filesystem::create_directories(folder);
    // The host has a trailing slash, which is stripped before ":" and the port are appended.
    // keyFileLine must end in a newline or be empty.
    Korvan::TestSupport::writeFile(folder / "LP950DataService.ini",
                                   "[Network]\nhost=http://127.0.0.1/\nport=" + std::to_string(port) + "\n" + keyFileLine);
}

// The application's private key, readable by its owner and group as the installation guide asks;
// the given extra permissions are added.
void writeKeyFile(const std::filesystem::path& file, std::filesystem::perms extra = std::filesystem::perms::none)
{
    using std::filesystem::perms;
    // Uses the private key from FakeDataService::applicationKeys(), the key that the fake
    // service's checks are built around.
    Korvan::TestSupport::writeFile(file, Korvan::TestSupport::FakeDataService::applicationKeys().privatePem);
    // std::filesystem::permissions replaces all bits by default, so the file grants nothing to
    // others unless extra adds it. That is the state the set-up accepts.
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::group_read | extra);
}

} // namespace

TEST(DataServiceStartUp, InstallsTheClientOfTheConfiguredService)
{
    Korvan::TestSupport::FakeDataService service;
    service.start();
    TempFolder programData;
    ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
    // Takes the digits after the last ':' of the base URL as the port. For a base URL ending in
    // ":41234", that gives 41234, which is written into the settings file.
    writeDataServiceIni(programData, std::stoi(service.baseUrl().substr(service.baseUrl().rfind(':') + 1)), "signingKeyFile=keys/app.pem\n");
    // signingKeyFile is relative, so it resolves against the Hollin folder that holds the settings
    // file.
    std::filesystem::create_directories(programData.path() / "Hollin" / "keys");
    writeKeyFile(programData.path() / "Hollin" / "keys" / "app.pem");

    auto result = setUpRegulatoryService(true, {"lp950analysis"}, "", nullptr);
    ASSERT_TRUE(result.has_value()) << result.error().toStdString();
    auto* client = dynamic_cast<Records::LumetDataServiceApi*>(result->service());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->serverAddress(), service.baseUrl());
    EXPECT_EQ(Records::fileService(), static_cast<Records::IFileService*>(client));
    // Start-up makes exactly one public-key request and one version request, no more.
    EXPECT_EQ(service.recorded("/api/authorize/public-key").size(), 1u);
    EXPECT_EQ(service.recorded("/api/version").size(), 1u);
    EXPECT_TRUE(isRegulated());
}

namespace {

// Same parse as above: the integer after the last ':' of the base URL.
int portOf(const Korvan::TestSupport::FakeDataService& service)
{
    return std::stoi(service.baseUrl().substr(service.baseUrl().rfind(':') + 1));
}

// A settings file of the given "Network" lines beside a readable key file "app.pem".
QString writeNetworkSettings(const TempFolder& programData, const std::string& lines)
{
    const auto folder = programData.path() / "Hollin";
    std::filesystem::create_directories(folder);
    Korvan::TestSupport::writeFile(folder / "LP950DataService.ini", "[Network]\n" + lines + "signingKeyFile=app.pem\n");
    writeKeyFile(folder / "app.pem");
    return toQString(folder / "LP950DataService.ini");
}

} // namespace

// A host without a scheme is refused before anything is sent, loopback or not, with or without a
// port of its own; the same hosts with a scheme reach the running service.
TEST(DataServiceStartUp, AHostWithoutASchemeIsRefusedBeforeAnyRequest)
{
    const QString noScheme = "The host \"%1\" in %2 (setting \"host\" of the group [Network]) has no scheme: write it with "
                             "https://, or with http:// for a service on this computer (localhost, 127.0.0.0/8 or ::1).";
    Korvan::TestSupport::FakeDataService service;
    service.start();
    const std::string port = std::to_string(portOf(service));
    const struct
    {
        std::string lines;
        QString refusedHost; // empty: the service is reached
    } rows[] = {
        {"host=127.0.0.1\nport=" + port + "\n", "127.0.0.1"},
        {"host=127.0.0.1/\nport=" + port + "\n", "127.0.0.1"},
        {"host=localhost\nport=" + port + "\n", "localhost"},
        {"host=LOCALHOST\nport=" + port + "\n", "LOCALHOST"},
        {"host=[::1]\nport=" + port + "\n", "[::1]"},
        {"host=127.0.0.1:" + port + "\n", QString::fromStdString("127.0.0.1:" + port)},
        {"host=localhost:" + port + "\n", QString::fromStdString("localhost:" + port)},
        {"host=127.0.0.1\n", "127.0.0.1"},
        {"host=records.example.test\n", "records.example.test"},
        {"host=records.example.test:8443/api\n", "records.example.test:8443/api"},
        {"host=10.0.0.5\nport=8443\n", "10.0.0.5"},
        {"host=http://127.0.0.1\nport=" + port + "\n", {}},
        {"host=http://localhost/\nport=" + port + "\n", {}},
        {"host=http://127.0.0.1:" + port + "\n", {}},
    };
    // One service is shared by all rows, so this running count lets each row check only its own
    // requests. Refused rows must leave the count unchanged, and accepted rows must raise it.
    std::size_t requests = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        TempFolder programData;
        ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
        const QString iniPath = writeNetworkSettings(programData, row.lines);

        const auto result = setUpRegulatoryService(true, {"lp950analysis"}, "", nullptr);
        if (row.refusedHost.isEmpty()) {
            ASSERT_TRUE(result.has_value()) << result.error().toStdString();
            EXPECT_GT(service.recorded().size(), requests);
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), noScheme.arg(row.refusedHost, iniPath));
            EXPECT_EQ(service.recorded().size(), requests); // nothing sent
            EXPECT_EQ(Records::userService(), nullptr);
        }
        // Updated after every row, accepted or refused, so the next row compares against the
        // current total.
        requests = service.recorded().size();
    }
}

// The login pop-up waits as long as the service says; the client says its request time-out, and a
// little more for reading the answer.
TEST(DataServiceStartUp, TheLoginWaitFollowsTheRequestTimeout)
{
    using std::chrono::seconds;
    Korvan::TestSupport::FakeDataService service;
    service.start();
    // Uses a loopback http host, which is allowed, so every row connects and only the time-out
    // lines differ.
    const std::string host = "host=http://127.0.0.1\nport=" + std::to_string(portOf(service)) + "\n";
    const struct
    {
        std::string lines;
        seconds request;
    } rows[] = {
        {host, seconds(30)},
        {host + "requestTimeout=5\n", seconds(5)},
        {host + "requestTimeout=90\n", seconds(90)},
        {host + "connectTimeout=3\nrequestTimeout=600\n", seconds(600)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        TempFolder programData;
        ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
        writeNetworkSettings(programData, row.lines);
        const auto result = setUpRegulatoryService(true, {"lp950analysis"}, "", nullptr);
        ASSERT_TRUE(result.has_value()) << result.error().toStdString();
        const auto wait = result->service()->loginTimeout();
        // The wait is at least the request time-out and at most 5 seconds more, which leaves room
        // for reading the answer.
        EXPECT_GE(wait, row.request);
        EXPECT_LE(wait, row.request + seconds(5));
    }
}

TEST(DataServiceStartUp, ServiceDownOrKeyMissingIsAClearError)
{
    struct Row
    {
        bool serviceUp;
        std::string keyLine;
        QString message; // %1: the key file's path
    };
    const std::vector<Row> rows{
        {false, "signingKeyFile=app.pem\n", QString::fromUtf8("Unable to connect to the lumet\u00ae Data Service")},
        {true, "signingKeyFile=missing.pem\n", "Unable to read the LP950 Data Service signing key file %1."},
        {true, "signingKeyFile=.\n", "Unable to read the LP950 Data Service signing key file %1."},
        {true, "signingKeyFile=open.pem\n", "The LP950 Data Service signing key file %1 is open to every account of this computer. "
                                               "Remove the permissions of the others, for example with: chmod o-rwx %1"},
        {true, "signingKeyFile=writable.pem\n", "The LP950 Data Service signing key file %1 is open to every account of this computer. "
                                                   "Remove the permissions of the others, for example with: chmod o-rwx %1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyLine);
        // A fresh service per row. Even when serviceUp is false it is started, but the settings
        // point at an unused port instead of its own.
        Korvan::TestSupport::FakeDataService service;
        service.start();
        const int port = row.serviceUp ? std::stoi(service.baseUrl().substr(service.baseUrl().rfind(':') + 1))
                                       : Korvan::TestSupport::unusedLoopbackPort();
        TempFolder programData;
        ScopedEnvironment environment("PROGRAMDATA", programData.path().string());
        writeDataServiceIni(programData, port, row.keyLine);
        // All three key files are written in every row; the keyLine decides which one, if any, the
        // settings name.
        writeKeyFile(programData.path() / "Hollin" / "app.pem");
        // Adding read or write for others is enough to refuse the key, with the chmod hint naming
        // the same path twice.
        writeKeyFile(programData.path() / "Hollin" / "open.pem", std::filesystem::perms::others_read);
        writeKeyFile(programData.path() / "Hollin" / "writable.pem", std::filesystem::perms::others_write);
        // The name after '=' is trimmed to drop the trailing newline, then resolved against Hollin
        // the same way the set-up resolves it.
        const QString keyName = QString::fromStdString(row.keyLine.substr(row.keyLine.find('=') + 1)).trimmed();
        const QString keyPath = QDir(toQString(programData.path() / "Hollin")).absoluteFilePath(keyName);

        const auto result = setUpRegulatoryService(true, {"lp950analysis"}, "", nullptr);
        ASSERT_FALSE(result.has_value());
        // Only messages containing %1 get the path, shown with native separators. The connection
        // message is compared as written.
        EXPECT_EQ(result.error(), row.message.contains("%1") ? row.message.arg(QDir::toNativeSeparators(keyPath)) : row.message);
        // As in the decision table, a failure installs neither the user service nor the file
        // service.
        EXPECT_EQ(Records::userService(), nullptr);
        EXPECT_EQ(Records::fileService(), nullptr);
    }
}

// connectToDataService takes the base URL and key text directly, with no settings file or
// PROGRAMDATA involved.
TEST(DataServiceStartUp, ConnectsWithTheKeyItIsGiven)
{
    Korvan::TestSupport::FakeDataService service;
    service.start();
    auto result = connectToDataService(service.baseUrl(), Korvan::TestSupport::FakeDataService::applicationKeys().privatePem);
    ASSERT_TRUE(result.has_value()) << result.error().toStdString();
    EXPECT_NE(dynamic_cast<Records::LumetDataServiceApi*>(result->service()), nullptr);
}
