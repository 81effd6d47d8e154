#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
    // The program is about to die: whoever silenced stderr still needs to read why.
    Log::SetStderrEnabled(true);
    Log::Error(std::string("assertion failed: ") + message + " (" + condition + ") at " + file + ":" +
               std::to_string(line));
    std::abort();
}

} // namespace engine
