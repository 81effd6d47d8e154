/*
 * Checks that linked shader programs stored on disk by one start of the renderer are used by the
 * next, and replaced when damaged. Draw is one complete start and shutdown that returns the
 * frame's pixels, and Files lists what lies in the cache folder. The tests call them in turn and
 * compare pictures and inodes. Starts within a test share one temporary folder, which SetUp puts
 * in the environment before any platform is created.
 */
#include "RenderTestScene.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/RuntimeOptions.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The renderer's linked programs kept between starts in a cache folder of the test's own.
class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Application::Reset();
        const char* old = std::getenv("XDG_CACHE_HOME");
        if (old) mOldCache = old;
        // Kept apart from the value, so TearDown can tell a variable that was unset from one that
        // was empty.
        mHadCache = old != nullptr;
        setenv("XDG_CACHE_HOME", mDir.path().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        if (mHadCache) setenv("XDG_CACHE_HOME", mOldCache.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        engine::Log::SetStderrEnabled(true);
    }

    // One start of the renderer drawing the ring scene: its pixels, or nothing without GL.
    std::vector<std::uint8_t> Draw() {
        engine::RuntimeOptions options;
        options.offscreen = true;
        auto platform = std::make_unique<engine::SdlPlatform>();
        std::string error;
        if (!platform->Init(options, &error)) return {};
        rendertest::Meshes meshes = rendertest::MakeMeshes({});
        std::vector<std::uint8_t> pixels;
        {
            engine::Scene scene;
            rendertest::Build(scene, meshes);
            platform->Render(scene);
            int width = 0, height = 0;
            EXPECT_TRUE(platform->renderer().ReadPixels(width, height, pixels));
        }
        return pixels;
    }
    std::filesystem::path Folder() const { return mDir.path() / "gyrell" / "programs"; }
    // Each stored program's file by name, with its inode (a rewrite renames a new file over it).
    std::map<std::string, ino_t> Files() const {
        std::map<std::string, ino_t> files;
        std::error_code ec;
        // With the error code, a folder that was never created gives an empty map and no
        // exception, which the tests take as a driver without program binaries.
        for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
            struct stat info {};
            if (stat(entry.path().c_str(), &info) == 0) files[entry.path().filename().string()] = info.st_ino;
        }
        return files;
    }

    TempDir mDir;
    std::string mOldCache;
    bool mHadCache = false;
};

TEST_F(ProgramCacheTest, ALaterStartDrawsTheSamePictureFromTheStoredProgramsWithoutRewritingThem) {
    std::vector<std::uint8_t> compiled = Draw();
    if (compiled.empty()) GTEST_SKIP() << "no GL context on this machine";
    std::map<std::string, ino_t> stored = Files();
    if (stored.empty()) GTEST_SKIP() << "the driver keeps no program binaries";
    EXPECT_EQ(stored.size(), 5u);  // one file a program
    for (const auto& [name, inode] : stored) EXPECT_EQ(name.find(".part"), std::string::npos) << name;

    std::vector<std::uint8_t> cached = Draw();
    EXPECT_TRUE(cached == compiled);
    // Equal names and inodes mean that no file was added, dropped or written anew.
    EXPECT_EQ(Files(), stored);
}

TEST_F(ProgramCacheTest, DamagedStoredProgramsAreCompiledAgainAndReplaced) {
    std::vector<std::uint8_t> compiled = Draw();
    if (compiled.empty()) GTEST_SKIP() << "no GL context on this machine";
    std::map<std::string, ino_t> stored = Files();
    if (stored.empty()) GTEST_SKIP() << "the driver keeps no program binaries";
    // Every kind of damage at once, one program each: garbage, cut short, empty, only a format.
    std::size_t i = 0;
    for (const auto& [name, inode] : stored) {
        std::string bytes;
        // With five programs the cases run garbage, half, empty, four bytes and then garbage
        // again.
        switch (i++ % 4) {
        case 0: bytes = std::string(64, 'x'); break;
        case 1: {
            std::ifstream in(Folder() / name, std::ios::binary);
            std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes = whole.substr(0, whole.size() / 2);
            break;
        }
        case 2: break;
        default: bytes = std::string(4, '\0'); break;
        }
        // Truncating writes into the existing file, so its inode stays as recorded. A different
        // inode later can then only come from the renderer storing the program again. The
        // temporary stream closes at the end of the statement, before the next start reads the
        // file.
        std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::uint8_t> recompiled = Draw();
    EXPECT_TRUE(recompiled == compiled);
    std::map<std::string, ino_t> replaced = Files();
    // Has to hold before the loop: looking up a missing name in the map would add it with inode 0,
    // which differs from the old one.
    ASSERT_EQ(replaced.size(), stored.size());
    for (const auto& [name, inode] : stored) EXPECT_NE(replaced[name], inode) << name << " was not stored again";
    // A third start, now drawing from the replaced files.
    EXPECT_TRUE(Draw() == compiled);
}

} // namespace
