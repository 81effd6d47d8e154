#pragma once

// A track as a designer writes it, before it is built into meshes.

#include "content/track/TrackBuild.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace content {

// A single checkpoint at `from`, or a row of them from `from` to `to` (forward round the loop)
// every `spacing` world units. Positions along the loop are u values: control-point index plus
// a fraction, so 2.5 lies halfway between points 2 and 3.
struct CheckpointDescription {
    CheckpointKind kind = CheckpointKind::Coin;
    float from = 0;
    float to = 0;
    float spacing = 0;     // 0: a single checkpoint
    float length = 0;      // along the track, world units
    int line = 0;          // in the file, for messages
};

struct TrackDescription {
    char theme = 'A';             // factory type whose colours the track wears
    float floorWidth = 1.2f;
    float wallHeight = 0.65f;     // above the floor
    float wallThickness = 0.08f;
    int samplesPerSpan = 0;       // collision samples per span; 0: one per 22.5° of turn (more on sloped bends)
    std::vector<glm::vec3> points;  // the closed centre line in travel order, first point once
    float entry = 0;
    std::vector<CheckpointDescription> checkpoints;
};

struct TrackParseResult {
    std::optional<TrackDescription> track;  // empty when any error was found
    std::vector<std::string> errors;        // each "<file>:<line>: <what>"
};

// Reads the text format below. `fileName` only names the file in messages.
//
//   # Anything after '#' is a comment; blank lines are ignored. One statement a line:
//   theme A                      colours of factory type A, B or C (default A)
//   width 1.2                    floor width, world units
//   wall 0.65                    wall height above the floor
//   thickness 0.08               floor and wall thickness
//   samples 0                    collision samples per span (0: one per 22.5° of turn, more on sloped bends)
//   point X Y Z                  next centre-line point in travel order, y up, on the floor's
//                                top surface; the last point repeats the first to close the loop
//   entry U                      where balls are released, at rest
//   coin U [length L]            a coin checkpoint (default length 1)
//   push U [length L]            a pushing checkpoint (default length 0.5)
//   pushrow U1 U2 SPACING [length L]   pushing checkpoints from U1 forward to U2, SPACING apart
//
// Checked here: every statement and number, at least four points, the loop closed, an entry, at
// least two coin checkpoints, u values within the loop. Shape rules (bends, clearances, slopes)
// are measured by the builder's report.
TrackParseResult ParseTrack(std::string_view text, std::string_view fileName);

} // namespace content
