#pragma once

namespace engine {
class Scene;
}

// Puts the SDK bundle's bootstrap object "ZPSDKBundle" at the root of the first scene, after
// putting the bundle and the stand-ins of its outside services back to their first state, so
// every runtime starts fresh (also several in one test process). The bootstrap starts its flow
// at once and runs beside the game's own start-up.
void PlaceSDKBundle(engine::Scene& scene);

// The bundle's class-wide state and the service stand-ins back to a fresh start (tests).
void ResetSDKBundleState();
