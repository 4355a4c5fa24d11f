#pragma once

#include "pages/widgetwithchamberselection.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QFutureWatcher>
#include <QString>

#include <cstdint>

class QPushButton;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class LeftMenu;
class PostProcSetupSettings;
class PostProcSetupTypes;

// POST PROCESSING, "Setup": the kind of post-processing, its targets or channels, and APPLY (in
// the background, the window frozen meanwhile) and RESET of the temporary configuration.
class PostProcSetup : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    PostProcSetup(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    PostProcSetupTypes* typesBox() const { return m_types; }
    PostProcSetupSettings* settingsBox() const { return m_settings; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    // Runs the event loop until the apply task under way, if any, has ended and been handled (tests).
    void waitForApply();

public slots:
    void updatePermissions();

signals:
    void heavyProcessingStarted();
    void heavyProcessingFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void applyChamberSelection(IndexList_t indexes) override;

private slots:
    void updatePpTypeFromExperiment();

private:
    enum class ChosenType : std::uint8_t { None, Cnv, Maf, Gex, Linkage };

    // A post-processing type chosen in the types column: the column marks it and the settings
    // column shows its settings. The calls are named, not passed as member-function pointers into
    // a lambda: GCC 12 under the sanitizers mishandles those captures (a null or stray object).
    void selectType(ChosenType type);
    void applyChanges();
    void resetChanges();
    void updateButtons();
    void onApplyFinished();
    bool mayEdit() const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LeftMenu* m_leftMenu;
    PostProcSetupTypes* m_types;
    PostProcSetupSettings* m_settings;
    QPushButton* m_applyButton;
    QPushButton* m_resetButton;
    int m_kind = 0;
    // The task's failure text; empty when it applied.
    QFutureWatcher<QString>* m_watcher;
};

} // namespace Korvan::Gui
