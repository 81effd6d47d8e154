#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What the header of a sound file says, read without decoding it (headless runs know a clip's
// length without an audio device).
struct AudioFileInfo {
    int channels = 0;
    int frequency = 0;          // samples per second
    long long samples = 0;      // per channel
    double lengthSeconds = 0;
};

// Reads a 16/24/32-bit or 8-bit PCM (or float) RIFF WAVE file or an Ogg Vorbis file. Nothing,
// with the reason in *why, when the file cannot be read or is not one of those.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* why);

} // namespace engine
