/*
 * Shows the signature status, the signer, meaning and date, the counts of chamber validity flags,
 * and a stacked area holding either a red reason why signing is unavailable or the sign/unsign
 * form. All data comes through a SignatureAdaptor owned as a child. Its updated signal and the
 * page's own performUpdateContent signal both run contentUpdate, which refills the labels, picks
 * the stack page and then calls updateSignatureStatus. Pressing the button asks for a fresh login,
 * signs with the typed meaning or clears the signature, and then emits signatureStatusChanged.
 */
#include "pages/export/signaturepage.h"

#include "pages/export/signatureadaptor.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/dialogbuttonstylesheet.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/loginpopup.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

namespace Colors = LibLumetQt::InterfaceColors;

// Shared style for ordinary text; the count labels switch back to it when a red warning no longer
// applies.
const QString plainText = QStringLiteral("font-size: 10pt; color: black;");

QString redText(const QString& size)
{
    return QStringLiteral("font-size: %1; color: %2;").arg(size, Colors::red);
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 12pt; color: ") + Colors::black + QStringLiteral(";"));
    return label;
}

// Signer and meaning are the users' own texts: markup in them is shown as typed, as it is stored.
QLabel* plainLabel(const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(plainText);
    return label;
}

QPixmap statusPicture(const QString& path)
{
    const QPixmap picture(path);
    // A picture that fails to load stays null and is returned unscaled, leaving the icon empty; a
    // loaded picture is scaled to 20 pixels high, keeping its aspect ratio.
    return picture.isNull() ? picture : picture.scaledToHeight(20, Qt::SmoothTransformation);
}

} // namespace

SignaturePage::SignaturePage(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SignaturePage"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QWidget{background-color: white;}"));
    m_adaptor = new SignatureAdaptor(dataSet, this);
    connect(m_adaptor, &SignatureAdaptor::updated, this, &SignaturePage::contentUpdate);
    // A refusal shows as an error popup over this page; the labels stay as they were, since
    // updated is not emitted on failure.
    connect(m_adaptor, &SignatureAdaptor::error, this,
            [this](const QString& text) { LibLumetGui::PopUpWidget::displayError(this, text, QString()); });
    connect(this, &SignaturePage::performUpdateContent, this, &SignaturePage::contentUpdate);

    // Only the user and date are taken from this first reading; the meaning label starts at "n.a."
    // and is filled by the first contentUpdate.
    const SignatureInformation information = m_adaptor->signatureInfo();

    auto* status = new QVBoxLayout();
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    status->addWidget(heading(tr("Electronic Signature Status:")));
    auto* statusRow = new QHBoxLayout();
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(0);
    statusRow->setAlignment(Qt::AlignLeft);
    m_statusLabel = new QLabel();
    m_statusLabel->setObjectName(QStringLiteral("signatory_status"));
    m_statusLabel->setStyleSheet(QStringLiteral("font-size: 10pt; color: black;"));
    m_statusIcon = new QLabel();
    m_statusIcon->setObjectName(QStringLiteral("signatory_status_icon"));
    m_statusIcon->setScaledContents(true);
    statusRow->addWidget(m_statusLabel);
    // Keeps the mark off the sentence's last letter.
    statusRow->addSpacing(6);
    statusRow->addWidget(m_statusIcon);
    status->addLayout(statusRow);
    m_userLabel = plainLabel(tr("User: ") + information.user);
    m_userLabel->setObjectName(QStringLiteral("signatory_user"));
    m_meaningLabel = plainLabel(tr("Meaning: n.a."));
    m_meaningLabel->setObjectName(QStringLiteral("signatory_purpose"));
    m_dateLabel = plainLabel(tr("Date: ") + information.date);
    m_dateLabel->setObjectName(QStringLiteral("signatory_date"));
    status->addWidget(m_userLabel);
    status->addWidget(m_meaningLabel);
    status->addWidget(m_dateLabel);

    auto* validity = new QVBoxLayout();
    validity->setContentsMargins(0, 0, 0, 0);
    validity->setSpacing(0);
    validity->addWidget(heading(tr("Sample Validity:")));
    m_totalLabel = plainLabel();
    m_totalLabel->setObjectName(QStringLiteral("sample_total"));
    m_validLabel = plainLabel();
    m_validLabel->setObjectName(QStringLiteral("sample_valid"));
    m_invalidLabel = plainLabel();
    m_invalidLabel->setObjectName(QStringLiteral("sample_invalid"));
    m_notFlaggedLabel = plainLabel();
    m_notFlaggedLabel->setObjectName(QStringLiteral("sample_not_flagged"));
    // The four count labels start empty and get their text only in contentUpdate.
    for (QLabel* label : {m_totalLabel, m_validLabel, m_invalidLabel, m_notFlaggedLabel})
        validity->addWidget(label);

    auto* left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(10);
    left->addLayout(status);
    left->addStretch();
    left->addLayout(validity);

    auto* group = new QGroupBox(tr("    Perform Electronic Signature    "));
    group->setStyleSheet(QStringLiteral("QGroupBox{border: 2px solid ") + Colors::lightGrey +
                         QStringLiteral("; background-color: transparent; font-size: 12pt; border-radius: 0px; padding-top: 10px; "
                                        "margin-top: 5px;}QGroupBox::title{color: ") +
                         Colors::black + QStringLiteral("; subcontrol-origin: margin; subcontrol-position: top center;}"));
    // Index 0 holds the reason label and index 1 the form; contentUpdate relies on this order.
    m_formStack = new QStackedLayout();
    m_reasonLabel = new QLabel();
    m_reasonLabel->setObjectName(QStringLiteral("noSigningReasonDisplayer"));
    m_reasonLabel->setStyleSheet(redText(QStringLiteral("12pt")));
    m_reasonLabel->setAlignment(Qt::AlignCenter);
    m_reasonLabel->setMinimumWidth(335);
    m_reasonLabel->setWordWrap(true);
    m_formStack->addWidget(m_reasonLabel);

    auto* form = new QWidget();
    auto* formLayout = new QVBoxLayout(form);
    formLayout->addStretch();
    m_meaningPrompt = new QLabel(tr("Meaning of signature:"));
    m_meaningPrompt->setAlignment(Qt::AlignLeft);
    m_meaningPrompt->setStyleSheet(QStringLiteral("background-color: transparent; font-size: 10pt; color: black; border: none;"));
    m_purposeEdit = new QLineEdit();
    m_purposeEdit->setObjectName(QStringLiteral("purpose_edit"));
    m_purposeEdit->setAlignment(Qt::AlignLeft);
    m_purposeEdit->setStyleSheet(QStringLiteral("QLineEdit{font-size: 10pt; color: black; border: 1px solid black;}"
                                                "QLineEdit:disabled{background-color: ") +
                                 Colors::lightGrey + QStringLiteral(";}"));
    m_signButton = new QPushButton(tr("Sign"));
    m_signButton->setObjectName(QStringLiteral("sign_button"));
    m_signButton->setStyleSheet(LibLumetGui::dialogButtonStyleSheet());
    m_signButton->setMinimumWidth(150);
    m_noticeLabel = new QLabel(tr("With the electronic signature the user acknowledges full accountability and responsibility for all "
                                  "actions initiated to generate the reported Quorin results."));
    m_noticeLabel->setWordWrap(true);
    m_noticeLabel->setStyleSheet(QStringLiteral("background-color: transparent; font-size: 8pt; color: black; border: none;"));
    formLayout->addWidget(m_meaningPrompt);
    formLayout->addWidget(m_purposeEdit);
    formLayout->addWidget(m_signButton);
    formLayout->addWidget(m_noticeLabel);
    formLayout->addStretch();
    m_formStack->addWidget(form);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(m_formStack, 1);
    // Starts on the still empty reason page, so the form cannot be used before contentUpdate has
    // checked the permission and the flags.
    m_formStack->setCurrentIndex(0);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(2);
    row->addLayout(left, 1);
    row->addStretch(1);
    row->addWidget(group, 1);
    row->addStretch(2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addStretch(1);
    outer->addLayout(row, 2);
    outer->addStretch(1);

    connect(m_signButton, &QPushButton::released, this, &SignaturePage::onSignReleased);
    // Sets the status line, icon and button text for the current state; the counts and the stack
    // page wait for contentUpdate.
    updateSignatureStatus();
}

SignaturePage::~SignaturePage() = default;

void SignaturePage::contentUpdate()
{
    LibLumetGui::guardedCall(this, [&] {
        const SignatureInformation information = m_adaptor->signatureInfo();
        m_userLabel->setText(tr("User: ") + information.user);
        // An empty meaning shows "n.a." rather than a bare "Meaning: ".
        m_meaningLabel->setText(information.meaning.isEmpty() ? tr("Meaning: n.a.") : tr("Meaning: ") + information.meaning);
        m_dateLabel->setText(tr("Date: ") + information.date);

        const SampleValidityCounts counts = m_adaptor->sampleValidityCounts();
        m_totalLabel->setText(QString::number(counts.total) + tr(" sample(s) in the experiment: "));
        // An experiment with no samples shows its total in red, and any unflagged sample turns
        // that line red.
        m_totalLabel->setStyleSheet(counts.total > 0 ? plainText : redText(QStringLiteral("10pt")));
        m_validLabel->setText(QStringLiteral("    - ") + QString::number(counts.valid) + tr(" sample(s) flagged as valid"));
        m_invalidLabel->setText(QStringLiteral("    - ") + QString::number(counts.invalid) + tr(" sample(s) flagged as invalid"));
        m_notFlaggedLabel->setText(QStringLiteral("    - ") + QString::number(counts.notFlagged) + tr(" sample(s) not flagged"));
        m_notFlaggedLabel->setStyleSheet(counts.notFlagged > 0 ? redText(QStringLiteral("10pt")) : plainText);

        // The permission checked depends on the state: unsigning goes through canUnsign
        // (InvalidateExperiment), signing through canSign (ValidateExperiment).
        const bool allowed = m_adaptor->isSigned() ? m_adaptor->canUnsign() : m_adaptor->canSign();
        m_reasonText.clear();
        // The first failing check sets the reason, in the order permission, empty experiment,
        // unflagged samples. For example, an unsigned experiment with 4 samples, one of them not
        // flagged, and a user who may sign shows "All sample(s) must be flagged." Only with no
        // reason is the form at index 1 shown.
        if (!allowed)
            m_reasonText = tr("Permission Denied.");
        else if (counts.total == 0)
            m_reasonText = tr("No sample present in this experiment.");
        else if (counts.notFlagged > 0)
            m_reasonText = tr("All sample(s) must be flagged.");
        if (m_reasonText.isEmpty()) {
            m_formStack->setCurrentIndex(1);
        } else {
            m_reasonLabel->setText(m_reasonText);
            m_formStack->setCurrentIndex(0);
        }
        // Runs after the stack page is chosen, so the button text and visible fields match the
        // current signature state.
        updateSignatureStatus();
    });
}

void SignaturePage::updateSignatureStatus()
{
    // When signed, the form reduces to the Unsign button: prompt, field and notice are hidden, and
    // the field is cleared so an old meaning is not offered on the next signing.
    if (m_adaptor->isSigned()) {
        m_statusLabel->setText(tr("An electronic signature has been recorded"));
        m_statusIcon->setPixmap(statusPicture(QStringLiteral(":/images/Verif_green_check.png")));
        // The state is also stored on the icon as the dynamic property "signed".
        m_statusIcon->setProperty("signed", true);
        m_signButton->setText(tr("Unsign"));
        m_purposeEdit->hide();
        m_purposeEdit->clear();
        m_meaningPrompt->hide();
        m_noticeLabel->hide();
    } else {
        m_statusLabel->setText(tr("No electronic signature has been recorded"));
        m_statusIcon->setPixmap(statusPicture(QStringLiteral(":/images/Verif_red_cross.png")));
        m_statusIcon->setProperty("signed", false);
        m_signButton->setText(tr("Sign"));
        m_purposeEdit->show();
        m_meaningPrompt->show();
        m_noticeLabel->show();
    }
}

void SignaturePage::onSignReleased()
{
    LibLumetGui::guardedCall(this, [&] {
        // A signature needs the password again: no login, no change.
        const auto user = LibLumetGui::LoginPopup::askForLogin(window(), nullptr);
        if (!user)
            return;
        // The current state picks the action, so one button both signs and unsigns. The adaptor's
        // return value is not inspected here; its signals report the outcome.
        if (m_adaptor->isSigned())
            m_adaptor->clearSignature();
        else
            m_adaptor->sign(m_purposeEdit->text());
        // Emitted after every attempt that passed the login, whether the adaptor succeeded or not,
        // so the report panel re-evaluates its button.
        emit signatureStatusChanged();
    });
}

} // namespace Korvan::Gui
