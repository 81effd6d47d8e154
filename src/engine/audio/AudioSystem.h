#pragma once

#include <cstdint>

namespace engine {

class AudioClip;
class AudioSource;

// The audio device, over SDL_mixer: one music stream for the looping music source and mixing
// channels for effects, so one-shots overlap. Headless runs open no device; without a device
// everything plays silently, but sources still keep their books (what plays, for how long),
// so the game behaves the same with or without sound.
class AudioSystem {
public:
    // Mixing channels for effects.
    static constexpr int kChannels = 16;

    // Opens the device unless the run is headless. A device that cannot be opened logs one
    // warning and leaves the game silent. True when a device is open.
    static bool Open();
    // Stops everything, frees decoded sounds and closes the device.
    static void Close();
    static bool IsOpen();

    // --- For AudioSource and AudioClip. ---
    // A mixing channel playing `clip` once (or looping) at `volume`, or -1 when silent; *playId
    // tells this play from later plays on the same channel.
    static int PlayOnChannel(AudioClip& clip, float volume, bool loop, std::uint64_t* playId);
    static void StopChannel(int channel, std::uint64_t playId);
    static void SetChannelVolume(int channel, std::uint64_t playId, float volume);
    // The music stream: one source at a time owns it; a new owner takes it from the last
    // (whose play then ends).
    static void PlayMusic(AudioSource& owner, AudioClip& clip, float volume);
    static void StopMusic(const AudioSource& owner);
    static void SetMusicVolume(const AudioSource& owner, float volume);
    static const AudioSource* MusicOwner();
    // A clip going away is silenced wherever it plays.
    static void ClipDestroyed(AudioClip& clip);
    static void ClipDecoded(AudioClip& clip);
};

} // namespace engine
