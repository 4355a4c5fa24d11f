#pragma once

#include <QWidget>

class QLabel;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The strip with the product icon, the experiment's display name and the compensation and
// signature marks.
class ExperimentNameWidget : public QWidget
{
    Q_OBJECT

public:
    ExperimentNameWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* compensationLabel() const { return m_compensationLabel; }
    QLabel* signatureLabel() const { return m_signatureLabel; }

public slots:
    void isCompensationApplied(bool on);
    void isExperimentSigned(bool on);

private:
    void onNameChanged(const QString& name);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QLabel* m_iconLabel;
    QLabel* m_nameLabel;
    QLabel* m_compensationLabel;
    QLabel* m_signatureLabel;
};

} // namespace Korvan::Gui
