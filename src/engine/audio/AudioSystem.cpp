#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SdlSubsystems.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

struct ChannelUse {
    AudioClip* clip = nullptr;
    std::uint64_t playId = 0;
};

// What the opening worker answers; the main thread reads it once the worker has finished.
// Shared with the worker, which may outlive the audio state at exit.
struct Opening {
    // Whoever moves the state on from kWorking has the last word: the worker by finishing (the
    // main thread then takes its answer), or the main thread by giving the opening up at exit
    // (the worker then closes whatever it opened itself).
    enum : int { kWorking, kFinished, kAbandoned };
    std::atomic<int> state{kWorking};
    bool opened = false;
    std::string failure;  // the warning to log when it could not open
};

struct AudioState {
    ~AudioState() {
        // A process that ends through exit() runs the libraries' teardown next, which must not
        // meet an opening still loading SDL_mixer: that one is waited for.
        if (abandoned) SDL_WaitThread(abandoned, nullptr);
        // At exit a worker may still be waiting on SDL's mixing thread: the process ending
        // closes the device as well as the worker would.
        if (opener) SDL_DetachThread(opener);
        if (closer) SDL_DetachThread(closer);
    }
    bool open = false;
    bool pendingOpen = false;  // the opener is at work
    std::shared_ptr<Opening> opening;
    // The workers are SDL threads: SDL frees the per-thread data it keeps (its error texts)
    // only for threads of its own.
    SDL_Thread* opener = nullptr;
    SDL_Thread* closer = nullptr;  // closes the last device; waited for before the next opening
    SDL_Thread* abandoned = nullptr;  // an opening given up at exit; waited for likewise
    float musicVolume = 1;
    std::array<ChannelUse, AudioSystem::kChannels> channels{};
    std::uint64_t nextPlayId = 1;
    AudioSource* musicOwner = nullptr;
    AudioClip* musicClip = nullptr;
    std::vector<AudioClip*> decoded;  // clips holding decoded data for the open device
};

AudioState& State() {
    static AudioState state;
    return state;
}

const MixerLibrary& Mixer() { return MixerLibrary::Get(); }

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool ChannelIs(int channel, std::uint64_t playId) {
    return channel >= 0 && channel < AudioSystem::kChannels && State().channels[channel].playId == playId &&
           playId != 0;
}

} // namespace

namespace {

bool NoSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::string line;
    std::getline(cards, line);
    return line.find("no soundcards") != std::string::npos;
}

} // namespace

namespace {

// On the opening worker: the audio subsystem, the mixer and the device.
void OpenDevice(Opening& opening) {
    std::string why;
    const MixerLibrary* mixer = MixerLibrary::Load(&why);
    if (!mixer) {
        opening.failure = "no audio device, the game runs silent: " + why;
        return;
    }
    {
        std::lock_guard lock(SdlSubsystemMutex());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            opening.failure = std::string("no audio device, the game runs silent: ") + SDL_GetError();
            return;
        }
    }
    mixer->Init(MIX_INIT_OGG);
    if (mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        opening.failure = std::string("no audio device, the game runs silent: ") + SDL_GetError();
        mixer->Quit();
        std::lock_guard lock(SdlSubsystemMutex());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer->AllocateChannels(AudioSystem::kChannels);
    opening.opened = true;
}

// On the closing worker. Closing the device waits for SDL's mixing thread to wake from its sleep.
int RunCloser(void*) {
    MixerLibrary::Get().CloseAudio();
    MixerLibrary::Get().Quit();
    std::lock_guard lock(SdlSubsystemMutex());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

int RunOpener(void* data) {
    std::unique_ptr<std::shared_ptr<Opening>> opening(static_cast<std::shared_ptr<Opening>*>(data));
    Opening& o = **opening;
    OpenDevice(o);
    int working = Opening::kWorking;
    if (!o.state.compare_exchange_strong(working, Opening::kFinished, std::memory_order_acq_rel) && o.opened)
        RunCloser(nullptr);  // given up meanwhile: nobody takes the device
    return 0;
}

void WaitFor(SDL_Thread*& thread) {
    if (thread) SDL_WaitThread(thread, nullptr);
    thread = nullptr;
}

// Takes the finished worker's answer on the main thread.
void TakeOpening(AudioState& s) {
    WaitFor(s.opener);
    s.pendingOpen = false;
    s.open = s.opening->opened;
    if (!s.open) {
        Log::Warning(s.opening->failure);
        return;
    }
    // The music asked for while the device opened starts now.
    if (s.musicClip) {
        if (Mix_Music* music = s.musicClip->Music()) {
            Mixer().VolumeMusic(MixerVolume(s.musicVolume));
            if (Mixer().PlayMusic(music, -1) != 0)
                Log::Warning("cannot play music " + s.musicClip->path() + ": " + SDL_GetError());
        }
    }
}

} // namespace

void AudioSystem::BeginOpen() {
    AudioState& s = State();
    if (s.open || s.pendingOpen || Application::isHeadless()) return;
    // The last device's workers touch SDL's audio until they end.
    WaitFor(s.closer);
    WaitFor(s.abandoned);
    // Without a sound card ALSA has nothing to offer but a screenful of its own errors; leave
    // it out and let a sound server answer, if there is one.
    if (!std::getenv("SDL_AUDIODRIVER") && NoSoundCard()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire,jack");
    s.opening = std::make_shared<Opening>();
    s.pendingOpen = true;
    auto* shared = new std::shared_ptr<Opening>(s.opening);
    s.opener = SDL_CreateThread(RunOpener, "audio open", shared);
    if (!s.opener) {
        delete shared;
        s.opening->failure = std::string("no audio device, the game runs silent: ") + SDL_GetError();
        s.opening->state.store(Opening::kFinished);
    }
}

bool AudioSystem::FinishOpening() {
    AudioState& s = State();
    if (s.pendingOpen) TakeOpening(s);
    return s.open;
}

bool AudioSystem::Open() {
    BeginOpen();
    return FinishOpening();
}

void AudioSystem::Update() {
    AudioState& s = State();
    if (s.pendingOpen && s.opening->state.load(std::memory_order_acquire) == Opening::kFinished) TakeOpening(s);
}

void AudioSystem::Close() {
    AudioState& s = State();
    // A device still opening is waited for: its worker is quick, unlike a close.
    if (s.pendingOpen) TakeOpening(s);
    if (s.open) {
        Mixer().HaltChannel(-1);
        Mixer().HaltMusic();
    }
    std::vector<AudioClip*> decoded = std::move(s.decoded);
    s.decoded.clear();
    for (AudioClip* clip : decoded) clip->ReleaseDecoded();
    if (s.open) {
        WaitFor(s.closer);
        s.closer = SDL_CreateThread(RunCloser, "audio close", nullptr);
        // Without a thread to spare, the device closes here.
        if (!s.closer) RunCloser(nullptr);
    }
    s.open = false;
    s.channels = {};
    if (s.musicOwner) s.musicOwner->MusicTakenAway();
    s.musicOwner = nullptr;
    s.musicClip = nullptr;
}

void AudioSystem::CloseForExit() {
    AudioState& s = State();
    int working = Opening::kWorking;
    if (s.pendingOpen && s.opening->state.compare_exchange_strong(working, Opening::kAbandoned,
                                                                  std::memory_order_acq_rel)) {
        s.abandoned = s.opener;
        s.opener = nullptr;
        s.pendingOpen = false;
    }
    Close();
}

bool AudioSystem::IsOpen() { return State().open; }

bool AudioSystem::IsOpening() { return State().pendingOpen; }

bool AudioSystem::MusicOnDevice() { return State().open && Mixer().PlayingMusic() != 0; }

int AudioSystem::PlayOnChannel(AudioClip& clip, float volume, bool loop, std::uint64_t* playId) {
    *playId = 0;
    AudioState& s = State();
    if (!s.open) return -1;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    int channel = Mixer().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: this one is dropped
    Mixer().Volume(channel, MixerVolume(volume));
    s.channels[channel] = {&clip, s.nextPlayId++};
    *playId = s.channels[channel].playId;
    return channel;
}

void AudioSystem::StopChannel(int channel, std::uint64_t playId) {
    if (!State().open || !ChannelIs(channel, playId)) return;
    Mixer().HaltChannel(channel);
    State().channels[channel] = {};
}

void AudioSystem::SetChannelVolume(int channel, std::uint64_t playId, float volume) {
    if (!State().open || !ChannelIs(channel, playId)) return;
    Mixer().Volume(channel, MixerVolume(volume));
}

void AudioSystem::PlayMusic(AudioSource& owner, AudioClip& clip, float volume) {
    AudioState& s = State();
    if (s.musicOwner && s.musicOwner != &owner) s.musicOwner->MusicTakenAway();
    s.musicOwner = &owner;
    s.musicClip = &clip;
    s.musicVolume = volume;
    if (!s.open) return;
    Mix_Music* music = clip.Music();
    if (!music) return;
    Mixer().VolumeMusic(MixerVolume(volume));
    if (Mixer().PlayMusic(music, -1) != 0) Log::Warning("cannot play music " + clip.path() + ": " + SDL_GetError());
}

void AudioSystem::StopMusic(const AudioSource& owner) {
    AudioState& s = State();
    if (s.musicOwner != &owner) return;
    s.musicOwner = nullptr;
    s.musicClip = nullptr;
    if (s.open) Mixer().HaltMusic();
}

void AudioSystem::SetMusicVolume(const AudioSource& owner, float volume) {
    AudioState& s = State();
    if (s.musicOwner != &owner) return;
    s.musicVolume = volume;
    if (s.open) Mixer().VolumeMusic(MixerVolume(volume));
}

const AudioSource* AudioSystem::MusicOwner() { return State().musicOwner; }

void AudioSystem::ClipDecoded(AudioClip& clip) {
    auto& decoded = State().decoded;
    if (std::find(decoded.begin(), decoded.end(), &clip) == decoded.end()) decoded.push_back(&clip);
}

void AudioSystem::ClipDestroyed(AudioClip& clip) {
    AudioState& s = State();
    for (int channel = 0; channel < kChannels; ++channel) {
        if (s.channels[channel].clip != &clip) continue;
        if (s.open) Mixer().HaltChannel(channel);
        s.channels[channel] = {};
    }
    if (s.musicClip == &clip) {
        if (s.open) Mixer().HaltMusic();
        if (s.musicOwner) s.musicOwner->MusicTakenAway();
        s.musicOwner = nullptr;
        s.musicClip = nullptr;
    }
    std::erase(s.decoded, &clip);
}

} // namespace engine
