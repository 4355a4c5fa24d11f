/*
 * Lays out the audit trail viewer: a centred title above a table that shows the given audit trail
 * model with a styled header, alternating row colours and a styled vertical scroll bar. With a
 * parent, the table's width and the widths of its first three columns follow the parent's width;
 * without one, the columns get fixed pixel widths. Either way, the first two columns are then
 * widened to their contents when those need more room, and the last column stretches to the
 * table's edge.
 */
#include "liblumetgui/regulated/audittrailviewer.h"

#include "liblumetqt/experimentmvc/audittrailmodel.h"
#include "liblumetqt/model/datamodelconstants.h"

#include <gsl/narrow>

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Korvan::LibLumetGui {

namespace {

namespace Colors = LibLumetQt::InterfaceColors;

// Rounds up; gsl::narrow throws when the rounded value does not fit an int.
int ceilToInt(double value)
{
    return gsl::narrow<int>(std::ceil(value));
}

QString tableStyleSheet()
{
    // Mixes the interface colours into fixed rules: a black header with white 12 pt text, light
    // grey selection, and a vertical scroll bar whose grey handle and arrows lighten under the
    // pointer.
    const QString& black = Colors::black;
    const QString& grey = Colors::lightGrey;
    const QString& light = Colors::lighterGrey;
    return QStringLiteral("QHeaderView::section {background-color: \t") + black + QStringLiteral(";padding: 0px;border: 1px solid ") +
           black + QStringLiteral(";font-size: 12pt;color: white;}QTableView{border: 1px solid ") + grey +
           QStringLiteral(";}QTableView{alternate-background-color: #eeeeee;background-color: #ffffff; selection-color: #001111;}"
                          "QTableView::item:selected{background-color: ") +
           light + QStringLiteral("}QScrollBar:vertical {border: 1px solid") + light + QStringLiteral("; background-color: ") + light +
           QStringLiteral(";width: 18px; margin: 11px 0 11px 0;}QScrollBar::handle:vertical { background-color:") + grey +
           QStringLiteral(";min-height: 17px;min-width: 17px;}QScrollBar::handle:vertical:hover {background-color:") + light +
           QStringLiteral("; min-height: 17px; }QScrollBar::add-line:vertical {    border: 1px solid ") + light +
           QStringLiteral(";    background-color:") + grey +
           QStringLiteral(";    height: 15px;    subcontrol-position: bottom;    subcontrol-origin: margin;}"
                          "QScrollBar::add-line:vertical:hover {    border: 1px solid ") +
           light + QStringLiteral(";    background-color:") + light +
           QStringLiteral(";    height: 15px;    subcontrol-position: bottom;    subcontrol-origin: margin;}"
                          "QScrollBar::sub-line:vertical {    border: 1px solid ") +
           light + QStringLiteral(";    background-color:") + grey +
           QStringLiteral(";    height: 15px;    subcontrol-position: top;    subcontrol-origin: margin;}"
                          "QScrollBar::sub-line:vertical:hover {    border: 1px solid ") +
           light + QStringLiteral(";    background-color:") + light +
           QStringLiteral(";    height: 15px;    subcontrol-position: top;    subcontrol-origin: margin;}");
}

} // namespace

AuditTrailViewer::AuditTrailViewer(LibLumetQt::AuditTrailModel* model, QWidget* parent)
    : QWidget(parent)
{
    // The object name is read by automation as it stands.
    setObjectName(QStringLiteral("AudtilTrailViewer"));
    setStyleSheet(QStringLiteral(".QWidget{background-color:white;padding:0; }"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    auto* title = new QLabel(tr("Audit trail viewer"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:14pt"));

    auto* table = new QTableView();
    table->setModel(model);
    // The last column takes whatever width the earlier columns leave.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(false);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Rows take the height their contents need.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    if (parent != nullptr) {
        // For a parent 1000 pixels wide, the table is 600 wide. Columns 0 and 1 get ceil(600 /
        // 4.1) = 147 each, and column 2 gets ceil(600 / 2.2) = 273.
        const int tableWidth = ceilToInt(parent->width() * 0.6);
        table->setFixedWidth(tableWidth);
        table->setColumnWidth(0, ceilToInt(tableWidth / 4.1));
        table->setColumnWidth(1, ceilToInt(tableWidth / 4.1));
        table->setColumnWidth(2, ceilToInt(tableWidth / 2.2));
    } else {
        // Without a parent the table has no fixed width, and the columns get fixed pixel widths
        // instead.
        table->setColumnWidth(0, 200);
        table->setColumnWidth(1, 100);
        table->setColumnWidth(2, 350);
    }
    table->setStyleSheet(tableStyleSheet());
    // The proportions suit short names; a time stamp with its offset or a long user name still
    // shows whole.
    for (int column : {0, 1}) {
        const int proportional = table->columnWidth(column);
        // Fitting to the contents and then keeping the larger width lets a column widen but never
        // narrow below its share. A 147-pixel column whose contents need 180 becomes 180; one
        // needing 90 stays 147. Column 2 keeps its share.
        table->resizeColumnToContents(column);
        table->setColumnWidth(column, std::max(proportional, table->columnWidth(column)));
    }

    layout->addWidget(title);
    // Stretch 1 gives the table the height left under the title.
    layout->addWidget(table, 1, Qt::AlignHCenter);
}

} // namespace Korvan::LibLumetGui
