#pragma once

#include <string_view>

namespace engine {

// Easing curves of tweens. Each maps the linear progress t in [0, 1] of one loop onto the
// eased progress; every curve starts at 0 and ends at 1 (Back and Elastic overshoot between).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The curve every new tween uses until SetEase says otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Number of curves, for tables that walk them all.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress of `t`; t is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);
// "Linear", "OutQuad", ...: the enumerator's name.
std::string_view EaseName(Ease ease);

} // namespace engine
