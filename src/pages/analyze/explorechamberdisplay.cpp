#include "pages/analyze/explorechamberdisplay.h"

#include "visualization/chamberdisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Korvan::Gui {

ExploreChamberDisplay::ExploreChamberDisplay(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("ExploreChamberDisplay"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(30);
    m_column = new QVBoxLayout();
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    auto* hint = new QLabel(tr("Select a population or a zone in the dotplot\nto reveal the droplets."));
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("QLabel{font-size: 10pt; color: ") + QStringLiteral("#000000") + QStringLiteral("}"));
    m_column->addWidget(hint);
    m_column->addStretch(1);
    layout->addLayout(m_column);

    m_chamberDisplay = new ChamberDisplay(dataSet);
    layout->addWidget(m_chamberDisplay, 1);

    connect(m_chamberDisplay, &ChamberDisplay::exclusionChanged, this, &ExploreChamberDisplay::exclusionChanged);
}

void ExploreChamberDisplay::setChamberDisplayEnabled(bool enabled)
{
    m_chamberDisplay->setEnabled(enabled);
}

void ExploreChamberDisplay::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    m_chamberDisplay->onChamberSelectionChanged(indexes);
}

void ExploreChamberDisplay::onAxisUpdated(QList<LibLumetQt::AxisParameter> /*parameters*/) {}

void ExploreChamberDisplay::onExclusionChanged()
{
    m_chamberDisplay->updatePopulations();
}

void ExploreChamberDisplay::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    m_chamberDisplay->processNewChannelConfiguration(parameters);
}

} // namespace Korvan::Gui
