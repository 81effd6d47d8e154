#include "AudioFixture.h"

#include "engine/audio/AudioSource.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// The device opening on its worker while the game runs on, and closing behind its back.
class AudioDeviceTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine::Application::SetHeadless(false);
        WriteWave("Sound/effect", 0.5);
        WriteWave("Sound/music", 2.0);
        effect = AudioClip::Load("Sound/effect");
        music = AudioClip::Load("Sound/music");
        ASSERT_TRUE(effect && music);
    }
    void TearDown() override {
        scene.FlushDestroys();
        AudioFixture::TearDown();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    AudioSource& NewSource(const char* name) { return scene.CreateObject(name).AddComponent<AudioSource>(); }
    // Frames as the runtime runs them, until the worker has answered (at most a few seconds).
    static void UpdateUntilOpened() {
        for (int i = 0; i < 5000 && AudioSystem::IsOpening(); ++i) {
            AudioSystem::Update();
            if (AudioSystem::IsOpening()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<AudioClip> effect, music;
};

TEST_F(AudioDeviceTest, MusicAskedForWhileTheDeviceOpensStartsOnItAndEarlyEffectsAreDropped) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::BeginOpen();
    ASSERT_TRUE(AudioSystem::IsOpening());
    EXPECT_FALSE(AudioSystem::IsOpen());  // only a frame takes the device
    AudioSource& musicBg = NewSource("musicBg");
    musicBg.SetClip(music.get());
    musicBg.SetLoop(true);
    musicBg.Play();
    musicBg.SetVolume(0.3f);
    AudioSource& soundGo = NewSource("soundGo");
    soundGo.SetClip(effect.get());
    soundGo.Play();
    std::uint64_t playId = 7;
    EXPECT_EQ(AudioSystem::PlayOnChannel(*effect, 1, false, &playId), -1);  // dropped, not queued
    EXPECT_EQ(playId, 0u);
    // The game's books do not wait for the device.
    EXPECT_TRUE(musicBg.isPlaying());
    EXPECT_TRUE(soundGo.isPlaying());

    UpdateUntilOpened();
    ASSERT_TRUE(AudioSystem::IsOpen());
    EXPECT_TRUE(AudioSystem::MusicOnDevice());
    EXPECT_EQ(AudioSystem::MusicOwner(), &musicBg);
    EXPECT_GE(AudioSystem::PlayOnChannel(*effect, 1, false, &playId), 0);
    EXPECT_NE(playId, 0u);
    musicBg.Stop();
    EXPECT_FALSE(AudioSystem::MusicOnDevice());
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);
}

TEST_F(AudioDeviceTest, EveryWayOfEndingAnOpeningLeavesOneAnswerAndTheDeviceOpensAgain) {
    enum class End { Frames, Wait, CloseAtOnce, CloseForExit };
    struct Case {
        const char* what;
        const char* driver;
        End end;
        bool open;  // the device is open once the opening has ended
    };
    const Case cases[] = {
        {"frames take the device", "dummy", End::Frames, true},
        {"waiting takes the device", "dummy", End::Wait, true},
        {"closed while opening", "dummy", End::CloseAtOnce, false},
        {"given up at exit while opening", "dummy", End::CloseForExit, false},
        {"no such driver, by frames", "no-such-driver", End::Frames, false},
        {"no such driver, closed while opening", "no-such-driver", End::CloseAtOnce, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.Clear();
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        AudioSource& musicBg = NewSource("musicBg");
        musicBg.SetClip(music.get());
        musicBg.SetLoop(true);
        AudioSystem::BeginOpen();
        musicBg.Play();
        switch (c.end) {
        case End::Frames: UpdateUntilOpened(); break;
        case End::Wait: AudioSystem::FinishOpening(); break;
        case End::CloseAtOnce: AudioSystem::Close(); break;
        case End::CloseForExit: AudioSystem::CloseForExit(); break;
        }
        EXPECT_FALSE(AudioSystem::IsOpening());
        EXPECT_EQ(AudioSystem::IsOpen(), c.open);
        EXPECT_EQ(AudioSystem::MusicOnDevice(), c.open);
        const bool failed = std::string(c.driver) != "dummy";
        EXPECT_EQ(capture.CountContaining("no audio device, the game runs silent"), failed ? 1u : 0u);
        // Closing is at once for the game: nothing plays, the music source is told.
        AudioSystem::Close();
        EXPECT_FALSE(AudioSystem::IsOpen());
        EXPECT_FALSE(musicBg.isPlaying());
        EXPECT_EQ(AudioSystem::MusicOwner(), nullptr);
        AudioSystem::Update();  // a late frame changes nothing
        EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), failed ? 1u : 0u);
        scene.Destroy(musicBg.gameObject());
        scene.FlushDestroys();
        // The next opening waits for the last device to be closed, and gets a device.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_TRUE(AudioSystem::Open());
        AudioSystem::Close();
    }
}

// Short runs one after another in one process each give their opening up at exit: every
// worker left behind closes what it opened before the next opening starts, and the last one
// still gets a device.
TEST_F(AudioDeviceTest, OpeningsGivenUpOneAfterAnotherLeaveTheNextOneADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int i = 0; i < 20; ++i) {
        AudioSystem::BeginOpen();
        AudioSystem::CloseForExit();
        EXPECT_FALSE(AudioSystem::IsOpening());
        EXPECT_FALSE(AudioSystem::IsOpen());
    }
    EXPECT_TRUE(AudioSystem::Open());
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);
}

} // namespace
