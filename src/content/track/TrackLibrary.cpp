#include "content/track/TrackBuild.h"

#include "content/track/TrackBuilder.h"
#include "content/track/TrackDescription.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include <fmt/format.h>

namespace content {
namespace {

constexpr std::string_view kLayoutFolder = "Gyrell/Layout/";

// A ring of radius 3 with high walls: downhill at 4 % for three quarters of the way, then a pushed lift back up,
// the entry at the top inside a pusher, two coin checkpoints on the descent.
TrackDescription FallbackDescription() {
    TrackDescription d;
    constexpr int kPoints = 16;
    constexpr int kDescentSpans = 12;
    const float radius = 3.0f;
    const float span = 2 * std::numbers::pi_v<float> * radius / kPoints;
    const float drop = 0.04f * span * kDescentSpans;
    for (int i = 0; i < kPoints; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
        float y = i <= kDescentSpans ? -drop * static_cast<float>(i) / kDescentSpans
                                     : -drop * static_cast<float>(kPoints - i) / (kPoints - kDescentSpans);
        d.points.push_back({radius * std::cos(angle), y, -radius * std::sin(angle)});
    }
    d.entry = 0.25f;
    // The largest layout's 35 balls fill nine tenths of the ring, so at the top of the lift one
    // rides on two others now and then; walls above its centre keep it on the track.
    d.wallHeight = 0.9f;
    d.checkpoints.push_back({CheckpointKind::Coin, 4, 4, 0, 1.0f, 0});
    d.checkpoints.push_back({CheckpointKind::Coin, 9, 9, 0, 1.0f, 0});
    d.checkpoints.push_back({CheckpointKind::Push, 11.5f, 0.5f, 1.0f, 0.5f, 0});
    return d;
}

using Cache = std::map<std::string, std::unique_ptr<TrackBuild>, std::less<>>;
Cache& Tracks() {
    static Cache tracks;
    return tracks;
}

std::unique_ptr<TrackBuild> BuildFallback() {
    auto build = std::make_unique<TrackBuild>(BuildTrackLayout(FallbackDescription()));
    build->fallback = true;
    return build;
}

std::unique_ptr<TrackBuild> Load(std::string_view templateName) {
    std::string path = std::string(kLayoutFolder) + std::string(templateName);
    std::string file = path + ".track";
    auto located = engine::Resources::Locate(path, {".track"});
    if (!located) {
        engine::Log::Error(fmt::format("{}: no such track file, the layout uses the fallback ring", file));
        return BuildFallback();
    }
    std::ifstream in(*located, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        engine::Log::Error(fmt::format("{}: cannot be read, the layout uses the fallback ring", file));
        return BuildFallback();
    }
    TrackParseResult parsed = ParseTrack(text.str(), file);
    if (!parsed.track) {
        for (const std::string& error : parsed.errors) engine::Log::Error(error);
        engine::Log::Error(fmt::format("{}: bad track, the layout uses the fallback ring", file));
        return BuildFallback();
    }
    return std::make_unique<TrackBuild>(BuildTrackLayout(*parsed.track));
}

} // namespace

const TrackBuild& LoadTrack(std::string_view templateName) {
    Cache& tracks = Tracks();
    auto it = tracks.find(templateName);
    if (it == tracks.end()) it = tracks.emplace(std::string(templateName), Load(templateName)).first;
    return *it->second;
}

const TrackBuild& FallbackTrack() {
    static const std::unique_ptr<TrackBuild> fallback = BuildFallback();
    return *fallback;
}

void ClearTrackCache() { Tracks().clear(); }

} // namespace content
