#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// A sound loaded by resource path ("Gyrell/Sound/button" → Sound/button.wav or .ogg under an
// asset root). The file's header gives its length at once; the samples are decoded only when
// the clip first plays on an open audio device.
class AudioClip {
public:
    // The clip at `path`, or null when no .wav/.ogg file is there or the file is not a sound
    // it can read; each failing path is logged once (a missing and a damaged file alike).
    static std::unique_ptr<AudioClip> Load(std::string_view path);
    // Logs failing paths again (a new run, a test's SetUp).
    static void ForgetReportedFailures();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The resource path it was loaded by; its last segment is the name.
    const std::string& path() const { return mPath; }
    std::string name() const;
    const std::filesystem::path& file() const { return mFile; }
    // Seconds.
    float length() const { return static_cast<float>(mLength); }
    double lengthAsDouble() const { return mLength; }
    int channels() const { return mChannels; }
    int frequency() const { return mFrequency; }
    long long samples() const { return mSamples; }

    // Decoded for the open device on first use; null when there is no device or decoding
    // failed (logged once). For AudioSystem.
    Mix_Chunk* Chunk();
    _Mix_Music* Music();
    // Frees the decoded data (the device is closing).
    void ReleaseDecoded();

private:
    AudioClip() = default;

    std::string mPath;
    std::filesystem::path mFile;
    double mLength = 0;
    int mChannels = 0;
    int mFrequency = 0;
    long long mSamples = 0;
    Mix_Chunk* mChunk = nullptr;
    _Mix_Music* mMusic = nullptr;
    bool mChunkFailed = false;
    bool mMusicFailed = false;
};

} // namespace engine
