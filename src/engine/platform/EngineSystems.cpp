/*
 * Wires each engine system into one runtime through that system's own installer; shutdown takes no
 * runtime, because the audio it closes is reached through a static call.
 */
#include "engine/platform/EngineSystems.h"

#include "engine/animation/AnimationDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

void InstallEngineSystems(Runtime& runtime) {
    InstallInput(runtime);
    InstallTweens(runtime);
    InstallAnimation(runtime);
    InstallAudio(runtime);
    InstallPhysics(runtime);
    InstallInterface(runtime);
}

void ShutdownEngineSystems() { AudioSystem::Close(); }

} // namespace engine
