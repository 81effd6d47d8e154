#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

// Moves an interface element down on tall phone screens (notches), except on Android releases
// above API level 27, which keep content out of the cut-out themselves.
class SafeAdapt : public engine::Component {
public:
    enum class Device { Phone = 0, PhoneX = 1, Ipad = 2 };

    // How the element's rectangle transform is reached; the interface toolkit installs it.
    struct RectAccess {
        std::function<bool(engine::GameObject& element)> hasRect;
        // Moves the anchored position by `dy` on the vertical axis.
        std::function<void(engine::GameObject& element, float dy)> moveAnchoredY;
    };
    static void SetRectAccess(RectAccess access);

    // The Android API level, read once from the operating-system description; −1 until read.
    static inline int _sdkVersion = -1;
    Device device = Device::Phone;
    float AdaptMoveY = -88;

    // The three characters after the first "-" of the description, as a whole number
    // ("Android OS 10 / API-29 (…)" → 29); 0 when there is none.
    static int ParseApiLevel(std::string_view operatingSystem);
    // By width ÷ height: above 0.7 a tablet, above 0.5 a phone, otherwise a tall phone.
    static Device DeviceOf(int width, int height);
    static int AndroidApiLevel();

protected:
    void Awake() override;
};
