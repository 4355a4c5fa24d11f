/*
 * Builds and keeps up the "Assay structure" grid: a title over a container whose grid has a header
 * row and one row per channel id, holding the channel's colour ball, a read-only fluorophore field
 * and a target field. channelsChanged compares the fluorophore editors with the data set's channel
 * ids, clearChannelContent and createChannelContent tear down and rebuild the rows, and
 * refreshValues copies the stored texts into the editors. The two maps keyed by channel are what
 * link these steps to the widgets in the grid. Only target edits write back: they are stored in
 * the data set and added to the audit trail.
 */
#include "pages/setup/experimentaldetailseditionwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/coloredballwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gsl/narrow>


namespace Korvan::Gui {

ExperimentalDetailsEditionWidget::ExperimentalDetailsEditionWidget(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                                   QWidget* parent)
    : ChannelDependentParameterWidget(parent)
    , m_dataSet(dataSet)
    , m_grid(new QGridLayout)
    , m_gridContainer(new QWidget)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(tr("Assay structure"));
    title->setObjectName(QStringLiteral("assay_structure_title"));
    layout->addWidget(title, 0, Qt::AlignCenter | Qt::AlignTop);
    layout->addWidget(m_gridContainer);
    m_gridContainer->setObjectName(QStringLiteral("assay_structure_grid"));
    m_gridContainer->setLayout(m_grid);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(6);
    // The first rows are built for the channels the data set holds at construction.
    createChannelContent();
}

void ExperimentalDetailsEditionWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // m_readOnly is stored first so that target editors created by a later createChannelContent
    // take the same state.
    for (const auto& editors : {m_fluorophoreEditors, m_targetEditors})
        for (const auto& [channel, editor] : editors)
            editor->setReadOnly(readOnly);
}

void ExperimentalDetailsEditionWidget::updatePermissions()
{
    // A disabled container disables every editor in it, whatever their read-only state.
    m_gridContainer->setEnabled(LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::EditAssay));
}

bool ExperimentalDetailsEditionWidget::channelsChanged()
{
    // True when hasChannels finds that the fluorophore editors do not match the data set's current
    // channel ids; the target map is built in the same loop, so one map stands for both.
    return !hasChannels(m_fluorophoreEditors, m_dataSet->channelIds());
}

void ExperimentalDetailsEditionWidget::clearChannelContent()
{
    // The maps are emptied together with the grid so they keep no editors of rows that are gone.
    clearLayout(m_grid);
    m_fluorophoreEditors.clear();
    m_targetEditors.clear();
}

void ExperimentalDetailsEditionWidget::createChannelContent()
{
    m_grid->addWidget(new QLabel(tr("FluorophoreID")), 0, 0, 1, 2);
    m_grid->addWidget(new QLabel(tr("Target ID")), 0, 2);
    for (const std::uint64_t id : m_dataSet->channelIds()) {
        // Row 0 holds the column titles, so channel id 2 lands in grid row 3; gsl::narrow throws
        // if the id does not fit in an int.
        const int row = gsl::narrow<int>(id) + 1;
        const auto channel = static_cast<std::size_t>(id);
        m_grid->addWidget(new ColoredBallWidget(m_dataSet->channelColor(id), 14), row, 0);

        auto* fluorophore = new QLineEdit;
        fluorophore->setObjectName(QStringLiteral("fluorophore_id_editor_") + QString::number(id));
        fluorophore->setReadOnly(true);
        m_grid->addWidget(fluorophore, row, 1);
        m_fluorophoreEditors[channel] = fluorophore;

        auto* target = new QLineEdit;
        target->setObjectName(QStringLiteral("target_id_editor_") + QString::number(id));
        target->setReadOnly(m_readOnly);
        // The editor and its channel are captured by value, so each field reports its own channel
        // when editing finishes.
        connect(target, &QLineEdit::editingFinished, this, [this, target, channel] {
            LibLumetGui::guardedCall(this, [&] { onTargetEdited(target, channel); });
        });
        m_grid->addWidget(target, row, 2);
        m_targetEditors[channel] = target;
    }
}

void ExperimentalDetailsEditionWidget::refreshValues()
{
    const LibLumetQt::Data::ExperimentChannels& channels = m_dataSet->experiment().channels();
    for (const std::uint64_t id : m_dataSet->channelIds()) {
        const LibLumetQt::Data::ExperimentChannel& record = channels.at(id);
        const auto channel = static_cast<std::size_t>(id);
        // A channel without an editor in a map is skipped, so its field stays empty until the grid
        // is rebuilt.
        if (const auto editor = m_fluorophoreEditors.find(channel); editor != m_fluorophoreEditors.end())
            editor->second->setText(QString::fromStdWString(record.fluorophore));
        if (const auto editor = m_targetEditors.find(channel); editor != m_targetEditors.end())
            editor->second->setText(QString::fromStdWString(record.targetId));
    }
}

void ExperimentalDetailsEditionWidget::onTargetEdited(QLineEdit* editor, std::size_t channel)
{
    // Without chambers, or when the field is read-only, the edit is not stored.
    if (m_dataSet->chamberCount() == 0 || editor->isReadOnly())
        return;
    // Focus leaving the field fires too: an unchanged target changes nothing.
    if (editor->text().toStdWString() == m_dataSet->experiment().channels().at(channel).targetId)
        return;
    // The disabled grid is not the only guard: the right is checked where the change is made.
    if (!LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::EditAssay)) {
        // A refused edit puts the stored target back into the field instead of leaving unsaved
        // text on screen.
        editor->setText(QString::fromStdWString(m_dataSet->experiment().channels().at(channel).targetId));
        return;
    }
    const int channelId = gsl::narrow<int>(channel);
    const QString text = editor->text();
    m_dataSet->setTargetId(channelId, text);
    // The audit entry follows the store: setting channel 2 to "X" logs "Channel 2 target changed
    // to: X".
    m_dataSet->addAuditTrailEntry(L"Channel " + std::to_wstring(channelId) + L" target changed to: " + text.toStdWString());
}

} // namespace Korvan::Gui
