#pragma once

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

// A scene with one object, clocks at zero and no tweens; Frames() steps the clocks and the
// tweens as the runtime's frame does.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::TweenManager::Instance().Reset();
    }
    void TearDown() override {
        engine::TweenManager::Instance().Reset();
        engine::Time::Reset();
    }
    void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(dt);
            engine::TweenManager::Instance().Update();
        }
    }
    static engine::TweenManager& Tweens() { return engine::TweenManager::Instance(); }

    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("target");
    engine::Transform& t = object.transform();
};
