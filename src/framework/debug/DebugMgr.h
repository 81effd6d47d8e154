#pragma once

#include "framework/singleton/SXSingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Camera;
}

namespace Tansy {

// The developers' menu: named commands, each with an optional keyboard key, shown as a grid
// of buttons by the developer overlay, plus a permanent info line and an optional
// triangle-count display over every mesh.
//
// Everything is behind IsDebug, which only the developer configuration (--dev) sets: in the
// shipped game the commands are still registered, but no key and no touch runs one, the info
// line keeps no provider and nothing is drawn.
class DebugMgr : public SXSingletonBehaviour<DebugMgr> {
public:
    struct DebugMenu {
        std::string name;
        std::optional<std::string> key;  // key name as the input layer knows it ("x", "s")
        std::function<void()> action;
    };

    static bool IsDebug();
    bool IsShowTriangleNum() const { return _IsShowTriangleNum; }

    // Appends a command; registering the same one twice keeps both.
    void AddDebugMenu(std::string menuName, std::function<void()> action);
    void AddDebugMenu(std::string menuName, std::string keyCode, std::function<void()> action);
    // A text provider for the permanent info line (developer configuration only).
    void DebugForever(std::function<std::string()> func);

    // Runs the command at `index` as its button would; nothing outside the developer
    // configuration or for an index out of range.
    void RunMenu(std::size_t index);
    // The permanent info line: every provider's text, in registration order.
    std::string ForeverText() const;

    // Button grid, in pixels from the top left: command `index` sits in column index / rows,
    // row index % rows, where rows is how many 70-pixel rows fit the screen height.
    struct Rect {
        float x, y, w, h;
    };
    static Rect ButtonRect(std::size_t index, int screenHeight);
    static constexpr float initPosX = 40;
    static constexpr float initPosY = 0;
    static constexpr float width = 200;
    static constexpr float height = 70;

    const std::vector<DebugMenu>& Menus() const { return _menus; }
    std::size_t ForeverCount() const { return mDebugInfoForever.size(); }

    bool isOpen = false;
    bool mIsHiden = false;

    // Frames per second over the last half second (developer configuration only).
    static constexpr float frameUpdateInterval = 0.5f;
    float fps = 0;

    // Triangle display: label text and look of one mesh.
    struct TriangleLabel {
        std::string text;
        float fontSize;
        glm::vec4 color;
    };
    TriangleLabel LabelFor(int triangles, int vertices) const;
    // Labels every mesh now and then once a second (developer configuration only).
    void StartShowTriangles();
    // Stops the display and clears every label.
    void StopShowTriangles();
    // One pass: a label for every mesh renderer of the scene, at its object's position and
    // turned toward the camera.
    void ShowTriangles();
    void ClearTriangleLabels() { mLabels.clear(); }
    struct MeshLabel {
        TriangleLabel label;
        glm::vec3 position;
        // Faces the camera: the label's forward is the camera's forward and its up the camera's
        // up, so its face reads upright on the screen; no turn without a camera.
        glm::quat rotation{1, 0, 0, 0};
    };
    // By the mesh object's identity.
    const std::map<std::uint64_t, MeshLabel>& TriangleLabels() const { return mLabels; }
    // The camera the labels face and are projected with; the launcher hands over the scene's.
    using CameraSource = std::function<engine::Camera*()>;
    static void SetCameraSource(CameraSource source) { sCameraSource = std::move(source); }
    bool _IsShowTriangleNum = false;
    bool _IsShowVertex = false;
    int mBaseFontSize = 30;
    glm::vec4 mDefaultColor{1, 1, 1, 1};
    int mBigThan = 2000;
    glm::vec4 mBigThanColor{1, 0, 0, 1};

protected:
    void InitSingleton() override;
    void Update() override;
    // The overlay: its open/close/hide buttons, the command grid and the info line.
    void OnGUI() override;

private:
    void UpdateFps();
    engine::Routine ShowTrianglesEverySecond();
    void DrawTriangleLabels();

    std::vector<DebugMenu> _menus;
    std::vector<std::function<std::string()>> mDebugInfoForever;
    float lastFrameTime = 0;
    int frames = 0;
    std::map<std::uint64_t, MeshLabel> mLabels;
    engine::RoutineHandle mTriangleRoutine;
    static inline CameraSource sCameraSource;
};

} // namespace Tansy
