#pragma once

#include <optional>
#include <string>

namespace engine {

// What the game may ask about the device it runs on.
class SystemInfo {
public:
    // The operating system's description. On desktop the running kernel's ("Linux 6.1.0-18");
    // when the game behaves as a phone, that phone's form: "Android OS 13 / API-33 (desktop)"
    // or "iOS 17.0".
    static std::string operatingSystem();
    // Replaces the description (tests); nullopt goes back to the real one.
    static void SetOperatingSystemOverride(std::optional<std::string> text);
};

} // namespace engine
