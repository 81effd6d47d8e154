// The sounds the build synthesises: valid 16-bit PCM WAVE files, the same on every run.

#include "AudioFixture.h"

#include <cstdlib>
#include <iterator>

namespace {

// Reads the whole file in binary mode, so no byte is translated on the way. A file that can't be
// opened gives an empty string, which the size check in the first test turns into a failure.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads `size` bytes from `at` as a little-endian number, highest byte first, each shift making
// room for the next lower one: the bytes 44 AC 00 00 give 0xAC44, which is 44100. Without the cast
// to unsigned char, a byte of 0x80 or more could sign-extend over the higher bits.
std::uint32_t Le(const std::string& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

struct Sound {
    const char* name;
    double seconds;
};
const Sound kSounds[] = {{"background", 4.0}, {"button", 0.08}, {"coin", 0.35},
                         {"merge", 0.5},      {"levelup", 0.8},  {"unlock", 1.0}};

const std::filesystem::path kSoundDir = GYRELL_SOUND_DIR;

using SoundGenTest = AudioFixture;

TEST_F(SoundGenTest, EverySoundIsA16BitMonoPcmWave) {
    // The generated assets folder is a resource root; the game asks for "Gyrell/Sound/<name>".
    engine::Resources::SetRoot(kSoundDir.parent_path().parent_path());
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(s.name);
        std::string b = ReadBytes(kSoundDir / (std::string(s.name) + ".wav"));
        // The checks below read up to byte 44, so a shorter file has to stop the test here.
        ASSERT_GE(b.size(), 44u);
        // The cast truncates, so adding 0.5 rounds to the nearest frame and a product that lands
        // just under a whole number doesn't lose one.
        std::uint32_t frames = static_cast<std::uint32_t>(s.seconds * 44100 + 0.5);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        // The RIFF size leaves out the 8 bytes of the tag and of the size field itself.
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le(b, 16, 4), 16u);     // format chunk size
        EXPECT_EQ(Le(b, 20, 2), 1u);      // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);      // mono
        EXPECT_EQ(Le(b, 24, 4), 44100u);  // rate
        EXPECT_EQ(Le(b, 28, 4), 88200u);  // bytes per second
        EXPECT_EQ(Le(b, 32, 2), 2u);      // bytes per frame
        EXPECT_EQ(Le(b, 34, 2), 16u);     // bits
        EXPECT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(Le(b, 40, 4), frames * 2);
        // For "button", 0.08 s is 3528 frames, so 7056 bytes of data and 7100 in the file.
        EXPECT_EQ(b.size(), 44 + frames * 2);

        auto clip = engine::AudioClip::Load(std::string("Gyrell/Sound/") + s.name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), s.seconds, 1e-4);
    }
    // The music loops without a click: it starts and ends in silence.
    std::string music = ReadBytes(kSoundDir / "background.wav");
    // The cast to a signed 16-bit value matters for samples just below zero: 0xFFFF is -1, not
    // 65535.
    EXPECT_LT(std::abs(static_cast<std::int16_t>(Le(music, 44, 2))), 100);
    EXPECT_LT(std::abs(static_cast<std::int16_t>(Le(music, music.size() - 2, 2))), 100);
}

TEST_F(SoundGenTest, TheGeneratorWritesTheSameBytesEveryRun) {
    for (const char* out : {"first", "second"}) {
        std::string command = std::string("\"") + GYRELL_SOUNDGEN + "\" \"" + (dir / out).string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const Sound& s : kSounds) {
        std::string file = std::string(s.name) + ".wav";
        std::string built = ReadBytes(kSoundDir / file);
        // Comparing with the built file, and not just one run with the other, also ties the
        // generator to the assets in the build.
        EXPECT_EQ(ReadBytes(dir / "first" / file), built) << file;
        EXPECT_EQ(ReadBytes(dir / "second" / file), built) << file;
    }
}

} // namespace
