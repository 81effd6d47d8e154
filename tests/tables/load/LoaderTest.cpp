// The loader routine: resource -> both stages -> cache, and the pending count it waits on.

#include "tables/TableTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "tables/GameTableLoaders.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tables_test {
namespace {

// Runs the loader routines against real files. Each test gets an empty resource root of its own,
// writes its tables there, starts routines on a host component and steps frames by hand. The
// resource root, the scheduler and the pending count are shared by the whole process, so they are
// set before a test and the root is put back after it.
class LoaderTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run in parallel processes out of each
        // other's folders. A folder left by an earlier run under the same id is emptied first, or
        // its tables would be found where a test expects none.
        mRoot = std::filesystem::temp_directory_path() /
                (std::string("gyrell_tables_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        mOldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(mRoot);
    }
    void TearDown() override {
        // Routines are dropped first, while the root, the folder and the cache they fill still
        // exist; a failed check can leave one waiting.
        TablesTest::TearDown();
        engine::Resources::SetRoot(mOldRoot);
        std::filesystem::remove_all(mRoot);
    }

    // Takes the path with its extension, while the loaders are asked for it without ".txt". Binary
    // mode writes the bytes as given, and the temporary stream closes at the end of the statement,
    // so the file is complete before a load reads it.
    void WriteAsset(const std::string& relativePath, const std::string& text) {
        std::filesystem::path file = mRoot / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    engine::RoutineHandle Start(engine::Routine routine) { return mHost.StartRoutine(std::move(routine)); }
    bool Running(engine::RoutineHandle handle) const { return engine::RoutineScheduler::Instance().IsRunning(handle); }
    // One frame of 1/60 s: time moves on before waiting routines are resumed.
    void Frame() {
        engine::Time::BeginFrame(1.0 / 60);
        engine::RoutineScheduler::Instance().ResumeFrame();
    }

    std::filesystem::path mRoot;
    std::filesystem::path mOldRoot;
    engine::Scene mScene;
    // Built from mScene, so it must stay declared after it.
    engine::Component& mHost = mScene.CreateObject("host").AddComponent<engine::Component>();
    InsertionOrderedMap<int, RefProbe> mCache;
};

const std::string kProbeTable = Lines({"probe rows", "ID\tName\tColor", "1\tone\tRed", "2\ttwo\tGreen"});

TEST_F(LoaderTest, LoadsATableFileIntoTheCacheAndEndsAtOnce) {
    WriteAsset("Refdata/Probe.txt", kProbeTable + "2\tagain\tRed\n");
    engine::Routine routine = BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache, "Refdata/Probe");
    // Nothing happens before a host starts it.
    EXPECT_TRUE(mCache.Empty());
    EXPECT_EQ(BaseRefDataMgr::Pendings(), 0);

    engine::RoutineHandle handle = Start(std::move(routine));
    // With no other load pending the routine runs to its end inside Start, without a frame.
    EXPECT_FALSE(Running(handle));
    EXPECT_EQ(BaseRefDataMgr::Pendings(), 0);
    ASSERT_EQ(mCache.Size(), 2u);
    EXPECT_EQ(mCache.Find(2)->mName, "two");
    // The first stage names the table after its resource.
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{
                                     "An item with the same key has already been added. Key: 2 Probe : 键:2 , 行:5"}));
}

TEST_F(LoaderTest, MissingResourceLeavesTheCacheEmptyAndStillFinishes) {
    engine::RoutineHandle handle = Start(BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache, "Refdata/Nothing"));
    EXPECT_FALSE(Running(handle));
    EXPECT_TRUE(mCache.Empty());
    // A failed load must give its count back too, or loaders started later would wait on it
    // without end.
    EXPECT_EQ(BaseRefDataMgr::Pendings(), 0);
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"Failed Load_RefData from Refdata/Nothing"}));
}

TEST_F(LoaderTest, WithoutAPathItLoadsTheShortTableName) {
    Start(BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache));
    // An empty path counts as no path: both calls ask for the same lower-case name.
    Start(BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache, ""));
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"Failed Load_RefData from refdata/probe",
                                                           "Failed Load_RefData from refdata/probe"}));
    // Drops the two expected failures, so the last check sees only what the successful load logs.
    capture.Clear();
    WriteAsset("refdata/probe.txt", kProbeTable);
    Start(BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache));
    EXPECT_EQ(mCache.Size(), 2u);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoaderTest, WaitsFrameByFrameWhileAnotherLoadIsPending) {
    WriteAsset("Refdata/Probe.txt", kProbeTable);
    // Stands in for another load that has not finished.
    BaseRefDataMgr::SetPendings(1);
    engine::RoutineHandle handle = Start(BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache, "Refdata/Probe"));
    // Its own table is complete at once; the routine still waits for the other load.
    EXPECT_EQ(mCache.Size(), 2u);
    // Only the other load's 1 is left: the routine has already given back its own count while it
    // waits.
    EXPECT_EQ(BaseRefDataMgr::Pendings(), 1);
    Frame();
    Frame();
    EXPECT_TRUE(Running(handle));
    BaseRefDataMgr::SetPendings(0);
    Frame();
    EXPECT_FALSE(Running(handle));
}

TEST_F(LoaderTest, ByteOrderMarkIsNotPartOfTheText) {
    // With the mark kept, the mark would be line 1 and the title the field line.
    WriteAsset("Refdata/Probe.txt", "\xEF\xBB\xBF\n" + kProbeTable);
    Start(BaseRefDataMgr::Co_LoadGeneric<int, RefProbe>(mCache, "Refdata/Probe"));
    EXPECT_EQ(mCache.Size(), 2u);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LoaderTest, LoadRefDataPassesTheResourceOrNothing) {
    WriteAsset("Gyrell/Refdata/Hero.txt", "text");
    std::vector<std::optional<TableText>> received;
    // The callback runs before Load_RefData returns, and on failure too, with an empty optional;
    // hence three entries for three calls.
    auto keep = [&](const std::optional<TableText>& text) { received.push_back(text); };
    BaseRefDataMgr::Load_RefData("Gyrell/Refdata/Hero", keep);
    BaseRefDataMgr::Load_RefData("Gyrell/Refdata/Missing", keep);
    BaseRefDataMgr::Load_RefData("../outside", keep);
    ASSERT_EQ(received.size(), 3u);
    ASSERT_TRUE(received[0]);
    // The name is the last part of the path, without folders or extension.
    EXPECT_EQ(received[0]->name, "Hero");
    EXPECT_EQ(received[0]->text, "text");
    EXPECT_FALSE(received[1]);
    EXPECT_FALSE(received[2]);
    EXPECT_EQ(capture.Count("Failed Load_RefData from Gyrell/Refdata/Missing"), 1u);
    EXPECT_EQ(capture.Count("Failed Load_RefData from ../outside"), 1u);
}

TEST_F(LoaderTest, GameTableLoadersFillTheThreeCachesInOrder) {
    WriteAsset("Gyrell/Refdata/Factory.txt",
               Lines({"worlds", "Index\tTemplateName\tFactoryType", "1\tFactory_1\tA", "2\tFactory_2\tb"}));
    WriteAsset("Gyrell/Refdata/Hero.txt", Lines({"balls", "HeroID\tFactoryID\tLevel\tTemplate_Normal\tTemplate_Rare\t"
                                                 "Template_Legend",
                                                 "101\t1\t1\tBall_1\tBall_1R\tBall_1L"}));
    // The layout table is missing: its cache stays empty and start-up goes on.
    std::vector<std::string> asked;
    // The callback turns each table path into the resource to load. It is called while the list is
    // built, so all three paths are recorded before a routine starts.
    std::vector<engine::Routine> loaders = Gyrell::GameTableLoaders([&](std::string_view path) {
        asked.emplace_back(path);
        return "Gyrell/" + std::string(path);
    });
    ASSERT_EQ(loaders.size(), 3u);
    EXPECT_EQ(asked, (std::vector<std::string>{"Refdata/Factory", "Refdata/Hero", "Refdata/Layout"}));
    EXPECT_TRUE(Gyrell::RefFactory::CacheMap().Empty());

    // Each Start finishes its table before the next begins, as the still empty hero cache shows.
    Start(std::move(loaders[0]));
    EXPECT_EQ(Gyrell::RefFactory::CacheMap().Size(), 2u);
    EXPECT_TRUE(Gyrell::RefHero::CacheMap().Empty());
    Start(std::move(loaders[1]));
    Start(std::move(loaders[2]));
    // The row says "b" in lower case and still reads as B.
    EXPECT_EQ(Gyrell::RefFactory::CacheMap().Find(2)->FactoryType(), Gyrell::FactoryType::B);
    EXPECT_EQ(Gyrell::RefHero::CacheMap().Find(101)->Template_Legend(), "Ball_1L");
    EXPECT_TRUE(Gyrell::RefLayout::CacheMap().Empty());
    EXPECT_EQ(BaseRefDataMgr::Pendings(), 0);
    EXPECT_EQ(Messages(capture), (std::vector<std::string>{"Failed Load_RefData from Gyrell/Refdata/Layout"}));
}

} // namespace
} // namespace tables_test
