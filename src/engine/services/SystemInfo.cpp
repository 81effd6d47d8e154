/*
 * Describes the operating system by a fixed precedence: the override if one is set, then a
 * constant text for the phone platform being played, then the kernel name and release from uname.
 */
#include "engine/services/SystemInfo.h"

#include "engine/core/Application.h"

#include <sys/utsname.h>

namespace engine {
namespace {

std::optional<std::string> sOverride;

} // namespace

std::string SystemInfo::operatingSystem() {
    if (sOverride) return *sOverride;
    switch (Application::platform()) {
    case RuntimePlatform::Android: return "Android OS 13 / API-33 (desktop)";
    case RuntimePlatform::IPhonePlayer: return "iOS 17.0";
    case RuntimePlatform::Desktop: break;
    }
    // uname signals failure with a non-zero result, in which case the struct is not read.
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

void SystemInfo::SetOperatingSystemOverride(std::optional<std::string> text) { sOverride = std::move(text); }

} // namespace engine
