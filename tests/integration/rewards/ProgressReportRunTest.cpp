#include "engine/prefs/PrefsStore.h"
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The progress recorder exists only in the developer configuration (--dev).
TEST(ProgressReportRunTest, OnlyADeveloperRunWritesTheHistory) {
    const char* reportKeys[] = {"ReportMgr_ReportKeys", "ReportMgr_HistoryCoins", "ReportMgr_HistoryIncomes",
                                "ReportMgr_Dynamic_AddHero"};
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "--dev" : "shipped");
        TempDir dir;
        RunResult run = RunGyrell("--headless --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR
                                  "/assets' --seconds 11" + (developer ? " --dev" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto store = engine::PrefsStore::Open(dir / "save", nullptr);
        ASSERT_TRUE(store);
        for (const char* key : reportKeys) EXPECT_EQ(store->HasKey(key), developer) << key;
        if (!developer) continue;
        // The first world is set up with its first ball at play time 0.
        EXPECT_EQ(store->GetString("ReportMgr_Dynamic_AddHero"), "0");
        EXPECT_EQ(store->GetString("ReportMgr_Dynamic_UnlockFloor"), "0");
        EXPECT_FALSE(store->GetString("ReportMgr_HistoryIncomes").empty());  // one play-time step
    }
}

} // namespace
