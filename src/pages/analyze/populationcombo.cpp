/*
 * Shows a population chooser: a coloured disc and a combo box of the experiment's population
 * names, refilled on each populationsChanged signal. Every change of the chosen row ends in
 * onIndexChanged, whether it comes from the user, from refill or from setPopulationSelection.
 * onIndexChanged colours the disc and emits populationSelectionChanged with the population or with
 * nothing. Refill and programmatic selection block the combo's own signals while they work. They
 * then call onIndexChanged once with the final index, so listeners get a single notification.
 */
#include "pages/analyze/populationcombo.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/coloredballwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <gsl/narrow>

namespace Korvan::Gui {

namespace {

const char* const comboSheet =
    "QComboBox { border: none; background-color: white; height: 1.6em; }"
    "QComboBox:hover { background-color: #E4E4E4; border: 1px solid #E4E4E4; }"
    "QComboBox::drop-down { background-color: white; border: none; }"
    "QComboBox::drop-down:hover { background-color: #E4E4E4; }"
    "QComboBox QAbstractItemView { border: 1px solid #E4E4E4; outline: 1px solid #E4E4E4; background-color: white;"
    " color: black; selection-background-color: #F4F4F4; selection-color: #000000; }"
    "QComboBox::down-arrow { image: url(:/images/arrow_down.png); width: 8px; background-color: white; }"
    "QComboBox::down-arrow:hover { image: url(:/images/arrow_down.png); width: 10px; background-color: #E4E4E4; }";

} // namespace

PopulationCombo::PopulationCombo(LibLumetQt::Data::ExperimentDataSet* dataSet, bool selectFirst, QWidget* parent)
    : QWidget(parent), m_dataSet(dataSet), m_selectFirst(selectFirst),
      m_disc(new ColoredBallWidget(QColor(120, 120, 120), 20, this)), m_combo(new QComboBox(this))
{
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::populationsChanged, this, &PopulationCombo::refill);
    setObjectName(QStringLiteral("PopulationCombo"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_disc->setStyleSheet(QStringLiteral("padding: 5;"));
    m_disc->setFixedSize(30, 30);
    m_combo->setFocusPolicy(Qt::NoFocus);
    m_combo->setCurrentIndex(-1);
    m_combo->setStyleSheet(QString::fromLatin1(comboSheet));
    // User changes reach onIndexChanged through guardedCall; the blocked changes in refill and
    // setPopulationSelection call it themselves.
    connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { LibLumetGui::guardedCall(this, [&] { onIndexChanged(index); }); });
    layout->addWidget(m_disc);
    layout->addWidget(m_combo);
    refill();
}

void PopulationCombo::refill()
{
    // While a load holds the experiment the names are not read; the announcement of the finished
    // load brings populationsChanged again.
    const LibLumetQt::TryReadLock reading(m_dataSet->lock());
    if (!reading)
        return;
    const int before = m_combo->currentIndex();
    // Without an experiment the count is 0 and the combo ends up empty.
    const std::size_t count = LibLumetQt::Data::hasExperimentOf(m_dataSet) ? m_dataSet->populationCount() : 0;
    // A refill resets the choice: the first population when selectFirst is set and any exist,
    // otherwise no row (-1).
    const int target = m_selectFirst && count > 0 ? 0 : -1;
    {
        // Filling moves the current index on its own (to 0 with the first name); only where it
        // ends counts as the choice.
        const QSignalBlocker blocker(m_combo);
        m_combo->clear();
        for (std::size_t i = 0; i < count; ++i)
            m_combo->addItem(m_dataSet->population(LibLumetQt::Population::Index(i)).name);
        m_combo->setCurrentIndex(target);
    }
    // Notifies when the choice moved, and always when a row is chosen, since row 0 after a refill
    // may be another population than before. With selectFirst false: -1 before and -1 after sends
    // nothing, while row 2 before and -1 after sends an empty choice.
    if (target != before || target >= 0)
        LibLumetGui::guardedCall(this, [&] { onIndexChanged(target); });
}

void PopulationCombo::onIndexChanged(int index)
{
    const std::size_t count = LibLumetQt::Data::hasExperimentOf(m_dataSet) ? m_dataSet->populationCount() : 0;
    // gsl::narrow throws if the count does not fit an int; a negative or too large index falls
    // through to the no-population branch.
    if (index >= 0 && index < gsl::narrow<int>(count)) {
        const LibLumetQt::Population::Index population(static_cast<std::size_t>(index));
        m_disc->changeColor(m_dataSet->population(population).color);
        emit populationSelectionChanged(population);
        return;
    }
    // With no population the disc takes this fixed colour and listeners receive an empty choice.
    m_disc->changeColor(QColor(QStringLiteral("#4B4F5D")));
    emit populationSelectionChanged(std::nullopt);
}

void PopulationCombo::setPopulationSelection(LibLumetQt::OptionalPopulation population_index)
{
    LibLumetGui::guardedCall(this, [&] {
        // gsl::narrow throws here, before the combo is touched, when the position does not fit an
        // int.
        const int index = population_index ? gsl::narrow<int>(population_index->position) : -1;
        {
            const QSignalBlocker blocker(m_combo);
            m_combo->setCurrentIndex(index);
        }
        // An index beyond the list leaves the combo empty: no population.
        onIndexChanged(m_combo->currentIndex());
    });
}

} // namespace Korvan::Gui
