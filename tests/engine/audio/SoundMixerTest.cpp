/*
 * Drives the mixer by hand, with no audio device, and checks the exact samples it produces, then
 * decodes small files to check that they come out as stereo at the mixer's rate. The voices are
 * static state shared by all the mixer tests, so the fixture silences them before and after each
 * one. The tests start sounds with Play or PlayMusic, pull frames through MixLeft and compare the
 * left channel. A sound has to stay in place while a voice plays it, which decides how the tests
 * store their sounds and when they stop them.
 */
#include "AudioFixture.h"

#include "engine/audio/DecodedSound.h"
#include "engine/audio/SoundMixer.h"

#include <cmath>
#include <vector>

namespace {

using engine::DecodedSound;
using engine::SoundMixer;

// A sound of stereo frames that all hold `value` on both sides.
DecodedSound Constant(float value, std::size_t frames) {
    DecodedSound sound;
    sound.samples.assign(frames * DecodedSound::kChannels, value);
    return sound;
}

// Left-channel samples of `frames` mixed frames.
std::vector<float> MixLeft(int frames) {
    // The 99 is far outside the mixer's range, so a frame that MixInto failed to overwrite shows
    // up as a wrong value instead of passing for silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * DecodedSound::kChannels, 99.0f);
    SoundMixer::MixInto(out.data(), frames);
    std::vector<float> left;
    // Samples are interleaved, so stepping by kChannels lands on the left sample of each frame.
    for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<std::size_t>(i) * DecodedSound::kChannels]);
    return left;
}

// The voices without a device: nothing pulls their samples but the test.
class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override { Silence(); }
    void TearDown() override { Silence(); }
    static void Silence() {
        // Here -1 stands for all the effect voices. The music is separate and needs its own call.
        SoundMixer::Halt(-1);
        SoundMixer::HaltMusic();
    }
};

TEST_F(SoundMixerTest, VoicesAddAtTheirVolumesAndTheSumIsClipped) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> voices;  // sample value, volume
        float music;                                  // 0: no music
        float expected;
    };
    const Case cases[] = {
        {"silence", {}, 0, 0},
        {"one voice at full volume", {{0.25f, 1}}, 0, 0.25f},
        {"two voices, one at half volume", {{0.25f, 1}, {0.5f, 0.5f}}, 0, 0.5f},
        {"music under an effect", {{0.25f, 1}}, 0.5f, 0.75f},
        {"volumes above one count as one", {{0.25f, 4}}, 0, 0.25f},
        {"too loud a sum is clipped", {{0.75f, 1}, {0.75f, 1}}, 0, 1.0f},
        {"and so is too low a one", {{-0.75f, 1}, {-0.75f, 1}}, 0, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Silence();
        std::vector<DecodedSound> sounds;
        // Room for all the voices and the music is set aside first, since a reallocation would
        // move the sounds already handed to the mixer.
        sounds.reserve(c.voices.size() + 1);
        for (auto [value, volume] : c.voices) {
            // Each sound has 64 frames and the test mixes 16, so no voice runs out during the
            // check.
            sounds.push_back(Constant(value, 64));
            EXPECT_GE(SoundMixer::Play(sounds.back(), false, volume), 0);
        }
        if (c.music != 0) {
            sounds.push_back(Constant(c.music, 64));
            SoundMixer::PlayMusic(sounds.back(), 1);
        }
        // With two voices at 0.25 * 1 and 0.5 * 0.5 each sample is 0.5. Two at 0.75 add up to 1.5,
        // which is held at 1.
        for (float sample : MixLeft(16)) EXPECT_FLOAT_EQ(sample, c.expected);
        // The sounds are destroyed at the end of this pass, so the voices have to let go of them
        // first.
        Silence();
    }
}

TEST_F(SoundMixerTest, AOneShotEndsWithItsSoundAndALoopStartsOver) {
    DecodedSound ramp;
    // Three stereo frames, whose left samples are 0.1, 0.2 and 0.3.
    ramp.samples = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    const int once = SoundMixer::Play(ramp, false, 1);
    ASSERT_GE(once, 0);
    const std::vector<float> expectedOnce{0.1f, 0.2f, 0.3f, 0, 0, 0, 0};
    // Seven frames run past the three of the sound, and the four left over must be silent.
    const std::vector<float> gotOnce = MixLeft(7);
    for (std::size_t i = 0; i < expectedOnce.size(); ++i) EXPECT_FLOAT_EQ(gotOnce[i], expectedOnce[i]) << i;
    // The ended voice is free again: the next play takes it.
    EXPECT_EQ(SoundMixer::Play(ramp, true, 1), once);
    const std::vector<float> expectedLoop{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    // Seven frames are two full passes of the loop and the first frame of a third, so the next
    // call has to begin at 0.2.
    const std::vector<float> gotLoop = MixLeft(7);
    for (std::size_t i = 0; i < expectedLoop.size(); ++i) EXPECT_FLOAT_EQ(gotLoop[i], expectedLoop[i]) << i;
    // A loop goes on across calls, from where the last one stopped.
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.2f);
}

TEST_F(SoundMixerTest, BusyVoicesRefuseAndStoppingASoundFreesEveryVoiceThatPlaysIt) {
    DecodedSound kept = Constant(0.01f, 1000), dropped = Constant(0.02f, 1000);
    std::vector<int> voices;
    // Even voices get `kept` and odd ones `dropped`. They all loop, so none frees itself while the
    // test runs.
    for (int i = 0; i < SoundMixer::kVoices; ++i) voices.push_back(SoundMixer::Play(i % 2 ? dropped : kept, true, 1));
    for (int i = 0; i < SoundMixer::kVoices; ++i) EXPECT_EQ(voices[static_cast<std::size_t>(i)], i);
    // With no voice free, Play returns -1 and takes none over.
    EXPECT_EQ(SoundMixer::Play(kept, false, 1), -1);
    SoundMixer::PlayMusic(dropped, 1);
    ASSERT_TRUE(SoundMixer::PlayingMusic());

    // A sound about to be freed leaves every voice, the music's included.
    SoundMixer::StopUsing(dropped);
    EXPECT_FALSE(SoundMixer::PlayingMusic());
    // The even voices remain, half of them at 0.01 each. The total would be too high if an odd
    // voice or the music still played.
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.01f * SoundMixer::kVoices / 2);
    EXPECT_EQ(SoundMixer::Play(dropped, false, 1), 1);  // the first voice it left
    SoundMixer::Halt(-1);
    EXPECT_FLOAT_EQ(MixLeft(1)[0], 0.0f);
    // Voices out of range are ignored.
    SoundMixer::Halt(SoundMixer::kVoices);
    SoundMixer::SetVolume(-2, 1);
}

using DecodedSoundTest = AudioFixture;

TEST_F(DecodedSoundTest, WavesOfAnyRateAndLayoutBecomeStereoAtTheMixersRateAndBadFilesSayWhy) {
    struct Case {
        const char* what;
        int rate;
        int channels;
    };
    const Case cases[] = {{"mono at half the rate", 22050, 1}, {"stereo at the mixer's rate", 44100, 2},
                          {"stereo at 48 kHz", 48000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWave("Sound/tone", 0.5, c.rate, c.channels);
        std::string why;
        auto sound = DecodedSound::FromFile(dir / "Sound/tone.wav", &why);
        // Stops with the decoder's own reason, since the checks below dereference the sound.
        ASSERT_TRUE(sound) << why;
        EXPECT_EQ(sound->samples.size() % DecodedSound::kChannels, 0u);
        // Half a second at the mixer's rate, give or take the resampler's edge.
        EXPECT_NEAR(static_cast<double>(sound->frames()), 0.5 * DecodedSound::kRate, 64);
        // A buffer of the right length could still be all zeros, so at least one sample has to
        // stand clear of silence.
        bool heard = false;
        for (float s : sound->samples) heard |= std::fabs(s) > 0.001f;
        EXPECT_TRUE(heard);
    }
    struct Bad {
        const char* what;
        std::string bytes;
    };
    // Each entry fails at a different depth: no known header, a header with no valid stream behind
    // it, and a wave that ends after 30 bytes, inside its format chunk.
    const Bad bad[] = {{"not a sound", "hello"}, {"an Ogg header over nothing", "OggS and then nothing at all"},
                       {"a wave cut short", WaveBytes(22050, 1, 100).substr(0, 30)}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        WriteFile("Sound/bad.wav", b.bytes);
        std::string why;
        EXPECT_FALSE(DecodedSound::FromFile(dir / "Sound/bad.wav", &why));
        EXPECT_FALSE(why.empty());
    }
}

} // namespace
