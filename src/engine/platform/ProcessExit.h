#pragma once

namespace engine {

// Ends the process after a run has finished and closed what it owns (the save, the state
// dump): the log file and the C and C++ streams are flushed, then the process ends without the
// libraries' exit-time teardown, which only frees memory the system takes back anyway and costs
// the GL driver milliseconds at every exit. Sanitizer builds leave through exit(), so their
// leak check still runs.
[[noreturn]] void EndProcess(int code);

} // namespace engine
