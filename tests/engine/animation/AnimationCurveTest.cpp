#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::CurveInterpolation;
using engine::Keyframe;

TEST(AnimationCurveTest, EvaluatesBetweenAndHoldsOutsideItsKeys) {
    AnimationCurve linear({{0, 0}, {1, 10}, {3, -10}}, CurveInterpolation::Linear);
    AnimationCurve smooth = AnimationCurve::Smooth({{0, 0}, {1, 10}, {3, -10}});
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    };
    const Case cases[] = {
        {&linear, -1, 0},  {&linear, 0, 0},    {&linear, 0.5f, 5}, {&linear, 2, 0},
        {&linear, 3, -10}, {&linear, 9, -10},  {&smooth, 0, 0},    {&smooth, 1, 10},
        {&smooth, 3, -10}, {&smooth, 4, -10},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5) << c.time;
    // The smooth curve bends: out of its first key it rises along the slope towards the next.
    EXPECT_NEAR(smooth.keys()[0].outTangent, 10, 1e-5);
    EXPECT_NEAR(smooth.keys()[1].outTangent, -10.0f / 3, 1e-5);  // from neighbour to neighbour
    EXPECT_GT(smooth.Evaluate(0.5f), 5);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(AnimationCurveTest, CubicSegmentsFollowTheirTangents) {
    // Flat tangents: an ease-in-out between the keys, through the middle at the midpoint.
    AnimationCurve flat({{0, 0, 0, 0}, {2, 1, 0, 0}}, CurveInterpolation::Cubic);
    EXPECT_NEAR(flat.Evaluate(1), 0.5f, 1e-6);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.15625f, 1e-6);
    // Tangents of the straight line: the line itself.
    AnimationCurve straight({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}}, CurveInterpolation::Cubic);
    EXPECT_NEAR(straight.Evaluate(0.5f), 0.25f, 1e-6);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({2, 20});
    curve.AddKey({0, 0});
    curve.AddKey({1, 10});
    curve.AddKey({1, 15});  // same time: replaced
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 15);
    EXPECT_EQ(curve.EndTime(), 2);
}

} // namespace
