#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec3.hpp>

namespace engine {
class Image;
struct Sprite;
} // namespace engine

namespace Gyrell {

// One coin icon of a coin flight on an interface canvas: it bursts from the spawn point to a
// point on a circle round it, then flies into the counter and goes back to the pool. Positions
// are the parent's local units (canvas units on a canvas); radius and speed are given in
// flight units, kUnitsPerFlightUnit canvas units each, so a flight looks the same whatever the
// canvas's size.
class FxCoinProxy : public engine::Component, public engine::IPointerEnterHandler {
public:
    static constexpr const char* kIconChildName = "imgIcon";
    static constexpr float kUnitsPerFlightUnit = 100;

    void Awake() override;
    void OnDisable() override;

    // The icon's picture; ready for a new flight.
    void SetData(const engine::Sprite* icon);
    // Starts at `spawnPos` at uniform scale `size`, bursting `radius` flight units away.
    void Spawn(const glm::vec3& spawnPos, const glm::vec3& targetPos, float radius, float size);
    // Flies into the counter, once the burst is over.
    void Collect();
    void ClearData();

    void OnPointerEnter(engine::PointerEventData&) override { Collect(); }

    engine::Image* imgCoin = nullptr;
    glm::vec3 spawnPos{0};
    glm::vec3 flyPos{0};
    glm::vec3 targetPos{0};
    engine::Tween tweener;
    bool canCollect = false;
    // Flight units per second of the final flight.
    float speed = 5;
};

} // namespace Gyrell
