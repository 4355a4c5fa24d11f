#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace Korvan::Tarnwell::Impl {

// A copy of one of the report's resource images (":/images/<name>") in a fresh temporary folder,
// for the PDF library, which reads files only. The folder goes with the object. Throws
// LibUtils::RuntimeError "Cannot export pdf: cannot create tmp dir" when the folder cannot be made.
class ResourceImageCopy
{
public:
    explicit ResourceImageCopy(const QString& name);

    std::wstring path() const { return m_path.toStdWString(); }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

} // namespace Korvan::Tarnwell::Impl
