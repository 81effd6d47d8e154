/*
 * Turns a sound file into stereo float samples at one fixed rate. The first four bytes choose the
 * decoder, stb_vorbis for Ogg and SDL's WAVE loader for the rest, and both pass their raw samples
 * through the same SDL_AudioCVT conversion. FromFile keeps ownership of the decoder's buffer and
 * frees it after the conversion, whether or not that succeeded.
 */
#include "engine/audio/DecodedSound.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// A missing file, or one shorter than four bytes, gives false and so goes to the WAVE loader,
// whose error becomes the reason.
bool IsOggFile(const std::filesystem::path& file) {
    char magic[4] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(magic, 4) && magic[0] == 'O' && magic[1] == 'g' && magic[2] == 'g' && magic[3] == 'S';
}

// Samples of `format` × `channels` at `rate` into the mixer's format.
std::unique_ptr<DecodedSound> Convert(const void* data, std::size_t bytes, SDL_AudioFormat format, int channels,
                                      int rate, std::string* why) {
    auto fail = [why](std::string message) -> std::unique_ptr<DecodedSound> {
        if (why) *why = std::move(message);
        return nullptr;
    };
    if (channels < 1 || channels > 8 || rate <= 0) return fail("unsupported channel count or rate");
    // SDL_AudioCVT counts bytes in an int, so a larger size would not survive the cast to cvt.len.
    if (bytes > static_cast<std::size_t>(SDL_MAX_SINT32)) return fail("the sound is too long");
    // Empty input counts as success: a sound with no frames, not null.
    if (bytes == 0) return std::make_unique<DecodedSound>();
    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                        static_cast<Uint8>(DecodedSound::kChannels), DecodedSound::kRate);
    if (built < 0) return fail(SDL_GetError());
    // SDL converts in place, in a buffer len_mult times the input.
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) return fail(SDL_GetError());
    // SDL_BuildAudioCVT returns 0 when the input already has the target format; nothing is
    // converted then, and the buffer still holds the copied input.
    const std::size_t outBytes = built == 1 ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    auto sound = std::make_unique<DecodedSound>();
    // Keeps whole frames only. A stereo float frame takes 8 bytes, so 20 bytes give 2 frames and
    // the last 4 bytes are dropped.
    const std::size_t frames = outBytes / (sizeof(float) * DecodedSound::kChannels);
    sound->samples.resize(frames * DecodedSound::kChannels);
    std::memcpy(sound->samples.data(), buffer.data(), sound->samples.size() * sizeof(float));
    return sound;
}

} // namespace

std::unique_ptr<DecodedSound> DecodedSound::FromFile(const std::filesystem::path& file, std::string* why) {
    if (IsOggFile(file)) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &pcm);
        if (frames < 0 || !pcm) {
            if (why) *why = "not an Ogg Vorbis stream that can be decoded";
            return nullptr;
        }
        // stb_vorbis counts samples per channel: 1000 stereo frames are 1000 * 2 * 2 = 4000 bytes.
        auto sound = Convert(pcm, static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * sizeof(short),
                             AUDIO_S16SYS, channels, rate, why);
        std::free(pcm);
        return sound;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length)) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    auto sound = Convert(buffer, length, spec.format, spec.channels, spec.freq, why);
    SDL_FreeWAV(buffer);
    return sound;
}

} // namespace engine
