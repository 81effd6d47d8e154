#pragma once

#include <cstdint>

namespace engine {

class AudioClip;
class AudioSource;

// The audio device, over SDL_mixer: one music stream for the looping music source and mixing
// channels for effects, so one-shots overlap. Headless runs open no device; without a device
// everything plays silently, but sources still keep their books (what plays, for how long),
// so the game behaves the same with or without sound.
//
// The device opens and closes on worker threads, so neither the first frame nor the exit waits
// for the sound server or for SDL's mixing thread, which sleeps up to a buffer's time (tens of
// milliseconds) before it sees a close. Until the device is open, effects are dropped (their
// sources still count them as playing) and the music is kept, to start once the device is there.
class AudioSystem {
public:
    // Mixing channels for effects.
    static constexpr int kChannels = 16;

    // Starts opening the device on a worker unless the run is headless or a device is open or
    // opening. Update() takes the device once it is open.
    static void BeginOpen();
    // Waits for the opening begun by BeginOpen and takes its result. A device that cannot be
    // opened logs one warning and leaves the game silent. True when a device is open.
    static bool FinishOpening();
    // BeginOpen, then FinishOpening.
    static bool Open();
    // Once a frame, on the main thread: takes the device when the worker has opened it, and
    // starts the music asked for meanwhile.
    static void Update();
    // Stops everything and frees decoded sounds at once; the device itself is closed by a
    // worker, which the next opening waits for. Safe while the device is still opening.
    static void Close();
    // Close, but without waiting for an opening still at work (SDL_mixer still loading, at the
    // end of a short run): that worker closes whatever it opens itself, and the next opening
    // waits for it. Its answer is dropped, the warning of a failure included.
    static void CloseForExit();
    static bool IsOpen();
    static bool IsOpening();
    // The device plays the music stream now (false without a device).
    static bool MusicOnDevice();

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
