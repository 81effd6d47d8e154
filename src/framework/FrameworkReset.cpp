/*
 * Puts the framework's global services back to their starting state, one after another, for the
 * next run.
 */
#include "framework/FrameworkReset.h"

#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/Send.h"
#include "framework/persist/CfgPublicData.h"
#include "framework/pool/ObjectPool.h"
#include "framework/quality/DynamicFrameMgr.h"
#include "framework/sim/Simulation.h"
#include "framework/timing/CoDelegator.h"

namespace Tansy {

void ResetForRun() {
    EventManager::Clear();
    Send::DestroyInstance();
    Simulation::Reset();
    // Set after Reset so that this source is the one in force; the lambda reads engine time afresh
    // at each call.
    Simulation::SetTimeSource([] { return engine::Time::time(); });
    CfgPublicData::Reset();
    CoDelegator::ResetState();
    ObjectPool::DestroyInstance();
    DynamicFrameMgr::SetSceneCameraSource(nullptr);
}

} // namespace Tansy
