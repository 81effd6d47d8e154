/*
 * Works out a sound file's channels, rate and length from its raw bytes, without decoding samples.
 * ReadAudioFileInfo loads the file and picks a parser by its first four bytes, not its extension.
 * The WAVE parser walks the chunks until it reaches the sound data; the Ogg parser takes the
 * format from the first page and the length from the last usable one. Both check sizes before
 * reading, and each refusal goes through Fail, which hands the reason back.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    // Bytes are widened before shifting, since a high byte shifted by 24 could overflow int.
    // Assembling them by hand also makes the result independent of the machine's byte order.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

std::optional<AudioFileInfo> Fail(std::string* why, std::string reason) {
    // Callers that do not want the reason may pass null.
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::optional<AudioFileInfo> ReadWave(const std::vector<unsigned char>& bytes, std::string* why) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) return Fail(why, "not a WAVE file");
    std::size_t pos = 12;
    bool haveFormat = false;
    int format = 0, channels = 0, frequency = 0, blockAlign = 0, bits = 0;
    // Each step needs a full 8 byte chunk header: a four letter name and the body size.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        std::uint32_t size = Le32(chunk + 4);
        std::size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Only the first 16 bytes of the format are used; a longer chunk is accepted and its
            // rest skipped.
            if (size < 16 || body + 16 > bytes.size()) return Fail(why, "short format chunk");
            format = Le16(bytes.data() + body);
            channels = Le16(bytes.data() + body + 2);
            frequency = static_cast<int>(Le32(bytes.data() + body + 4));
            blockAlign = Le16(bytes.data() + body + 12);
            bits = Le16(bytes.data() + body + 14);
            // 0xFFFE (extensible) carries PCM or float in its sub-format.
            if (format != 1 && format != 3 && format != 0xFFFE) return Fail(why, "not PCM or float samples");
            if (channels < 1 || channels > 8) return Fail(why, "bad channel count");
            // A rate too large for int turns negative in the cast and is refused here as well.
            if (frequency < 1) return Fail(why, "bad sample rate");
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Fail(why, "bad sample size");
            // Stereo at 16 bits needs 2 * 16 / 8 = 4. With the checks above this also guarantees a
            // block size above zero for the division below.
            if (blockAlign != channels * bits / 8) return Fail(why, "bad block size");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The data size means nothing without the block size, so the format must come first.
            if (!haveFormat) return Fail(why, "sound data before its format");
            if (body + size > bytes.size()) return Fail(why, "sound data cut short");
            AudioFileInfo info;
            info.channels = channels;
            info.frequency = frequency;
            // A block holds one sample for every channel: 176400 bytes in blocks of 4 are 44100
            // samples, one second at 44100 Hz.
            info.samples = static_cast<long long>(size / static_cast<std::uint32_t>(blockAlign));
            info.lengthSeconds = static_cast<double>(info.samples) / frequency;
            return info;
        }
        // A 5 byte body is followed by one padding byte, so the next chunk starts 6 bytes on.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(why, "no sound data");
}

std::optional<AudioFileInfo> ReadOggVorbis(const std::vector<unsigned char>& bytes, std::string* why) {
    // First page: 27 header bytes, the segment table, then the identification packet
    // "\x01vorbis", version (4), channels (1), rate (4).
    if (bytes.size() < 28) return Fail(why, "short Ogg page");
    // Byte 26 is the number of entries in the segment table, one byte each, so the packet starts
    // right after them.
    std::size_t packet = 27 + bytes[26];
    // The 16 bytes reach to the end of the rate field, the last one read.
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0)
        return Fail(why, "not an Ogg Vorbis stream");
    AudioFileInfo info;
    info.channels = bytes[packet + 11];
    info.frequency = static_cast<int>(Le32(bytes.data() + packet + 12));
    if (info.channels < 1 || info.frequency < 1) return Fail(why, "bad Vorbis header");
    // The last page's granule position is the number of samples per channel.
    for (std::size_t pos = bytes.size() - 14 + 1; pos-- > 0;) {
        // The search runs backwards from the last place where 14 bytes fit, enough for the marker
        // and the position. The check for 28 bytes above keeps that start from going below zero.
        if (std::memcmp(bytes.data() + pos, "OggS", 4) != 0) continue;
        std::uint64_t granule = Le64(bytes.data() + pos + 6);
        if (granule == ~0ull) continue;  // a page where no packet ends
        info.samples = static_cast<long long>(granule);
        info.lengthSeconds = static_cast<double>(info.samples) / info.frequency;
        return info;
    }
    return Fail(why, "no Ogg page with a position");
}

} // namespace

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(why, "cannot be read");
    // The whole file is read because the Ogg length sits near its end.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return ReadWave(bytes, why);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOggVorbis(bytes, why);
    return Fail(why, "neither a WAVE nor an Ogg file");
}

} // namespace engine
