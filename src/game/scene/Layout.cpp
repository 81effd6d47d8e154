/*
 * Plays a track's placement effects on request and hands the whole track object back to the pool.
 */
#include "game/scene/Layout.h"

#include "engine/render/ParticleSystem.h"
#include "framework/pool/ObjectPool.h"

namespace Gyrell {

void Layout::OnUpgrade() {
    for (engine::ParticleSystem* effect : mUpEffects)
        if (effect) effect->Play();
}

void Layout::ClearData() { ObjectPool::Instance().Recycle(gameObject(), true); }

} // namespace Gyrell
