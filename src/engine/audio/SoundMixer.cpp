/*
 * Mixes decoded stereo float sounds into the buffers SDL asks for. The public calls only edit
 * voice records; SDL's thread comes in through MixCallback and MixInto, which add up the voices,
 * advance them and clear those that have ended. One mutex covers all voices, so an edit lands
 * between two mixed buffers, never inside one. Voices point at sounds they do not own.
 */
#include "engine/audio/SoundMixer.h"

#include "engine/audio/DecodedSound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace engine {
namespace {

struct Voice {
    const DecodedSound* sound = nullptr;  // null: idle
    // The next position to mix, in stereo frames rather than floats: frame 100 begins at float
    // 200.
    std::size_t frame = 0;
    bool loop = false;
    float volume = 1;
};

struct MixerState {
    // Zero means no device. Atomic because it is read without the mutex.
    std::atomic<SDL_AudioDeviceID> device{0};
    // Guards the voices against SDL's mixing thread and the device's opening and closing
    // workers; held for a few microseconds at a time.
    std::mutex mutex;
    std::array<Voice, SoundMixer::kVoices> voices{};
    Voice music;
};

using VoiceLock = std::lock_guard<std::mutex>;

MixerState& State() {
    static MixerState state;
    return state;
}

float Clamped(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

bool ValidVoice(int voice) { return voice >= 0 && voice < SoundMixer::kVoices; }

// Adds one voice into `out` and moves it on; an unlooped voice ends with its sound.
void AddVoice(Voice& v, float* out, int frames) {
    if (!v.sound) return;
    const std::size_t total = v.sound->frames();
    const float* samples = v.sound->samples.data();
    int done = 0;
    while (done < frames && v.sound) {
        // The end is noticed only when more frames are wanted, so a sound that finishes exactly
        // with a buffer stays busy until the next mix. A looped sound of 1500 frames fills a
        // second buffer of 1024 with its last 476 frames, then 548 from its start.
        if (v.frame >= total) {
            // A looped sound without frames has to end here too: each pass would add nothing, and
            // the loop would never finish.
            if (!v.loop || total == 0) {
                v.sound = nullptr;
                break;
            }
            v.frame = 0;
        }
        const std::size_t run = std::min(total - v.frame, static_cast<std::size_t>(frames - done));
        const float* from = samples + v.frame * DecodedSound::kChannels;
        float* to = out + static_cast<std::size_t>(done) * DecodedSound::kChannels;
        for (std::size_t i = 0; i < run * DecodedSound::kChannels; ++i) to[i] += from[i] * v.volume;
        v.frame += run;
        done += static_cast<int>(run);
    }
}

void SDLCALL MixCallback(void*, Uint8* stream, int length) {
    // SDL gives the length in bytes; at 8 bytes a frame, 8192 bytes are 1024 frames.
    SoundMixer::MixInto(reinterpret_cast<float*>(stream),
                        length / static_cast<int>(sizeof(float) * DecodedSound::kChannels));
}

} // namespace

bool SoundMixer::OpenDevice(std::string* why) {
    MixerState& s = State();
    if (s.device.load()) return true;
    SDL_AudioSpec want{};
    want.freq = DecodedSound::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = DecodedSound::kChannels;
    want.samples = 1024;
    want.callback = MixCallback;
    SDL_AudioSpec have{};
    // The final 0 allows no change of format, so SDL converts for the hardware and the callback
    // can rely on getting what `want` describes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    {
        // SDL opens a device paused, so the callback cannot run before the unpause below and never
        // mixes voices set earlier.
        VoiceLock lock(s.mutex);
        s.voices = {};
        s.music = {};
    }
    s.device.store(device);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SoundMixer::CloseDevice() {
    MixerState& s = State();
    // The exchange lets just one of several simultaneous callers get the device and close it.
    const SDL_AudioDeviceID device = s.device.exchange(0);
    if (!device) return;
    // Called without the mutex: SDL waits here for its mixing thread, which may itself be waiting
    // for that mutex in MixInto, and holding it would deadlock.
    SDL_CloseAudioDevice(device);
    VoiceLock lock(s.mutex);
    s.voices = {};
    s.music = {};
}

bool SoundMixer::IsDeviceOpen() { return State().device.load() != 0; }

// No playing voice is cut off to make room. An index is handed out again once its voice is idle,
// so a caller that keeps one may later reach a different sound.
int SoundMixer::Play(const DecodedSound& sound, bool loop, float volume) {
    MixerState& s = State();
    VoiceLock lock(State().mutex);
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = s.voices[static_cast<std::size_t>(i)];
        if (v.sound) continue;
        v = {&sound, 0, loop, Clamped(volume)};
        return i;
    }
    return -1;
}

void SoundMixer::Halt(int voice) {
    MixerState& s = State();
    VoiceLock lock(State().mutex);
    // The music voice is kept apart and goes on playing after -1; other indices out of range are
    // ignored.
    if (voice == -1) s.voices = {};
    else if (ValidVoice(voice)) s.voices[static_cast<std::size_t>(voice)] = {};
}

void SoundMixer::SetVolume(int voice, float volume) {
    if (!ValidVoice(voice)) return;
    VoiceLock lock(State().mutex);
    State().voices[static_cast<std::size_t>(voice)].volume = Clamped(volume);
}

void SoundMixer::PlayMusic(const DecodedSound& sound, float volume) {
    MixerState& s = State();
    VoiceLock lock(State().mutex);
    s.music = {&sound, 0, true, Clamped(volume)};
}

void SoundMixer::HaltMusic() {
    VoiceLock lock(State().mutex);
    State().music = {};
}

// Affects only the current record: PlayMusic replaces the volume along with the sound.
void SoundMixer::SetMusicVolume(float volume) {
    VoiceLock lock(State().mutex);
    State().music.volume = Clamped(volume);
}

bool SoundMixer::PlayingMusic() {
    VoiceLock lock(State().mutex);
    return State().music.sound != nullptr;
}

// Taking the mutex waits out a mix in progress, so on return the mixing thread is no longer
// reading these samples.
void SoundMixer::StopUsing(const DecodedSound& sound) {
    MixerState& s = State();
    VoiceLock lock(State().mutex);
    for (Voice& v : s.voices)
        if (v.sound == &sound) v = {};
    if (s.music.sound == &sound) s.music = {};
}

void SoundMixer::MixInto(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * DecodedSound::kChannels, 0.0f);
    MixerState& s = State();
    VoiceLock lock(s.mutex);
    for (Voice& v : s.voices) AddVoice(v, out, frames);
    AddVoice(s.music, out, frames);
    // Clips after the whole sum, so that loud voices can still cancel: 0.8 + 0.8 - 0.9 gives 0.7,
    // while clipping at each step would give 0.1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * DecodedSound::kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace engine
