/*
 * Plays a clip on the shared music stream when looping and on a mixer channel otherwise, and
 * tracks it by the clock. Play fixes the mode, start time and length, so changing the loop flag
 * later takes effect at the next Play. Sound goes through AudioSystem, but the playing state does
 * not depend on it succeeding.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == mClip) return;
    // Stop comes first, while the fields still describe the old sound.
    Stop();
    mClip = clip;
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!mPlaying) return;
    if (mOnMusic) AudioSystem::SetMusicVolume(*this, mVolume);
    else AudioSystem::SetChannelVolume(mChannel, mPlayId, mVolume);
}

void AudioSource::Play() {
    Stop();
    if (!mClip) return;
    mPlaying = true;
    mStartTime = Time::unscaledTimeAsDouble();
    mPlayLength = mClip->lengthAsDouble();
    if (mLoop) {
        mOnMusic = true;
        AudioSystem::PlayMusic(*this, *mClip, mVolume);
    } else {
        // Without a device or a free channel this yields -1, and the source still counts as
        // playing until the clip's length has passed.
        mChannel = AudioSystem::PlayOnChannel(*mClip, mVolume, false, &mPlayId);
    }
}

void AudioSource::Stop() {
    // The play id keeps this from halting another sound that has since been given the same
    // channel.
    if (mOnMusic) AudioSystem::StopMusic(*this);
    else if (mChannel >= 0) AudioSystem::StopChannel(mChannel, mPlayId);
    mPlaying = false;
    mOnMusic = false;
    mChannel = -1;
    mPlayId = 0;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    std::uint64_t ignored = 0;
    AudioSystem::PlayOnChannel(*clip, mVolume * std::clamp(volumeScale, 0.0f, 1.0f), false, &ignored);
}

bool AudioSource::isPlaying() const {
    if (!mPlaying) return false;
    if (mOnMusic) return true;
    return Time::unscaledTimeAsDouble() - mStartTime < mPlayLength;
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    double played = Time::unscaledTimeAsDouble() - mStartTime;
    // Ten seconds into a 4 second loop reads as 2.
    if (mOnMusic && mPlayLength > 0) played = std::fmod(played, mPlayLength);
    return static_cast<float>(played);
}

void AudioSource::MusicTakenAway() {
    // AudioSystem updates the stream's ownership itself, so only this source's state is cleared.
    mPlaying = false;
    mOnMusic = false;
}

} // namespace engine
