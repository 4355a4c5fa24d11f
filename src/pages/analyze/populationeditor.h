#pragma once

#include "pages/analyze/zoneselectorviews.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/population.h"

#include <QList>
#include <QWidget>

#include <string>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTableView;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LumetGui::Tarnwell {
class ColorEditor;
}

namespace Korvan::LibLumetGui {
class CollapsableGroupBox;
}

namespace Korvan::Gui::Populations {

class ZoneSelector;

// The page on which the user turns zones into named populations: the zone selector beside the
// population list, with add, edit (name, colour, positive and optionally specific negative zones)
// and remove. Every change goes through the data set and is written to the audit trail.
class PopulationEditor : public QWidget
{
    Q_OBJECT

public:
    enum StackPage : int { EditButtonPage = 0, EditionPanelPage = 1 };

    // Contract: a data set. The views of the zone selector come from the factory (none: the
    // application's own).
    PopulationEditor(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr, ZoneViewsFactory views = {});

    ZoneSelector* zoneSelector() const { return m_zoneSelector; }
    QTableView* populationList() const { return m_populationList; }
    bool isEditing() const { return m_editing; }
    const LibLumetQt::Population::Population& editedPopulation() const { return m_edited; }
    int currentIndex() const { return m_currentIndex; }
    int stackPage() const;

    // "\n\t-3\n\t-5" for the zones 3 and 5; empty for none.
    static QString zonesToText(const LibLumet::ZoneContainer_t& zones);

public slots:
    // Add, Remove and EDIT follow the user's right to analyse the experiment.
    void setActionsEnabled(bool enabled);
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> chamber_indexes,
                                   QList<Korvan::LibLumetQt::ExperimentMvc::RowId> row_indexes);
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onAddPopulationClicked();
    void onRemovePopulationClicked();
    void onCurrentRowChanged();
    void onZoneCheckedChanged(Korvan::LibLumet::ZoneContainer_t positives, Korvan::LibLumet::ZoneContainer_t negatives);
    void onEditClicked();
    void onApplyClicked();
    void onCancelClicked();
    void onEditNegativesClicked();
    void onRestoreDefaultClicked();
    void onWhatIsThatClicked();

private:
    QWidget* makePopulationsGroup();
    QWidget* makeEditionPanel();
    LibLumetGui::CollapsableGroupBox* makeNegativesGroup(QWidget* parent);

    bool mayAnalyse() const;
    // Whether the current index designates a population; logs when it does not.
    bool requireCurrentPopulation(const char* action) const;
    const LibLumetQt::Population::Population& currentPopulation() const;
    void displayPopulationZones();
    void startEdition();
    void leaveEdition();
    void updateAddRemoveButtons();
    void updateEditButton();
    void audit(const QString& sentence);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    ZoneSelector* m_zoneSelector = nullptr;
    QTableView* m_populationList = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QStackedLayout* m_editionStack = nullptr;
    LumetGui::Tarnwell::ColorEditor* m_colorEditor = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QGridLayout* m_groupGrid = nullptr;
    bool m_editing = false;
    LibLumetQt::Population::Population m_edited;
    int m_currentIndex = -1;
};

} // namespace Korvan::Gui::Populations
