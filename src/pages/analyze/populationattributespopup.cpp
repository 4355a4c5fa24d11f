/*
 * Provides the pop-up that asks a population's name and colour, plus helpers around it.
 * askNewPopulation gathers the existing names with populationNamesOf and fills the pop-up with
 * proposals through setValues. It then runs the pop-up modally through the dialog service. The
 * returned pair is read from the name and colour the pop-up tracked while the user edited. OK is
 * accepted only when the typed name matches no other population, with one index optionally
 * skipped.
 */
#include "pages/analyze/populationattributespopup.h"

#include "guitools/widgets/coloreditor.h"
#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/widgets/smallbuttonstyle.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include <gsl/assert>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

namespace Korvan::Gui::Populations {

QValidator* makePopulationNameValidator(QObject* parent)
{
    // Anchored at both ends, so the whole text must avoid the listed characters; an empty name
    // still matches.
    return new QRegExpValidator(QRegExp(QStringLiteral(R"(^[^\\/:*?"<>|]*$)"), Qt::CaseSensitive), parent);
}

std::vector<QString> populationNamesOf(const LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr);
    std::vector<QString> names;
    // Names follow the index passed to population(), from 0 up to populationCount() - 1.
    for (std::size_t population = 0; population < dataSet->populationCount(); ++population)
        names.push_back(dataSet->population(LibLumetQt::Population::Index(population)).name);
    return names;
}

std::optional<std::pair<QString, QColor>> askNewPopulation(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                           const QString& name, const QColor& color, QWidget* parent)
{
    // No index is skipped, so a proposed name equal to any existing population is refused at OK
    // until it is changed.
    PopulationAttributesPopup popup(populationNamesOf(dataSet), parent);
    popup.setValues(name, color);
    if (LibLumetGui::dialogs().runModal(popup) != QDialog::Accepted)
        return std::nullopt;
    return std::pair{popup.name(), popup.color()};
}

PopulationAttributesPopup::PopulationAttributesPopup(std::vector<QString> populationNames, QWidget* parent)
    : PopUpWidget(parent, new QWidget, QSize(400, 200), nullptr, true, LibLumetQt::backgroundRect())
    , m_populationNames(std::move(populationNames))
{
    setObjectName(QStringLiteral("PopulationAttributesPopup"));
    QWidget* form = content();
    form->setStyleSheet(QStringLiteral("QLabel { font-size: 10pt; color: black; }"
                                       "QPushButton, QLineEdit { min-height: 20px; }"
                                       "QLineEdit { border: 1px solid #9B9B9B; }"));
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 4);
    // Rows 0 to 4 are the title, the labels, the editors, an empty spacer row and OK, weighted 2,
    // 1, 1, 2, 2.
    const int rowStretches[] = {2, 1, 1, 2, 2};
    for (int row = 0; row < 5; ++row)
        grid->setRowStretch(row, rowStretches[row]);

    grid->addWidget(new QLabel(tr("Population Attributes"), form), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("Color"), form), 1, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("Name"), form), 1, 1, Qt::AlignCenter);
    m_colorEditor = new LumetGui::Tarnwell::ColorEditor(form);
    grid->addWidget(m_colorEditor, 2, 0);
    m_nameEdit = new QLineEdit(form);
    m_nameEdit->setObjectName(QStringLiteral("population_name_edit"));
    m_nameEdit->setValidator(makePopulationNameValidator(m_nameEdit));
    grid->addWidget(m_nameEdit, 2, 1);
    m_ok = new QPushButton(tr("OK"), form);
    m_ok->setObjectName(QStringLiteral("population_attributes_ok"));
    LibLumetGui::setSmallButtonStyle(m_ok, 0);
    grid->addWidget(m_ok, 4, 0, 1, 2);

    // name() and color() return these copies, which follow every change the two editors report.
    connect(m_colorEditor, &LumetGui::Tarnwell::ColorEditor::colorChanged, this, [this](QColor color) { m_color = color; });
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_name = text; });
    connect(m_ok, &QPushButton::clicked, this, &PopulationAttributesPopup::onOkClicked);
}

void PopulationAttributesPopup::setValues(const QString& name, const QColor& color, std::optional<std::size_t> skipped)
{
    m_name = name;
    m_color = color;
    m_skipped = skipped;
    m_nameEdit->setText(name);
    m_colorEditor->setColor(color);
    m_nameEdit->setFocus();
    update();
}

void PopulationAttributesPopup::onOkClicked()
{
    const QString typed = m_nameEdit->text();
    for (std::size_t population = 0; population < m_populationNames.size(); ++population) {
        // population != m_skipped compares a size_t with an optional and holds when nothing is
        // skipped or the index differs; with names {A, B} and skipped 1, typing B is accepted and
        // typing A is refused.
        if (population != m_skipped && m_populationNames[population] == typed) {
            displayError(this, tr("This population name already exists."), QString());
            return;
        }
    }
    // Reached only when the loop found no clash, so the pop-up closes as Accepted.
    accept();
}

} // namespace Korvan::Gui::Populations
