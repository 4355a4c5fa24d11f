#pragma once

#include <QGroupBox>

class QPushButton;
class QRadioButton;
class QStackedLayout;
class QTableView;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class PostProcLinkageAnalysisEdition;
class PostProcSetupSelectionTable;

// The "Settings" box of the post-processing set-up: nothing for None, the populations, targets and
// reference choice for CNV, MAF and GEX, the channel editor for a linkage analysis. It also applies
// and resets the temporary configuration for the page.
class PostProcSetupSettings : public QGroupBox
{
    Q_OBJECT

public:
    explicit PostProcSetupSettings(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    void setSameReference(bool flag);
    // The part of the apply that may run on a worker thread: the data set changes its models on
    // their own thread. Throws what the data set throws.
    void applyTemporaryConfiguration();
    // The rest, on the GUI thread once the configuration is applied.
    void onApplied();

    QTableView* populationList() const { return m_populationList; }
    PostProcSetupSelectionTable* targetTable() const { return m_targetTable; }
    PostProcLinkageAnalysisEdition* linkageEditor() const { return m_linkageEditor; }
    QStackedLayout* pages() const { return m_pages; }

signals:
    void settingsChanged();

public slots:
    void onNoneSelected();
    void onCnvSelected();
    void onMafSelected();
    void onGexSelected();
    void onLinkageSelected();
    void onApplyClicked();
    void onResetClicked();

private slots:
    void onTargetAddedToSelection();
    void onTargetRemovedFromSelection();
    void onSetUseSamePostProcessingReference(bool checked);

private:
    void showRatioPage(int type, const wchar_t* auditText);
    bool mayEdit() const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QTableView* m_populationList;
    PostProcSetupSelectionTable* m_targetTable;
    PostProcLinkageAnalysisEdition* m_linkageEditor;
    QPushButton* m_addButton;
    QStackedLayout* m_pages;
    QWidget* m_ratioPage;
    QRadioButton* m_sameReference;
    QRadioButton* m_customReference;
};

} // namespace Korvan::Gui
