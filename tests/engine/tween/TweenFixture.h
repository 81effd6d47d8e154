/*
 * Gives tween tests a shared scene, target and frame stepper, with the engine reset around each
 * test.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Runtime.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

// A scene with one object, clocks at zero and no tweens; Frames() steps real frames.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::ResetForRun();
    }
    void TearDown() override { engine::ResetForRun(); }
    // The default step of 0.25 is exact in binary, so four frames make exactly one second.
    void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) frames.Step(dt);
    }
    static engine::TweenManager& Tweens() { return engine::TweenManager::Instance(); }

    // Declaration order matters: the members below are initialised from the scene.
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("target");
    engine::Transform& t = object.transform();
    engine::Runtime frames{scene};
};
