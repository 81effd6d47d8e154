/*
 * Flies a coin icon in two chained tweens. Spawn starts the burst, whose completion sets
 * canCollect and calls Collect; Collect starts the flight to the target, which ends in ClearData
 * and the pool. The tween callbacks capture this, so OnDisable kills the running one.
 */
#include "game/scene/FxCoinProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "framework/pool/ObjectPool.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Gyrell {

void FxCoinProxy::Awake() {
    if (engine::Transform* icon = transform().Find(kIconChildName)) imgCoin = icon->gameObject().GetComponent<engine::Image>();
}

void FxCoinProxy::OnDisable() { tweener.Kill(false); }

void FxCoinProxy::SetData(const engine::Sprite* icon) {
    if (imgCoin) imgCoin->SetSprite(icon);
    canCollect = false;
    gameObject().SetActive(true);
}

void FxCoinProxy::Spawn(const glm::vec3& spawn, const glm::vec3& target, float radius, float size) {
    transform().SetLocalPosition(spawn);
    spawnPos = spawn;
    targetPos = target;
    transform().SetLocalScale(glm::vec3(size));
    // Whole degrees from straight up: 0 gives an offset of (0, reach), 90 gives (-reach, 0).
    const float theta = glm::radians(static_cast<float>(engine::Random::Range(0, 361)));
    const float reach = radius * kUnitsPerFlightUnit;
    flyPos = spawnPos + glm::vec3(-reach * std::sin(theta), reach * std::cos(theta), 0);
    tweener.Kill(false);
    tweener = engine::DOLocalMove(transform(), flyPos, radius * 0.5f).OnComplete([this] {
        tweener = {};
        canCollect = true;
        Collect();
    });
}

void FxCoinProxy::Collect() {
    // False during the burst and again during the final flight, so a pointer entering then changes
    // nothing.
    if (!canCollect) return;
    canCollect = false;
    tweener.Kill(false);
    // 500 local units make 5 flight units, one second at speed 5.
    const float distance = glm::length(targetPos - transform().localPosition()) / kUnitsPerFlightUnit;
    tweener = engine::DOLocalMove(transform(), targetPos, speed > 0 ? distance / speed : 0).OnComplete([this] {
        tweener = {};
        ClearData();
    });
}

void FxCoinProxy::ClearData() {
    tweener.Kill(false);
    tweener = {};
    if (ObjectPool::HasInstance()) ObjectPool::Instance().Recycle(gameObject());
}

} // namespace Gyrell
