#pragma once

#include "experimentmvc/currentselectionholder.h"

#include "liblumetqt/experimentmvc/sortedindex.h"

#include <QList>
#include <QWidget>

namespace Korvan::Gui {

// The selection list that views, pages and the data set hand each other.
using ExperimentMvc::IndexList_t;

// Base of every section page that works on a chamber selection. The section screen and the pages
// with sub-pages push a selection in through setChamberSelection, looked up by name: its name and
// signature must not change.
class WidgetWithChamberSelection : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetWithChamberSelection(QWidget* parent = nullptr);

public slots:
    void setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void selectChamber(LibLumetQt::ExperimentMvc::SortedIndex chamber_index);

protected:
    // The page hands the selection to its views, which keep it.
    virtual void applyChamberSelection(IndexList_t indexes) = 0;
};

} // namespace Korvan::Gui
