#include "engine/platform/Platform.h"

namespace engine {

std::unique_ptr<Platform> CreateWindowPlatform(const RuntimeOptions&, std::string* error) {
    if (error) *error = "the game window is not available in this build; run with --headless";
    return nullptr;
}

} // namespace engine
