#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/AnalyticsRecord.h"
#include "framework/FrameworkReset.h"
#include "framework/persist/CfgPublicData.h"
#include "sdk/bootstrap/PlaceSDKBundle.h"
#include "sdk/core/ZPLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sdktest {

// A bootstrap line as the bundle logs it.
inline std::string Bundle(const std::string& message) {
    return Zephra::Bundles::Internal::ZPLog::Format("ZPSDKBundle", message);
}

// The bundle's settings asset with the shipped defaults, for tests to change.
inline nlohmann::json DefaultSettings() {
    std::ifstream in(std::filesystem::path(GYRELL_SOURCE_DIR) / "assets/SDKBundle/Settings.json");
    return nlohmann::json::parse(in);
}

// Fresh global state for every case: clocks, routines, a memory save store, the bundle and its
// stand-ins, a save folder for analytics.jsonl and an assets folder holding the settings asset.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::ResetForRun();
        Tansy::ResetForRun();
        engine::Application::SetPersistentDataPath(SaveDir().string());
        engine::WallClock::SetTestClock(engine::DateTime{2026, 12, 20, 10, 0, 0});
        engine::Resources::SetRoot(dir / "assets");
        engine::PlayerPrefs::Bind(store.get());
        std::filesystem::create_directories(SaveDir());
        WriteSettings(DefaultSettings());
        ResetSDKBundleState();
        capture.Clear();
    }
    void TearDown() override {
        // Firebase's worker is joined before the state it answers into goes.
        ResetSDKBundleState();
        frames.reset();
        scene.reset();
        engine::RoutineScheduler::Instance().Clear();
        engine::PlayerPrefs::Bind(nullptr);
        engine::WallClock::UseSystemClock();
    }

    std::filesystem::path SaveDir() const { return dir / "save"; }

    void WriteSettings(const nlohmann::json& settings) {
        std::filesystem::create_directories(dir / "assets/SDKBundle");
        std::ofstream(dir / "assets/SDKBundle/Settings.json") << settings.dump(2);
    }
    // Changes one stand-in answer in the settings asset: ("consent", "updateSeconds", -1).
    void SetStandIn(const std::string& service, const std::string& field, const nlohmann::json& value) {
        nlohmann::json settings = ReadSettings();
        settings["desktopServices"][service][field] = value;
        WriteSettings(settings);
    }
    void SetSetting(const std::string& field, const nlohmann::json& value) {
        nlohmann::json settings = ReadSettings();
        settings[field] = value;
        WriteSettings(settings);
    }
    nlohmann::json ReadSettings() const {
        std::ifstream in(dir / "assets/SDKBundle/Settings.json");
        return nlohmann::json::parse(in);
    }

    // A scene of the test's own, driven frame by frame through Frame().
    engine::Scene& HandScene() {
        if (!scene) {
            scene = std::make_unique<engine::Scene>();
            frames = std::make_unique<engine::Runtime>(*scene);
        }
        return *scene;
    }
    // One real frame of `dt` seconds over that scene; the wall clock moves along.
    void Frame(double dt = 1.0 / 60) { frames->Step(dt); }

    // The lines of analytics.jsonl as written.
    std::vector<std::string> RecordLines() const {
        std::vector<std::string> lines;
        std::ifstream in(SaveDir() / engine::AnalyticsRecord::kFileName);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    // Every line of analytics.jsonl, parsed.
    std::vector<nlohmann::json> Records() const {
        std::vector<nlohmann::json> records;
        for (const std::string& line : RecordLines()) records.push_back(nlohmann::json::parse(line));
        return records;
    }
    // The names of the recorded events of one service and kind, in order.
    std::vector<std::string> Names(const std::string& service, const std::string& kind = "") const {
        std::vector<std::string> names;
        for (const auto& r : Records())
            if (r["service"] == service && (kind.empty() || r["kind"] == kind)) names.push_back(r["name"]);
        return names;
    }
    // The bootstrap's own lines, in order.
    std::vector<std::string> BundleLines() const {
        const std::string prefix = Bundle("");
        std::vector<std::string> lines;
        for (const auto& line : capture.Lines())
            if (line.message.rfind(prefix, 0) == 0) lines.push_back(line.message.substr(prefix.size()));
        return lines;
    }

    TempDir dir;
    engine::LogCapture capture;
    std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::InMemory();
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::Runtime> frames;
};

// A headless runtime whose first scene holds only the bootstrap, over the fixture's folders.
class SdkRuntimeTest : public SdkTest {
protected:
    void TearDown() override {
        if (runtime) runtime->Shutdown();
        runtime.reset();
        SdkTest::TearDown();
    }
    engine::Runtime& Boot(engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop,
                          engine::DateTime clock = engine::DateTime{2026, 12, 20, 10, 0, 0}) {
        if (runtime) runtime->Shutdown();
        engine::RuntimeOptions options;
        options.headless = true;
        options.saveDir = SaveDir();
        options.assetsDir = dir / "assets";
        options.platform = platform;
        options.clock = clock;
        runtime = std::make_unique<engine::Runtime>(options);
        runtime->AddBeforeSceneLoad([] { Tansy::CfgPublicData::Reset(); });
        runtime->SetSceneBuilder([](engine::Scene& s) { PlaceSDKBundle(s); });
        std::string error;
        EXPECT_TRUE(runtime->Start(&error)) << error;
        return *runtime;
    }
    void Run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) runtime->Step(dt);
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) runtime->Step(dt);
    }

    std::unique_ptr<engine::Runtime> runtime;
};

} // namespace sdktest
