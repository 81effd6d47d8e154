#pragma once

// A real GL context without a display (SDL's offscreen driver) for render tests. Machines that
// cannot make a GL context at all skip the test with the reason.

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/RuntimeOptions.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/FrameTimingManager.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "support/TestCacheHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::Application::Reset();
        engine::QualitySettings::Reset();
        engine::RenderSettings::Reset();
        engine::FrameTimingManager::Reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        UseTestCacheHome();
        engine::RuntimeOptions options;
        options.offscreen = true;
        options.gles = UseGles();
        platform = std::make_unique<engine::SdlPlatform>();
        std::string error;
        if (!platform->Init(options, &error)) {
            platform.reset();
            GTEST_SKIP() << "no GL context on this machine: " << error;
        }
    }
    void TearDown() override {
        platform.reset();
        engine::Log::SetStderrEnabled(true);
    }
    virtual bool UseGles() const { return false; }

    // Draws one frame and reads it back (RGBA, top row first).
    void Frame(engine::Scene& scene) {
        platform->Render(scene);
        ASSERT_TRUE(platform->renderer().ReadPixels(width, height, pixels));
    }
    // The colour at a screen point (pixels from the bottom-left, as cameras count them).
    glm::vec4 At(float x, float y) const {
        int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return glm::vec4(-1);
        std::size_t i =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 4;
        return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
    }
    static float Brightness(const glm::vec4& c) { return (c.r + c.g + c.b) / 3.0f; }

    std::unique_ptr<engine::SdlPlatform> platform;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};
