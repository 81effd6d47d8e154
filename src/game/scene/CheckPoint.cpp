/*
 * Starts the checkpoint's animation on a touch. A touch that arrives while it is still running is
 * dropped, not queued, and a checkpoint without an animation ignores the call.
 */
#include "game/scene/CheckPoint.h"

#include "engine/animation/Animation.h"

namespace Gyrell {

void CheckPoint::PlayTrigger() {
    if (mAnimation && !mAnimation->isPlaying()) mAnimation->Play();
}

} // namespace Gyrell
