#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of one scene object relative to its parent. World values are
// derived from the parents on demand; the local-to-world matrix, the world rotation and the
// matrix's inverse are kept until this transform or one above it changes, since physics, the
// scene code and the renderer ask for them many times a frame.
class Transform {
public:
    explicit Transform(GameObject& owner) : mGameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *mGameObject; }

    const glm::vec3& localPosition() const { return mLocalPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        mLocalPosition = p;
        WorldChanged();
    }
    const glm::quat& localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& q) {
        mLocalRotation = q;
        WorldChanged();
    }
    const glm::vec3& localScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& s) {
        mLocalScale = s;
        WorldChanged();
    }
    // Euler angles in degrees, applied Z, then X, then Y.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& worldPosition);
    glm::quat rotation() const {
        if (mRotationStale) RefreshRotation();
        return mWorldRotation;
    }
    void SetRotation(const glm::quat& worldRotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const {
        if (mMatrixStale) RefreshMatrix();
        return mLocalToWorld;
    }
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Changes whenever the world pose or scale may have changed (through this transform or any
    // above it), and never otherwise: code that mirrors the pose elsewhere compares it with the
    // value it last saw to skip transforms that stood still.
    std::uint32_t poseVersion() const { return mPoseVersion; }
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return mParent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return mChildren; }
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    // Place among the parent's children; the interface draws later siblings on top. A root
    // object has no siblings here: its index is 0 and moving it does nothing.
    int GetSiblingIndex() const;
    // Clamped into the parent's child range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    // The kept world values of this transform and of everything below it are out of date. Each
    // kept value is stale below wherever it is stale (a child refreshes its parent's first), and
    // a stale matrix means a stale inverse, so the walk stops at one already marked.
    void WorldChanged() {
        if (mMatrixStale && mRotationStale) return;
        mMatrixStale = mRotationStale = mInverseStale = true;
        ++mPoseVersion;
        for (Transform* child : mChildren) child->WorldChanged();
    }
    // Recompute one kept value from the parent's.
    void RefreshMatrix() const;
    void RefreshRotation() const;

    GameObject* mGameObject;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    glm::vec3 mLocalPosition{0};
    glm::quat mLocalRotation{1, 0, 0, 0};
    glm::vec3 mLocalScale{1};
    mutable glm::mat4 mLocalToWorld{1};
    mutable glm::mat4 mWorldToLocal{1};
    mutable glm::quat mWorldRotation{1, 0, 0, 0};
    mutable bool mMatrixStale = true;
    mutable bool mRotationStale = true;
    mutable bool mInverseStale = true;
    std::uint32_t mPoseVersion = 1;
};

} // namespace engine
