/*
 * Loads sounds in two steps: Load finds the file and reads its header, and Chunk or Music decodes
 * it when first needed on an open device. Decoded data belongs to the clip but is usable only
 * while that device is open, so each successful decode registers the clip with AudioSystem, which
 * calls ReleaseDecoded when closing. Failures return null and are logged through a shared set of
 * paths.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"


#include <set>

namespace engine {
namespace {

std::set<std::string, std::less<>>& ReportedFailures() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

// Each failing path is logged once, however often the game asks for it.
void ReportOnce(std::string_view path, const std::string& message) {
    // insert reports whether the path was new. Missing, unreadable and undecodable files share the
    // set, so a path gets one warning whatever goes wrong later.
    if (ReportedFailures().insert(std::string(path)).second) Log::Warning(message);
}

} // namespace

std::unique_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    std::optional<std::filesystem::path> file = Resources::Locate(path, {".wav", ".ogg"});
    if (!file) {
        ReportOnce(path, "audio clip not found: " + std::string(path));
        return nullptr;
    }
    std::string why;
    std::optional<AudioFileInfo> info = ReadAudioFileInfo(*file, &why);
    if (!info) {
        ReportOnce(path, "audio clip " + std::string(path) + " cannot be played: " + file->string() + " " + why);
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->mPath = std::string(path);
    clip->mFile = *file;
    clip->mLength = info->lengthSeconds;
    clip->mChannels = info->channels;
    clip->mFrequency = info->frequency;
    clip->mSamples = info->samples;
    return clip;
}

void AudioClip::ForgetReportedFailures() { ReportedFailures().clear(); }

AudioClip::~AudioClip() {
    // Playback of this clip is halted and its pointers dropped from AudioSystem before the decoded
    // data is freed.
    AudioSystem::ClipDestroyed(*this);
    ReleaseDecoded();
}

std::string AudioClip::name() const {
    std::size_t slash = mPath.rfind('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

Mix_Chunk* AudioClip::Chunk() {
    // A remembered failure keeps later plays from decoding the file again. A closed device is not
    // a failure, so a later call can still succeed.
    if (mChunk || mChunkFailed || !AudioSystem::IsOpen()) return mChunk;
    // The final 1 makes the mixer close the stream, whether or not loading succeeds.
    mChunk = MixerLibrary::Get().LoadWAV_RW(SDL_RWFromFile(mFile.string().c_str(), "rb"), 1);
    if (!mChunk) {
        mChunkFailed = true;
        ReportOnce(mPath, "audio clip " + mPath + " cannot be decoded: " + SDL_GetError());
        return nullptr;
    }
    AudioSystem::ClipDecoded(*this);
    return mChunk;
}

_Mix_Music* AudioClip::Music() {
    // Music is decoded separately from the chunk, so a clip used both ways holds both.
    if (mMusic || mMusicFailed || !AudioSystem::IsOpen()) return mMusic;
    mMusic = MixerLibrary::Get().LoadMUS(mFile.string().c_str());
    if (!mMusic) {
        mMusicFailed = true;
        ReportOnce(mPath, "audio clip " + mPath + " cannot be decoded: " + SDL_GetError());
        return nullptr;
    }
    AudioSystem::ClipDecoded(*this);
    return mMusic;
}

void AudioClip::ReleaseDecoded() {
    // The mixer is touched only when something was decoded, so a clip that never played can be
    // destroyed without it.
    if (mChunk) MixerLibrary::Get().FreeChunk(mChunk);
    if (mMusic) MixerLibrary::Get().FreeMusic(mMusic);
    mChunk = nullptr;
    mMusic = nullptr;
    // A later device may decode again.
    mChunkFailed = mMusicFailed = false;
}

} // namespace engine
