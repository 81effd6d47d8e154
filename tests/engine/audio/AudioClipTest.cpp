/*
 * Checks what loading a sound tells about it, from files written byte by byte into the fixture's
 * temp folder. Good WAVE and Ogg files must give the length, rate and channel count held in their
 * headers. Damaged ones must load nothing and leave one warning that names the path and the
 * reason. The log capture of the fixture counts those warnings, so it is cleared between cases.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioFileInfo.h"

namespace {

using engine::AudioClip;
using AudioClipTest = AudioFixture;

TEST_F(AudioClipTest, LengthAndFormatComeFromTheHeader) {
    struct Case {
        int rate, channels;
        double seconds;
    };
    // Each length is a whole number of sample frames (11025, 55125 and 80), so WriteWave cuts
    // nothing off and the tolerance can be this tight.
    const Case cases[] = {{22050, 1, 0.5}, {44100, 2, 1.25}, {8000, 1, 0.01}};
    for (const Case& c : cases) {
        WriteWave("Sound/tone", c.seconds, c.rate, c.channels);
        auto clip = AudioClip::Load("Sound/tone");
        ASSERT_TRUE(clip) << c.rate;
        EXPECT_NEAR(clip->lengthAsDouble(), c.seconds, 1e-9);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->file(), dir / "Sound/tone.wav");
    }
}

TEST_F(AudioClipTest, OggVorbisLengthComesFromItsLastPage) {
    // Two pages: the identification header, then a page whose granule position is the number
    // of samples (CRCs are not checked for the length).
    auto page = [](std::uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p.push_back(0);  // version
        p.push_back(0);  // header type
        // The granule position is 64 bits, lowest byte first.
        for (int i = 0; i < 8; ++i) p.push_back(static_cast<char>((granule >> (8 * i)) & 0xFF));
        p += std::string(12, '\0');  // serial, sequence, CRC
        p.push_back(1);              // one segment
        // A single segment's size is one byte, so a packet given to this helper must stay below
        // 255 bytes.
        p.push_back(static_cast<char>(packet.size()));
        return p + packet;
    };
    std::string id = "\x01vorbis";
    AudioFixture::PutLe(id, 0, 4);       // version
    id.push_back(2);                     // channels
    AudioFixture::PutLe(id, 48000, 4);   // rate
    // Bitrates, block sizes and framing byte, left at zero because the length does not depend on
    // them.
    id += std::string(14, '\0');
    // 120000 samples at 48000 per second are 2.5 s. The second packet is filler and no real audio,
    // so the length has to be found without decoding.
    WriteFile("Sound/music.ogg", page(0, id) + page(120000, std::string(20, 'x')));
    auto clip = AudioClip::Load("Sound/music");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 2.5f, 1e-6f);
    EXPECT_EQ(clip->channels(), 2);
}

TEST_F(AudioClipTest, MissingAndDamagedFilesLoadNothingAndAreLoggedOncePerPath) {
    EXPECT_FALSE(AudioClip::Load("Sound/none"));
    EXPECT_FALSE(AudioClip::Load("Sound/none"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "audio clip not found: Sound/none"), 1u);

    // 800 mono frames of 16 bits: a 44-byte header and 1600 bytes of sound, which the cases below
    // cut or patch by offset.
    std::string good = WaveBytes(8000, 1, 800);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Bytes 20 and 21 hold the format tag, 22 and 23 the channel count, and byte 36 starts the
    // data chunk. "cut" still declares 1600 bytes but has 1500. The lengths passed to std::string
    // keep the zero bytes, which would otherwise end the literal.
    const Case cases[] = {
        {"empty", "", "neither a WAVE nor an Ogg file"},
        {"text", "hello, world", "neither a WAVE nor an Ogg file"},
        {"cut", good.substr(0, good.size() - 100), "sound data cut short"},
        {"no channels", good.substr(0, 22) + std::string(2, '\0') + good.substr(24), "bad channel count"},
        {"compressed", good.substr(0, 20) + std::string("\x02\x00", 2) + good.substr(22), "not PCM or float samples"},
        {"no data", good.substr(0, 36), "no sound data"},
        {"ogg without vorbis", "OggS" + std::string(40, '\0'), "not an Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("Sound/") + c.name;
        // Ogg content gets the .wav ending too, so the kind of file must be told from its bytes.
        WriteFile(path + ".wav", c.bytes);
        capture.Clear();
        EXPECT_FALSE(AudioClip::Load(path));
        // The second try fails as well but adds no warning, since this path has been reported.
        EXPECT_FALSE(AudioClip::Load(path));
        ASSERT_EQ(capture.CountLevel(engine::LogLevel::Warning), 1u);
        std::string line = capture.Lines()[0].message;
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // An unsafe path is refused by the resource loader.
    EXPECT_FALSE(AudioClip::Load("../outside"));
}

} // namespace
