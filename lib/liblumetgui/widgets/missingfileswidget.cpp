/*
 * Lists names as rows, each a label and a file selector offering only *.lmx files, with true
 * passed as FileLineEdit's checkExistence. resetFiles rebuilds the rows from the given names.
 */
#include "liblumetgui/widgets/missingfileswidget.h"

#include "liblumetgui/widgets/channeldependentparameterwidget.h"
#include "liblumetgui/widgets/fileselector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Korvan::Gui {

MissingFilesWidget::MissingFilesWidget(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
}

void MissingFilesWidget::resetFiles(const QStringList& names)
{
    LibLumetGui::ChannelDependentParameterWidget::clearLayout(m_layout);
    for (const QString& name : names) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(name + QStringLiteral(" : ")));
        row->addWidget(new LibLumetGui::FileSelector(true, tr("Select a file to replace %1").arg(name),
                                                     QStringLiteral("*.lmx"), false));
        // The stretch keeps the label and selector packed at the left of each row.
        row->addStretch();
        m_layout->addLayout(row);
    }
}

} // namespace Korvan::Gui
