#pragma once

#include "libelectronicrecords/error.h"

#include <QObject>
#include <QString>

#include <string>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// How many chambers (one sample each) carry which validity flag.
struct SampleValidityCounts
{
    unsigned total = 0;
    unsigned valid = 0;
    unsigned invalid = 0;
    unsigned notFlagged = 0;
};

// The signature as shown: "n.a." for each field while the experiment is not signed.
struct SignatureInformation
{
    QString user;
    QString date;
    QString meaning;
};

// Signs and unsigns the loaded experiment, audits what it did and tells the rest of the system.
class SignatureAdaptor : public QObject
{
    Q_OBJECT

public:
    SignatureAdaptor(LibLumetQt::Data::ExperimentDataSet* dataSet, QObject* parent);
    ~SignatureAdaptor() override;

    SampleValidityCounts sampleValidityCounts() const;
    SignatureInformation signatureInfo() const;
    bool canSign() const;
    bool canUnsign() const;
    bool isSigned() const;

signals:
    void updated();
    void error(QString message);

public slots:
    bool sign(QString meaning);
    bool clearSignature();

private:
    // After an operation: on success the page, the data set and the audit trail learn of it; on a
    // refusal only the log and the error signal.
    bool conclude(const LibElectronicRecords::Result<void>& done, bool nowSigned, const QString& failure,
                  const std::wstring& auditSentence);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui
