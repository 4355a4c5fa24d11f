#pragma once

#include <QString>
#include <QStringList>

namespace Korvan::Screens {

// What is wrong with the pictures that the page list "pages.txt" of `folder` names (written by
// korvan_screens): no list or an empty one, a line that cannot be read, a picture missing, empty,
// unreadable or outside the folder, or a page whose part of the picture is all one colour. Empty
// when every page has a picture that shows something.
QStringList checkPagePictures(const QString& folder);

} // namespace Korvan::Screens
