/*
 * Checks how sources keep track of their own playing, with no device, with SDL's dummy driver and
 * with a driver that does not exist. Without a device a source's position follows the engine
 * clock, so stepping Frames by 0.1 s decides when a clip ends. A looping source additionally
 * claims the single music slot of AudioSystem, which another looping source can take over. The
 * device tests switch headless off before Open and set the driver through the environment, which
 * they restore at the end.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioSource.h"

#include <cstdlib>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

class AudioSourceTest : public AudioFixture {
protected:
    void SetUp() override {
        // Has to come first: it sets the resource root that the loads below read from.
        AudioFixture::SetUp();
        WriteWave("Sound/effect", 0.5);
        WriteWave("Sound/music", 2.0);
        effect = AudioClip::Load("Sound/effect");
        music = AudioClip::Load("Sound/music");
        // A fatal failure in SetUp keeps the test body from running with null clips.
        ASSERT_TRUE(effect && music);
    }
    void TearDown() override {
        // Sources let go of their clips before the clips die.
        scene.FlushDestroys();
        AudioFixture::TearDown();
    }
    AudioSource& NewSource(const char* name) { return scene.CreateObject(name).AddComponent<AudioSource>(); }

    // Sources are handed raw pointers, so the fixture owns the clips. As members of the derived
    // class they are destroyed before the base's scene.
    std::unique_ptr<AudioClip> effect, music;
};

TEST_F(AudioSourceTest, HeadlessSourcesKeepTheirBooksBySeconds) {
    EXPECT_FALSE(AudioSystem::Open());  // headless: no device, and nothing to warn about
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);

    AudioSource& source = NewSource("soundGo");
    source.Play();
    EXPECT_FALSE(source.isPlaying());  // no clip, nothing plays
    source.SetClip(effect.get());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Four frames are 0.4 s of the 0.5 s clip; the fifth reaches the end and the source stops by
    // itself.
    Frames(4);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source.isPlaying());  // the clip's 0.5 s are over
    source.Play();
    Frames(2);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(effect.get(), 0.5f);  // one-shots are not the source's own play
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneLoopingSourceOwnsTheMusic) {
    AudioSource& first = NewSource("musicBg");
    first.SetClip(music.get());
    first.SetLoop(true);
    first.Play();
    Frames(50);  // long past the clip's length: loops go on
    EXPECT_TRUE(first.isPlaying());
    // 5 s into a 2 s loop: two full rounds and 1 s, so time() wraps although the source goes on
    // playing.
    EXPECT_NEAR(first.time(), 1.0f, 1e-3f);
    EXPECT_EQ(AudioSystem::MusicOwner(), &first);

    AudioSource& second = NewSource("otherMusic");
    second.SetClip(music.get());
    second.SetLoop(true);
    // Starting a second looping source stops the first and moves the ownership, so two pieces of
    // music do not overlap.
    second.Play();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(AudioSystem::MusicOwner(), &second);
    second.SetClip(effect.get());  // a new clip stops the old sound
    EXPECT_FALSE(second.isPlaying());
    EXPECT_EQ(AudioSystem::MusicOwner(), nullptr);

    // Takes the music back, so that the owner itself is destroyed next. AudioSystem must drop its
    // pointer then, or it would point at a dead source.
    first.Play();
    scene.Destroy(first.gameObject());
    scene.FlushDestroys();
    EXPECT_EQ(AudioSystem::MusicOwner(), nullptr);
}

TEST_F(AudioSourceTest, ADummyDevicePlaysMusicAndOverlappingEffects) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The fixture starts headless, and Open refuses a device in that state.
    engine::Application::SetHeadless(false);
    ASSERT_TRUE(AudioSystem::Open());
    AudioSource& musicBg = NewSource("musicBg");
    AudioSource& soundGo = NewSource("soundGo");
    musicBg.SetClip(music.get());
    musicBg.SetLoop(true);
    musicBg.SetVolume(0.5f);
    musicBg.Play();
    soundGo.SetClip(effect.get());
    soundGo.Play();
    for (int i = 0; i < 20; ++i) soundGo.PlayOneShot(effect.get());  // more than the channels: the rest drop
    soundGo.SetVolume(0.2f);
    EXPECT_TRUE(musicBg.isPlaying());
    EXPECT_TRUE(soundGo.isPlaying());
    // A clip destroyed while it plays is silenced first.
    effect.reset();
    // The source was last given the clip that has just been destroyed; setting null must work
    // without that clip.
    soundGo.SetClip(nullptr);
    // Closes while the music is still looping, so the source has to be told that its sound has
    // ended.
    AudioSystem::Close();
    EXPECT_FALSE(musicBg.isPlaying());
    EXPECT_FALSE(AudioSystem::IsOpen());
    // Covers the dropped one-shots too: running out of channels is not worth a warning.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 0u);
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioSourceTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Application::SetHeadless(false);
    EXPECT_FALSE(AudioSystem::Open());
    // Counted by level and then by text, so the one warning is the expected one and nothing else
    // was reported.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(capture.CountContaining("no audio device, the game runs silent"), 1u);
    AudioSource& source = NewSource("soundGo");
    source.SetClip(effect.get());
    source.Play();
    // A failed opening does not stop the game's side: the source counts as playing, just as in a
    // headless run.
    EXPECT_TRUE(source.isPlaying());
    ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
