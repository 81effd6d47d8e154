/*
 * Runs routines on one shared scene component, so callers need none of their own. The static calls
 * go through SetFlag first, which finds or creates the host.
 */
#include "sdk/tools/ZPCoDelegator.h"

#include "engine/core/RoutineScheduler.h"

void ZPCoDelegator::Awake() {
    SingletonBehaviour<ZPCoDelegator>::Awake();
    if (!IsDestroying()) SetFlag();
}

void ZPCoDelegator::SetFlag() {
    ZPCoDelegator* host = Instance();
    if (host && !host->gameObject().hideAndDontSave()) host->gameObject().SetHideAndDontSave(true);
}

engine::RoutineHandle ZPCoDelegator::StartRoutine(engine::Routine routine, std::string name) {
    SetFlag();
    ZPCoDelegator* host = Instance();
    if (!host) return {};
    // The qualified name picks the component's own method; unqualified, this static function would
    // call itself forever.
    return host->engine::Component::StartRoutine(std::move(routine), std::move(name));
}

void ZPCoDelegator::StopRoutine(engine::RoutineHandle handle) {
    SetFlag();
    engine::RoutineScheduler::Instance().Stop(handle);
}

void ZPCoDelegator::StopRoutine(std::string_view name) {
    SetFlag();
    if (ZPCoDelegator* host = Instance()) host->engine::Component::StopRoutine(name);
}
