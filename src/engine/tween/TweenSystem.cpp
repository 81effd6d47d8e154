/*
 * Clears the shared manager before hooking its update, so tweens from an earlier run are never
 * stepped.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/platform/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void InstallTweens(Runtime& runtime) {
    TweenManager::Instance().Reset();
    runtime.AddPhaseHook(FramePhase::AfterRoutines, [] { TweenManager::Instance().Update(); });
}

} // namespace engine
