/*
 * Reads the loaded experiment's signature, the permissions and the per-chamber validity flags for
 * the signature page, and performs signing and unsigning. Both operations end in conclude. On
 * success it marks the data set modified, tells the page and the data set, and adds an audit trail
 * entry; on a refusal it logs the reason and emits error with a translated message.
 */
#include "pages/export/signatureadaptor.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/audittrailmodel.h"
#include "liblumetqt/model/experiment.h"

#include "libelectronicrecords/permission.h"

#include "libutils/log.h"

#include <QDateTime>

namespace Korvan::Gui {

using LibElectronicRecords::Permission;

namespace {

// A refusal told only by its code still leaves a readable log line.
std::wstring refusalText(const LibElectronicRecords::Error& error)
{
    if (!error.message.empty())
        return error.message;
    // For example, an empty message with code 3 gives "refused with error code 3".
    return L"refused with error code " + std::to_wstring(static_cast<int>(error.code));
}

} // namespace

SignatureAdaptor::SignatureAdaptor(LibLumetQt::Data::ExperimentDataSet* dataSet, QObject* parent)
    : QObject(parent)
    , m_dataSet(dataSet)
{
}

SignatureAdaptor::~SignatureAdaptor() = default;

SampleValidityCounts SignatureAdaptor::sampleValidityCounts() const
{
    const auto& experiment = m_dataSet->experiment();
    SampleValidityCounts counts;
    counts.total = static_cast<unsigned>(experiment.chamberCount());
    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber) {
        // Validity 1 counts as valid and 2 as invalid. For example, five chambers flagged 1, 1, 1,
        // 2, 0 give valid 3, invalid 1, notFlagged 1.
        if ((*chamber)->validity == 1)
            ++counts.valid;
        else if ((*chamber)->validity == 2)
            ++counts.invalid;
    }
    // Any other value is no flag at all: it must not let the experiment pass as fully flagged.
    counts.notFlagged = counts.total - counts.valid - counts.invalid;
    return counts;
}

SignatureInformation SignatureAdaptor::signatureInfo() const
{
    const auto signature = m_dataSet->experiment().signature();
    // Without a signature all three fields read "n.a.", as the page shows them initially.
    if (!signature)
        return {tr("n.a."), tr("n.a."), tr("n.a.")};
    return {QString::fromStdWString(signature->name),
            LibLumetQt::toIsoDateTimeWithOffset(QDateTime::fromMSecsSinceEpoch(signature->date)),
            QString::fromStdWString(signature->purpose)};
}

bool SignatureAdaptor::canSign() const
{
    return m_dataSet->experiment().isAllowed(Permission::ValidateExperiment);
}

bool SignatureAdaptor::canUnsign() const
{
    return m_dataSet->experiment().isAllowed(Permission::InvalidateExperiment);
}

bool SignatureAdaptor::isSigned() const
{
    return m_dataSet->experiment().isSigned();
}

bool SignatureAdaptor::sign(QString meaning)
{
    // An empty meaning is still signed; only the audit sentence puts "n.a" in its place.
    return conclude(m_dataSet->experiment().sign(meaning.toStdWString()), true, tr("Error: Unable to sign"),
                    L"Experiment has been signed with the following meaning: " +
                        (meaning.isEmpty() ? std::wstring(L"n.a") : meaning.toStdWString()));
}

bool SignatureAdaptor::clearSignature()
{
    return conclude(m_dataSet->experiment().clearSignature(), false, tr("Error: Unable to unsign."),
                    L"Experiment signature has been broken.");
}

bool SignatureAdaptor::conclude(const LibElectronicRecords::Result<void>& done, bool nowSigned, const QString& failure,
                                const std::wstring& auditSentence)
{
    if (!done) {
        LibUtils::log(refusalText(done.error()), LibUtils::Severity::error);
        emit error(failure);
        return false;
    }
    // The new signature is saved with the experiment: closing must ask about it.
    m_dataSet->setModified(true);
    // updated is emitted before the data set's signatureChanged, so the page has refreshed before
    // other listeners react. The audit entry is added last.
    emit updated();
    emit m_dataSet->signatureChanged(nowSigned);
    m_dataSet->addAuditTrailEntry(auditSentence);
    return true;
}

} // namespace Korvan::Gui
