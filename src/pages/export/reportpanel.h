#pragma once

#include "report/pdfreportsettings.h"

#include <QWidget>

class QBoxLayout;
class QPushButton;
class QShowEvent;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class SignaturePage;

// The "Premium Report" panel: the electronic signature beside the audit trail and PDF report
// requests. It only asks: the section screen opens the viewer and writes the report.
class ReportPanel : public QWidget
{
    Q_OBJECT

public:
    ReportPanel(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);

    // With the answer for "Generate PDF report": the report needs it and a signed experiment.
    void setReportAllowed(bool allowed);

    SignaturePage* signaturePage() const { return m_signaturePage; }
    const Tarnwell::PdfReportSettings& settings() const { return m_settings; }

signals:
    void generatePdfReport(Korvan::Tarnwell::PdfReportSettings settings);
    void signatureChanged();
    void displayAuditTrail();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QBoxLayout* makeLayout();
    QBoxLayout* makeReportLayout();
    void updateGenerateButton();
    bool isSigned() const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    SignaturePage* m_signaturePage = nullptr;
    QPushButton* m_generateButton = nullptr;
    QPushButton* m_displayButton = nullptr;
    Tarnwell::PdfReportSettings m_settings;
};

} // namespace Korvan::Gui

Q_DECLARE_METATYPE(Korvan::Tarnwell::PdfReportSettings)
