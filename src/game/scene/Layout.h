#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Gyrell {

class Factory;

// The track of one size level, on the root of a pooled layout object.
class Layout : public engine::Component {
public:
    void SetData(Factory& /*baseFactory*/) {}
    // Plays every placement effect, in list order.
    void OnUpgrade();
    // Back to the pool, under the pool's root.
    virtual void ClearData();

    engine::Transform* mFinalTrans = nullptr;  // the entry point; may be empty
    std::vector<engine::ParticleSystem*> mUpEffects;
};

} // namespace Gyrell
