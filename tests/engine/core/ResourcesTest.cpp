/*
 * Builds a small assets folder on disk, points Resources at it and checks loading by path, the
 * refusal of paths that leave the folder, and the template registry. The root and the registry are
 * static, so SetUp sets the root for each test.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // The seed and the test's name keep tests from sharing a folder, and the remove_all below
        // clears what an earlier run may have left.
        root = std::filesystem::temp_directory_path() /
               ("gyrell-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Gyrell/Refdata");
        std::ofstream(root / "Gyrell/Refdata/Factory.txt") << "free\nIndex\n1\n";
        std::ofstream(root / "Gyrell/Settings.json") << "{\"a\": 1}";
        std::ofstream(root / "Gyrell/Bad.json") << "{not json";
        // Lies just outside the root, so "../secret" names a file that exists and can't fail
        // merely for want of one.
        std::ofstream(root.parent_path() / "secret.txt") << "outside";
        engine::Resources::SetRoot(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadsTextAndJsonByPathWithoutExtension) {
    EXPECT_EQ(engine::Resources::LoadText("Gyrell/Refdata/Factory").value_or(""), "free\nIndex\n1\n");
    // The null fallback turns a failed load into a failed comparison.
    EXPECT_EQ(engine::Resources::LoadJson("Gyrell/Settings").value_or(nullptr)["a"], 1);
    EXPECT_FALSE(engine::Resources::LoadText("Gyrell/Refdata/Missing"));
}

TEST_F(ResourcesTest, BadJsonIsLoggedWithTheFileName) {
    engine::LogCapture capture;
    EXPECT_FALSE(engine::Resources::LoadJson("Gyrell/Bad"));
    EXPECT_EQ(capture.CountContaining("Bad.json"), 1u);
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderLoadNothing) {
    engine::LogCapture capture;
    for (const char* path : {"../secret", "/etc/passwd", "Gyrell/../../secret", "Gyrell/./Settings", "", "a//b"}) {
        EXPECT_FALSE(engine::Resources::LoadText(path)) << path;
        EXPECT_EQ(engine::Resources::LoadTemplate(path), nullptr) << path;
    }
    // Six paths, each refused once by LoadText and once by LoadTemplate, make 12 errors.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 12u);
}

TEST_F(ResourcesTest, TemplatesAreFoundByPath) {
    engine::Resources::RegisterTemplate({"Gyrell/Hero/Ball_3", "Ball_3", nullptr});
    const engine::ObjectTemplate* t = engine::Resources::LoadTemplate("Gyrell/Hero/Ball_3");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Ball_3");
    EXPECT_EQ(engine::Resources::LoadTemplate("Gyrell/Hero/Ball_4"), nullptr);
    // The registry outlives the test, so it is emptied here.
    engine::Resources::ClearTemplates();
}

} // namespace
