#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A scene with one canvas on a 540 × 960 screen (half the reference: one canvas unit is half
// a pixel, the canvas centre is pixel 270, 480), nothing held, clocks at zero. Frame() runs one
// frame's interface work in the runtime's order: events, Update, LateUpdate, end of frame.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
        engine::Canvas::SetSafeMargins({});
        engine::Time::Reset();
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        // The game's atlas, as the build draws it beside the binary.
        engine::Resources::SetRoot(std::filesystem::path(GYRELL_SOURCE_DIR) / "assets");
        engine::Resources::AddSearchRoot(std::filesystem::path(GYRELL_BINARY).parent_path() / "generated-assets");
        engine::Sprites::Clear();
        scene = std::make_unique<engine::Scene>();
        canvasObject = &scene->CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        engine::Time::BeginFrame(kDt);
    }
    void TearDown() override {
        engine::EventSystem::Current().Reset();
        scene.reset();
        engine::Input::Reset();
        engine::Screen::Reset();
    }

    // A rectangle with point anchors at the parent's centre.
    engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        engine::GameObject& o = scene->CreateObject(name);
        o.transform().SetParent(&parent.transform(), false);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o;
    }
    engine::Image& MakeImage(engine::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        return MakeRect(parent, name, position, size).AddComponent<engine::Image>();
    }
    // A button that counts its clicks into `clicks`.
    engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                               int* clicks) {
        engine::GameObject& o = MakeRect(parent, name, position, size);
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        if (clicks) button.onClick().AddListener([clicks] { ++*clicks; });
        return button;
    }

    void Frame() {
        engine::EventSystem::Current().Process();
        scene->StartAndUpdate();
        scene->LateUpdate();
        scene->FlushDestroys();
        engine::Input::EndFrame();
        engine::Time::BeginFrame(kDt);
    }
    void Press(glm::vec2 p) {
        engine::Input::PointerButton(0, true, p);
        Frame();
    }
    void MoveTo(glm::vec2 p) {
        engine::Input::PointerMove(p);
        Frame();
    }
    void Release(glm::vec2 p) {
        engine::Input::PointerButton(0, false, p);
        Frame();
    }
    void Click(glm::vec2 p) {
        Press(p);
        Release(p);
    }

    static constexpr double kDt = 1.0 / 60;
    std::unique_ptr<engine::Scene> scene;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// The screen pixel of a canvas point (canvas units from the centre) on the fixture's screen.
inline glm::vec2 Px(glm::vec2 canvasPoint) { return glm::vec2(270, 480) + canvasPoint * 0.5f; }
