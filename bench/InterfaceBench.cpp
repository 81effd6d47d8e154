// The interface's cost per frame with six open windows, one per canvas, holding 200 controls
// between them (panels, buttons with captions, progress bars, icons, a scrolling list):
//  - BM_InterfaceEvents: the event system's frame with the pointer moving over the windows —
//    the layout pass of every canvas, the raycast and the hover changes;
//  - BM_InterfaceControlsUpdate: the controls' Update and LateUpdate (looks, scrolling);
//  - BM_InterfaceDrawSubmission: laying out and filling the screen batch as a drawn frame does.
// All report heap allocations per frame (a steady interface makes none) and the draw
// submission reports its quads and its draw calls per canvas (one per run of one texture and
// clip: batched by canvas and atlas).

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace engine;

GameObject& Node(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

Image& Picture(Scene& scene, GameObject& parent, const std::string& name, const char* sprite, glm::vec2 position,
               glm::vec2 size, int& controls) {
    auto& image = Node(scene, parent, name, position, size).AddComponent<Image>();
    image.SetSprite(&Sprites::Get(sprite));
    if (image.sprite()->border != glm::vec4(0)) image.SetType(Image::Type::Sliced);
    ++controls;
    return image;
}

Text& Caption(Scene& scene, GameObject& parent, const std::string& text, float size, int& controls) {
    auto& label = Node(scene, parent, "txt", {0, 0}, {0, 0}).AddComponent<Text>();
    label.rectTransform().StretchToParent();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    ++controls;
    return label;
}

// Six windows of a little over 33 controls each.
class InterfaceWorld {
public:
    InterfaceWorld() {
        Log::SetStderrEnabled(false);
        Screen::SetSize(1080, 1920);
        Time::Reset();
        Time::BeginFrame(1.0 / 60);
        Input::Reset();
        EventSystem::Current().Reset();
        // The game's atlas, drawn by the build beside the benchmarks' folder.
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) Resources::AddSearchRoot(exe.parent_path().parent_path() / "generated-assets");
        mScene = std::make_unique<Scene>();
        for (int w = 0; w < 6; ++w) BuildWindow(w);
        mBatch = std::make_unique<ScreenBatch>();
    }
    ~InterfaceWorld() {
        EventSystem::Current().Reset();
        mScene.reset();
        Sprites::Clear();
    }
    int controls() const { return mControls; }
    ScreenBatch& batch() { return *mBatch; }
    Scene& scene() { return *mScene; }

private:
    void BuildWindow(int index) {
        Scene& s = *mScene;
        GameObject& root = s.CreateObject("Canvas" + std::to_string(index));
        root.AddComponent<Canvas>().SetSortingOrder(index);
        glm::vec2 at{static_cast<float>(index % 2) * 500 - 250, static_cast<float>(index / 2) * 600 - 600};
        Image& panel = Picture(s, root, "Win_" + std::to_string(index), "panel", at, {480, 580}, mControls);
        GameObject& p = panel.gameObject();
        Caption(s, p, "Window " + std::to_string(index), 40, mControls).rectTransform().SetOffsets({0, 230}, {0, 0});
        for (int b = 0; b < 4; ++b) {
            Image& face = Picture(s, p, "btn" + std::to_string(b), "button", {-160.0f + 107 * static_cast<float>(b), 170},
                                  {100, 60}, mControls);
            face.gameObject().AddComponent<Button>();
            Caption(s, face.gameObject(), std::to_string(b * 125) + "K", 26, mControls);
        }
        Picture(s, p, "barBack", "bar", {0, 110}, {420, 36}, mControls);
        Image& fill = Picture(s, p, "barFill", "white", {0, 110}, {420, 36}, mControls);
        fill.SetType(Image::Type::Filled);
        fill.SetFillAmount(0.6f);
        for (int i = 0; i < 4; ++i)
            Picture(s, p, "icon" + std::to_string(i), i % 2 ? "coin" : "diamond", {-150.0f + 100 * static_cast<float>(i), 50},
                    {70, 70}, mControls);
        // A list of rows with an icon and a caption each.
        Image& view = Picture(s, p, "list", "panel", {0, -160}, {440, 300}, mControls);
        view.gameObject().AddComponent<RectMask2D>();
        auto& scroll = view.gameObject().AddComponent<ScrollRect>();
        scroll.horizontal = false;
        GameObject& content = Node(s, view.gameObject(), "content", {0, 0}, {0, 600});
        auto& crt = *content.GetComponent<RectTransform>();
        crt.SetAnchors({0, 1}, {1, 1});
        crt.SetPivot({0.5f, 1});
        auto& column = content.AddComponent<VerticalLayoutGroup>();
        column.SetSpacing(6);
        column.childControlWidth = column.childForceExpandWidth = true;
        scroll.SetContent(&crt);
        if (index < 2) Picture(s, p, "btnClose", "close", {210, 260}, {56, 56}, mControls)
                           .gameObject().AddComponent<Button>();
        int rows = index < 2 ? 6 : 5;  // 200 controls in all
        for (int r = 0; r < rows; ++r) {
            Image& row = Picture(s, content, "row" + std::to_string(r), "button", {0, 0}, {100, 60}, mControls);
            Picture(s, row.gameObject(), "icon", "coin", {-170, 0}, {44, 44}, mControls);
            Caption(s, row.gameObject(), "Level " + std::to_string(r + 1), 28, mControls);
        }
    }

    std::unique_ptr<Scene> mScene;
    std::unique_ptr<ScreenBatch> mBatch;
    int mControls = 0;
};

void BM_InterfaceEvents(benchmark::State& state) {
    InterfaceWorld world;
    // The pointer sweeps across the screen, so hovers change and raycasts go deep.
    auto pointerAt = [](long long frame) {
        float t = static_cast<float>(frame % 240) / 240.0f;
        return glm::vec2(40 + t * 1000, 200 + t * 1500);
    };
    for (long long f = 0; f < 300; ++f) {  // warm up every cache and buffer
        Input::PointerMove(pointerAt(f));
        EventSystem::Current().Process();
        Input::EndFrame();
    }
    long long frame = 0, allocations = 0;
    for (auto _ : state) {
        Input::PointerMove(pointerAt(frame++));
        long long before = bench::NewCallCount();
        EventSystem::Current().Process();
        allocations += bench::NewCallCount() - before;
        Input::EndFrame();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["controls"] = world.controls();
    state.counters["canvases"] = static_cast<double>(Canvas::AllInDrawOrder().size());
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_InterfaceEvents)->Unit(benchmark::kMicrosecond);

// The controls' own frame: every button's look (interactable through its canvas groups, state,
// fades), the scroll areas' movement.
void BM_InterfaceControlsUpdate(benchmark::State& state) {
    InterfaceWorld world;
    for (int i = 0; i < 10; ++i) {
        world.scene().StartAndUpdate();
        world.scene().LateUpdate();
    }
    long long allocations = 0;
    for (auto _ : state) {
        long long before = bench::NewCallCount();
        world.scene().StartAndUpdate();
        world.scene().LateUpdate();
        allocations += bench::NewCallCount() - before;
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_InterfaceControlsUpdate)->Unit(benchmark::kMicrosecond);

void BM_InterfaceDrawSubmission(benchmark::State& state) {
    InterfaceWorld world;
    ScreenBatch& batch = world.batch();
    for (int i = 0; i < 10; ++i) {
        batch.Clear();
        DrawInterface(batch);
    }
    long long allocations = 0;
    for (auto _ : state) {
        long long before = bench::NewCallCount();
        batch.Clear();
        DrawInterface(batch);
        allocations += bench::NewCallCount() - before;
        benchmark::DoNotOptimize(batch.quadCount());
    }
    const InterfaceFrameStats& stats = LastInterfaceStats();
    auto frames = static_cast<double>(state.iterations());
    state.counters["controls"] = world.controls();
    state.counters["graphics"] = stats.graphics;
    state.counters["quads"] = stats.quads;
    state.counters["drawCalls"] = stats.drawCalls;
    for (std::size_t i = 0; i < stats.perCanvas.size(); ++i)
        state.counters["drawCalls.canvas" + std::to_string(i)] = stats.perCanvas[i].drawCalls;
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_InterfaceDrawSubmission)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
