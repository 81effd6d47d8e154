// Run scripts as a player or a tool writes them: any text parses or is refused with a line
// number, and what parses stays inside the bounds the runtime relies on.

#include "engine/platform/RuntimeOptions.h"
#include "engine/platform/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = engine::ParseScript(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!script) {
        if (error.rfind("script line ", 0) != 0) std::abort();
        return 0;
    }
    for (const engine::ScriptCommand& c : *script) {
        if (!std::isfinite(c.seconds) || c.seconds < 0 || c.seconds > engine::kMaxRunSeconds) std::abort();
        if (c.frames < 0 || c.frames > engine::kMaxRunFrames) std::abort();
    }
    return 0;
}
