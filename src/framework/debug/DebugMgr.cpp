#include "framework/debug/DebugMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/util/Util.h"

#include <algorithm>

namespace Tansy {

bool DebugMgr::IsDebug() { return engine::Application::isDeveloperConfig(); }

void DebugMgr::InitSingleton() {
    AddDebugMenu("60FPS", [] { engine::Application::SetTargetFrameRate(60); });
}

void DebugMgr::AddDebugMenu(std::string menuName, std::function<void()> action) {
    _menus.push_back({std::move(menuName), std::nullopt, std::move(action)});
}

void DebugMgr::AddDebugMenu(std::string menuName, std::string keyCode, std::function<void()> action) {
    _menus.push_back({std::move(menuName), std::move(keyCode), std::move(action)});
}

void DebugMgr::DebugForever(std::function<std::string()> func) {
    if (!IsDebug() || !func) return;
    mDebugInfoForever.push_back(std::move(func));
}

void DebugMgr::RunMenu(std::size_t index) {
    if (!IsDebug() || index >= _menus.size()) return;
    if (_menus[index].action) _menus[index].action();
}

std::string DebugMgr::ForeverText() const {
    std::string text;
    for (const auto& provider : mDebugInfoForever) text += provider();
    return text;
}

DebugMgr::Rect DebugMgr::ButtonRect(std::size_t index, int screenHeight) {
    const std::size_t rows = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, screenHeight) / static_cast<int>(height)));
    const float x = static_cast<float>(index / rows);
    const float y = static_cast<float>(index % rows);
    return {initPosX + width * x, initPosY + height * y, width, height};
}

DebugMgr::TriangleLabel DebugMgr::LabelFor(int triangles, int vertices) const {
    const int shown = _IsShowVertex ? vertices : triangles;
    return {Util::ShortStr(static_cast<double>(shown)),
            static_cast<float>(mBaseFontSize) + static_cast<float>(triangles) / 1000.0f,
            triangles >= mBigThan ? mBigThanColor : mDefaultColor};
}

void DebugMgr::Update() {
    if (!IsDebug()) return;
    UpdateFps();
    // Every command bound to a pressed key runs (a key may be bound to several), in order.
    // Indexing by position: a command may register further commands.
    for (std::size_t i = 0; i < _menus.size(); ++i) {
        if (_menus[i].key && engine::Input::GetKeyDown(*_menus[i].key) && _menus[i].action) _menus[i].action();
    }
}

void DebugMgr::UpdateFps() {
    ++frames;
    const float now = engine::Time::unscaledTime();
    if (now - lastFrameTime >= frameUpdateInterval) {
        fps = static_cast<float>(frames) / (now - lastFrameTime);
        frames = 0;
        lastFrameTime = now;
    }
}

} // namespace Tansy
