#pragma once

#include "libzavcore/experimentfile.h"
#include "libzavcore/zipstorage.h"

#include "support/tempfolder.h"
#include "support/zavdatabuilder.h"

#include <gtest/gtest.h>

#include <memory>

// Writes a built archive to a temporary file and opens a reader on it; a later open replaces
// the earlier archive and reader.
class ArchiveFixture : public ::testing::Test
{
protected:
    Korvan::LibZavCore::IO::ExperimentFile& open(const Korvan::TestSupport::ZavDataBuilder& builder)
    {
        m_file.reset();
        builder.write(m_path);
        m_file = std::make_unique<Korvan::LibZavCore::IO::ExperimentFile>(std::make_unique<Korvan::LibZavCore::IO::ZipStorage>(m_path.wstring()));
        return *m_file;
    }

    Korvan::TestSupport::TempFolder m_folder;
    std::filesystem::path m_path = m_folder.file("run.zavdata");
    std::unique_ptr<Korvan::LibZavCore::IO::ExperimentFile> m_file;
};

template <typename T>
std::wstring errorOf(const Korvan::LibZavCore::Result<T>& result)
{
    return result.has_value() ? L"<success>" : result.error().message;
}
