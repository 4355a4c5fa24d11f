/*
 * Builds the first step of the compensation wizard: a table with one row per chamber, a types
 * column, a no-template check box and one positive-control box per channel. Each row's boxes sit
 * in a non-exclusive QButtonGroup stored in m_chamberRows under its chamber. buildTable walks the
 * experiment rows, calls addRow once for each new chamber, then widens the header and the types
 * column to fit their text. validateChambers reads the groups back into the shared calibration,
 * refusing a chamber checked twice or too few positive-control channels. It asks for confirmation
 * when a channel lacks one, and emits chambers_validation on success.
 */
#include "pages/setup/compensationchamberselection.h"

#include "pages/setup/compensationexperimentdata.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Korvan::Gui {

namespace {

// These are the button ids inside each row's group: 1 for the no-template box, and firstChannelId
// plus the channel's position for its positive-control box, so position 0 gets id 2.
constexpr int ntcId = 1;
constexpr int firstChannelId = 2;

// Sets the colours of the headers, the rows, the selected rows and the vertical scroll bar.
QString tableStyleSheet()
{
    const QString black = QStringLiteral("#000000");
    const QString lightGrey = QStringLiteral("#F4F4F4");
    const QString grey = QStringLiteral("#E4E4E4");
    return QStringLiteral("QHeaderView::section {background-color: \t") + black
        + QStringLiteral(";padding: 0px;border: 1px solid ") + lightGrey
        + QStringLiteral(";font-size: 12pt;color: white;}QTableView{border: 1px solid ") + grey
        + QStringLiteral(";}QTableWidget{alternate-background-color: #eeeeee;background-color: #ffffff}"
                         "QTableWidget::item:selected{background-color: ")
        + lightGrey
        + QStringLiteral(";}QScrollBar:vertical{border: 1px solid ") + lightGrey + QStringLiteral(";background: ") + lightGrey
        + QStringLiteral(";width: 14px;margin: 11px 0 11px 0;}QScrollBar::handle:vertical{background: ") + grey
        + QStringLiteral(";min-height: 15px;}QScrollBar::add-line:vertical{border: 1px solid ") + lightGrey
        + QStringLiteral(";background: ") + grey
        + QStringLiteral(";height: 10px;subcontrol-position: bottom;subcontrol-origin: margin;}"
                         "QScrollBar::sub-line:vertical{border: 1px solid ")
        + lightGrey + QStringLiteral(";background: ") + grey
        + QStringLiteral(";height: 10px;subcontrol-position: top;subcontrol-origin: margin;}");
}

QString buttonStyle()
{
    return StyleSheetRegistry::instance().buttonStyleSheet();
}

} // namespace

CompensationChamberSelection::CompensationChamberSelection(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                           CompensationCalibration* calibration, QWidget* parent)
    : QWidget(parent)
    , m_calibration(calibration)
    , m_dataSet(dataSet)
{
    // Both pointers are kept for later use, and validateChambers writes through the calibration.
    Expects(dataSet != nullptr && calibration != nullptr);
    setObjectName(QStringLiteral("CompensationChamberSelection"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    layout->setContentsMargins(40, 40, 40, 40);

    auto* title = new QLabel(tr("Select the chambers involved in compensation calibration :"), this);
    title->setStyleSheet(QStringLiteral("QLabel{font: 12pt;}"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));

    // buildTable must run before the addWidget call, because it is what creates m_table.
    buildTable();
    layout->addWidget(m_table, 5, Qt::AlignCenter);

    m_validate = new QPushButton(tr("Validate chambers"), this);
    StyleSheetRegistry::instance().registerWidget(m_validate, StyleSheetRegistry::Button);
    layout->addStretch(1);
    layout->addWidget(m_validate, 1, Qt::AlignHCenter);
    connect(m_validate, &QPushButton::clicked, this, &CompensationChamberSelection::validateChambers);
}

void CompensationChamberSelection::buildTable()
{
    const auto channels = experimentChannels(*m_dataSet);
    const int channelCount = gsl::narrow<int>(channels.size());
    // The columns are types, no-template, then one per channel, hence channelCount + 2. The row
    // count starts at the chamber count and is trimmed once filling ends.
    m_table = new QTableWidget(gsl::narrow<int>(experimentChamberCount(*m_dataSet)), channelCount + 2, this);
    m_table->verticalHeader()->setFixedWidth(200);
    m_table->horizontalHeader()->setFixedHeight(30);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    m_table->setShowGrid(false);
    // Only the first five columns get preset widths. With one channel there are three columns, so
    // only 50, 200 and 150 are used.
    const int widths[] = {50, 200, 150, 150, 150};
    for (int column = 0; column < std::min(5, m_table->columnCount()); ++column)
        m_table->setColumnWidth(column, widths[column]);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(true);
    m_table->setStyleSheet(tableStyleSheet());

    int row = 0;
    const auto rows = experimentRowCount(*m_dataSet);
    for (std::size_t r = 0; r < rows; ++r) {
        for (const auto chamber : rowChambers(*m_dataSet, {LibLumetQt::ExperimentMvc::SortedIndex(r)})) {
            // A chamber listed by two rows keeps its first one.
            if (m_chamberRows.contains(chamber) || row >= m_table->rowCount())
                continue;
            addRow(row, chamber);
            ++row;
        }
    }
    // Drops the unused rows left when some chambers were listed twice or by no row.
    m_table->setRowCount(row);
    // Chamber names and type texts longer than their columns would be cut on both sides.
    // The headers are drawn at 12 points.
    QFont headerFont = m_table->font();
    headerFont.setPointSize(12);
    const QFontMetrics metrics(headerFont);
    // The header width is at least 200, widened to the widest chamber label plus 24 pixels: a
    // 230-pixel label gives 254.
    int headerWidth = 200;
    for (int k = 0; k < row; ++k)
        headerWidth = std::max(headerWidth, metrics.horizontalAdvance(m_table->verticalHeaderItem(k)->text()) + 24);
    m_table->verticalHeader()->setFixedWidth(headerWidth);
    // The types column fits channelCount + 1 wide 'W' characters plus 12 pixels, and never shrinks
    // below its preset width.
    const int typesWidth = m_table->fontMetrics().horizontalAdvance(QString(channelCount + 1, QLatin1Char('W'))) + 12;
    m_table->setColumnWidth(0, std::max(m_table->columnWidth(0), typesWidth));

    // The no-template header is one 'N' per channel, the same text that starts that box checked.
    // Channel columns follow the order returned by experimentChannels.
    QStringList headers{tr("Types"), QString(channelCount, QLatin1Char('N'))};
    for (const auto channel : channels)
        headers << channelLabel(*m_dataSet, channel);
    m_table->setHorizontalHeaderLabels(headers);
}

void CompensationChamberSelection::addRow(int row, LibLumet::Index chamber)
{
    const QString types = chamberTypesText(*m_dataSet, chamber);
    // Derived from the column count, so it always matches the channel count that buildTable used.
    const int channelCount = m_table->columnCount() - 2;
    const QString negative(channelCount, QLatin1Char('N'));

    auto* group = new QButtonGroup(this);
    // The group is non-exclusive, so several boxes in a row can be checked; validateChambers
    // refuses that case instead.
    group->setExclusive(false);

    auto* typeLabel = new QLabel(types);
    typeLabel->setAlignment(Qt::AlignCenter);
    m_table->setCellWidget(row, 0, typeLabel);

    const auto addBox = [&](int column, int id, bool checked) {
        auto* cell = new QWidget;
        cell->setStyleSheet(QStringLiteral("background-color: transparent;"));
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        auto* box = new QCheckBox(cell);
        box->setChecked(checked);
        cellLayout->addWidget(box, 0, Qt::AlignCenter);
        group->addButton(box, id);
        m_table->setCellWidget(row, column, cell);
        // Clicking a box highlights its row. row is captured by value, so each box keeps its own
        // row.
        connect(box, &QCheckBox::clicked, this, [this, row] {
            m_table->clearSelection();
            m_table->selectRow(row);
        });
    };
    // The box starts checked when the types text is all 'N': "NNN" with three channels.
    addBox(1, ntcId, types == negative);
    for (int position = 0; position < channelCount; ++position) {
        // The positive text for position p is the all-'N' text with 'P' at p. With three channels,
        // position 1 starts checked on "NPN".
        QString positive = negative;
        positive[position] = QLatin1Char('P');
        addBox(position + 2, position + firstChannelId, types == positive);
    }

    // The caller adds each chamber once, so this emplace always inserts.
    m_chamberRows.emplace(chamber, group);
    m_table->setVerticalHeaderItem(row, new QTableWidgetItem(chamberLabel(*m_dataSet, chamber)));
}

QButtonGroup* CompensationChamberSelection::buttonsOf(LibLumet::Index chamber) const
{
    const auto found = m_chamberRows.find(chamber);
    Expects(found != m_chamberRows.end());
    return found->second;
}

void CompensationChamberSelection::validateChambers()
{
    auto& calibration = *m_calibration;
    // Only the chamber lists and uncompensated channels are rebuilt; thresholds and channels are
    // kept.
    calibration.ntcChambers.clear();
    calibration.ptcChambers.clear();
    calibration.uncompensatedChannels.clear();
    const auto& channels = calibration.channels;

    // Chambers are read in ascending order of the map. On an early return the calibration keeps
    // what was gathered so far, and no signal is emitted.
    for (const auto& [chamber, group] : m_chamberRows) {
        int checked = 0;
        if (QAbstractButton* ntc = group->button(ntcId); ntc != nullptr && ntc->isChecked()) {
            calibration.ntcChambers.push_back(chamber);
            ++checked;
        }
        // Position p here must mean the same channel as table column p + 2, which holds because
        // both lists come from experimentChannels.
        for (std::size_t position = 0; position < channels.size(); ++position) {
            QAbstractButton* box = group->button(gsl::narrow<int>(position) + firstChannelId);
            if (box != nullptr && box->isChecked()) {
                calibration.ptcChambers[channels[position]].push_back(chamber);
                ++checked;
            }
        }
        if (checked >= 2) {
            LibLumetGui::PopUpWidget::displayError(this, tr("The same chamber should not be selected for 2 different controls."),
                                                   buttonStyle());
            return;
        }
    }

    for (const auto channel : channels) {
        if (!calibration.ptcChambers.contains(channel))
            calibration.uncompensatedChannels.push_back(channel);
    }
    if (!calibration.uncompensatedChannels.empty()) {
        // With three channels and one lacking a positive control, 3 - 1 = 2 goes on to the
        // question, while two lacking gives 1 and is refused. With two channels, any gap is
        // refused. No underflow, since uncompensated channels are a subset.
        if (channels.size() - calibration.uncompensatedChannels.size() < 2) {
            LibLumetGui::PopUpWidget::displayError(this, tr("Please select at least one chamber per PTC."), buttonStyle());
            return;
        }
        const int answer = LibLumetGui::PopUpWidget::askQuestion(
            this, tr("You're about to perform a duplex compensation, do you want to continue?"), false, tr("Yes"), tr("No"),
            buttonStyle(), QPixmap(QStringLiteral(":/images/Global_Help_1.png")));
        // Any answer other than Yes leaves the step open without emitting.
        if (answer != QMessageBox::Yes)
            return;
    }
    emit chambers_validation();
}

} // namespace Korvan::Gui
