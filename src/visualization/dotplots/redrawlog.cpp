/*
 * Writes the log lines of plot redraws, each starting with the plot's class name as its
 * meta-object reports it: a trace line with the duration, and an error line whose text comes from
 * the exception being handled.
 */
#include "visualization/dotplots/redrawlog.h"

#include "libutils/log.h"

#include <QObject>
#include <QString>

#include <exception>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

QString className(const QObject& object)
{
    return QString::fromLatin1(object.metaObject()->className());
}

} // namespace

void logRedrawTime(const QObject& plot, long long milliseconds)
{
    LibUtils::log((className(plot) + QStringLiteral(" drawn in ") + QString::number(milliseconds) + QStringLiteral("ms"))
                      .toStdWString(),
                  LibUtils::Severity::trace);
}

void logRedrawFailure(const QObject& plot) noexcept
{
    try {
        try {
            // Rethrows the exception being handled so its type can be tested; if no exception is
            // in flight, the program terminates.
            throw;
        } catch (const std::exception& error) {
            LibUtils::log((className(plot) + QStringLiteral(" could not be drawn: ") + QString::fromLocal8Bit(error.what()))
                              .toStdWString(),
                          LibUtils::Severity::error);
        } catch (...) {
            LibUtils::log((className(plot) + QStringLiteral(" could not be drawn")).toStdWString(), LibUtils::Severity::error);
        }
    } catch (...) { // NOLINT(bugprone-empty-catch): logging is all this can do
    }
}

} // namespace Korvan::Gui::Visualization::Dotplots
