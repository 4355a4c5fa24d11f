/*
 * Lays a compensation out as a QGridLayout of spin boxes. Grid row 0 holds the column headers and
 * grid column 0 the row headers. The logical cell (column, row) sits at grid cell (row + 1, column
 * + 1), where logical row 0 is the translation and rows 1 to size hold the matrix. `build` creates
 * headers and boxes for the current `m_size`. `setMatrix` clears and rebuilds the grid when the
 * incoming size differs, then writes every value, and `matrix` reads the same boxes back. Header
 * texts are stored apart from the labels so that a rebuild can reuse them.
 */
#include "visualization/matrixwidget.h"

#include "liblumetgui/widgets/channeldependentparameterwidget.h"
#include "liblumetgui/widgets/numberediting.h"
#include "liblumetqt/model/datamodelconstants.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include <vector>

namespace Korvan::Gui::Visualization {

namespace {

// Upper bound of the translation row's boxes, whose lower bound is 0.
constexpr double translationMaximum = 65535.0;
// Off-diagonal coefficients are limited to the range -10 to 10.
constexpr double coefficientLimit = 10.0;

// Set on the whole widget after `build`, so it styles every label and spin box inside it. The
// hover, disabled and pressed rules only change the arrow buttons' background.
QString matrixStyleSheet()
{
    const QString grey = QStringLiteral("#E4E4E4");
    const QString lightGrey = QStringLiteral("#F4F4F4");
    const QString white = QStringLiteral("#FFFFFF");
    return QStringLiteral("QLabel{ font: 11pt; padding: 0px; margin: 0px;}QDoubleSpinBox{ padding: 4px; border: 1px solid ") + grey
        + QStringLiteral(";padding-right: 6px;}QDoubleSpinBox::up-button{subcontrol-origin: border;subcontrol-position: top right;"
                         "width: 20px;margin: 2 2 0 0px ;background-color: white;")
        + QStringLiteral(";}QDoubleSpinBox::down-button{subcontrol-origin: border;subcontrol-position: bottom right;width: 20px; "
                         "margin: 0 2 2 0px;background-color: white")
        + QStringLiteral(";}QDoubleSpinBox::up-button::hover{subcontrol-origin: border;subcontrol-position: top right;width: 20px;"
                         "border: 0px solid ")
        + grey + QStringLiteral(";background-color: ") + lightGrey
        + QStringLiteral(";}QDoubleSpinBox::down-button::hover{subcontrol-origin: border;subcontrol-position: bottom right;"
                         "width: 20px; border: 0px solid ")
        + grey + QStringLiteral(";background-color: ") + lightGrey
        + QStringLiteral(";}QDoubleSpinBox::up-button::disabled{subcontrol-origin: border;subcontrol-position: top right;"
                         "width: 20px;border: 0px solid ")
        + grey + QStringLiteral(";background-color: ") + lightGrey
        + QStringLiteral(";}QDoubleSpinBox::down-button::disabled{subcontrol-origin: border;subcontrol-position: bottom right;"
                         "width: 20px; border: 0px solid ")
        + grey + QStringLiteral(";background-color: ") + lightGrey
        + QStringLiteral(";}QDoubleSpinBox::up-button::pressed{subcontrol-origin: border;subcontrol-position: top right;"
                         "width: 20px;border: 0px solid ")
        + grey + QStringLiteral(";background-color: ") + white
        + QStringLiteral(";}QDoubleSpinBox::down-button::pressed{subcontrol-origin: border;subcontrol-position: bottom right;"
                         "width: 20px; border: 0px solid ")
        + grey + QStringLiteral(";background-color: ") + white
        + QStringLiteral(";}QDoubleSpinBox::up-arrow {image: url(:/images/List_Up_1.png);width: 10px;height: 10px;padding: 2px;}"
                         "QDoubleSpinBox::down-arrow {image: url(:/images/List_Down_1.png);width: 10px;height: 10px;padding: 2px;}");
}

} // namespace

// m_size is declared before the header texts, so it is already set when
// `defaultHeaderTexts(m_size)` runs. `mid(1)` drops the leading "NTC"; for example, size 3 leaves
// only the three dye names.
MatrixWidget::MatrixWidget(std::size_t size, QWidget* parent)
    : QWidget(parent)
    , m_size(gsl::narrow<int>(size))
    , m_columnHeaderTexts(defaultHeaderTexts(m_size).mid(1))
    , m_grid(new QGridLayout(this))
{
    // Set before `build`, because every spin box's name starts with this one. For example, column
    // 1, row 0 becomes "compensation_matrix_widget_1_0".
    setObjectName(QStringLiteral("compensation_matrix_widget"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    m_grid->setAlignment(Qt::AlignHCenter);
    build();
    setStyleSheet(matrixStyleSheet());
}

QStringList MatrixWidget::defaultHeaderTexts(int size)
{
    // Returns size + 1 texts. `at` throws std::out_of_range for a channel that has no default
    // fluorophore.
    QStringList texts{tr("NTC")};
    for (int channel = 0; channel < size; ++channel)
        texts << QString::fromStdWString(LibLumetQt::defaultFluorophores.at(gsl::narrow<std::size_t>(channel)));
    return texts;
}

void MatrixWidget::build()
{
    buildColumnHeaders();
    buildRowHeaders();
    buildSpinBoxes();
}

void MatrixWidget::buildColumnHeaders()
{
    for (int column = 0; column < m_size; ++column) {
        // `value` gives an empty text when the stored list is shorter than the grid, as after a
        // rebuild to a larger size.
        auto* label = new QLabel(m_columnHeaderTexts.value(column), this);
        m_grid->addWidget(label, 0, column + 1, Qt::AlignCenter);
        m_columnHeaderLabels.append(label);
    }
}

void MatrixWidget::buildRowHeaders()
{
    // Needs one text per matrix row plus one for the translation row. A shorter stored list is
    // replaced by the full set of defaults.
    const QStringList texts = m_rowHeaderTexts.size() >= m_size + 1 ? m_rowHeaderTexts : defaultHeaderTexts(m_size);
    for (int row = 0; row <= m_size; ++row) {
        auto* label = new QLabel(texts.at(row), this);
        label->setObjectName(QStringLiteral("row_header_") + QString::number(row));
        label->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(label, row + 1, 0, Qt::AlignCenter);
        m_rowHeaderLabels.append(label);
    }
}

void MatrixWidget::buildSpinBoxes()
{
    for (int column = 0; column < m_size; ++column) {
        for (int row = 0; row <= m_size; ++row) {
            auto* box = new DecimalSpinBox(this);
            box->setMinimumWidth(100);
            box->setMinimumHeight(20);
            box->setObjectName(objectName() + QLatin1Char('_') + QString::number(column) + QLatin1Char('_') + QString::number(row));
            // Row 0 is the translation: 0 to 65535 in steps of 10, with the spin box's own
            // decimals.
            if (row == 0) {
                box->setRange(0.0, translationMaximum);
                box->setSingleStep(10.0);
                box->setValue(0.0);
            } else if (row == column + 1) {
                box->setSingleStep(0.1);
                box->setDecimals(7);
                box->setValue(1.0);
                box->setEnabled(false);
            } else {
                box->setRange(-coefficientLimit, coefficientLimit);
                box->setSingleStep(0.1);
                box->setDecimals(7);
                box->setValue(0.0);
            }
            // Every box's change, including those caused by `setMatrix`, is forwarded as the
            // parameterless valueChanged.
            connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &MatrixWidget::valueChanged);
            m_grid->addWidget(box, row + 1, column + 1, Qt::AlignCenter);
        }
    }
}

QDoubleSpinBox* MatrixWidget::spinBox(int column, int row) const
{
    // The logical row runs from 0 to size because of the translation row; the column only runs
    // from 0 to size - 1.
    Expects(column >= 0 && column < m_size && row >= 0 && row <= m_size);
    // Boxes are found by their position in the layout, so the boxes rebuilt by `setMatrix` are
    // found without a separate list.
    auto* item = m_grid->itemAtPosition(row + 1, column + 1);
    Expects(item != nullptr);
    auto* box = qobject_cast<QDoubleSpinBox*>(item->widget());
    Expects(box != nullptr);
    return box;
}

void MatrixWidget::setMatrix(const LibLumet::Compensation& comp)
{
    const int size = gsl::narrow<int>(comp.size());
    // The label lists are emptied too, because `build` appends to them. The column texts kept may
    // be sized for the old grid and leave blank headers.
    if (size != m_size) {
        LibLumetGui::ChannelDependentParameterWidget::clearLayout(m_grid);
        m_rowHeaderLabels.clear();
        m_columnHeaderLabels.clear();
        m_size = size;
        build();
    }
    for (int row = 0; row < m_size; ++row) {
        for (int column = 0; column < m_size; ++column)
            spinBox(column, row + 1)->setValue(comp.matrixValue(gsl::narrow<std::size_t>(column), gsl::narrow<std::size_t>(row)));
    }
    for (int column = 0; column < m_size; ++column)
        spinBox(column, 0)->setValue(comp.translation(gsl::narrow<std::size_t>(column)));
}

LibLumet::Compensation MatrixWidget::matrix() const
{
    // For size 2 the order is boxes (0,1), (1,1), (0,2), (1,2), then the translations (0,0) and
    // (1,0): six values, which is size * (size + 1).
    std::vector<double> flat;
    flat.reserve(gsl::narrow<std::size_t>(m_size * (m_size + 1)));
    for (int row = 0; row < m_size; ++row) {
        for (int column = 0; column < m_size; ++column)
            flat.push_back(spinBox(column, row + 1)->value());
    }
    for (int column = 0; column < m_size; ++column)
        flat.push_back(spinBox(column, 0)->value());
    return LibLumet::Compensation(flat);
}

void MatrixWidget::setHeaderLabels(const QStringList& rowHeaders, const QStringList& columnHeaders)
{
    // Stored whatever their lengths, so a later rebuild uses them even when they do not match the
    // current labels.
    m_rowHeaderTexts = rowHeaders;
    m_columnHeaderTexts = columnHeaders;
    // There are size + 1 row labels, so the row list must include the translation row's text for
    // any of it to be shown.
    if (rowHeaders.size() == m_rowHeaderLabels.size()) {
        for (int row = 0; row < rowHeaders.size(); ++row)
            m_rowHeaderLabels[row]->setText(rowHeaders.at(row));
    }
    if (columnHeaders.size() == m_columnHeaderLabels.size()) {
        for (int column = 0; column < columnHeaders.size(); ++column)
            m_columnHeaderLabels[column]->setText(columnHeaders.at(column));
    }
}

} // namespace Korvan::Gui::Visualization
