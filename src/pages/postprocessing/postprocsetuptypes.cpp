/*
 * Builds the type column: five radio buttons, a help label and a formula picture. Clicking a radio
 * runs the matching choose function under guardedCall. Once the AnalyseExperiment right is
 * confirmed, that function sets a temporary post-processor of that kind, audits and logs the
 * choice, and emits the kind's clicked signal. Each forceClick signal checks its radio and emits
 * the clicked signal without touching the data set. The on...Selected slots only fill in the help
 * text and the scaled formula.
 */
#include "pages/postprocessing/postprocsetuptypes.h"

#include "pages/postprocessing/postprocstyles.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/zoning.h"

#include "libelectronicrecords/permission.h"

#include "libutils/log.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace PP = LibLumetQt::PostProcessors;

PostProcSetupTypes::PostProcSetupTypes(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QGroupBox(tr("Post-Processing Type"), parent)
    , m_dataSet(dataSet)
    , m_helpLabel(new QLabel)
    , m_formulaLabel(new QLabel)
    , m_formulas{QPixmap(QStringLiteral(":/images/pp_cnv_formula.png")), QPixmap(QStringLiteral(":/images/pp_maf_formula.png")),
                 QPixmap(QStringLiteral(":/images/pp_gex_formula.png")), QPixmap(QStringLiteral(":/images/pp_linkage_formula.png"))}
{
    setObjectName(QStringLiteral("PostProcSetupTypes"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    // The five parallel arrays are indexed by kind in the same order as m_radios (None, CNV, MAF,
    // GEX, linkage), so each must keep five entries in that order.
    const QString texts[] = {tr("None"), tr("Copy Number Variation (CNV)"), tr("Mutant Allelic Fraction (MAF)"),
                             tr("Gene Expression (GEX)"), tr("Linkage Analysis")};
    const char* names[] = {"pp_none_radio", "pp_cnv_radio", "pp_maf_radio", "pp_gex_radio", "pp_linkage_radio"};
    void (PostProcSetupTypes::*handlers[])() = {&PostProcSetupTypes::chooseNone, &PostProcSetupTypes::chooseCnv,
                                                &PostProcSetupTypes::chooseMaf, &PostProcSetupTypes::chooseGex,
                                                &PostProcSetupTypes::chooseLinkage};
    void (PostProcSetupTypes::*forces[])() = {&PostProcSetupTypes::forceClickNone, &PostProcSetupTypes::forceClickCnv,
                                              &PostProcSetupTypes::forceClickMaf, &PostProcSetupTypes::forceClickGex,
                                              &PostProcSetupTypes::forceClickLinkage};
    void (PostProcSetupTypes::*kinds[])() = {&PostProcSetupTypes::noneClicked, &PostProcSetupTypes::cnvClicked,
                                             &PostProcSetupTypes::mafClicked, &PostProcSetupTypes::gexClicked,
                                             &PostProcSetupTypes::linkageClicked};
    const QString radioStyle = PostProcStyles::checkMarkStyleSheet(QStringLiteral("QRadioButton"));
    for (std::size_t kind = 0; kind < m_radios.size(); ++kind) {
        auto* radio = new QRadioButton(texts[kind], this);
        radio->setObjectName(QString::fromLatin1(names[kind]));
        radio->setStyleSheet(radioStyle);
        layout->addWidget(radio);
        m_radios[kind] = radio;
        const auto handler = handlers[kind];
        // A user click runs the kind's choose function through guardedCall. The member pointer is
        // captured by value for each radio.
        connect(radio, &QRadioButton::clicked, this, [this, handler] { LibLumetGui::guardedCall(this, [&] { (this->*handler)(); }); });
        const auto kindSignal = kinds[kind];
        // Connects this object's own forceClick signal. Emitting forceClickCnv, for example,
        // checks the CNV radio and emits cnvClicked. setChecked emits no clicked, so no choose
        // function runs and the data set is not changed.
        connect(this, forces[kind], this, [this, radio, kindSignal] {
            radio->setChecked(true);
            emit(this->*kindSignal)();
        });
    }
    layout->addSpacing(20);
    m_helpLabel->setObjectName(QStringLiteral("pp_help_label"));
    m_helpLabel->setWordWrap(true);
    layout->addWidget(m_helpLabel);
    layout->addSpacing(20);
    m_formulaLabel->setObjectName(QStringLiteral("pp_formula_label"));
    layout->addWidget(m_formulaLabel, 1, Qt::AlignCenter);
}

template <typename Kind>
void PostProcSetupTypes::choose(const char* auditText, void (PostProcSetupTypes::*kindSignal)())
{
    // A disabled page is not the only guard: the right is checked where the change is made.
    if (!LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment))
        return;
    // The new temporary post-processor is built from a default-constructed Kind.
    m_dataSet->setTemporaryPostProcessor(PP::PostProcessor(Kind{}));
    // auditText was only marked with QT_TR_NOOP, so it is translated here. The same translated
    // text goes to the audit trail and to the log.
    const std::wstring text = tr(auditText).toStdWString();
    m_dataSet->addAuditTrailEntry(text);
    LibUtils::log(text, LibUtils::Severity::info);
    // The kind's signal is emitted only after the data set holds the new kind; a refused right
    // returns before any signal.
    emit(this->*kindSignal)();
}

void PostProcSetupTypes::chooseNone()
{
    choose<PP::None>(QT_TR_NOOP("Post-Processing mode set to None"), &PostProcSetupTypes::noneClicked);
}

void PostProcSetupTypes::chooseCnv()
{
    choose<PP::Cnv>(QT_TR_NOOP("Post-Processing mode set to CNV"), &PostProcSetupTypes::cnvClicked);
}

void PostProcSetupTypes::chooseMaf()
{
    choose<PP::Maf>(QT_TR_NOOP("Post-Processing mode set to MAF"), &PostProcSetupTypes::mafClicked);
}

void PostProcSetupTypes::chooseGex()
{
    choose<PP::Gex>(QT_TR_NOOP("Post-Processing mode set to GEX"), &PostProcSetupTypes::gexClicked);
}

void PostProcSetupTypes::chooseLinkage()
{
    // Linkage analysis is refused when the temporary zoning uses polygons. An error pop-up is
    // shown and the text is logged as an error.
    if (LibLumetQt::Zoning::isPolygonZoning(m_dataSet->experiment().temporaryZoning())) {
        const QString text = tr("Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.");
        LibLumetGui::PopUpWidget::displayError(this, text, StyleSheetRegistry::instance().buttonStyleSheet());
        LibUtils::log(text.toStdWString(), LibUtils::Severity::error);
        // click() emits clicked, so this runs chooseNone on the same guarded path as a user click.
        // That path sets None on the data set and emits noneClicked.
        m_radios[0]->click();
        return;
    }
    choose<PP::LinkageAnalysis>(QT_TR_NOOP("Post-Processing mode set to Linkage Analysis"), &PostProcSetupTypes::linkageClicked);
}

void PostProcSetupTypes::showHelp(const QString& text, int formula, QSize box)
{
    m_helpLabel->setText(text);
    // A negative formula hides the picture, as for None. Otherwise it indexes m_formulas, and at()
    // throws for values above 3.
    if (formula < 0) {
        m_formulaLabel->hide();
        return;
    }
    const QPixmap& picture = m_formulas.at(static_cast<std::size_t>(formula));
    // A null picture is set as is. Otherwise it is scaled into the box keeping its aspect ratio;
    // for example, a 360x360 picture in 180x240 becomes 180x180.
    m_formulaLabel->setPixmap(picture.isNull() ? picture : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_formulaLabel->show();
}

void PostProcSetupTypes::onNoneSelected()
{
    // Formula -1 hides the picture, so the empty size is never used.
    showHelp(tr("No post processing defined.\nOnly the Result Table with absolute quantification results is available."), -1, {});
}

void PostProcSetupTypes::onCnvSelected()
{
    showHelp(tr("The Copy Number Variation (CNV)  is the ratio of the targeted gene (Ctarget) versus\nthe reference gene "
                "(Cref)times the copy number of the reference species in the genome (CNref)."),
             0, QSize(180, 240));
}

void PostProcSetupTypes::onMafSelected()
{
    showHelp(tr("The Mutant Allele Frequency (MAF) is the ratio of the mutant gene concentration (Ctarget)\nversus the total "
                "concentration of both  the mutant and the wild type (Cref)."),
             1, QSize(160, 240));
}

void PostProcSetupTypes::onGexSelected()
{
    showHelp(tr("Gene EXpression (GEX) is the normalization of the target concentration (Ctarget) versus the concentration "
                "\nof the reference gene (Cref) or the geometric mean of several reference genes."),
             2, QSize(130, 140));
}

void PostProcSetupTypes::onLinkageSelected()
{
    showHelp(tr("Linkage data Analysis allows to determine the relative abundance of an intact\nfragment of interest versus "
                "the relative abundance of fragmented populations.\nLinkage Analysis Calculation in the Post Processing "
                "feature is done using Dilution Factor = 1"),
             3, QSize(300, 240));
}

} // namespace Korvan::Gui
