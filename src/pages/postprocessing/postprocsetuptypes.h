/*
 * Declares the post-processing type box. Its radio buttons, help and formula labels can be read
 * from outside. The xxxClicked signals report a chosen kind. The forceClick signals let a caller
 * mark a kind without changing the data set, and the on...Selected slots set the help text and
 * formula.
 */
#pragma once

#include <QGroupBox>
#include <QPixmap>

#include <array>

class QLabel;
class QRadioButton;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The "Post-Processing Type" box: one radio button per kind, the kind's help text and formula.
class PostProcSetupTypes : public QGroupBox
{
    Q_OBJECT

public:
    explicit PostProcSetupTypes(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // In kind order: None, CNV, MAF, GEX, linkage analysis.
    QRadioButton* radioButton(int kind) const { return m_radios.at(static_cast<std::size_t>(kind)); }
    QLabel* helpLabel() const { return m_helpLabel; }
    QLabel* formulaLabel() const { return m_formulaLabel; }

signals:
    // Emitted after a kind has been chosen and set on the data set, or after a forced check.
    void noneClicked();
    void cnvClicked();
    void mafClicked();
    void gexClicked();
    void linkageClicked();
    // Emitting any of these checks the matching radio and emits its xxxClicked signal; the
    // constructor connects each to this object itself.
    void forceClickNone();
    void forceClickCnv();
    void forceClickMaf();
    void forceClickGex();
    void forceClickLinkage();

public slots:
    // These only set the help text and formula picture; they do not change the radios or the data
    // set.
    void onNoneSelected();
    void onCnvSelected();
    void onMafSelected();
    void onGexSelected();
    void onLinkageSelected();

private:
    void chooseNone();
    void chooseCnv();
    void chooseMaf();
    void chooseGex();
    void chooseLinkage();
    // Shared by the five choose functions: permission check, temporary post-processor of type
    // Kind, audit, log, then the given signal.
    template <typename Kind>
    void choose(const char* auditText, void (PostProcSetupTypes::*kindSignal)());
    void showHelp(const QString& text, int formula, QSize box);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QLabel* m_helpLabel;
    QLabel* m_formulaLabel;
    // One picture per kind that has a formula: CNV, MAF, GEX and linkage, hence four.
    std::array<QPixmap, 4> m_formulas;
    // Filled in kind order by the constructor; value-initialised to null until then.
    std::array<QRadioButton*, 5> m_radios{};
};

} // namespace Korvan::Gui
