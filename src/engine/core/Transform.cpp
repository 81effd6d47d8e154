/*
 * Turns local position, rotation and scale into world values and back, and edits the parent-child
 * tree. A read rebuilds a stale value from the parent's, which refreshes its own first, so the
 * recursion climbs only as far as the stale part reaches. World setters convert to local values
 * and go through the SetLocal functions, which mark the subtree stale. Parent and child point at
 * each other with plain pointers, so both sides have to change together, followed by WorldChanged.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// Z first, then X, then Y: the usual order for game rotations given as Euler angles.
glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (Y·X·Z); angles wrapped to [0, 360).
    glm::mat3 m = glm::mat3_cast(q);
    // Column 2, row 1 of Y·X·Z holds -sin(x). Rounding can push it just past 1, where asin would
    // return NaN, hence the clamp.
    float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, Y and Z turn about the same axis and
        // can't be told apart, so Y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        // A pitch set as -30 therefore reads back as 330.
        if (d[i] < 0) d[i] += 360.0f;
    }
    return d;
}

} // namespace

glm::vec3 Transform::localEulerAngles() const { return ToEuler(mLocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

void Transform::RefreshMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                      glm::scale(glm::mat4(1), mLocalScale);
    mLocalToWorld = mParent ? mParent->localToWorldMatrix() * local : local;
    mMatrixStale = false;
}

void Transform::RefreshRotation() const {
    // Built from rotations alone, so no scale of this transform or its parents gets into it.
    mWorldRotation = mParent ? mParent->rotation() * mLocalRotation : mLocalRotation;
    mRotationStale = false;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // Fetching the forward matrix first means a fresh inverse implies a fresh matrix. WorldChanged
    // relies on that when it stops early without marking the inverse.
    const glm::mat4& toWorld = localToWorldMatrix();
    if (mInverseStale) {
        mWorldToLocal = glm::inverse(toWorld);
        mInverseStale = false;
    }
    return mWorldToLocal;
}

glm::vec3 Transform::position() const {
    return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    // World is parent times local, so local is the parent's inverse times world, in that order.
    SetLocalRotation(mParent ? glm::inverse(mParent->rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

// Multiplies axis by axis and ignores rotation, so it is only approximate when a turned child sits
// under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return mParent ? mParent->lossyScale() * mLocalScale : mLocalScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    // Closer than 1e-6 units there is no usable direction, and normalizing zero would give NaN;
    // the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::DetachFromParent() {
    if (!mParent) return;
    // Local values are untouched, so the object takes its local pose as its world pose unless the
    // caller restores it.
    std::erase(mParent->mChildren, this);
    mParent = nullptr;
    WorldChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // no cycles
    // World values and the active state depend on the old parent, so they are read before the
    // links change.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    bool wasActive = mGameObject->activeInHierarchy();
    DetachFromParent();
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    // Needed for a former root, where DetachFromParent returned early; after a real detach the
    // stale flags end it at once.
    WorldChanged();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
        SetLocalScale(scale / parentScale);
    }
    mGameObject->RefreshActiveInHierarchy();
    mGameObject->OnHierarchyActiveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return mChildren[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    const auto& siblings = mParent->mChildren;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& siblings = mParent->mChildren;
    auto from = std::find(siblings.begin(), siblings.end(), this);
    int last = static_cast<int>(siblings.size()) - 1;
    int to = std::clamp(index, 0, last);
    int at = static_cast<int>(from - siblings.begin());
    if (to == at) return;
    // Rotating keeps the order of the others.
    if (to < at) std::rotate(siblings.begin() + to, from, from + 1);
    else std::rotate(from, from + 1, siblings.begin() + to + 1);
}

void Transform::SetAsLastSibling() {
    if (mParent) SetSiblingIndex(static_cast<int>(mParent->mChildren.size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    // An empty path returns this transform. At each level the first child with the name wins, and
    // the search doesn't go back to try a later namesake.
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->mChildren)
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return *t;
}

} // namespace engine
