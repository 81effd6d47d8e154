/*
 * Loads SDL_mixer at run time and fills a table of pointers to its functions. Load does the work
 * under a once flag, so threads that arrive during the first call wait for it, and later calls get
 * the stored outcome, a failure included. Get reads the same state without going through the flag,
 * so it relies on an earlier Load that succeeded.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/Assert.h"

#include <SDL_loadso.h>

#include <mutex>

namespace engine {
namespace {

// The ABI name of SDL_mixer 2.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary library{};
    bool ok = false;
    std::string failure;
};

// Never destroyed: a worker that is still at work while the process runs its static
// destructors at exit reads it.
Loaded& State() {
    static Loaded& loaded = *new Loaded;
    return loaded;
}

std::once_flag& Once() {
    static std::once_flag once;
    return once;
}

// Stores the pointer even when it is null, and writes a message only while failure is empty, so
// one missing function is named however many are absent.
template <typename Function>
bool Bind(void* handle, const char* name, Function& out, std::string& failure) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    if (!out && failure.empty()) failure = std::string("SDL_mixer lacks ") + name;
    return out != nullptr;
}

void LoadOnce(Loaded& s) {
    // Kept for the process: decoded sounds and the mixer's own threads live in it.
    void* handle = SDL_LoadObject(kLibraryName);
    if (!handle) {
        s.failure = std::string("cannot load SDL_mixer: ") + SDL_GetError();
        return;
    }
    MixerLibrary& m = s.library;
    std::string& f = s.failure;
    // The single & evaluates both sides where && would stop at the first false, so every pointer
    // gets assigned even after one lookup fails.
    bool ok = Bind(handle, "Mix_Init", m.Init, f) & Bind(handle, "Mix_Quit", m.Quit, f) &
              Bind(handle, "Mix_OpenAudio", m.OpenAudio, f) & Bind(handle, "Mix_CloseAudio", m.CloseAudio, f) &
              Bind(handle, "Mix_AllocateChannels", m.AllocateChannels, f) &
              Bind(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, f) & Bind(handle, "Mix_LoadMUS", m.LoadMUS, f) &
              Bind(handle, "Mix_FreeChunk", m.FreeChunk, f) & Bind(handle, "Mix_FreeMusic", m.FreeMusic, f) &
              Bind(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, f) &
              Bind(handle, "Mix_HaltChannel", m.HaltChannel, f) & Bind(handle, "Mix_Volume", m.Volume, f) &
              Bind(handle, "Mix_PlayMusic", m.PlayMusic, f) & Bind(handle, "Mix_HaltMusic", m.HaltMusic, f) &
              Bind(handle, "Mix_VolumeMusic", m.VolumeMusic, f) & Bind(handle, "Mix_PlayingMusic", m.PlayingMusic, f);
    s.ok = ok;
}

} // namespace

const MixerLibrary* MixerLibrary::Load(std::string* why) {
    Loaded& s = State();
    std::call_once(Once(), [&s] { LoadOnce(s); });
    // The reason is written only on failure; after a success the caller's string is left as it
    // was.
    if (!s.ok && why) *why = s.failure;
    return s.ok ? &s.library : nullptr;
}

const MixerLibrary& MixerLibrary::Get() {
    GYRELL_ASSERT(State().ok, "SDL_mixer used before it was loaded");
    return State().library;
}

} // namespace engine
