#pragma once

#include <QDir>
#include <QString>

namespace Korvan::LibLumetQt {

// The per-user brand folder with the given sub-folder (logs and side files live there), created
// when missing. Returns its absolute path.
QString userBrandFolder(const QString& subFolder);

// The machine-wide brand folder that holds the data-service settings, created when missing.
// Failures to create either folder are left to the first file operation inside it.
QDir programDataBrandFolder();

} // namespace Korvan::LibLumetQt
