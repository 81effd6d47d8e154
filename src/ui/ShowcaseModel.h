#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// A scene object shown as a picture in a window: a ball model turning over the interface.
//
// The ball templates are the scene's rolling balls, shared with the track through one pool. A
// window's model lives in canvas units under an interface rectangle (whose pop-up starts at
// scale 0), so it must be no physics body: a simulated body there falls, meets the track's
// world, and written back through a zero-scaled parent its place turns NaN and nothing is
// drawn. Take switches the model's bodies, colliders and ball behaviour off and puts it on the
// interface layer; Return undoes that before the pool hands the object to the scene again.
class ShowcaseModel {
public:
    // Takes the template at `templatePath` from the pool under `container`: local position and
    // rotation 0, scale 1, on the interface layer, still. Null when the pool cannot make it
    // (the pool logs why).
    static engine::GameObject* Take(const std::string& templatePath, engine::Transform& container);
    // Gives a taken model back to the pool (under the pool's root with `underPoolRoot`): its
    // physics and behaviour on again, the scene's layer, scale 1.
    static void Return(engine::GameObject& model, bool underPoolRoot = true);
};
