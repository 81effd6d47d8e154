/*
 * Follows a rating request from RateMgr through RateWindow to the platform bridge.
 * TryShowRateWindow decides from a saved flag whether the window opens, the window's yes button
 * leads to the bridge, and the bridge records each call along with the address it opened. The
 * tests read that record, and a substitute opener takes the place of the browser.
 */
#include "engine/core/Resources.h"
#include "engine/services/RateBridge.h"
#include "game/rewards/RateMgr.h"
#include "game/rewards/RewardsFixture.h"
#include "support/TempDir.h"
#include "ui/RateWindow.h"

#include <fstream>

namespace {

class RateMgrTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        RateMgr::Create();
    }
    // Lists the recorded calls by name in the order they were made, so a comparison catches
    // repeated calls as well as missing ones.
    std::vector<std::string> BridgeMethods() const {
        std::vector<std::string> methods;
        for (const auto& call : engine::RateBridge::Calls()) methods.push_back(call.method);
        return methods;
    }
};

TEST_F(RateMgrTest, TheFirstRequestOpensAndOnlyAForcedOneReopens) {
    RateMgr& rate = *RateMgr::Instance();
    EXPECT_FALSE(rate.mIsShowRateWindow());
    rate.TryShowRateWindow(false);
    EXPECT_TRUE(RateWindow::IsOpen());
    // The flag is already saved when the window opens, so it counts as shown whatever the player
    // answers.
    EXPECT_TRUE(store->GetInt("RateMgr_IsShowRateWindow") == 1);

    RateWindow::Instance()->OnClickNo();
    EXPECT_FALSE(RateWindow::IsOpen());
    EXPECT_TRUE(BridgeMethods().empty());  // declining changes nothing else
    rate.TryShowRateWindow(false);
    EXPECT_FALSE(RateWindow::IsOpen());

    Restart();
    RateMgr::Create()->TryShowRateWindow(false);
    EXPECT_FALSE(RateWindow::IsOpen());  // the key is kept across runs
    // Forcing skips the saved flag, which is why the window opens although the unforced request
    // just before it did not.
    RateMgr::Instance()->TryShowRateWindow(true);
    EXPECT_TRUE(RateWindow::IsOpen());
}

TEST_F(RateMgrTest, AcceptingCallsTheBridgeOnceAndCloses) {
    RateMgr::Instance()->TryShowRateWindow(true);
    RateWindow::Instance()->OnClickYes();
    EXPECT_FALSE(RateWindow::IsOpen());
    EXPECT_EQ(BridgeMethods(), std::vector<std::string>{"ShowRate"});
    // Without the unhooking, a second yes would add another ShowRate, and closing again would log
    // the message checked below.
    RateWindow::Instance()->OnClickYes();  // a closed window's buttons are unhooked
    RateWindow::Instance()->OnClickNo();
    EXPECT_EQ(BridgeMethods(), std::vector<std::string>{"ShowRate"});
    EXPECT_EQ(capture.CountContaining("close win while not open"), 0u);
    RateMgr::ShowJumpRate();
    EXPECT_EQ(BridgeMethods(), (std::vector<std::string>{"ShowRate", "ShowJumpRate"}));
}

// The desktop bridge hands only web addresses to the browser, and only in a run with a window.
TEST_F(RateMgrTest, TheDesktopBridgeOpensOnlyWebAddressesAndNeverHeadless) {
    std::vector<std::string> opened;
    // Stands in for the real browser launch and reports success, so the bridge treats the address
    // as opened.
    engine::RateBridge::SetAddressOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    struct Case {
        bool headless;
        std::string address;
        bool opens;
    };
    // The scheme may be in capitals. Refused are a headless run, an empty address, another scheme,
    // text before the scheme, a blank or line break inside, and a scheme with no host after it.
    const Case cases[] = {
        {false, "https://store.example.com/app/gyrell", true},
        {false, "HTTP://store.example.com/gyrell", true},
        {true, "https://store.example.com/app/gyrell", false},
        {false, "", false},
        {false, "file:///etc/passwd", false},
        {false, "-a https://x.example", false},
        {false, "https://x.example/a b", false},
        {false, "https://x.example/\n--new", false},
        {false, "https://", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        // Headless mode and the store address are global, so each case sets both and inherits
        // nothing from the one before.
        engine::Application::SetHeadless(c.headless);
        engine::RateBridge::SetStoreAddress(c.address);
        RateMgr::Instance()->ShowRate();
        // A refused address still leaves a ShowRate record; only its openedAddress stays empty.
        const auto& last = engine::RateBridge::Calls().back();
        EXPECT_EQ(last.method, "ShowRate");
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
        EXPECT_EQ(last.openedAddress, c.opens ? c.address : "") << c.address;
    }
}

TEST_F(RateMgrTest, TheStoreAddressComesFromTheBridgeSettings) {
    TempDir assets;
    std::filesystem::create_directories(assets / "Gyrell/Settings");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the bridge looks for it.
    std::ofstream(assets / "Gyrell/Settings/RateBridge.json") << R"({"storeAddress": "https://store.example.com/gyrell"})";
    const std::filesystem::path oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(assets.path());
    engine::RateBridge::Reset();
    RateMgr::Create();
    // Put back before the check, both for later tests and to show that the address had already
    // been read from the temporary folder.
    engine::Resources::SetRoot(oldRoot);
    EXPECT_EQ(engine::RateBridge::StoreAddress(), "https://store.example.com/gyrell");
}

} // namespace
