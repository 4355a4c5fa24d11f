/*
 * Builds three export tables about an experiment's context. The first has one row per chamber,
 * with its identification, protocol, per-channel sample settings and reader information. The
 * second has one row for the experiment, with fluorophores, exposures, thresholding and reader
 * details, and the third has one row for its signature. Each function fills the header first and
 * then pushes rows whose cells must follow the same order, so a column added to a header needs its
 * cell added at the same place in every row. Absent values are written as missingValue or as an
 * empty string.
 */
#include "liblumetqt/export/contexttables.h"

#include "liblumetqt/experimentmvc/audittrailmodel.h"
#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/csvwriter.h"
#include "liblumetqt/export/exporttexts.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/textconversion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace Korvan::LibLumetQt::IO {

namespace {

// A sample type outside the known names, negative ones included, gives missingValue before
// channelTypeToString is reached.
std::wstring sampleTypeText(std::int32_t type)
{
    if (type < 0 || static_cast<std::size_t>(type) >= channelTypeNames.size())
        return missingValue;
    return channelTypeToString(type);
}

} // namespace

ExportTable chamberDetailsTable(const Data::ExperimentDataSet& dataSet, const Gui::TWInfos& infos)
{
    const auto& experiment = dataSet.experiment();
    // This one channel list sets both the per-channel header groups and the cells of every row,
    // which keeps them aligned.
    const auto channels = dataSet.channelIds();
    ExportTable table{L"Chamber_Details",
                      {L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext", L"PoolingID", L"Protocol tag",
                       L"Protocol name"},
                      {},
                      {}};
    // Channels are numbered from 1 in the header: two channels give six columns, Chan1_SampleType
    // to Chan2_DilutionStock.
    for (std::size_t i = 1; i <= channels.size(); ++i) {
        const auto chan = L"Chan" + std::to_wstring(i);
        table.header.push_back(chan + L"_SampleType");
        table.header.push_back(chan + L"_ReferenceConcentrationStock");
        table.header.push_back(chan + L"_DilutionStock");
    }
    table.header.insert(table.header.end(),
                        {L"Experiment ID", infos.controlSoftwareName + L" version", L"Scan timestamp", L"Instrument SN",
                         L"Instrument resolution (microns/pixel)", L"User name", L"ChipHolderID", L"ChipSlotID",
                         L"Nb Manually Removed Droplets", L"Chip Type", L"Droplet Volume (\u00b5l)"});

    // One row per chamber, in the experiment's sorted position order.
    for (const auto position : experiment.sortedChamberPositions()) {
        const auto& chamber = experiment.chamber(position);
        const auto identification = chamberIdentification(chamber);
        XlsxWritter::Row row(identification.begin(), identification.end());
        row.emplace_back(writePoolingId(experiment, position));
        if (const auto* protocol = experiment.chamberProtocol(position)) {
            // A protocol without a tag is written as PROTO followed by its id, e.g. id 7 gives
            // PROTO7.
            row.emplace_back(protocol->second->tag().value_or(L"PROTO" + std::to_wstring(protocol->first.id)));
            row.emplace_back(protocol->second->name());
        } else {
            // Without a protocol, the tag is empty and the name is missingValue.
            row.emplace_back(std::wstring());
            row.emplace_back(missingValue);
        }
        for (const auto channel : channels) {
            const auto found = chamber.channelData.find(channel);
            if (found == chamber.channelData.end()) {
                // A chamber lacking a channel still fills that channel's three columns, so the
                // later cells stay under their headers.
                for (int k = 0; k < 3; ++k)
                    row.emplace_back(missingValue);
                continue;
            }
            row.emplace_back(sampleTypeText(found->second.sampleType));
            if (found->second.referenceConcentration)
                row.emplace_back(*found->second.referenceConcentration);
            else
                row.emplace_back(std::wstring());
            row.emplace_back(found->second.dilutionFactor);
        }
        const auto& reader = chamber.infos;
        row.emplace_back(reader.experimentId);
        row.emplace_back(reader.softwareVersion.toWString());
        row.emplace_back(reader.timestamp);
        row.emplace_back(reader.serialNumber);
        row.emplace_back(reader.scannerResolution);
        row.emplace_back(reader.userName);
        row.emplace_back(reader.holderPosition);
        row.emplace_back(reader.chipPosition);
        // The pipeline's count of droplets excluded in this chamber fills the manually removed
        // column.
        row.emplace_back(static_cast<std::uint64_t>(dataSet.pipeline().excludedDropletCount(position.position)));
        row.emplace_back(LibLumet::chipTypeName(reader.chipType));
        // Uses the chamber's own droplet volume when it has one, and otherwise the data set's
        // general volume, written as realText text.
        row.emplace_back(LibUtils::fromUtf8(realText(dataSet.chamberDropletVolume(position).value_or(dataSet.dropletVolume()))));
        table.rows.push_back(std::move(row));
    }
    return table;
}

ExportTable experimentDetailsTable(const Data::ExperimentDataSet& dataSet, const Gui::TWInfos& infos, const QDateTime& now)
{
    const auto& experiment = dataSet.experiment();
    const auto& exposures = experiment.channelValues().exposureTimes;
    const auto& channelMap = experiment.channels();
    ExportTable table{L"Experiment_Details", {}, {}, {}};
    // The number of fluorophore name and target pairs follows the number of exposure times, not
    // the number of channels.
    for (std::size_t i = 1; i <= exposures.size(); ++i) {
        table.header.push_back(L"Fluorophore" + std::to_wstring(i) + L"_name");
        table.header.push_back(L"Fluorophore" + std::to_wstring(i) + L"_target");
    }
    table.header.insert(table.header.end(), {L"Comments", L"Scan_Focus"});
    for (std::size_t i = 1; i <= exposures.size(); ++i)
        table.header.push_back(L"Scan_LED" + std::to_wstring(i) + L"_ExcitationTime");
    table.header.insert(table.header.end(),
                        {L"Is_spillover_compensation_applied", infos.softwareName + L" version", L"Export timestamp",
                         L"Thresholding Scope", L"Thresholding Type", L"Chip Type", L"Mix Name", L"Kit Name",
                         L"Instrument Type", L"Standard Experiment Name", L"Official Template", L"ChipHolder ID"});

    XlsxWritter::Row row;
    // As many fluorophore pairs as the header counts, from the channel map in id order.
    auto channel = channelMap.begin();
    for (std::size_t i = 0; i < exposures.size(); ++i) {
        // When there are fewer channels than exposures, the rest is padded with missingValue
        // pairs; channels beyond the exposure count are not written.
        if (channel != channelMap.end()) {
            row.emplace_back(channel->second.fluorophore);
            row.emplace_back(channel->second.targetId);
            ++channel;
        } else {
            row.emplace_back(missingValue);
            row.emplace_back(missingValue);
        }
    }
    row.emplace_back(experiment.comment);
    // Scan_Focus is always written as missingValue.
    row.emplace_back(missingValue);
    // Exposure times are written in the exposure map's own order, each as a 64-bit integer.
    for (const auto& [id, time] : exposures)
        row.emplace_back(static_cast<std::uint64_t>(time));
    const auto& zoning = experiment.appliedZoning();
    // Reader details come from the first chamber; an experiment without chambers gives
    // default-constructed ones.
    const LibLumet::LumetInfos reader = experiment.chamberCount() > 0 ? experiment.chamberInfos(LibLumet::Index(0))
                                                                      : LibLumet::LumetInfos{};
    row.emplace_back(std::wstring(dataSet.isCompensated() ? L"yes" : L"no"));
    row.emplace_back(Gui::shortVersionText(infos.version));
    // QDateTime::toString(format) writes the system locale's digits (Persian or Arabic ones too).
    row.emplace_back(QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdWString());
    row.emplace_back(std::wstring(Zoning::areValuesLockedTogether(zoning) ? L"Common for all chambers" : L"Individual per chamber"));
    row.emplace_back(std::wstring(Zoning::isThresholdZoning(zoning) ? L"Lines" : L"Polygons"));
    row.emplace_back(LibLumet::chipTypeName(reader.chipType));
    row.emplace_back(reader.mixName);
    row.emplace_back(reader.kitName);
    row.emplace_back(reader.scannerType);
    row.emplace_back(reader.templateName);
    // Official Template is always written as missingValue.
    row.emplace_back(missingValue);
    row.emplace_back(reader.chipHolderId);
    table.rows.push_back(std::move(row));
    return table;
}

ExportTable signatureTable(const Data::ExperimentDataSet& dataSet)
{
    // All texts of this table are translated under the "Impl::Exporter" context.
    const auto translate = [](const char* text) { return QCoreApplication::translate("Impl::Exporter", text); };
    ExportTable table{translate("Signature").toStdWString(),
                      {translate("Signature").toStdWString(), translate("Signature meaning").toStdWString()},
                      {},
                      {}};
    if (const auto signature = dataSet.experiment().signature()) {
        // The signature date is read as milliseconds since the epoch in UTC and written with its
        // offset.
        const auto when = toIsoDateTimeWithOffset(QDateTime::fromMSecsSinceEpoch(signature->date, Qt::UTC));
        const auto signedBy = translate("Signed by %1 (%2)").arg(QString::fromStdWString(signature->name), when);
        table.rows.push_back({signedBy.toStdWString(), signature->purpose});
    } else {
        // An unsigned experiment still gets one row, with both cells set to missingValue.
        table.rows.push_back({missingValue, missingValue});
    }
    return table;
}

} // namespace Korvan::LibLumetQt::IO
