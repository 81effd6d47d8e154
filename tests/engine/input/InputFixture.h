#pragma once

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSink.h"

#include <gtest/gtest.h>

// Clocks at zero, nothing held; NextFrame() ends the frame as the runtime does and begins the
// next one.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Time::BeginFrame(kDt);
    }
    void TearDown() override { engine::Input::Reset(); }
    void NextFrame() {
        engine::Input::EndFrame();
        engine::Time::BeginFrame(kDt);
    }

    static constexpr double kDt = 0.1;
    engine::InputSink sink;  // the window platform's way in
};
