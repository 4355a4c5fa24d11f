#pragma once

#include <QFile>
#include <QObject>
#include <QString>

namespace Korvan::LibLumetQt::IO {

// The temporary file of one save, in the target's folder, that replaces the target only once it
// is complete. Its name is the target path, a dot, "{" and four random hexadecimal digits, and
// ".bak" (run.lmr -> run.lmr.{3f9a.bak).
//
// Nothing here ever opens a file it did not create, and nothing removes the target: the target is
// replaced in one rename, so at every moment it holds either the old or the new content.
class SaveFile : public QFile
{
    Q_OBJECT

public:
    explicit SaveFile(const QString& targetPath);
    // Closes the temporary file if still open; never removes it.
    ~SaveFile() override;

    const QString& targetPath() const { return m_targetPath; }

    // Creates the temporary file for reading and writing, exclusively: an existing file or link
    // of that name is left alone and another random name is tried. False when no file could be
    // created (errorString() tells why).
    bool openNew();

    // Writes the content through to the disk, closes the file and renames it over the target in
    // one step. False leaves the target as it was and the temporary file in place.
    bool commit();

    // Closes and removes the temporary file; true when it was removed. Never touches a file this
    // object did not create, nor the target after a commit.
    bool cancel();

    // True while this object holds a temporary file it created and has not yet committed or removed.
    bool holdsTemporaryFile() const { return m_created && !m_committed; }

private:
    QString m_targetPath;
    bool m_created = false;
    bool m_committed = false;
};

} // namespace Korvan::LibLumetQt::IO
