#pragma once

#include <mutex>

namespace engine {

// SDL counts its started subsystems in plain variables, and starting the audio subsystem starts
// the event subsystem too. The audio device opens and closes on worker threads while the main
// thread starts and stops video, so every SDL_InitSubSystem and SDL_QuitSubSystem of the engine
// holds this lock.
inline std::mutex& SdlSubsystemMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace engine
