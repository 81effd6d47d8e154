#pragma once

namespace engine {

// Sanitizer builds check for leaks when the process ends, so their runs take everything down.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLeakCheckAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
inline constexpr bool kLeakCheckAtExit = true;
#else
inline constexpr bool kLeakCheckAtExit = false;
#endif
#else
inline constexpr bool kLeakCheckAtExit = false;
#endif

// Ends the process after a run has finished and closed what it owns (the save, the state
// dump): the log file and the C and C++ streams are flushed, then the process ends without the
// libraries' exit-time teardown, which only frees memory the system takes back anyway and costs
// the GL driver milliseconds at every exit. Sanitizer builds leave through exit(), so their
// leak check still runs.
[[noreturn]] void EndProcess(int code);

} // namespace engine
