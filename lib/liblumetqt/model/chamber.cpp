/*
 * Holds one chamber's reader data, all moved in through the constructor, which pairs the image
 * list with the channel map's keys in ascending order. Every naming helper builds its text and
 * then passes it through withContext, so setContext changes every name they return.
 */
#include "liblumetqt/model/chamber.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::Data {

namespace {

std::wstring withContext(std::wstring text, const std::wstring& context)
{
    // An empty context adds nothing: "A1-3" with context "run2" gives "A1-3_run2", and with no
    // context it stays "A1-3".
    if (!context.empty())
        text += L"_" + context;
    return text;
}

} // namespace

Chamber::Chamber(std::wstring chipIdText, std::wstring chamberIdText, std::wstring sampleNameText, std::wstring context,
                 LibLumet::DropletColumns droplets, ChannelData channels, std::vector<ArtifactPosition> artifacts,
                 std::vector<QImage> images, std::wstring sourceFile, ChamberQuality quality, LibLumet::LumetInfos details,
                 std::optional<ProtocolKey> protocol, std::optional<double> dropletVolume)
    : chipId(std::move(chipIdText))
    , chamberId(std::move(chamberIdText))
    , sampleName(std::move(sampleNameText))
    , channelData(std::move(channels))
    , infos(std::move(details))
    , protocolKey(protocol)
    , m_context(std::move(context))
    , m_droplets(std::move(droplets))
    , m_artifacts(std::move(artifacts))
    , m_quality(std::move(quality))
    , m_sourceFile(std::move(sourceFile))
    , m_dropletVolume(dropletVolume)
{
    auto image = images.begin();
    // Stops at whichever list ends first: with three channels and two images, the two lowest
    // channel ids get images and the third has none.
    for (auto channel = channelData.begin(); channel != channelData.end() && image != images.end(); ++channel, ++image)
        m_images.emplace(channel->first, std::move(*image));
}

std::wstring Chamber::label() const
{
    return withContext(chipId + L"-" + chamberId, m_context);
}

std::wstring Chamber::displayName() const
{
    return withContext(chipId + L"-" + chamberId + L"_" + sampleName, m_context);
}

std::wstring Chamber::sampleNameWithContext() const
{
    return withContext(sampleName, m_context);
}

const QImage& Chamber::image(std::uint64_t channel) const
{
    const auto found = m_images.find(channel);
    // A channel without an image fails the contract instead of yielding an empty image.
    Expects(found != m_images.end());
    return found->second;
}

bool Chamber::hasImage(std::uint64_t channel) const
{
    return m_images.contains(channel);
}

void Chamber::setContext(std::wstring context)
{
    m_context = std::move(context);
}

} // namespace Korvan::LibLumetQt::Data
