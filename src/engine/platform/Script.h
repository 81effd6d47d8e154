#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One line of a run script. Waiting commands (wait, frames) take frames; the others run at the
// start of the next frame, before its events are handled, in order: focus and pause reach the
// game before the command after them runs. Durations are 0 to kMaxRunSeconds.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Focus, Pause, Clock, Quit, Screenshot, Drag, Key, Tap, Hold };
    Kind kind = Kind::Quit;
    int line = 0;             // 1-based line in the file
    double seconds = 0;       // wait S, clock +S, drag … S
    long long frames = 0;     // frames N
    bool flag = false;        // focus / pause
    std::string path;         // screenshot FILE; tap PATH, hold PATH S: the control's object path
    // drag X1 Y1 X2 Y2 S: from (x1, y1) to (x2, y2), pixels from the bottom-left corner, y up.
    // The drag runs alongside the script: follow it with a wait to let it finish.
    // tap X Y: a screen point in the same coordinates (x1, y1); hasPoint tells it from tap PATH.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool hasPoint = false;
    std::string key;          // key K: the key's name, lower case ("space", "left shift")
};

// Parses a script; on the first bad line returns nothing and sets *error to
// "script line N: …".
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string* error);
std::optional<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& file, std::string* error);

} // namespace engine
