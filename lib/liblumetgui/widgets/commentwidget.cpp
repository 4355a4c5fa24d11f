/*
 * Shows an editable "Comment" block bound to an experiment data set. updateValues loads the stored
 * comment into the editor. Each focus loss of the editor, through guardedCall, writes the text
 * back and records an audit trail entry.
 */
#include "liblumetgui/widgets/commentwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/commenteditor.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gsl/assert>

namespace Korvan::Gui {

CommentWidget::CommentWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent), m_dataSet(dataSet), m_editor(new CommentEditor)
{
    // The widget dereferences the data set everywhere without checks, so it must be given.
    Expects(dataSet != nullptr);
    m_editor->setObjectName(QStringLiteral("comment_editor"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Comment")), 0, Qt::AlignCenter | Qt::AlignTop);
    layout->addWidget(m_editor, 1);
    m_editor->setReadOnly(false);
    connect(m_editor, &CommentEditor::editionProbablyFinished, this,
            [this] { LibLumetGui::guardedCall(this, [this] { onEditionFinished(); }); });
}

void CommentWidget::onEditionFinished()
{
    const QString text = m_editor->toPlainText();
    // This runs on every focus loss, so an unchanged comment is stored again and logged again.
    m_dataSet->setComment(text);
    // The audit entry carries the full comment text.
    m_dataSet->addAuditTrailEntry(L"Experiment comment has been updated: " + text.toStdWString());
}

void CommentWidget::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
}

void CommentWidget::updatePermissions()
{
    // Permission decides enabled state, which is separate from the read-only flag set by
    // setReadOnly.
    m_editor->setEnabled(LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment));
}

void CommentWidget::updateValues()
{
    // setPlainText causes no focus loss, so loading does not write the comment back.
    m_editor->setPlainText(QString::fromStdWString(m_dataSet->experiment().comment));
}

} // namespace Korvan::Gui
