#pragma once

#include <QString>
#include <QStringList>

namespace Korvan::TestSupport {

struct ResourcePathScan
{
    int checked = 0;
    // "<path> in <file>" for every path that does not resolve.
    QStringList missing;
};

// Every whole ":/..." path written in the .cpp and .h files below the folder: quoted, or in a
// style sheet's url(...). Names the code composes (ending in "/" or "_") and placeholders in
// comments ("<name>", "%1") are no paths. Register the resources before scanning.
ResourcePathScan scanResourcePaths(const QString& folder);

} // namespace Korvan::TestSupport
