#pragma once

// The project's assertion, for broken invariants that would corrupt state if the program went
// on (a body added to two worlds, an object created with no scene to own it). It is checked in
// every build, release and sanitizer builds included: on failure the message is logged as an
// error (always reaching stderr, even where tests silenced it) and the program aborts.
// Bad data at run time is never asserted: it is logged and replaced by a safe default.
#define GYRELL_ASSERT(condition, message)                                                  \
    do {                                                                                   \
        if (!(condition)) ::engine::AssertionFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)

namespace engine {

// Logs "assertion failed: <message> (<condition>) at <file>:<line>" and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

} // namespace engine
