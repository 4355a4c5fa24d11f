#pragma once

#include <string>

class QTableView;
class QWidget;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// Registers the pictures of the zoning panels (legends, plot-page navigation); safe to call often.
void initAnalyzePanelResources();

// Shows the no-experiment pop-up over the parent and answers false when no experiment is loaded.
bool requireExperiment(QWidget* parent, const LibLumetQt::Data::ExperimentDataSet* dataSet);

// Answers false, after telling the user, when the current user may not analyse the experiment.
// The buttons are disabled for such a user already; this holds when a click gets through anyway.
bool requireAnalysePermission(QWidget* parent, const LibLumetQt::Data::ExperimentDataSet* dataSet);

// The Cancel of both zoning panels: without an experiment the no-experiment pop-up; otherwise the
// temporary zoning goes back to the applied one and the audit sentence is added.
void cancelTemporaryZoning(QWidget* parent, LibLumetQt::Data::ExperimentDataSet* dataSet, const std::wstring& auditSentence);

// The small population table of the zoning panels ("population_list"): colour, name and the
// selection mark over the data set's population model, whole rows, one at a time, no headers.
// After rows are removed it selects the first row again.
// Computes and applies automatic thresholds of every channel under the pipeline's compensation.
void applyAutomaticThresholdsOfAllChannels(LibLumetQt::Data::ExperimentDataSet& dataSet);

QTableView* makePopulationList(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent, bool markerToggles);

} // namespace Korvan::Gui
