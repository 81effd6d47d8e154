/*
 * Hangs one box collider per collision slab under the track object, with the slab's pose held by
 * its transform.
 */
#include "content/track/TrackColliders.h"

#include "content/physics/TrackPhysics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxSetCollider.h"

namespace content {

void AddTrackColliders(engine::GameObject& track, const TrackBuild& build) {
    for (const engine::BoxPiece& piece : build.collisionPieces) {
        engine::GameObject& slab = track.scene().CreateObject("Slab");
        slab.transform().SetParent(&track.transform(), false);
        slab.transform().SetLocalPosition(piece.center);
        slab.transform().SetLocalRotation(piece.rotation);
        // The transform already holds the pose, so the collider's copy is reset to the origin
        // without rotation; otherwise both would be applied, one on top of the other.
        engine::BoxPiece own = piece;
        own.center = glm::vec3(0);
        own.rotation = glm::quat(1, 0, 0, 0);
        slab.AddComponent<engine::BoxSetCollider>(std::vector<engine::BoxPiece>{own}).SetFriction(kTrackFriction);
    }
}

} // namespace content
