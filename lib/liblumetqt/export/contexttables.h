#pragma once

#include "liblumetqt/export/exporttable.h"

class QDateTime;
namespace Korvan::Gui {
struct TWInfos;
}

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO {

// "Chamber_Details": per chamber its pooling, protocol, per-channel sample settings, reading
// details, manually removed droplets, chip type and droplet volume.
ExportTable chamberDetailsTable(const Data::ExperimentDataSet& dataSet, const Gui::TWInfos& infos);

// "Experiment_Details": one row of experiment-wide set-up, stamped with the given export time.
// Without chambers the reader's details are those of an empty information block.
ExportTable experimentDetailsTable(const Data::ExperimentDataSet& dataSet, const Gui::TWInfos& infos, const QDateTime& now);

// "Signature": who signed and when, with the meaning; "n.a." twice when unsigned.
ExportTable signatureTable(const Data::ExperimentDataSet& dataSet);

} // namespace Korvan::LibLumetQt::IO
