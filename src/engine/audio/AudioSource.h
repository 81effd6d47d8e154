#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class AudioClip;

// Plays clips. A looping source plays on the music stream (one at a time: the last to play
// owns it); any other plays on a mixing channel. Play() restarts the source's own sound;
// PlayOneShot() adds overlapping sounds that the source does not track. Clips are borrowed:
// a clip must outlive its use here (destroying a clip silences it).
//
// isPlaying() is kept by the clock (unscaled time), with or without an audio device, so a
// headless run answers as a windowed one would.
class AudioSource : public Component {
public:
    ~AudioSource() override { Stop(); }

    AudioClip* clip() const { return mClip; }
    // Stops the current sound when the clip changes.
    void SetClip(AudioClip* clip);
    bool loop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    // 0 (silent) to 1; applies at once to what is playing.
    float volume() const { return mVolume; }
    void SetVolume(float volume);

    // Plays the clip from its start (nothing without a clip).
    void Play();
    void Stop();
    // Plays `clip` once at volume × volumeScale, overlapping whatever plays.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds into the current play (wrapping for loops); 0 when not playing.
    float time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    // The music stream was taken by another source or the device closed.
    void MusicTakenAway();

private:
    AudioClip* mClip = nullptr;
    bool mLoop = false;
    float mVolume = 1;
    bool mPlaying = false;
    bool mOnMusic = false;
    double mStartTime = 0;   // unscaled seconds
    double mPlayLength = 0;  // the clip's length when it started
    int mChannel = -1;
    std::uint64_t mPlayId = 0;
};

} // namespace engine
