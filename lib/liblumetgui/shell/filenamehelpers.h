#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The base name of exported files: the experiment's name without "*", then "_" and the chamber's
// name for one chamber, or the first and last chambers' names joined by "..." for several; empty
// without chambers. Forbidden characters are replaced. Contract: a data set.
QString exportFileBaseName(const LibLumetQt::Data::ExperimentDataSet* dataSet, const QList<LibLumet::Index>& chambers);
// Each of / \ : * ? " < > | becomes "_".
QString replaceForbiddenFileNameChars(QString text);
// Whether the path is acceptable to Windows (a pure text check; no path safety).
bool isValidWindowsFileName(const QString& path);
// The export folder of the command line when given, else the folder of the last chosen file.
QString defaultDirectory();
// Remembers the folder of a file the user chose (the text before its last / or \).
void rememberLastDirectory(const QString& path);

} // namespace Korvan::Gui
