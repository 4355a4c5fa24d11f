#pragma once

#include "liblumetqt/compensation/compensation.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <cstddef>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;

namespace Korvan::Gui::Visualization {

// A compensation as a grid of spin boxes: one column per channel, a first row with the
// translation (the level of the no-template control, "NTC") and one row per channel for the
// spill-over matrix, whose diagonal stays at 1.
class MatrixWidget : public QWidget
{
    Q_OBJECT

public:
    // Throws gsl::narrowing_error when the size does not fit in an int, std::out_of_range beyond
    // seven channels (no default dye name).
    explicit MatrixWidget(std::size_t size, QWidget* parent = nullptr);

    int dimension() const { return m_size; }
    // The grid read back row by row, translation last. Throws what the compensation's constructor
    // throws ("Matrix is not invertible" for a singular matrix).
    LibLumet::Compensation matrix() const;
    // Stores both lists; the visible labels take them only when their lengths match, and a
    // rebuild uses the row texts when there are enough of them.
    void setHeaderLabels(const QStringList& rowHeaders, const QStringList& columnHeaders);

    // Contract: column and row inside the grid (row 0 is the translation).
    QDoubleSpinBox* spinBox(int column, int row) const;
    const QList<QLabel*>& rowHeaderLabels() const { return m_rowHeaderLabels; }
    const QList<QLabel*>& columnHeaderLabels() const { return m_columnHeaderLabels; }

    // "NTC", then the default dye of each channel position.
    static QStringList defaultHeaderTexts(int size);

signals:
    void valueChanged();

public slots:
    // Rebuilds the grid first when the size differs; every spin box whose value changes reports
    // it once.
    void setMatrix(const Korvan::LibLumet::Compensation& comp);

private:
    void build();
    void buildColumnHeaders();
    void buildRowHeaders();
    void buildSpinBoxes();

    int m_size;
    QStringList m_columnHeaderTexts;
    QStringList m_rowHeaderTexts;
    QGridLayout* m_grid;
    QList<QLabel*> m_rowHeaderLabels;
    QList<QLabel*> m_columnHeaderLabels;
};

} // namespace Korvan::Gui::Visualization
