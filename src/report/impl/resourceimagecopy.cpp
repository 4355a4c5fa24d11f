/*
 * Copies an image from the ":/images/" resources into a fresh temporary folder held by the object,
 * so a file path to it exists; either step failing throws a translated RuntimeError.
 */
#include "report/impl/resourceimagecopy.h"

#include "libutils/runtimeerror.h"

#include <QCoreApplication>
#include <QFile>

#include <mutex>

// The resources of a static library are registered by name, outside any namespace.
static void registerReportResources()
{
    // call_once registers the resources a single time, even when copies are made from several
    // threads at once.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(report); });
}

namespace Korvan::Tarnwell::Impl {

ResourceImageCopy::ResourceImageCopy(const QString& name)
{
    registerReportResources();
    if (!m_folder.isValid())
        throw LibUtils::RuntimeError(
            QCoreApplication::translate("PdfReport", "Cannot export pdf: cannot create tmp dir").toStdWString());
    m_path = m_folder.filePath(name);
    if (!QFile::copy(QStringLiteral(":/images/") + name, m_path))
        throw LibUtils::RuntimeError(QCoreApplication::translate("PdfReport", "Cannot export pdf: cannot copy image %1")
                                         .arg(name)
                                         .toStdWString());
}

} // namespace Korvan::Tarnwell::Impl
