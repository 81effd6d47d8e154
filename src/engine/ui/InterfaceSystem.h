#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class ScreenBatch;
struct ScriptCommand;

// What the interface cost in the last frame it was drawn.
struct InterfaceFrameStats {
    struct CanvasDraw {
        const void* canvas;  // identity only
        int graphics;
        int drawCalls;       // runs of one texture and clip: one draw call each
    };
    int canvases = 0;
    int graphics = 0;
    int quads = 0;
    int drawCalls = 0;
    std::vector<CanvasDraw> perCanvas;  // in drawing order
};

// Readies the interface for a run (engine::ResetForRun calls it): the canvases become a screen
// pass drawn after the scene cameras, and the event system forgets what an earlier run left.
// The runtime routes the pointer through the event system after the platform's events (before
// the scene's Update), and runs the script commands `tap X Y`, `tap PATH` and
// `hold PATH SECONDS` through RunTapCommand.
void ResetInterfaceForRun();

// Lays out every canvas and adds them to the batch in drawing order; the interface pass of
// rendered frames runs it, and benchmarks can too.
void DrawInterface(ScreenBatch& batch);
const InterfaceFrameStats& LastInterfaceStats();

// The active object at a path of names: the first name is any active object of the scene,
// each further name a child of the one before ("Win_MainWindow/mFreeRunner/btnMain").
GameObject* FindControl(std::string_view path);
// Runs a tap or hold command; false with the error logged when its control is missing.
bool RunTapCommand(const ScriptCommand& command);

} // namespace engine
