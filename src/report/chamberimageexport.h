#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>

#include <functional>
#include <set>

namespace Korvan::Tarnwell {

// Renders the two-dimensional dot plots of the chambers into image files below the directory
// (whose text ends with a separator) and returns the directories it wrote into. The application
// passes the plot exporter's per-chamber export of key 0, which draws each plot on the GUI thread
// through its own blocking call and writes the files on the calling thread; the report calls it
// from its worker thread. Failures are LibUtils::RuntimeError.
using ChamberImageExport = std::function<std::set<QString>(const QList<LibLumet::Index>& chambers, const QString& directory)>;

} // namespace Korvan::Tarnwell
