#pragma once

#include "liblumetgui/widgets/channeldependentparameterwidget.h"

#include "liblumetqt/display/colormode.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/index.h"

#include <QList>

#include <cstddef>
#include <functional>
#include <map>

class QPushButton;
class QTableView;
class QVBoxLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ColorModeWidget;
class SimpleRosaceWidget;
class ThresholdEditor;

// The "Fluorescence Thresholding" panel: one threshold editor per channel over the experiment's
// temporary zoning, Auto, Apply and Cancel, and the "Color Mode" group with the colour-mode
// control, the dot-plot legend and the population list. Edits change the temporary zoning only;
// Apply hands it to the data set, Cancel puts the applied one back.
class ThresholdsWidget : public LibLumetGui::ChannelDependentParameterWidget
{
    Q_OBJECT

public:
    // What Apply and Auto do to the data set; the panel brackets it with the heavy-processing
    // signals and reports what it throws.
    using ZoningOperation = std::function<void(LibLumetQt::Data::ExperimentDataSet&)>;

    ThresholdsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, LibLumetQt::ColorMode initial_mode,
                     QWidget* parent = nullptr);
    ~ThresholdsWidget() override;

    // "Auto" and "Apply" together, from the page's permission update.
    void setActionsEnabled(bool enabled);

    // Null for a channel without an editor.
    ThresholdEditor* editor(std::size_t channel) const;
    SimpleRosaceWidget* rosace() const { return m_rosace; }
    QTableView* populationList() const { return m_populationList; }

    void setApplyOperation(ZoningOperation operation) { m_applyOperation = std::move(operation); }
    void setAutomaticOperation(ZoningOperation operation) { m_automaticOperation = std::move(operation); }

signals:
    void colorModeChanged(Korvan::LibLumetQt::ColorMode new_mode);
    void populationSelectionChanged(Korvan::LibLumetQt::OptionalPopulation pop);
    void heavyProcessingStarted();
    void heavyProcessingFinished();

public slots:
    void updateRosaceImageOneChannel(size_t channel);
    void updateRosaceImage(size_t first_channel, size_t second_channel);
    void resetRosaceImage();
    void enableFullColorMode(bool is_enabled);
    void enableSimplexColorMode(bool is_enabled);
    void enableDuplexColorMode(bool is_enabled);
    void enablePopulationColorMode(bool is_enabled);
    void resetValues();
    void updateWidgetsVisbility();
    void setColorMode(Korvan::LibLumetQt::ColorMode new_mode);
    Korvan::LibLumetQt::ColorMode getCurrentColorMode();
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);

private slots:
    void onAutoClicked();
    void onApplyClicked();
    void onCancelClicked();
    void onZoningModified();
    void onThresholdEditorValueUpdated(std::size_t channel_id, std::size_t value);

protected:
    bool channelsChanged() override;
    void clearChannelContent() override;
    void createChannelContent() override;
    void refreshValues() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onColorModeSelected(LibLumetQt::ColorMode mode);
    // Visibility of the legend and the population list for the mode; false for an unknown mode.
    bool applyVisibility(LibLumetQt::ColorMode mode);
    void refreshEditors(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& rows);
    QList<LibLumetQt::ExperimentMvc::SortedIndex> currentRows() const;
    bool isAnalysisAllowed() const;
    // Emits heavyProcessingStarted, lets the freeze paint, runs the work and emits
    // heavyProcessingFinished whether the work returns or throws.
    void runHeavy(const std::function<void()>& work);
    QPushButton* makeButton(const QString& text, const QString& objectName, bool checkedStyle);
    void onPopulationRowChanged(int row);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LibLumetQt::ColorMode m_colorMode;
    QList<LibLumetQt::ExperimentMvc::SortedIndex> m_rows;
    std::map<std::size_t, ThresholdEditor*> m_editors;
    ColorModeWidget* m_colorModeWidget = nullptr;
    SimpleRosaceWidget* m_rosace = nullptr;
    QTableView* m_populationList = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_autoButton = nullptr;
    QVBoxLayout* m_thresholdLayout = nullptr;
    // Inside the thresholding group: the editors between two stretches, rebuilt with the channels.
    QVBoxLayout* m_editorLayout = nullptr;
    ZoningOperation m_applyOperation;
    ZoningOperation m_automaticOperation;
};

} // namespace Korvan::Gui
