#pragma once

// The collision of a built track as the scene holds it.

#include "content/track/TrackBuild.h"

namespace engine {
class GameObject;
}

namespace content {

// One child object "Slab" under `track` per collision slab of `build`, on the slab's pose, each a
// static box of the track's friction. Separate objects step faster than one compound of all the
// slabs, and balls roll over their joints all the same.
void AddTrackColliders(engine::GameObject& track, const TrackBuild& build);

} // namespace content
