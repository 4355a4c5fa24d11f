#pragma once

// Qt's locks and queued calls order memory between threads, but Qt is not built with the thread
// sanitizer, so the detector cannot see that order and reports every hand-over as a race. The
// data set and its models mark the same hand-overs here; outside a sanitizer build the marks
// compile to nothing.

#if defined(__SANITIZE_THREAD__)
#define KORVAN_RACE_DETECTOR 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVAN_RACE_DETECTOR 1
#endif
#endif

#if defined(KORVAN_RACE_DETECTOR)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace Korvan::LibLumetQt::RaceDetector {

// After a lock was taken or a hand-over received.
inline void acquired([[maybe_unused]] const void* token)
{
#if defined(KORVAN_RACE_DETECTOR)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// Before a lock is released or a hand-over sent.
inline void releasing([[maybe_unused]] const void* token)
{
#if defined(KORVAN_RACE_DETECTOR)
    __tsan_release(const_cast<void*>(token));
#endif
}

} // namespace Korvan::LibLumetQt::RaceDetector
