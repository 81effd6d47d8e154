/*
 * Plays one looping music track and one-shot effects through two players kept on child objects. A
 * play request that is not held back as a repeat takes its clip from LoadClip, then calls
 * EnsureSources, so one that comes before Start still finds its players. The players borrow the
 * clips that playClips owns.
 */
#include "framework/sound/SoundMgr.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

SoundMgr::SoundMgr() = default;

SoundMgr::~SoundMgr() {
    // The players stop before the clips they borrow go.
    if (mBgSource) mBgSource->Stop();
    if (mSoundSource) mSoundSource->Stop();
}

void SoundMgr::Init(float cd) {
    if (cd != 0) playCD = cd;
}

void SoundMgr::Start() { EnsureSources(); }

void SoundMgr::EnsureSources() {
    // The two players are created together, so mBgSource stands for both.
    if (mBgSource) return;
    engine::GameObject& music = gameObject().scene().CreateObject("musicBg");
    music.transform().SetParent(&transform(), false);
    mBgSource = &music.AddComponent<engine::AudioSource>();
    mBgSource->SetLoop(true);
    engine::GameObject& sound = gameObject().scene().CreateObject("soundGo");
    sound.transform().SetParent(&transform(), false);
    mSoundSource = &sound.AddComponent<engine::AudioSource>();
}

engine::AudioClip* SoundMgr::LoadClip(std::string_view name) {
    auto it = playClips.find(name);
    // A failed load is remembered as nothing and not tried again.
    if (it == playClips.end()) it = playClips.emplace(std::string(name), engine::AudioClip::Load(name)).first;
    return it->second.get();
}

void SoundMgr::PlayMusic(std::string_view _name) {
    engine::AudioClip* clip = LoadClip(_name);
    if (!clip) return;
    EnsureSources();
    mBgSource->SetClip(clip);
    mBgSource->Play();
}

void SoundMgr::StopMusic() {
    if (mBgSource) mBgSource->Stop();
}

float SoundMgr::GetMusicLength() const {
    return mBgSource && mBgSource->clip() ? mBgSource->clip()->length() : 0;
}

void SoundMgr::PlaySound(std::string_view _name) {
    float now = engine::Time::time();
    auto last = playRecord.find(_name);
    // A refused repeat leaves the record alone: with playCD 0.1, requests at 0, 0.06 and 0.12 play
    // at 0 and 0.12. The time is recorded before loading, so a name without a clip is held back
    // too.
    if (last != playRecord.end() && now - last->second < playCD) return;
    playRecord[std::string(_name)] = now;
    engine::AudioClip* clip = LoadClip(_name);
    if (!clip) return;
    EnsureSources();
    mSoundSource->PlayOneShot(clip);
    ++mPlayed[std::string(_name)];
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    EnsureSources();
    // Closing mutes without stopping the track.
    mBgSource->SetVolume(close ? 0 : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    EnsureSources();
    mSoundSource->SetVolume(close ? 0 : vol);
}
