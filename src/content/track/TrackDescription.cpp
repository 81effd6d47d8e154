/*
 * Reads the text form of a track line by line into a TrackDescription. Each line is cut into words
 * and handed to Statement, which stores a value or records an error and moves on, so one run
 * reports as many mistakes as it can. Checks that need the whole track, such as the loop being
 * closed or positions lying inside it, wait for Finish, because statements may come in any order.
 * The description is handed out only if no error was recorded.
 */
#include "content/track/TrackDescription.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <cmath>
#include <fmt/format.h>

#include <glm/geometric.hpp>

namespace content {
namespace {

// Splits a line into blank-separated words, dropping a trailing comment.
std::vector<std::string_view> Words(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // The words are views into the caller's text, so they must not outlive it. Carriage returns
    // count as blanks, which lets files with Windows line ends parse.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseFloat(std::string_view word, float& out) {
    float value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which are refused here. `out` changes only on success.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Good for a single Run: the track and the errors build up in the members and are moved out at the
// end.
class Parser {
public:
    explicit Parser(std::string_view fileName) : mFile(fileName) {}

    TrackParseResult Run(std::string_view text) {
        int lineNumber = 0;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++lineNumber;
            Statement(Words(text.substr(pos, end - pos)), lineNumber);
            pos = end + 1;
        }
        Finish(std::max(lineNumber, 1));
        TrackParseResult result;
        result.errors = std::move(mErrors);
        if (result.errors.empty()) result.track = std::move(mTrack);
        return result;
    }

private:
    void Error(int line, std::string_view what) { mErrors.push_back(fmt::format("{}:{}: {}", mFile, line, what)); }

    // Reads words[first..] as numbers into `out`; false (and an error) when one is not a number.
    bool Numbers(const std::vector<std::string_view>& words, std::size_t first, std::span<float> out, int line) {
        // Does not check that the words exist; callers test the count first.
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!ParseFloat(words[first + i], out[i])) {
                Error(line, fmt::format("'{}' is not a number", words[first + i]));
                return false;
            }
        }
        return true;
    }

    void Statement(const std::vector<std::string_view>& words, int line) {
        if (words.empty()) return;
        std::string_view key = words[0];
        // Records the error itself, so a caller only has to return. It must run before Numbers,
        // which indexes the words unchecked.
        auto expect = [&](std::size_t count, std::size_t optional = 0) {
            std::size_t given = words.size() - 1;
            if (given == count || given == count + optional) return true;
            Error(line, fmt::format("'{}' takes {} value{}", key, count, count == 1 ? "" : "s"));
            return false;
        };
        float v[4] = {};
        if (key == "theme") {
            if (!expect(1)) return;
            if (words[1].size() != 1 || words[1][0] < 'A' || words[1][0] > 'C') {
                Error(line, fmt::format("unknown theme '{}' (A, B or C)", words[1]));
                return;
            }
            mTrack.theme = words[1][0];
        } else if (key == "width" || key == "wall" || key == "thickness" || key == "samples") {
            if (!expect(1) || !Numbers(words, 1, {v, 1}, line)) return;
            // Only `samples` may be 0, which leaves the count to the curve's turn. The upper limit
            // of 20 is itself allowed.
            if (v[0] < 0 || (key != "samples" && v[0] == 0) || v[0] > 20) {
                Error(line, fmt::format("'{}' out of range", key));
                return;
            }
            if (key == "width") mTrack.floorWidth = v[0];
            if (key == "wall") mTrack.wallHeight = v[0];
            if (key == "thickness") mTrack.wallThickness = v[0];
            // A fraction is dropped: 2.9 gives 2.
            if (key == "samples") mTrack.samplesPerSpan = static_cast<int>(v[0]);
        } else if (key == "point") {
            if (!expect(3) || !Numbers(words, 1, {v, 3}, line)) return;
            if (mClosedAt) {
                Error(line, "point after the loop was closed");
                return;
            }
            glm::vec3 p(v[0], v[1], v[2]);
            // The repeat is not stored, so five point lines that close a loop give four points.
            // With only one point so far, a repeat is caught below as a duplicate instead of
            // closing the loop.
            if (mTrack.points.size() >= 2 && glm::length(p - mTrack.points.front()) < 1e-3f) {
                mClosedAt = line;  // the repeat of the first point closes the loop
                return;
            }
            if (!mTrack.points.empty() && glm::length(p - mTrack.points.back()) < 1e-3f) {
                Error(line, "point repeats the one before");
                return;
            }
            mTrack.points.push_back(p);
        } else if (key == "entry") {
            if (!expect(1) || !Numbers(words, 1, {v, 1}, line)) return;
            // Not range-checked yet, since the points may still follow. A later entry statement
            // replaces this one.
            mTrack.entry = v[0];
            mEntryLine = line;
        } else if (key == "coin" || key == "push") {
            if (!Checkpoint(words, line, 1, key == "coin" ? 1.0f : 0.5f)) return;
        } else if (key == "pushrow") {
            Checkpoint(words, line, 3, 0.5f);
        } else {
            Error(line, fmt::format("unknown statement '{}'", key));
        }
    }

    // `positional` numbers after the keyword, then optionally "length L".
    bool Checkpoint(const std::vector<std::string_view>& words, int line, std::size_t positional, float length) {
        std::size_t given = words.size() - 1;
        // The count is compared first, so words[positional + 1] exists when it is read. "coin 2.5
        // length 1.2" has 3 words after the key: 1 positional and 2 for the length.
        if (given != positional && !(given == positional + 2 && words[positional + 1] == "length")) {
            Error(line, fmt::format("'{}' takes {} value{} and an optional 'length L'", words[0], positional,
                                    positional == 1 ? "" : "s"));
            return false;
        }
        float v[3] = {};
        if (!Numbers(words, 1, {v, positional}, line)) return false;
        // On success this overwrites the default length passed in by Statement.
        if (given == positional + 2 && (!ParseFloat(words[positional + 2], length) || length <= 0)) {
            Error(line, fmt::format("'{}' is not a length", words[positional + 2]));
            return false;
        }
        CheckpointDescription c;
        c.kind = words[0] == "coin" ? CheckpointKind::Coin : CheckpointKind::Push;
        c.from = v[0];
        // A single checkpoint gets the same start and end, so Finish can test both kinds alike;
        // its spacing of 0 tells BuildTrackLayout to place just one box.
        c.to = positional == 3 ? v[1] : v[0];
        c.spacing = positional == 3 ? v[2] : 0;
        c.length = length;
        c.line = line;
        // Without this, BuildTrackLayout would take the row for a single checkpoint.
        if (positional == 3 && c.spacing <= 0) {
            Error(line, "a row needs a spacing above zero");
            return false;
        }
        mTrack.checkpoints.push_back(c);
        return true;
    }

    // Too few points or an open loop ends the checks early, because positions cannot be judged
    // without a valid loop. The remaining checks all run and may each add an error.
    void Finish(int lastLine) {
        float n = static_cast<float>(mTrack.points.size());
        if (mTrack.points.size() < 4) {
            Error(lastLine, fmt::format("a track needs at least 4 points, found {}", mTrack.points.size()));
            return;
        }
        if (!mClosedAt) {
            Error(lastLine, "the loop is not closed: the last point must repeat the first");
            return;
        }
        // The upper end is excluded because u = n is the same place as 0: with 8 points, 7.9 is
        // accepted and 8 is not.
        auto inLoop = [&](float u) { return u >= 0 && u < n; };
        if (!mEntryLine)
            Error(lastLine, "no entry");
        else if (!inLoop(mTrack.entry))
            Error(mEntryLine, fmt::format("entry {} is outside the loop (0 to {})", mTrack.entry, n));
        int coins = 0;
        for (const CheckpointDescription& c : mTrack.checkpoints) {
            // `from` may be larger than `to`: such a row runs across the start of the loop.
            if (!inLoop(c.from) || !inLoop(c.to))
                Error(c.line, fmt::format("checkpoint outside the loop (0 to {})", n));
            // Coins outside the loop still count, so a wrong position does not also trigger the
            // error for too few coins.
            if (c.kind == CheckpointKind::Coin) ++coins;
        }
        if (coins < 2) Error(lastLine, fmt::format("a track needs at least 2 coin checkpoints, found {}", coins));
    }

    std::string mFile;
    TrackDescription mTrack;
    std::vector<std::string> mErrors;
    int mClosedAt = 0;   // line of the point that closed the loop
    // 0 means no entry statement was seen, which works because lines are counted from 1.
    int mEntryLine = 0;
};

} // namespace

TrackParseResult ParseTrack(std::string_view text, std::string_view fileName) {
    return Parser(fileName).Run(text);
}

} // namespace content
