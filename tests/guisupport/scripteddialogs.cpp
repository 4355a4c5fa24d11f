/*
 * A test dialog service that installs itself as the current service on construction and puts the
 * previous one back on destruction. Each dialog call first appends a Call to the log, then takes
 * the front of the queue for its kind, or a cancel value when that queue is empty. count and last
 * only read the log, so they can be used after the dialogs have run.
 */
#include "guisupport/scripteddialogs.h"

#include <QDialog>
#include <QMessageBox>

#include <gsl/assert>

#include <algorithm>

namespace Korvan::TestSupport {

namespace {

// First in, first out: answers are used in the order they were queued. On an empty queue the
// fallback is returned and the queue is left as it is.
template <typename T>
T takeOr(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(LibLumetGui::installDialogService(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Restores the service found at construction, so overlapping instances unwind to the right
    // service only when they are destroyed in reverse order of construction.
    LibLumetGui::installDialogService(m_previous);
}

std::size_t ScriptedDialogs::count(Kind kind) const
{
    return std::size_t(std::count_if(m_calls.begin(), m_calls.end(), [kind](const Call& call) { return call.kind == kind; }));
}

const ScriptedDialogs::Call& ScriptedDialogs::last(Kind kind) const
{
    // Searches from the back, so the newest call of that kind is found. The reference lasts only
    // until the next recorded call, because push_back may reallocate m_calls.
    const auto found = std::find_if(m_calls.rbegin(), m_calls.rend(), [kind](const Call& call) { return call.kind == kind; });
    Expects(found != m_calls.rend());
    return *found;
}

ScriptedDialogs::Call& ScriptedDialogs::record(Kind kind, QWidget* parent, const QString& text)
{
    Call call;
    call.kind = kind;
    call.parent = parent;
    call.text = text;
    m_calls.push_back(std::move(call));
    // The reference lets each caller fill its own request field straight away, before any further
    // push_back.
    return m_calls.back();
}

void ScriptedDialogs::showMessage(QWidget* parent, const LibLumetGui::MessageRequest& request)
{
    record(Kind::Message, parent, request.text).message = request;
}

int ScriptedDialogs::askQuestion(QWidget* parent, const LibLumetGui::QuestionRequest& request)
{
    record(Kind::Question, parent, request.text).question = request;
    return takeOr(m_questionAnswers, int(QMessageBox::Cancel));
}

QString ScriptedDialogs::chooseFile(QWidget* parent, const LibLumetGui::FileRequest& request)
{
    record(Kind::File, parent, request.caption).file = request;
    return takeOr(m_files, QString());
}

QColor ScriptedDialogs::chooseColor(QWidget* parent, const LibLumetGui::ColorRequest& request)
{
    record(Kind::Color, parent, request.title).color = request;
    return takeOr(m_colors, QColor());
}

void ScriptedDialogs::showHelp(QWidget* parent, const LibLumetGui::HelpRequest& request)
{
    record(Kind::Help, parent, request.text).help = request;
}

int ScriptedDialogs::runModal(QDialog& dialog)
{
    // A modal dialog is logged by its object name, so a dialog without one leaves an empty text.
    record(Kind::Modal, dialog.parentWidget(), dialog.objectName());
    auto answer = takeOr(m_modals, std::function<int(QDialog&)>());
    // An empty function from the fallback means nothing was queued, so the dialog is rejected
    // without being driven.
    return answer ? answer(dialog) : int(QDialog::Rejected);
}

} // namespace Korvan::TestSupport
