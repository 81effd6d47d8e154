/*
 * Hands out an SdlPlatform whatever the options are, and leaves the error string untouched.
 */
#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"

namespace engine {

std::unique_ptr<Platform> CreateWindowPlatform(const RuntimeOptions&, std::string*) {
    return std::make_unique<SdlPlatform>();
}

} // namespace engine
