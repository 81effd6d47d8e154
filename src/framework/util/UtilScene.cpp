/*
 * Gathers stateless scene helpers: random draws, edits of a single coordinate or angle,
 * orientation, walks of the transform tree and creation of objects from templates. The per-axis
 * setters share two local helpers that read a vector, change one component and write it back.
 * Creating a game object by path ends in the overload that takes a template.
 */
#include "framework/util/Util.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <limits>
#include <stdexcept>

// The engine's draw leaves out its upper bound, so max + 1 makes max reachable: (1, 3) becomes
// Range(1, 4) and yields 1, 2 or 3.
int Util::RangeWithMax(int min, int max) {
    if (max < std::numeric_limits<int>::max()) return engine::Random::Range(min, max + 1);
    // max + 1 does not exist: draw one lower and shift (the full int range loses its top).
    if (min > std::numeric_limits<int>::min()) return engine::Random::Range(min - 1, max) + 1;
    return engine::Random::Range(min, max);
}

// The point's distance from the centre scales the drawn speed: point (0.3, 0.4) and speed 4 give
// (1.2, 0, 1.6), a length of 2.
glm::vec3 Util::RandomLevelSpeed(float speedMin, float speedMax) {
    glm::vec2 point = engine::Random::insideUnitCircle();
    float speed = engine::Random::Range(speedMin, speedMax);
    return {point.x * speed, 0, point.y * speed};
}

// deriv carries the damping state between calls, so one motion needs the same variable every
// frame; the step is this frame's delta time.
glm::quat Util::SmoothDamp(const glm::quat& rot, const glm::quat& target, glm::quat& deriv, float time) {
    return SmoothDamp(rot, target, deriv, time, engine::Time::deltaTime());
}

namespace {

void SetLocalCoordinate(engine::Transform& trans, int axis, float value) {
    glm::vec3 p = trans.localPosition();
    p[axis] = value;
    trans.SetLocalPosition(p);
}

void SetLocalAngle(engine::GameObject& go, int axis, float angle) {
    glm::vec3 e = go.transform().localEulerAngles();
    e[axis] = angle;
    go.transform().SetLocalEulerAngles(e);
}

} // namespace

void Util::SetPosX(engine::Transform& trans, float x) { SetLocalCoordinate(trans, 0, x); }
void Util::SetPosY(engine::Transform& trans, float y) { SetLocalCoordinate(trans, 1, y); }
void Util::SetPosZ(engine::Transform& trans, float z) { SetLocalCoordinate(trans, 2, z); }
void Util::SetRotX(engine::GameObject& go, float angle) { SetLocalAngle(go, 0, angle); }
void Util::SetRotY(engine::GameObject& go, float angle) { SetLocalAngle(go, 1, angle); }
void Util::SetRotZ(engine::GameObject& go, float angle) { SetLocalAngle(go, 2, angle); }
void Util::SetScale(engine::Transform& trans, float scale) { trans.SetLocalScale(glm::vec3(scale)); }

void Util::UpLookRotationByDir(engine::Transform& trans, const glm::vec3& up, const glm::vec3& forward, bool fixUp) {
    trans.SetRotation(UpForwardQuat(up, forward, fixUp));
}

void Util::UpLookRotation(engine::Transform& trans, const glm::vec3& upPoint, const glm::vec3& forwardPoint,
                          bool fixUp) {
    // Points become directions by subtracting the transform's world position: from (1, 0, 0), an
    // upPoint of (1, 2, 0) gives (0, 2, 0).
    glm::vec3 origin = trans.position();
    UpLookRotationByDir(trans, upPoint - origin, forwardPoint - origin, fixUp);
}

void Util::SetExpandActive(engine::GameObject& go, bool isActive) {
    if (go.activeSelf() != isActive) go.SetActive(isActive);
}

void Util::ClearChildren(engine::Transform& trans) {
    // Counts down so that the remaining indices stay valid even if a destroyed child leaves the
    // list at once.
    for (int i = trans.childCount() - 1; i >= 0; --i) engine::Destroy(trans.GetChild(i)->gameObject());
}

int Util::ChildIndex(const engine::Transform& parent, const engine::Transform& child) {
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i) == &child) return i;
    return -1;
}

// Find on this transform answers first, then each child's subtree is searched in order, depth
// first. A match deep under the first child thus wins over a shallower one under the second.
engine::Transform* Util::FindRecurse(const engine::Transform& parent, std::string_view child) {
    if (engine::Transform* direct = parent.Find(child)) return direct;
    for (engine::Transform* c : parent.children())
        if (engine::Transform* found = FindRecurse(*c, child)) return found;
    return nullptr;
}

void Util::SetLayerRecursively(engine::GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (engine::Transform* c : obj.transform().children()) SetLayerRecursively(c->gameObject(), layer);
}

engine::GameObject& Util::AddGameObj(engine::Transform& trans, std::string_view filePath) {
    const engine::ObjectTemplate* objectTemplate = engine::Resources::LoadTemplate(filePath);
    // Throws before anything is instantiated, so a bad path leaves the scene as it was.
    if (!objectTemplate) throw std::runtime_error("filePath " + std::string(filePath) + " not existed!");
    return AddGameObj(trans, *objectTemplate);
}

engine::GameObject& Util::AddUIObj(engine::Transform& trans, std::string_view filePath) {
    const engine::ObjectTemplate* objectTemplate = engine::Resources::LoadTemplate(filePath);
    if (!objectTemplate) throw std::runtime_error("filePath " + std::string(filePath) + " not existed!");
    engine::GameObject& object = engine::Resources::Instantiate(*objectTemplate);
    object.transform().SetParent(&trans, false);
    return object;
}

engine::GameObject& Util::AddGameObj(engine::Transform& trans, const engine::ObjectTemplate& objectTemplate) {
    engine::GameObject& object = engine::Resources::Instantiate(objectTemplate);
    object.transform().SetParent(&trans, false);
    // Placed after parenting, so the new parent cannot shift the result. glm's quaternion
    // constructor takes w first, which makes this the identity rotation.
    object.transform().SetPosition(glm::vec3(0));
    object.transform().SetRotation(glm::quat(1, 0, 0, 0));
    return object;
}

void Util::Log(const engine::Component& component, std::string_view msg) {
    // typeid on a reference to a polymorphic object gives its run-time class, so the tag names the
    // derived component.
    engine::Log::Info("[" + engine::ShortTypeName(typeid(component)) + "] " + std::string(msg));
}

void Util::LogWarning(const engine::Component& component, std::string_view msg) {
    engine::Log::Warning("[" + engine::ShortTypeName(typeid(component)) + "] " + std::string(msg));
}
