#pragma once

#include "engine/prefs/PrefsStore.h"
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Headless runs of the real game in one save folder, driven by scripted taps on the windows,
// with the save file and the state dump read back between runs.
class WindowRunFixture : public ::testing::Test {
protected:
    static constexpr const char* kDay = "2026-12-20T10:00:00";

    // Runs the script; the state dump of its end is then in State().
    RunResult Play(const std::vector<std::string>& script, const std::string& clock = kDay) {
        const auto scriptPath = dir / ("script" + std::to_string(++mRuns) + ".txt");
        std::ofstream out(scriptPath);
        for (const std::string& line : script) out << line << "\n";
        out.close();
        return RunGyrell("--headless --clock " + clock + " --save-dir '" + (dir / "save").string() +
                         "' --assets '" + assets.string() + "' --script '" + scriptPath.string() +
                         "' --dump-state '" + (dir / "state.json").string() + "'");
    }
    // A first short run: the save exists and later runs are no longer the very first play.
    void StartFresh() {
        RunResult first = Play({"wait 0.5"});
        ASSERT_EQ(first.exitCode, 0) << first.output;
    }
    // Later runs read a copy of the shipped assets whose tuning file `edit` has changed.
    void EditTuning(const std::function<void(nlohmann::json&)>& edit) {
        const std::filesystem::path copy = dir / "assets";
        if (assets != copy) {
            std::filesystem::copy(assets, copy, std::filesystem::copy_options::recursive);
            assets = copy;
        }
        const std::filesystem::path file = copy / "Gyrell/Settings/Tuning.json";
        nlohmann::json tuning;
        {
            std::ifstream in(file);
            tuning = nlohmann::json::parse(in);
        }
        edit(tuning);
        std::ofstream(file) << tuning.dump(2);
    }
    // Changes the save file between runs.
    void EditSave(const std::function<void(engine::PrefsStore&)>& edit) {
        std::string error;
        auto store = engine::PrefsStore::Open(dir / "save", &error);
        ASSERT_TRUE(store) << error;
        edit(*store);
        ASSERT_TRUE(store->Save());
    }
    // Reads the save file between runs.
    template <class Fn>
    auto ReadSave(Fn read) {
        std::string error;
        auto store = engine::PrefsStore::Open(dir / "save", &error);
        EXPECT_TRUE(store) << error;
        return read(*store);
    }
    double Coins(const std::string& key = "Coin") {
        return ReadSave([&](engine::PrefsStore& s) { return std::stod(s.GetString(key, "0")); });
    }
    int Int(const std::string& key) {
        return ReadSave([&](engine::PrefsStore& s) { return s.GetInt(key, -1); });
    }
    bool Has(const std::string& key) {
        return ReadSave([&](engine::PrefsStore& s) { return s.HasKey(key); });
    }
    nlohmann::json State() {
        std::ifstream in(dir / "state.json");
        return nlohmann::json::parse(in);
    }
    static nlohmann::json World(const nlohmann::json& state, int id) {
        for (const nlohmann::json& world : state["worlds"]["list"])
            if (world["id"] == id) return world;
        return {};
    }
    // Coins the scene paid out in the run, for the world.
    static double Earned(const nlohmann::json& state, int world) {
        for (const nlohmann::json& entry : state["scene"]["earnings"])
            if (entry["world"] == world) return entry["coins"].get<double>();
        return 0;
    }
    // The control at a path of names below an open window of the dump, or null.
    static const nlohmann::json* Control(const nlohmann::json& state, const std::string& window,
                                         const std::vector<std::string>& path) {
        for (const nlohmann::json& win : state["windows"]) {
            if (win["name"] != window) continue;
            const nlohmann::json* level = &win["controls"];
            const nlohmann::json* found = nullptr;
            for (const std::string& name : path) {
                found = nullptr;
                for (const nlohmann::json& c : *level)
                    if (c["name"] == name) found = &c;
                if (!found) return nullptr;
                if (found->contains("children")) level = &(*found)["children"];
            }
            return found;
        }
        return nullptr;
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    TempDir dir;
    std::filesystem::path assets = GYRELL_SOURCE_DIR "/assets";

private:
    int mRuns = 0;
};
