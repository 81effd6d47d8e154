/*
 * Shifts an interface element vertically on tall screens when it awakes. The toolkit's access
 * functions must be installed through SetRectAccess before that, or Awake logs an error and moves
 * nothing.
 */
#include "sdk/ui/SafeAdapt.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/SystemInfo.h"

#include <charconv>

namespace {

SafeAdapt::RectAccess& Access() {
    static SafeAdapt::RectAccess access;
    return access;
}

} // namespace

void SafeAdapt::SetRectAccess(RectAccess access) { Access() = std::move(access); }

int SafeAdapt::ParseApiLevel(std::string_view text) {
    std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return 0;
    // For "API-29 (" the three characters are "29 ", giving 29, and the trailing blank is accepted
    // below. "API-9/x" gives 0 because of the slash.
    std::string_view digits = text.substr(dash + 1, 3);
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    int level = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // Only blanks may follow the number inside the three characters.
    if (ec != std::errc()) return 0;
    for (const char* c = end; c != digits.data() + digits.size(); ++c)
        if (*c != ' ') return 0;
    return level;
}

// 1536×2048 is 0.75, Ipad; 1080×1920 is 0.5625, Phone; 1080×2160 is exactly 0.5, PhoneX.
SafeAdapt::Device SafeAdapt::DeviceOf(int width, int height) {
    if (height <= 0) return Device::Phone;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > 0.7f) return Device::Ipad;
    if (aspect > 0.5f) return Device::Phone;
    return Device::PhoneX;
}

int SafeAdapt::AndroidApiLevel() {
    // A description without a level is cached as 0, so it isn't parsed again, and 0 lets Awake go
    // on to adapt.
    if (_sdkVersion < 0) _sdkVersion = ParseApiLevel(engine::SystemInfo::operatingSystem());
    return _sdkVersion;
}

void SafeAdapt::Awake() {
    if (AndroidApiLevel() > 27) return;
    device = DeviceOf(engine::Screen::width(), engine::Screen::height());
    const RectAccess& access = Access();
    if (!access.hasRect || !access.moveAnchoredY || !access.hasRect(gameObject())) {
        engine::Log::Error("RectTransfrom is null!");
        return;
    }
    if (device == Device::PhoneX) access.moveAnchoredY(gameObject(), AdaptMoveY);
}
