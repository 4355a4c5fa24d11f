#pragma once

#include "liblumetqt/experimentmvc/genericcolumndata.h"

#include <vector>

namespace Korvan::LibLumetQt::Data {
class Chamber;
class Experiment;
} // namespace Korvan::LibLumetQt::Data

// The column patterns of the experiment table, built once per model in the installed language.
namespace Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums {

// Where the first columns stand: the regulated edition adds the two sample-validity columns after
// the context. The filters and the column manager read positions from here, never by count.
struct FirstColumnLayout
{
    int context = 6;
    int protocol = 7;
    int dropletCount = 8;
    int count = 9;
};
FirstColumnLayout firstColumnLayout(bool regulated);

std::vector<GenericColumnData<NoIndex>> createFirstColumns();
std::vector<GenericColumnData<ChannelId>> createReferenceColumns();
std::vector<GenericColumnData<Population::Index>> createPopulationColumns();
std::vector<GenericColumnData<PostProcessors::TargetIndex>> createCnvColumns();
std::vector<GenericColumnData<PostProcessors::TargetIndex>> createMafColumns();
std::vector<GenericColumnData<PostProcessors::TargetIndex>> createGexColumns();
std::vector<GenericColumnData<NoIndex>> createLinkageAnalysisTotalFragmentColumns();
std::vector<GenericColumnData<PostProcessors::TargetIndex>> createLinkageAnalysisColumns();

// The shared body of the two sample-validity setters: refused without "Validate Experiment",
// unchanged when already so, else stored and audited.
SetterReturnType setSampleValidity(Data::Experiment& experiment, Data::Chamber& chamber, std::int32_t validity);

} // namespace Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums
