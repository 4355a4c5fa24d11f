#pragma once

#include "liblumetqt/dataset/racedetector.h"

#include <QReadWriteLock>

namespace Korvan::LibLumetQt {

// Holds the read lock when it could be taken at once; never waits for a writer. Readers on the
// GUI thread use it and skip their work when it fails, so that a background writer never blocks
// the window.
class TryReadLock
{
public:
    explicit TryReadLock(QReadWriteLock& lock)
        : m_lock(lock)
        , m_locked(lock.tryLockForRead())
    {
        if (m_locked)
            RaceDetector::acquired(&m_lock);
    }
    ~TryReadLock()
    {
        if (m_locked) {
            RaceDetector::releasing(&m_lock);
            m_lock.unlock();
        }
    }
    TryReadLock(const TryReadLock&) = delete;
    TryReadLock& operator=(const TryReadLock&) = delete;
    explicit operator bool() const { return m_locked; }

private:
    QReadWriteLock& m_lock;
    bool m_locked;
};

} // namespace Korvan::LibLumetQt
