#pragma once

#include "engine/core/Routine.h"
#include "sdk/tools/SingletonBehaviour.h"

#include <string>
#include <string_view>

// The SDK bundle's own routine host; its object stays out of the scene hierarchy and is never
// saved with a scene.
class ZPCoDelegator : public SingletonBehaviour<ZPCoDelegator> {
public:
    static engine::RoutineHandle StartRoutine(engine::Routine routine, std::string name = {});
    static void StopRoutine(engine::RoutineHandle handle);
    static void StopRoutine(std::string_view name);
    static void SetFlag();

protected:
    void Awake() override;
};
