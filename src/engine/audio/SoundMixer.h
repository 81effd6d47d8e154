#pragma once

#include <string>

namespace engine {

struct DecodedSound;

// The game's own mixer over one SDL audio device: effect voices that play a sound once or
// looping, and one looping music voice, each with its volume. Built into the engine because the
// game's sounds need nothing but adding decoded samples, and a mixing library would bring a
// score of codec libraries into the start-up.
//
// The device opens and closes on whichever thread asks (the audio system's workers); everything
// else is for the main thread. Voices can be set without a device (nothing pulls their samples
// then); opening or closing the device silences them. A sound must not be freed while a voice
// plays it: StopUsing first.
class SoundMixer {
public:
    static constexpr int kVoices = 16;

    // Opens the default device for stereo float samples at the mixer's rate (SDL converts to
    // what the device takes) and starts it. The audio subsystem must be started. False with
    // SDL's reason in *why.
    static bool OpenDevice(std::string* why);
    // Silences every voice and closes the device, waiting for SDL's mixing thread.
    static void CloseDevice();
    static bool IsDeviceOpen();

    // The first idle voice plays `sound` from its start; -1 when every voice is busy.
    static int Play(const DecodedSound& sound, bool loop, float volume);
    // Stops `voice`, or every voice for -1.
    static void Halt(int voice);
    static void SetVolume(int voice, float volume);
    // The music voice loops `sound` from its start.
    static void PlayMusic(const DecodedSound& sound, float volume);
    static void HaltMusic();
    static void SetMusicVolume(float volume);
    static bool PlayingMusic();
    // Stops every voice (music included) that plays `sound`.
    static void StopUsing(const DecodedSound& sound);

    // Writes the sum of the playing voices into `out` (interleaved stereo, `frames` frames,
    // clipped to [-1, 1]) and moves them on: what SDL's mixing thread calls for the open device,
    // and what tests call without one.
    static void MixInto(float* out, int frames);
};

} // namespace engine
