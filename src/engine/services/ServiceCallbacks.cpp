#include "engine/services/ServiceCallbacks.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Hosts the answer routines; hidden, so it never shows in the hierarchy or a saved scene.
class ServiceCallbackHost : public Component {};

Handle<ServiceCallbackHost> sHost;
int sPending = 0;

ServiceCallbackHost* Host() {
    if (ServiceCallbackHost* host = sHost.Get(); host && !host->IsDestroying()) return host;
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    GameObject& object = scene->CreateObject("ServiceCallbacks");
    object.SetHideAndDontSave(true);
    ServiceCallbackHost& host = object.AddComponent<ServiceCallbackHost>();
    sHost = &host;
    return &host;
}

// Counts itself out when it ends, answered or dropped.
struct PendingMark {
    PendingMark() { ++sPending; }
    ~PendingMark() { --sPending; }
    PendingMark(const PendingMark&) = delete;
    PendingMark& operator=(const PendingMark&) = delete;
};

Routine AnswerAfter(double seconds, std::function<void()> answer) {
    PendingMark pending;
    co_await RealSeconds(seconds);
    answer();
}

} // namespace

void ServiceCallbacks::After(double seconds, std::function<void()> answer) {
    if (seconds < 0 || !answer) return;
    ServiceCallbackHost* host = Host();
    if (!host) return;
    host->StartRoutine(AnswerAfter(seconds, std::move(answer)));
}

int ServiceCallbacks::PendingCount() { return sPending; }

} // namespace engine
