#pragma once

#include "framework/singleton/SXSingletonBehaviour.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

// One looping music track and one-shot effects by resource path. The same effect asked for
// again within playCD seconds of game time plays once; clips load once per name.
class SoundMgr : public SXSingletonBehaviour<SoundMgr> {
public:
    SoundMgr();
    ~SoundMgr() override;

    // Sets the repeat interval unless `cd` is 0.
    void Init(float cd);
    void PlayMusic(std::string_view _name);
    void StopMusic();
    // Seconds; 0 without music.
    float GetMusicLength() const;
    void PlaySound(std::string_view _name);
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    float playCD = 0.1f;

    // How often an effect was actually played (past the repeat interval, with a clip).
    int PlayedCount(std::string_view name) const {
        auto it = mPlayed.find(name);
        return it == mPlayed.end() ? 0 : it->second;
    }

    engine::AudioSource* soundSource() const { return mSoundSource; }
    engine::AudioSource* bgSource() const { return mBgSource; }

protected:
    void Start() override;

private:
    // Creates the two players under this object if they are not there yet.
    void EnsureSources();
    engine::AudioClip* LoadClip(std::string_view name);

    engine::AudioSource* mSoundSource = nullptr;
    engine::AudioSource* mBgSource = nullptr;
    std::map<std::string, float, std::less<>> playRecord;
    std::map<std::string, std::unique_ptr<engine::AudioClip>, std::less<>> playClips;
    std::map<std::string, int, std::less<>> mPlayed;
};
