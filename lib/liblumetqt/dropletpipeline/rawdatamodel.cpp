/*
 * Holds a chamber's raw droplets, either borrowed or copied into owned columns, and reports their
 * count.
 */
#include "liblumetqt/dropletpipeline/rawdatamodel.h"

#include <gsl/narrow>

namespace Korvan::LibLumetQt::DropletPipeline {

RawDataModel::RawDataModel(const LibLumet::DropletColumns& droplets)
    : m_droplets(droplets)
{
}

// m_own is declared first, so it exists before m_droplets binds to it.
RawDataModel::RawDataModel(const std::vector<LibLumet::Droplet>& droplets)
    : m_own(std::make_unique<const LibLumet::DropletColumns>(droplets))
    , m_droplets(*m_own)
{
}

std::ptrdiff_t RawDataModel::count() const
{
    return gsl::narrow<std::ptrdiff_t>(m_droplets.size());
}

} // namespace Korvan::LibLumetQt::DropletPipeline
