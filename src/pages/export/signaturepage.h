#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class SignatureAdaptor;

// The signature status, the samples' validity flags and, when the user may act on a fully flagged
// experiment, the form that signs it or removes its signature after a new login.
class SignaturePage : public QWidget
{
    Q_OBJECT

public:
    SignaturePage(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);
    ~SignaturePage() override;

    SignatureAdaptor* adaptor() const { return m_adaptor; }
    const QString& reasonText() const { return m_reasonText; }

signals:
    void signatureStatusChanged();
    void performUpdateContent();

public slots:
    void contentUpdate();

private:
    void updateSignatureStatus();
    void onSignReleased();

    QLabel* m_statusLabel = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_userLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_meaningLabel = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_validLabel = nullptr;
    QLabel* m_invalidLabel = nullptr;
    QLabel* m_notFlaggedLabel = nullptr;
    QLabel* m_meaningPrompt = nullptr;
    QLineEdit* m_purposeEdit = nullptr;
    QPushButton* m_signButton = nullptr;
    SignatureAdaptor* m_adaptor = nullptr;
    QString m_reasonText;
    QLabel* m_reasonLabel = nullptr;
    QStackedLayout* m_formStack = nullptr;
};

} // namespace Korvan::Gui
