#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A whole sound in the mixer's own format: interleaved stereo float samples at the device
// rate, so playing it is only adding samples.
struct DecodedSound {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / kChannels; }

    // A WAVE file (any layout SDL reads) or an Ogg Vorbis file, converted to the mixer's
    // format; null with the reason in *why when the file is not a sound that can be read.
    static std::unique_ptr<DecodedSound> FromFile(const std::filesystem::path& file, std::string* why);
};

} // namespace engine
