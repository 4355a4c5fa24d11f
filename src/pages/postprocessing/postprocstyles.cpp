/*
 * Builds the Qt style sheets shared by the post-processing pages, each call returning a fresh
 * string. Two shared colours, a grey for frames and a light grey for selections, are put into the
 * `%N` placeholders with `QString::arg`. The two combo-box sheets both end with the same drop-down
 * part, which styles the arrow and the popup list.
 */
#include "pages/postprocessing/postprocstyles.h"

namespace Korvan::Gui::PostProcStyles {

namespace {

// Grey used for the frames of lists, tables and group boxes, and as the hover fill of the combos.
const QString border = QStringLiteral("#9B9B9B");
// Background of selected rows in tables and in the combo popups.
const QString selection = QStringLiteral("#F4F4F4");

// Shared tail of both combo sheets: `%1` frames the popup list and `%2` colours its selected row.
QString dropDown()
{
    return QStringLiteral("QComboBox::drop-down { border: none; background: white; }"
                          "QComboBox QAbstractItemView { border: 1px solid %1; background: white; color: black;"
                          " selection-background-color: %2; selection-color: black; outline: 1px; }"
                          "QComboBox::down-arrow { image: url(:/images/arrow_down.png); width: 8px; }"
                          "QComboBox::down-arrow:hover { width: 10px; }")
        .arg(border, selection);
}

} // namespace

// Every `%1` is replaced by `selector`, so passing "QRadioButton" gives rules such as
// "QRadioButton::indicator:checked". The hover and pressed states share one image, and the
// checked-disabled image also serves indeterminate-hover.
QString checkMarkStyleSheet(const QString& selector)
{
    return QStringLiteral("%1::indicator { width: 20px; height: 20px; }"
                          "%1::indicator:unchecked { image: url(:/images/Global_Check_unchecked.png); }"
                          "%1::indicator:unchecked:hover, %1::indicator:unchecked:pressed"
                          " { image: url(:/images/Global_Uncheck_hover.png); }"
                          "%1::indicator:unchecked:disabled { image: url(:/images/Global_Check_unchecked_disable.png); }"
                          "%1::indicator:checked { image: url(:/images/Global_Check.png); }"
                          "%1::indicator:checked:hover, %1::indicator:checked:pressed"
                          " { image: url(:/images/Global_Check_hover.png); }"
                          "%1::indicator:checked:disabled, %1::indicator:indeterminate:hover"
                          " { image: url(:/images/Global_Check_disable.png); }")
        .arg(selector);
}

QString groupBoxStyleSheet()
{
    // Qt style sheets write a namespaced class with "--" in place of "::", so the two set-up
    // widget types get the same rounded frame as a plain QGroupBox.
    return QStringLiteral("QGroupBox, Korvan--Gui--PostProcSetupTypes, Korvan--Gui--PostProcSetupSettings {"
                          " margin-top: 15px; font-size: 10.5pt; color: black; border: 1px solid %1;"
                          " background-color: white; border-radius: 14px; }"
                          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top center;"
                          " padding: 5px 20px 5px 20px; border: 1px solid %1; border-radius: 14px;"
                          " background-color: white; }"
                          "QListView { border: 1px solid %1; }")
        .arg(border);
}

QString tableStyleSheet()
{
    return QStringLiteral("QTableView { border: 1px solid %1; }"
                          "QHeaderView::section { border: none; }"
                          "QTableView::item:selected { background-color: %2; color: black; }")
        .arg(border, selection);
}

QString referenceComboStyleSheet()
{
    // `arg` is applied to this literal alone before the `+`, so the drop-down text, already filled
    // in, is not scanned again. On hover the combo is framed and filled with the same grey.
    return QStringLiteral("QComboBox { border: none; background: white; }"
                          "QComboBox:hover { border: 1px solid %1; background: %1; }")
               .arg(border)
        + dropDown();
}

QString channelComboStyleSheet()
{
    // Unlike the reference combo, this one is always framed and has minimum heights for itself and
    // its popup rows.
    return QStringLiteral("QComboBox { background: white; border: 1px solid %1; min-height: 25px; }"
                          "QComboBox QAbstractItemView::item { min-height: 20px; }"
                          "QComboBox QAbstractItemView::item:hover { background: %1; }")
               .arg(border)
        + dropDown();
}

} // namespace Korvan::Gui::PostProcStyles
