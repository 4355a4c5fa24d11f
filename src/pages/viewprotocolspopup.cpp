/*
 * Builds the popup's content, a tab widget with one page per protocol, and hands it to PopUpWidget
 * in the constructor. protocolsContent walks the protocol list and derives each tab's label from
 * protocolTag. protocolTab fills the page with the protocol's name, its altitude profile when it
 * has a partition or release program, and a read-only table of its thermocycling program from
 * programTable. Widgets are created without a parent and become owned through the layouts and the
 * tab widget that take them. Object names are built from the tag down the chain, tab first, then
 * table.
 */
#include "pages/viewprotocolspopup.h"

#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/protocolutils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

namespace ProtocolUtils = LibLumetQt::ProtocolUtils;

// Tabs are grey with rounded tops; the selected one turns white with a white bottom border so it
// joins the white pane, and plain widgets stay transparent to show the dialog's white.
const QString tabStyleSheet = QStringLiteral(
    "QTabWidget::pane { border: 1px solid #E4E4E4; background: white; }"
    "QTabBar::tab { min-width: 100px; min-height: 20px; padding: 4px; border-top-left-radius: 12px;"
    " border-top-right-radius: 12px; background: #E4E4E4; border: 1px solid #E4E4E4; }"
    "QTabBar::tab:hover { background: #F4F4F4; }"
    "QTabBar::tab:selected { background: white; border-bottom-color: white; }"
    "QDialog { background: white; }"
    "QWidget { background: transparent; }");

// White grid lines show as gaps between the grey cells set in programTable; the vertical scroll
// bar is narrow and its arrow buttons have zero height.
const QString tableStyleSheet = QStringLiteral(
    "QTableWidget { gridline-color: white; border: none; }"
    "QScrollBar:vertical { background: white; max-width: 12px; }"
    "QScrollBar::handle:vertical { background: #E4E4E4; border-radius: 4px; min-height: 30px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }");

// A free function has no QObject::tr, so texts are translated in the fixed context "Korvan::Gui",
// under which they must also be extracted.
QString tr(const char* text)
{
    return QCoreApplication::translate("Korvan::Gui", text);
}

// A bold caption and its value side by side with no margins; the Maximum policy keeps the row at
// its size hint instead of stretching across the tab.
QWidget* labelValueRow(const QString& label, const QString& value)
{
    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    auto* caption = new QLabel(label);
    QFont bold = caption->font();
    bold.setWeight(QFont::Bold);
    caption->setFont(bold);
    layout->addWidget(caption);
    layout->addWidget(new QLabel(value));
    return row;
}

// One row per element of the converted program, column 0 the formatted step and column 1 its loop
// text, every cell grey and the table neither selectable nor editable. An empty program gives an
// empty table.
QTableWidget* programTable(const QString& name, const LibZavCore::ThermalStepList& program)
{
    const LibLumetQt::ThermocyclingProgram converted = ProtocolUtils::convertProgram(program);
    auto* table = new QTableWidget(static_cast<int>(converted.elements.size()), 2);
    table->setObjectName(name + QStringLiteral("_thermocycling_table"));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setStyleSheet(tableStyleSheet);
    int row = 0;
    for (const LibLumetQt::ProtocolElement& element : converted.elements) {
        const QString texts[] = {ProtocolUtils::formatProtocol(element),
                                 QString::fromStdWString(ProtocolUtils::loopText(element))};
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setBackground(QColor(QStringLiteral("#F4F4F4")));
            table->setItem(row, column, item);
        }
        ++row;
    }
    // The 150-pixel minimum is set before resizing to contents, so a column whose texts are short
    // still gets at least that width.
    table->horizontalHeader()->setMinimumSectionSize(150);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    return table;
}

QWidget* protocolTab(const ProtocolUtils::ProtocolEntry& entry, const QString& tag)
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("protocol_tab_") + tag);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(5);
    // The protocol pointer can be null: the page then shows an empty name and neither the altitude
    // profile nor a program table.
    const LibZavCore::Protocol* protocol = entry.second.get();
    rows->addWidget(labelValueRow(tr("Protocol name"), protocol ? QString::fromStdWString(protocol->name()) : QString()));
    if (protocol && (protocol->partitionProgram() || protocol->releaseProgram())) {
        const QString profile = ProtocolUtils::altitudeProfileText(static_cast<std::int32_t>(protocol->altitudeProfile()));
        rows->addWidget(labelValueRow(tr("Altitude profile"), profile));
    }
    layout->addLayout(rows);
    layout->addStretch(1);
    if (protocol) {
        if (const auto program = protocol->thermocyclingProgram()) {
            auto* block = new QVBoxLayout;
            auto* caption = new QLabel(tr("Thermocycling program"));
            QFont bold = caption->font();
            bold.setWeight(QFont::Bold);
            caption->setFont(bold);
            block->addWidget(caption);
            // The table's name extends the tab's, giving "protocol_tab_<tag>_thermocycling_table".
            block->addWidget(programTable(tab->objectName(), *program), 1);
            // Stretch 3 against the two stretches of 1 above gives the program block most of the
            // spare height.
            layout->addLayout(block, 3);
        }
    }
    return tab;
}

QWidget* protocolsContent(const LibLumetQt::Data::Protocols& protocols)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("protocols_tab_widget"));
    // No base line under the tabs, and tabs keep their own width instead of being widened to fill
    // the bar.
    tabs->tabBar()->setDrawBase(false);
    tabs->tabBar()->setExpanding(false);
    tabs->setStyleSheet(tabStyleSheet);
    // Tabs follow the order of the protocol list; equal tags give tabs with equal labels.
    for (const auto& entry : protocols) {
        const QString tag = QString::fromStdWString(ProtocolUtils::protocolTag(entry));
        tabs->addTab(protocolTab(entry, tag), tag);
    }
    layout->addWidget(tabs);
    return content;
}

} // namespace

// The content is built before the base class is constructed, since it is one of the base
// constructor's arguments.
ViewProtocolsPopup::ViewProtocolsPopup(const LibLumetQt::Data::Protocols& protocols, QWidget* parent)
    : PopUpWidget(parent, protocolsContent(protocols), QSize(600, 400), nullptr, true, true, false,
                  QStringLiteral("PopUpWidget"), LibLumetQt::backgroundRect())
{
}

} // namespace Korvan::Gui
