#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One line of a run script. Waiting commands (wait, frames) take frames; the others happen
// at the start of the next frame, before its events are handled.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Focus, Pause, Clock, Quit, Screenshot };
    Kind kind = Kind::Quit;
    int line = 0;             // 1-based line in the file
    double seconds = 0;       // wait S, clock +S
    long long frames = 0;     // frames N
    bool flag = false;        // focus / pause
    std::string path;         // screenshot FILE
};

// Parses a script; on the first bad line returns nothing and sets *error to
// "script line N: …".
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string* error);
std::optional<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& file, std::string* error);

} // namespace engine
