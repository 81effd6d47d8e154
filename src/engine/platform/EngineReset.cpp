/*
 * Clears engine-wide state held in statics and singletons, from clock, routines and input to
 * tweens, rendering settings and interface, so that a new run in the same process does not inherit
 * it from the last one.
 */
#include "engine/platform/EngineReset.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSink.h"
#include "engine/input/PlatformInput.h"
#include "engine/render/FrameTimingManager.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Localization.h"
#include "engine/services/RateBridge.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

void ResetForRun() {
    Time::Reset();
    RoutineScheduler::Instance().Clear();
    Application::Reset();
    Screen::Reset();
    // Lives as long as the program: a window platform may outlive the run that made it.
    static InputSink sink;
    Input::Reset();
    // Passes the same static object on every call, so a pointer kept from an earlier run still
    // refers to a live sink.
    SetPlatformInputSink(&sink);
    TweenManager::Instance().Reset();
    QualitySettings::Reset();
    RenderSettings::Reset();
    FrameTimingManager::Reset();
    Localization::Clear();
    RateBridge::Reset();
    AudioClip::ForgetReportedFailures();
    ResetInterfaceForRun();
}

} // namespace engine
