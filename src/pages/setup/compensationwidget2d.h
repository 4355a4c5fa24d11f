#pragma once

#include "visualization/dotplot2dbasedwidget.h"
#include "visualization/dotplots/compensationdotplot2d.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"

#include "libelectronicrecords/permission.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class PlotNavigationWidget;

namespace Visualization {
class MatrixWidget;
}

// The work area of the spill-over compensation page: three compensation plots of the selected
// chambers, the plot-page navigation and the matrix editor with Load, Save, Edit, Compute, Reset
// and Apply.
//
// Three compensations must not be confused: the applied one (held by the data set; the page only
// emits newCompensation for the section screen to apply), the preview every plot draws over the
// plain droplets, and the editor's content. Editing takes the applied compensation away (the
// unnamed identity is emitted) and previews the edited matrix; Apply emits it, Reset the identity.
// Every handler that changes something checks the user's right itself.
class CompensationWidget2d : public QWidget, public Dotplot2DBasedWidget<Visualization::Dotplots::CompensationDotplot2d>
{
    Q_OBJECT

public:
    using Plot = Visualization::Dotplots::CompensationDotplot2d;
    using Holder = Dotplot2DBasedWidget<Plot>;
    using PlotSets_t = Holder::PlotSets_t;

    // Contract: a data set.
    explicit CompensationWidget2d(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);
    ~CompensationWidget2d() override;

    // Load, Save, Edit, Reset, Apply and the box need "Edit Assay"; Compute needs "Analyse
    // Experiment" too. Apply and Reset stay off while the editing state does not offer them.
    void updatePermissions();

    Visualization::MatrixWidget* matrixWidget() const { return m_matrix; }
    QString editedMatrixName() const { return m_editedName; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* computeButton() const { return m_compute; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* applyButton() const { return m_apply; }
    PlotNavigationWidget* navigation() const { return m_navigation; }
    // The plots in cell order: (0,0), (0,1), (1,0).
    std::vector<Plot*> plotsInCellOrder() const;
    // The preview all plots hold; none before the first.
    std::optional<LibLumet::Compensation> preview() const;

    // ".lmm" appended unless the name already ends with it (case matters).
    static QString withLmmSuffix(const QString& name);

signals:
    void newCompensation(Korvan::LibLumet::CompensationWithName compensation);
    void compensationEdited();

public slots:
    void updateNameLabel();
    void onChamberSelectionChanged(const QList<Korvan::LibLumet::Index>& chamber_indexes,
                                   const QList<Korvan::LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    virtual void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void onResetCompensation();
    void onLoadCompensation();
    void onSaveCompensation();
    void onApplyCompensation();
    void onNewCompensation(const Korvan::LibLumet::CompensationWithName& compensation);
    void onLoadCompensationFile(const Korvan::LibLumet::CompensationWithName& compensation);
    void onExperimentLoaded();
    // The plots take the channel pairs of the channels, then the axis parameters.
    void processNewChannelConfiguration(const QList<Korvan::LibLumetQt::AxisParameter>& parameters) override;
    // The holder's loading, then the navigation counts the pages held from page 1.
    void loadNewPlotSets(const PlotSets_t& sets) override;

protected:
    // Pages changed on the other 2D page show up here.
    void showEvent(QShowEvent* event) override;
    QString pageName() const override { return QStringLiteral("compensation page"); }

private slots:
    void onEditClicked();
    void onMatrixChanged();
    void onComputeClicked();

private:
    void buildLayout();
    void connectPages();
    void onPageSwitched(int set_index, int previous_index);
    void onPageAdded();
    void onPageRemoved(int removed_index, int current_index);
    QLayout* buildControlColumn();
    bool requireExperiment();
    bool isAllowed(LibElectronicRecords::Permission permission) const;
    // Logs and refuses an action the user's rights do not cover.
    bool requirePermission(LibElectronicRecords::Permission permission, const char* action) const;
    void startEditing();
    bool saveCompensation();
    void setPreview(const LibLumet::Compensation& compensation);
    // Fills the editor without counting it as an edit of the user's.
    void showInEditor(const LibLumet::Compensation& compensation);
    void showApplied(const LibLumet::CompensationWithName& compensation);
    void setApplyActive(bool active);
    void setResetActive(bool active);
    void refreshHeaderTexts();
    QString experimentNameText() const;
    LibLumet::ExposureTimes exposureTimes() const;
    std::size_t channelCount() const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    PlotNavigationWidget* m_navigation = nullptr;
    Visualization::MatrixWidget* m_matrix = nullptr;
    QString m_editedName;
    QLabel* m_nameLabel = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_compute = nullptr;
    QGroupBox* m_group = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_apply = nullptr;
    // What the editing state offers; the permissions can only take it away.
    bool m_applyActive = false;
    bool m_resetActive = false;
    bool m_fillingEditor = false;
};

} // namespace Korvan::Gui
