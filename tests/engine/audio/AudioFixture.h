/*
 * Gives audio tests a known starting state and the means to make sound files. SetUp resets the
 * process-wide settings and points the resource loader at a fresh temp folder, so files written
 * there can be loaded by resource path. Frames then steps the engine clock without opening a
 * device or updating the audio system. Fixtures that override SetUp or TearDown have to call these
 * versions too.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

// A headless run whose assets folder is a fresh temp folder; WriteWave puts sounds in it.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Application::Reset();
        engine::Application::SetHeadless(true);
        engine::Time::Reset();
        engine::Resources::SetRoot(dir.path());
        // The memory of reported paths outlives a test; without this a failure already warned
        // about would stay silent in a later one.
        engine::AudioClip::ForgetReportedFailures();
    }
    void TearDown() override {
        engine::AudioSystem::Close();
        engine::Application::Reset();
    }

    // Appends the low `size` bytes, lowest first: 22050 (0x5622) with size 2 becomes 22 56. Size
    // must not exceed 4, the width of the value.
    static void PutLe(std::string& bytes, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    // A 16-bit PCM WAVE file of `frames` sample frames of a quiet tone.
    static std::string WaveBytes(int rate, int channels, int frames) {
        std::string data;
        // One pass per sample, not per frame, as channels are interleaved. The values climb from 0
        // to 2520 and start over.
        for (int i = 0; i < frames * channels; ++i) PutLe(data, static_cast<std::uint32_t>((i % 64) * 40), 2);
        std::string bytes = "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8
        // for the data header make 36.
        PutLe(bytes, static_cast<std::uint32_t>(36 + data.size()), 4);
        bytes += "WAVEfmt ";
        PutLe(bytes, 16, 4);
        PutLe(bytes, 1, 2);
        PutLe(bytes, static_cast<std::uint32_t>(channels), 2);
        PutLe(bytes, static_cast<std::uint32_t>(rate), 4);
        PutLe(bytes, static_cast<std::uint32_t>(rate * channels * 2), 4);
        PutLe(bytes, static_cast<std::uint32_t>(channels * 2), 2);
        PutLe(bytes, 16, 2);
        bytes += "data";
        PutLe(bytes, static_cast<std::uint32_t>(data.size()), 4);
        return bytes + data;
    }
    void WriteFile(const std::string& relative, const std::string& bytes) {
        std::filesystem::path file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void WriteWave(const std::string& resourcePath, double seconds, int rate = 22050, int channels = 1) {
        WriteFile(resourcePath + ".wav", WaveBytes(rate, channels, static_cast<int>(seconds * rate)));
    }
    static void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) engine::Time::BeginFrame(dt);
    }

    // Members die in reverse order: the scene goes first, while the log capture and the folder
    // still exist.
    TempDir dir;
    engine::LogCapture capture;
    engine::Scene scene;
};
