/*
 * Checks the easing curves as pure functions of progress, with no scene or clock involved. One
 * test walks the enum by index for the shared end points and the clamping, one compares values
 * worked out by hand, and one samples curves densely to see how far they leave 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        // The cast relies on the enumerators being numbered from 0 without gaps up to kEaseCount.
        Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(engine::EaseValue(ease, 0), 0, 1e-6) << engine::EaseName(ease);
        EXPECT_NEAR(engine::EaseValue(ease, 1), 1, 1e-6) << engine::EaseName(ease);
        // Progress outside the loop is clamped.
        EXPECT_NEAR(engine::EaseValue(ease, -0.5f), 0, 1e-6) << engine::EaseName(ease);
        EXPECT_NEAR(engine::EaseValue(ease, 1.5f), 1, 1e-6) << engine::EaseName(ease);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad is sampled at the quarters because its midpoint is 0.5 whatever its power: 2 *
    // 0.25² = 0.125, mirrored to 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::OutSine, 1.0f / 3, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5) << engine::EaseName(c.ease) << " at " << c.t;
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(EaseTest, BackAndElasticOvershootTheOthersStayInside) {
    // Starting at 0 and 1 means a curve that stays inside returns exactly that pair.
    auto range = [](Ease ease) {
        float lo = 0, hi = 1;
        for (int i = 0; i <= 200; ++i) {
            float v = engine::EaseValue(ease, static_cast<float>(i) / 200.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair(lo, hi);
    };
    EXPECT_LT(range(Ease::InBack).first, -0.05f);
    EXPECT_GT(range(Ease::OutBack).second, 1.05f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.05f);
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutQuint, Ease::InCirc, Ease::OutBounce, Ease::InOutExpo}) {
        auto [lo, hi] = range(ease);
        EXPECT_GE(lo, -1e-6f) << engine::EaseName(ease);
        EXPECT_LE(hi, 1 + 1e-6f) << engine::EaseName(ease);
    }
}

} // namespace
