/*
 * Makes one call that fixes the engine's random seed, logged before and after.
 */
#include "app/Init.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void Init::OnBeforeSceneLoadRuntimeMethod() {
    engine::Log::Info("Init Start");
    engine::Random::InitState(kRandomSeed);
    engine::Log::Info("Init End");
}
