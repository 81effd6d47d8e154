/*
 * Turns the text of a run script into a list of commands for later execution; nothing is run here.
 * Loading reads a whole file into a string and hands it to the parser, which goes line by line:
 * strip the comment, split into words, pick a branch by the first word, then check the argument
 * count before converting arguments. The small helpers accept a value only if the entire word is
 * valid. The first bad line ends the parse, so a caller gets either the complete list or nothing.
 */
#include "engine/platform/Script.h"

#include "engine/input/KeyNames.h"
#include "engine/platform/RuntimeOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Seconds from 0 to the run bound, the same range as --seconds.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so "5s" parses as 5 with ptr short of
    // end and is refused by the ptr test. It also accepts "inf" and "nan", hence the isfinite
    // check.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 && out <= kMaxRunSeconds;
}

std::string SecondsRange() {
    char bound[32];
    // %g keeps the bound short: 1e9 prints as "1e+09".
    std::snprintf(bound, sizeof bound, "%g", kMaxRunSeconds);
    return std::string(" (expected 0 to ") + bound + " seconds)";
}

// Unlike durations, coordinates have no range: negative and off-screen values pass, as long as
// they are finite.
bool ParseCoordinate(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseCount(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    // An integer parse: "2.5" stops at the dot and fails the ptr test, and a number too large for
    // long long comes back as an error in ec.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0 && out <= kMaxRunFrames;
}

bool ParseBool(const std::string& text, bool& out) {
    if (text == "true") out = true;
    else if (text == "false") out = false;
    else return false;
    return true;
}

} // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string* error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being parsed at the time of the
    // call. The returned nullopt converts to ParseScript's own result type.
    auto fail = [&](const std::string& why) {
        if (error) *error = "script line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Cuts at the first '#' anywhere, even inside a word, so "tap a#b" becomes "tap a". Blank
        // and comment-only lines still count towards lineNo.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> w = SplitWords(line);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        auto expectArgs = [&](std::size_t n, const char* usage) -> bool {
            // The command itself is w[0], so n arguments mean n + 1 words: drag takes 5 and needs
            // 6. Branches index w only after this holds.
            if (w.size() == n + 1) return true;
            if (error) *error = "script line " + std::to_string(lineNo) + ": usage: " + usage;
            return false;
        };
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Quit;
        c.line = lineNo;
        if (cmd == "wait") {
            if (!expectArgs(1, "wait SECONDS")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Wait;
            if (!ParseSeconds(w[1], c.seconds)) return fail("bad number of seconds '" + w[1] + "'" + SecondsRange());
        } else if (cmd == "frames") {
            if (!expectArgs(1, "frames N")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Frames;
            if (!ParseCount(w[1], c.frames)) return fail("bad frame count '" + w[1] + "' (expected 0 to " + std::to_string(kMaxRunFrames) + ")");
        } else if (cmd == "focus" || cmd == "pause") {
            if (!expectArgs(1, cmd == "focus" ? "focus true|false" : "pause true|false")) return std::nullopt;
            c.kind = cmd == "focus" ? ScriptCommand::Kind::Focus : ScriptCommand::Kind::Pause;
            if (!ParseBool(w[1], c.flag)) return fail("expected true or false, got '" + w[1] + "'");
        } else if (cmd == "clock") {
            if (!expectArgs(1, "clock +SECONDS")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Clock;
            // The size test refuses a lone "+". The sign is stripped because from_chars takes no
            // leading plus, which also makes "++5" fail.
            if (w[1].size() < 2 || w[1][0] != '+' || !ParseSeconds(w[1].substr(1), c.seconds))
                return fail("expected +SECONDS, got '" + w[1] + "'" + SecondsRange());
        } else if (cmd == "screenshot") {
            if (!expectArgs(1, "screenshot FILE")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Screenshot;
            c.path = w[1];
        } else if (cmd == "drag") {
            if (!expectArgs(5, "drag X1 Y1 X2 Y2 SECONDS")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Drag;
            // Same order as the words: i = 2 reads w[3] into x2.
            double* coordinates[] = {&c.x1, &c.y1, &c.x2, &c.y2};
            for (int i = 0; i < 4; ++i)
                if (!ParseCoordinate(w[i + 1], *coordinates[i])) return fail("bad coordinate '" + w[i + 1] + "'");
            if (!ParseSeconds(w[5], c.seconds)) return fail("bad number of seconds '" + w[5] + "'" + SecondsRange());
        } else if (cmd == "tap") {
            // tap X Y (a screen point) or tap PATH (a control by its object path).
            c.kind = ScriptCommand::Kind::Tap;
            // The word count decides the form: "tap 100 200" has three words and is a point, while
            // two words are a path.
            if (w.size() == 3) {
                if (!ParseCoordinate(w[1], c.x1)) return fail("bad coordinate '" + w[1] + "'");
                if (!ParseCoordinate(w[2], c.y1)) return fail("bad coordinate '" + w[2] + "'");
                c.hasPoint = true;
            } else if (!expectArgs(1, "tap PATH | tap X Y")) {
                return std::nullopt;
            } else {
                c.path = w[1];
            }
        } else if (cmd == "hold") {
            if (!expectArgs(2, "hold PATH SECONDS")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Hold;
            c.path = w[1];
            if (!ParseSeconds(w[2], c.seconds)) return fail("bad number of seconds '" + w[2] + "'" + SecondsRange());
        } else if (cmd == "key") {
            // Names of several words ("left shift") take the rest of the line.
            if (w.size() < 2) {
                if (error) *error = "script line " + std::to_string(lineNo) + ": usage: key NAME";
                return std::nullopt;
            }
            c.kind = ScriptCommand::Kind::Key;
            std::string name = w[1];
            // Joins with single spaces, so extra spacing between the words of a name does not
            // matter.
            for (std::size_t i = 2; i < w.size(); ++i) name += " " + w[i];
            if (!IsKnownKeyName(name)) return fail("unknown key '" + name + "'");
            c.key = NormalizeKeyName(name);
        } else if (cmd == "quit") {
            if (!expectArgs(0, "quit")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        commands.push_back(c);
    }
    return commands;
}

std::optional<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& file, std::string* error) {
    // Binary mode leaves CRLF endings in place; the stray '\r' is whitespace to SplitWords and
    // disappears there.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read script " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty command list, which is a success and distinct from nullopt.
    return ParseScript(text.str(), error);
}

} // namespace engine
