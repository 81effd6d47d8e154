#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

struct ChannelUse {
    AudioClip* clip = nullptr;
    std::uint64_t playId = 0;
};

struct AudioState {
    bool open = false;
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

bool AudioSystem::Open() {
    AudioState& s = State();
    if (s.open) return true;
    if (Application::isHeadless()) return false;
    // Without a sound card ALSA has nothing to offer but a screenful of its own errors; leave
    // it out and let a sound server answer, if there is one.
    if (!std::getenv("SDL_AUDIODRIVER") && NoSoundCard()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire,jack");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device, the game runs silent: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("no audio device, the game runs silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    return true;
}

void AudioSystem::Close() {
    AudioState& s = State();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    std::vector<AudioClip*> decoded = std::move(s.decoded);
    s.decoded.clear();
    for (AudioClip* clip : decoded) clip->ReleaseDecoded();
    if (s.open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.channels = {};
    if (s.musicOwner) s.musicOwner->MusicTakenAway();
    s.musicOwner = nullptr;
    s.musicClip = nullptr;
}

bool AudioSystem::IsOpen() { return State().open; }

int AudioSystem::PlayOnChannel(AudioClip& clip, float volume, bool loop, std::uint64_t* playId) {
    *playId = 0;
    AudioState& s = State();
    if (!s.open) return -1;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: this one is dropped
    Mix_Volume(channel, MixerVolume(volume));
    s.channels[channel] = {&clip, s.nextPlayId++};
    *playId = s.channels[channel].playId;
    return channel;
}

void AudioSystem::StopChannel(int channel, std::uint64_t playId) {
    if (!State().open || !ChannelIs(channel, playId)) return;
    Mix_HaltChannel(channel);
    State().channels[channel] = {};
}

void AudioSystem::SetChannelVolume(int channel, std::uint64_t playId, float volume) {
    if (!State().open || !ChannelIs(channel, playId)) return;
    Mix_Volume(channel, MixerVolume(volume));
}

void AudioSystem::PlayMusic(AudioSource& owner, AudioClip& clip, float volume) {
    AudioState& s = State();
    if (s.musicOwner && s.musicOwner != &owner) s.musicOwner->MusicTakenAway();
    s.musicOwner = &owner;
    s.musicClip = &clip;
    if (!s.open) return;
    Mix_Music* music = clip.Music();
    if (!music) return;
    Mix_VolumeMusic(MixerVolume(volume));
    if (Mix_PlayMusic(music, -1) != 0) Log::Warning("cannot play music " + clip.path() + ": " + Mix_GetError());
}

void AudioSystem::StopMusic(const AudioSource& owner) {
    AudioState& s = State();
    if (s.musicOwner != &owner) return;
    s.musicOwner = nullptr;
    s.musicClip = nullptr;
    if (s.open) Mix_HaltMusic();
}

void AudioSystem::SetMusicVolume(const AudioSource& owner, float volume) {
    if (State().musicOwner == &owner && State().open) Mix_VolumeMusic(MixerVolume(volume));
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
        if (s.open) Mix_HaltChannel(channel);
        s.channels[channel] = {};
    }
    if (s.musicClip == &clip) {
        if (s.open) Mix_HaltMusic();
        if (s.musicOwner) s.musicOwner->MusicTakenAway();
        s.musicOwner = nullptr;
        s.musicClip = nullptr;
    }
    std::erase(s.decoded, &clip);
}

} // namespace engine
