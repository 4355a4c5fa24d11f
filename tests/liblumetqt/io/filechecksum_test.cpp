/*
 * Tests fileChecksum, which gives content's MD5 as lower-case hex text from a path or from an open
 * QIODevice and returns a wide error text when reading fails. Known digests are checked both ways
 * over empty, short and multi-piece content. Then come unreadable paths, and FaultyDevice
 * instances that cannot seek back to the start or stop delivering data part way.
 */
#include "liblumetqt/io/filechecksum.h"

#include "support/tempfolder.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Korvan::LibLumetQt::IO::fileChecksum;
using Korvan::TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// 200000 bytes, several read pieces long.
std::string patternBytes()
{
    // Each byte is (i * 31 + 7) & 0xff, for example 7, 38, 69 for i = 0, 1, 2.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31 + 7) & 0xff);
    return bytes;
}

// A device that misbehaves in one chosen way.
class FaultyDevice : public QIODevice
{
public:
    enum class Fault { sequential, readFails, readStopsEarly };

    FaultyDevice(Fault fault, QByteArray data)
        : m_fault(fault)
        , m_data(std::move(data))
    {
    }
    // Only the sequential fault reports itself as sequential, so fileChecksum cannot seek back to
    // the start.
    bool isSequential() const override { return m_fault == Fault::sequential; }
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // The faults strike half way, after some content was read successfully.
        const qint64 half = m_data.size() / 2;
        qint64 end = m_data.size();
        // The sequential device hands over all its data. The other two deliver the first half, 500
        // of 1000 bytes here, then return -1 for readFails or 0 for readStopsEarly.
        if (m_fault != Fault::sequential) {
            if (m_offset >= half)
                return m_fault == Fault::readFails ? -1 : 0;
            end = half;
        }
        const qint64 count = std::min(max, end - m_offset);
        std::copy_n(m_data.constData() + m_offset, count, out);
        m_offset += count;
        return count;
    }
    // Writing is refused; the device is only ever read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Fault m_fault;
    QByteArray m_data;
    qint64 m_offset = 0;
};

} // namespace

// Expected digests computed independently with md5sum over the same bytes.
TEST(FileChecksum, KnownBytesGiveTheirMd5ByPathAndByDevice)
{
    struct Case
    {
        std::string bytes;
        std::wstring digest;
    };
    const Case cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {"Droplets in chambers\n", L"aa56ba0ac16964eee3108a9b059605d0"},
        {patternBytes(), L"6b97b51c82a3b6527cf89ebb6f420651"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        // Traced by size, so a failing case shows which content it was.
        SCOPED_TRACE(c.bytes.size());
        const fs::path path = folder.file("content.bin");

        // As the save sequence hands it over: just written, standing at its end.
        QFile file(QString::fromStdString(path.string()));
        // After writing, the file is open read-write and positioned at its end. fileChecksum must
        // read it all from the start and leave it open at its end.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.bytes.data(), qint64(c.bytes.size())), qint64(c.bytes.size()));
        const auto byDevice = fileChecksum(&file);
        ASSERT_TRUE(byDevice.has_value()) << std::string(byDevice.error().begin(), byDevice.error().end());
        EXPECT_EQ(*byDevice, c.digest);
        EXPECT_TRUE(file.isOpen());
        EXPECT_TRUE(file.atEnd());
        file.close();

        // The same bytes read by path after the device is closed must give the same digest.
        const auto byPath = fileChecksum(path.wstring());
        ASSERT_TRUE(byPath.has_value());
        EXPECT_EQ(*byPath, c.digest);
    }
}

TEST(FileChecksum, UnreadablePathsNameThePathAndCreateNothing)
{
    TempFolder folder;
    const fs::path missing = folder.file("missing.lmr");
    // A missing file and a folder both fail to read. The message starts with the path and ends
    // with the platform's reason.
    for (const fs::path& path : {missing, folder.path()}) {
        const auto result = fileChecksum(path.wstring());
        ASSERT_FALSE(result.has_value());
        const std::wstring prefix = L"Error while reading " + path.wstring() + L": ";
        EXPECT_EQ(result.error().substr(0, prefix.size()), prefix);
        EXPECT_GT(result.error().size(), prefix.size()) << "the platform's reason follows";
    }
    // Checking a missing path must not create it.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(FileChecksum, DevicesThatCannotBeReadWholeGiveErrors)
{
    const QByteArray data(1000, 'x');
    // A sequential device fails when the device is reset to its start; devices that fail or stop
    // early report a load failure.
    const std::pair<FaultyDevice::Fault, std::wstring> cases[] = {
        {FaultyDevice::Fault::sequential, L"Fail to reset the IO device"},
        {FaultyDevice::Fault::readFails, L"Fail to load data for checksum"},
        {FaultyDevice::Fault::readStopsEarly, L"Fail to load data for checksum"},
    };
    for (const auto& [fault, text] : cases) {
        FaultyDevice device(fault, data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        EXPECT_EQ(fileChecksum(&device), std::unexpected(text));
    }

    // A buffer never opened and one opened write-only both cannot be read, and both give the load
    // failure.
    QBuffer closed;
    EXPECT_EQ(fileChecksum(&closed), std::unexpected(std::wstring(L"Fail to load data for checksum")));
    QBuffer writeOnly;
    writeOnly.open(QIODevice::WriteOnly);
    EXPECT_EQ(fileChecksum(&writeOnly), std::unexpected(std::wstring(L"Fail to load data for checksum")));
}
