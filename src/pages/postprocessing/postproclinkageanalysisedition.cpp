/*
 * Lets the user pick the ordered channel list of a linkage analysis with a row of combo boxes, one
 * per experiment channel, each offering "None" and every channel. Loading an experiment rebuilds
 * the row; a change of the temporary post-processor only re-selects entries. When the temporary
 * post-processor is a linkage analysis and the user holds the analysis right, a choice is written
 * straight into it, audited and announced with linkageAnalysisSetupChanged.
 */
#include "pages/postprocessing/postproclinkageanalysisedition.h"

#include "pages/postprocessing/postprocstyles.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace PP = LibLumetQt::PostProcessors;

PostProcLinkageAnalysisEdition::PostProcLinkageAnalysisEdition(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent), m_comboRow(new QHBoxLayout), m_dataSet(dataSet)
{
    auto* title = new QLabel(tr("Please select the channels used for the linkage analysis assay."));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(10);
    title->setFont(font);
    auto* advice = new QLabel(tr("Advice: ordering the channels according to their positon on the intact gene fragment "
                                 "will improve the result readabillty"));
    advice->setAlignment(Qt::AlignCenter);
    advice->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->addStretch(0);
    layout->addWidget(title);
    layout->addWidget(advice);
    layout->addSpacing(50);
    layout->addLayout(m_comboRow);
    layout->addStretch(0);
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this,
            &PostProcLinkageAnalysisEdition::updateComboBoxChannels);
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::temporaryPostProcessorHasChanged, this,
            &PostProcLinkageAnalysisEdition::updateComboBoxIndexes);
    updateComboBoxChannels();
}

void PostProcLinkageAnalysisEdition::updateComboBoxChannels()
{
    LibLumetGui::guardedCall(this, [this] {
        m_comboBoxes.clear();
        // Old widgets are hidden and deleted later, leaving the row empty before the new combos go
        // in.
        while (QLayoutItem* item = m_comboRow->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        const std::vector<std::uint64_t> channels = m_dataSet->channelIds();
        for (std::size_t i = 0; i < channels.size(); ++i) {
            auto* combo = new QComboBox;
            combo->setObjectName(QStringLiteral("linkage_channel_combo_%1").arg(i));
            combo->setStyleSheet(PostProcStyles::channelComboStyleSheet());
            combo->setView(new QListView(combo));
            // Index 0, "None", carries no item data, which onChannelComboChanged uses to skip the
            // box.
            combo->addItem(tr("None"));
            for (const std::uint64_t channel : channels)
                combo->addItem(m_dataSet->channelName(channel), QVariant::fromValue<quint32>(static_cast<quint32>(channel)));
            m_comboBoxes.push_back(combo);
            m_comboRow->addWidget(combo);
            // Connecting after the items are added keeps the first addItem, which makes index 0
            // current, from firing a change.
            connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this] { LibLumetGui::guardedCall(this, [this] { onChannelComboChanged(); }); });
        }
        if (std::holds_alternative<PP::LinkageAnalysis>(m_dataSet->temporaryPostProcessor()))
            selectChannelsInCombos();
    });
}

void PostProcLinkageAnalysisEdition::updateComboBoxIndexes()
{
    LibLumetGui::guardedCall(this, [this] {
        if (std::holds_alternative<PP::LinkageAnalysis>(m_dataSet->temporaryPostProcessor()))
            selectChannelsInCombos();
    });
}

void PostProcLinkageAnalysisEdition::selectChannelsInCombos()
{
    const auto& channels = std::get<PP::LinkageAnalysis>(m_dataSet->temporaryPostProcessor()).channels;
    for (std::size_t i = 0; i < m_comboBoxes.size(); ++i) {
        // The blocker keeps these programmatic selections from re-entering onChannelComboChanged
        // and writing an audit entry.
        const QSignalBlocker blocker(m_comboBoxes[i]);
        // Combo i shows list entry i, matched by channel name; combos past the end show "None".
        // With list [7, 3] and four combos: 7, 3, None, None.
        if (i < channels.size())
            m_comboBoxes[i]->setCurrentText(m_dataSet->channelName(channels[i]));
        else
            m_comboBoxes[i]->setCurrentIndex(0);
    }
}

void PostProcLinkageAnalysisEdition::onChannelComboChanged()
{
    auto* linkage = std::get_if<PP::LinkageAnalysis>(&m_dataSet->temporaryPostProcessor());
    if (!linkage)
        return;
    // A disabled page is not the only guard: the right is checked where the change is made.
    if (!LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment)) {
        // Without the right the combos return to the stored list, so they never show a choice that
        // was not kept.
        selectChannelsInCombos();
        return;
    }
    std::vector<std::uint64_t> channels;
    QStringList names;
    for (QComboBox* combo : m_comboBoxes) {
        const QVariant data = combo->currentData();
        // "None" boxes are skipped, so gaps close: A, None, B gives [A, B].
        if (!data.isValid())
            continue;
        channels.push_back(data.toUInt());
        names << m_dataSet->channelName(channels.back());
    }
    // Written through the pointer into the data set's temporary post-processor; duplicates are not
    // checked here.
    linkage->channels = channels;
    m_dataSet->addAuditTrailEntry(L"Post processing linkage analysis channels have been set to: " +
                                  names.join(QStringLiteral(", ")).toStdWString());
    emit linkageAnalysisSetupChanged();
}

} // namespace Korvan::Gui
