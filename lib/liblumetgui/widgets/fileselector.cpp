/*
 * A path field and a browse button side by side. Typing in the field and picking a path in the
 * dialog both change the field's text, and the widget passes that on as fileChanged. The button
 * asks the shared dialog service for a folder or for a file matching the filter, depending on
 * directoryMode, and writes back any non-empty answer.
 */
#include "liblumetgui/widgets/fileselector.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/widgets/filelineedit.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Korvan::LibLumetGui {

FileSelector::FileSelector(bool checkExistence, const QString& caption, const QString& filter, bool directoryMode,
                           QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_filter(filter)
    , m_directoryMode(directoryMode)
    , m_lineEdit(new FileLineEdit(checkExistence))
    , m_browseButton(new QPushButton(tr("...")))
{
    namespace Colors = LibLumetQt::InterfaceColors;
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_browseButton);
    m_browseButton->setStyleSheet(
        QStringLiteral("QPushButton{ font: 11px; padding-left: 4px; padding-right: 4px; padding-bottom: 4px; "
                       "padding-top: 4px; border: 1px solid ")
        + Colors::lightGrey + QStringLiteral(";background-color: white ; }QPushButton:hover { background-color: ")
        + Colors::lighterGrey + QStringLiteral("; }QPushButton { background-color: ") + Colors::lightGrey
        + QStringLiteral("; border-color:gray}QPushButton:pressed { background-color: ") + Colors::lightGrey
        + QStringLiteral("; }QPushButton:checked { background-color: ") + Colors::lighterGrey + QStringLiteral("; }"));
    // A dialog pick reaches this connection as well, because setText emits textChanged, so
    // fileChanged fires for typed and chosen paths alike.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FileSelector::fileChanged);
    connect(m_browseButton, &QPushButton::clicked, this, &FileSelector::onImageFileSelectionClicked);
}

void FileSelector::onImageFileSelectionClicked()
{
    FileRequest request;
    request.caption = m_caption;
    if (m_directoryMode) {
        request.mode = FileRequest::Mode::Directory;
        // Folder mode passes no filter; the constructor's filter is used only when choosing files.
        request.options = QFileDialog::ShowDirsOnly;
    } else {
        request.mode = FileRequest::Mode::Open;
        request.filter = m_filter;
    }
    const QString path = dialogs().chooseFile(this, request);
    // An empty answer leaves the field untouched, so fileChanged is not emitted.
    if (!path.isEmpty())
        m_lineEdit->setText(path);
}

} // namespace Korvan::LibLumetGui
