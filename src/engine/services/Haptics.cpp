/*
 * Turns an impact preset into motor strengths, sends them to the connected controllers and logs
 * the request. Play tries each controller id that Input reports and appends one record, whatever
 * the outcome. The log is a single function-local static, shared by Init, Requests and
 * ClearRequests.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {
namespace {

struct Rumble {
    Uint16 lowFrequency;   // strength of the heavy motor, 0–65535
    Uint16 highFrequency;  // strength of the light motor
    Uint32 milliseconds;
};

// Heavier presets are both stronger and longer: HeavyImpact drives the heavy motor at 0xC000 of
// 0xFFFF, about 75%, for 90 ms. A value outside the enumerators gets zero strength.
Rumble RumbleOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::LightImpact: return {0x2000, 0x6000, 40};
    case HapticPreset::MediumImpact: return {0x6000, 0xA000, 60};
    case HapticPreset::HeavyImpact: return {0xC000, 0xFFFF, 90};
    }
    return {0, 0, 0};
}

std::vector<HapticRequest>& Recorded() {
    static std::vector<HapticRequest> requests;
    return requests;
}

} // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    }
    return "Unknown";
}

void Haptics::Init() { Recorded().clear(); }

void Haptics::Play(HapticPreset preset) {
    Rumble rumble = RumbleOf(preset);
    int rumbled = 0;
    // Controllers are known only from the window platform's events, so SDL is up when any is.
    for (int id : Input::ControllerIds()) {
        // Gives null for a controller that is not opened; such an id is passed over and not
        // counted.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
        if (controller &&
            SDL_GameControllerRumble(controller, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds) == 0)
            ++rumbled;
    }
    Recorded().push_back({preset, Time::frameCount(), rumbled});
}

// This is the live list, not a copy: a later Play may reallocate it, so don't hold on to element
// references.
const std::vector<HapticRequest>& Haptics::Requests() { return Recorded(); }
void Haptics::ClearRequests() { Recorded().clear(); }

} // namespace engine
