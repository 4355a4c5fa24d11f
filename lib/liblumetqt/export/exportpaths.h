#pragma once

#include <QString>

#include <memory>
#include <string>

class QDir;

namespace Korvan::LibLumetQt::IO {

class SaveFile;

// The one place where text from outside (experiment, chamber and population names) becomes part
// of a file or folder name: path separators, control characters and the characters < > : | ? *
// and the double quote become "_", and a name of dots only (".", "..") has its dots replaced, so
// that a cleaned name never leaves the folder it is joined to.
std::wstring cleanNamePart(const std::wstring& name);

// The absolute path of the cleaned name inside the directory. Throws LibUtils::RuntimeError
// "Unable to write into <path>" should the result lie anywhere but directly in the directory.
QString pathInside(const QDir& directory, const std::wstring& name);

// A new temporary file beside the path that replaces it on commit, so that a failed export never
// empties an earlier file. Throws LibUtils::RuntimeError "Unable to write into <path>" when the
// path holds something that is not a writable file or no temporary file can be made.
std::unique_ptr<SaveFile> openOutputFile(const QString& path);
// Commits the file; throws LibUtils::RuntimeError "Unable to write into <path>" when it fails,
// leaving whatever the path held.
void commitOutputFile(SaveFile& file);

} // namespace Korvan::LibLumetQt::IO
