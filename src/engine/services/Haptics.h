#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Impact presets, numbered as the haptics package numbers them.
enum class HapticPreset { LightImpact = 4, MediumImpact = 5, HeavyImpact = 6 };

std::string_view HapticPresetName(HapticPreset preset);

// One haptic request, as played.
struct HapticRequest {
    HapticPreset preset;
    std::int64_t frame;         // Time::frameCount() when asked
    int controllersRumbled;     // game controllers that received the rumble
};

// Haptic feedback. A phone would vibrate; the desktop game rumbles every connected game
// controller and otherwise does nothing. Every request is recorded, so tests see what the game
// asked for.
class Haptics {
public:
    // Ready for requests; forgets earlier requests (the game's set-up calls it once).
    static void Init();
    static void Play(HapticPreset preset);
    static void LightImpact() { Play(HapticPreset::LightImpact); }
    static void MediumImpact() { Play(HapticPreset::MediumImpact); }
    static void HeavyImpact() { Play(HapticPreset::HeavyImpact); }

    static const std::vector<HapticRequest>& Requests();
    static void ClearRequests();
};

} // namespace engine
