/*
 * Gives widget tests a fresh scene and a clock reset in SetUp, and drops the scene in TearDown. A
 * test may repeat that pair to start over, but object references from the earlier scene, canvas
 * included, are then dangling. The log capture belongs to the fixture and lasts through such
 * repeats.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A scene with one canvas; widgets are built under it and fed pointer events by hand, frames
// stepped with a fixed time.
class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
        canvas = &scene->CreateObject("canvas").AddComponent<engine::Canvas>();
    }
    void TearDown() override { scene.reset(); }

    // An interface object of `size` under `parent` (the canvas when null).
    engine::GameObject& Rect(const std::string& name, glm::vec2 size, engine::Transform* parent = nullptr) {
        engine::GameObject& object = scene->CreateObject(name);
        object.transform().SetParent(parent ? parent : &canvas->transform(), false);
        object.AddComponent<engine::RectTransform>().SetSizeDelta(size);
        return object;
    }
    void Frame(double dt = 0.02) {
        engine::Time::BeginFrame(dt);
        scene->StartAndUpdate();
        scene->LateUpdate();
        // Destruction is flushed last, so objects destroyed during the updates are gone when Frame
        // returns.
        scene->FlushDestroys();
    }
    void Run(double seconds, double dt = 0.02) {
        // The small margin absorbs rounding in the summed time, which could otherwise add a frame:
        // 0.1 s at 0.05 s gives exactly two.
        for (double t = 0; t + 1e-9 < seconds; t += dt) Frame(dt);
    }
    static engine::PointerEventData At(glm::vec2 screen, int clickCount = 1) {
        engine::PointerEventData event;
        event.position = screen;
        event.pressPosition = screen;
        event.clickCount = clickCount;
        return event;
    }

    std::unique_ptr<engine::Scene> scene;
    engine::Canvas* canvas = nullptr;
    engine::LogCapture capture;
};
