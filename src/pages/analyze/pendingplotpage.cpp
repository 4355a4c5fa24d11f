/*
 * Shows a grey centred title and a line counting the selected chambers. It also records what the
 * three forwarded slots receive: axis updates and channel configurations are only counted, while
 * the chamber list is kept and read back through chambers().
 */
#include "pages/analyze/pendingplotpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Korvan::Gui {

PendingPlotPage::PendingPlotPage(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PendingPlotPage"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("QLabel{color: #9B9B9B; font-size: 16pt;}"));
    m_selection = new QLabel(tr("No chamber selected"), this);
    m_selection->setAlignment(Qt::AlignCenter);
    m_selection->setStyleSheet(QStringLiteral("QLabel{color: #9B9B9B; font-size: 10pt;}"));
    // The stretches above and below keep the two labels vertically centred.
    layout->addStretch();
    layout->addWidget(heading);
    layout->addWidget(m_selection);
    layout->addStretch();
}

void PendingPlotPage::updateAxis(const QList<LibLumetQt::AxisParameter>&)
{
    ++m_axisUpdates;
}

void PendingPlotPage::processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>&)
{
    ++m_channelConfigurations;
}

void PendingPlotPage::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                const QList<LibLumetQt::ExperimentMvc::RowId>&)
{
    m_chambers = chamber_indexes;
    // An empty list brings back the starting text; otherwise tr's %n plural form gets the count,
    // so three chambers give the plural text with 3.
    m_selection->setText(chamber_indexes.isEmpty() ? tr("No chamber selected")
                                                   : tr("%n chamber(s) selected", nullptr, int(chamber_indexes.size())));
}

} // namespace Korvan::Gui
