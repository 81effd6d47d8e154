/*
 * Checks a button that takes a price or, when coins are short, offers the same thing free. The
 * fixture builds the view's objects by hand and gives them to a FreeBtn. RefreshAD draws a state
 * from the check result, the price and whether the daily cap is reached; OnClick then acts on that
 * state and tells the listener whether the press was a free claim. Claims are counted in
 * DailyLimitMgr, payments are not.
 */
#include "engine/core/GameObject.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/rewards/DailyLimitMgr.h"
#include "game/rewards/PlayTimeMgr.h"
#include "game/rewards/RewardsFixture.h"
#include "ui/FreeBtn.h"

#include <vector>

namespace {

// A price-or-free button view as a template builds one: the button, its price, the free
// badge with the price it replaces, and a sub-text.
class FreeBtnTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        DailyLimitMgr::Create();
        root = &scene->CreateObject("mFreeRunner");
        root->AddComponent<engine::RectTransform>();
        view.root = root;
        view.btnMain = &Child("btnMain").AddComponent<engine::Button>();
        view.txtCost = &Child("txtCost").AddComponent<engine::Text>();
        view.goADInfo = &Child("goADInfo");
        view.txtAdDesc = &Child("txtAdDesc").AddComponent<engine::Text>();
        view.txtSubDesc = &Child("txtSubDesc").AddComponent<engine::Text>();
        // Built once every part of the view is filled in.
        button = std::make_unique<FreeBtn>(view);
        // Keeps the flag of each press in order: true for a free claim, false for a payment.
        button->AddListener([this](bool isAD) { presses.push_back(isAD); });
    }
    engine::GameObject& Child(const std::string& name) {
        engine::GameObject& child = scene->CreateObject(name);
        child.transform().SetParent(&root->transform(), false);
        child.AddComponent<engine::RectTransform>();
        return child;
    }
    void Cap(int used) { DailyLimitMgr::Instance()->IncLimitCount(CommonAdType::CommonAD_Runner, used); }

    engine::GameObject* root = nullptr;
    SXArt::FreeBtnArtView view;
    std::unique_ptr<FreeBtn> button;
    std::vector<bool> presses;
};

TEST_F(FreeBtnTest, DrawsPriceMaxLockedAndTheFreeOfferAsTheCheckSays) {
    struct Case {
        const char* name;
        CheckStatus status;
        // Whether the free offers are used up; passed straight to RefreshAD, so no row depends on
        // the real daily count.
        bool capped;
        bool shown, interactable, badge;
        const char* cost;
    };
    // The free badge needs two things at once: coins short and the cap not reached. An affordable
    // price can be paid whatever the cap says, and the other failures listed bring no offer even
    // below the cap. A price of 1500 reads "1.5K", except at the maximum, where "MAX" takes its
    // place.
    const Case cases[] = {
        {"affordable", CheckStatus::Success, false, true, true, false, "1.5K"},
        {"affordable at the cap", CheckStatus::Success, true, true, true, false, "1.5K"},
        {"at its maximum", CheckStatus::Fail_MAX, false, true, false, false, "MAX"},
        {"world locked", CheckStatus::Fail_Locked, false, false, false, false, ""},
        {"coins short", CheckStatus::Fail_CoinNotEnough, false, true, true, true, "1.5K"},
        {"coins short at the cap", CheckStatus::Fail_CoinNotEnough, true, true, false, false, "1.5K"},
        {"nothing to merge", CheckStatus::Fail_InvalidCondition, false, true, false, false, "1.5K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text and visibility are reset so that a row cannot pass on what the previous one left;
        // the locked row, for one, hides the root.
        view.txtCost->SetText("");
        root->SetActive(true);
        button->RefreshAD(CheckResult(c.status == CheckStatus::Success, c.status), 1500, c.capped,
                          CommonAdType::CommonAD_Runner);
        EXPECT_EQ(root->activeSelf(), c.shown);
        // For a hidden button the remaining columns have no meaning.
        if (!c.shown) continue;
        EXPECT_EQ(view.btnMain->interactable(), c.interactable);
        EXPECT_EQ(view.goADInfo->activeSelf(), c.badge);
        EXPECT_EQ(view.txtCost->text(), c.cost);
        // The badge carries the price it replaces, so it has to match the cost text.
        if (c.badge) {
            EXPECT_EQ(view.txtAdDesc->text(), "1.5K");
        }
    }
    // The sub-text is the owner's to show.
    EXPECT_FALSE(view.txtSubDesc->gameObject().activeSelf());
}

TEST_F(FreeBtnTest, TheFirstMinutesOfTheFirstPlayOfferNothingFree) {
    PlayTimeMgr::Create();
    ASSERT_TRUE(PlayTimeMgr::Instance()->IsFirstPlay());
    // Coins short below the cap earned an offer in the table above; during the first minutes of
    // play it must not.
    button->RefreshAD(CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough), 20, false, CommonAdType::CommonAD_Runner);
    EXPECT_FALSE(view.btnMain->interactable());
    EXPECT_FALSE(view.goADInfo->activeSelf());
    // Once they are over the same state is offered free.
    Frame(181);
    // Same arguments as before, so only the play time, now 181 seconds further on, can change the
    // outcome.
    button->RefreshAD(CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough), 20, false, CommonAdType::CommonAD_Runner);
    EXPECT_TRUE(view.btnMain->interactable());
    EXPECT_TRUE(view.goADInfo->activeSelf());
}

TEST_F(FreeBtnTest, APressPaysOrClaimsAndOnlyAClaimCountsAgainstTheDay) {
    // Requests from earlier code would add to the count of 2 expected at the end.
    engine::Haptics::ClearRequests();
    // An affordable state, so the press is a payment and leaves the day's count at 0.
    button->RefreshAD(CheckResult::DefaultSuccess(), 20, false, CommonAdType::CommonAD_Runner);
    button->OnClick();
    EXPECT_EQ(DailyLimitMgr::Instance()->QueryUsedCount(CommonAdType::CommonAD_Runner), 0);
    // Now coins are short, so the next press is a claim: it uses one of the day's offers and
    // records its type in DataMgr.
    button->RefreshAD(CheckResult::BuildFail(CheckStatus::Fail_CoinNotEnough), 20, false, CommonAdType::CommonAD_Runner);
    button->OnClick();
    EXPECT_EQ(DailyLimitMgr::Instance()->QueryUsedCount(CommonAdType::CommonAD_Runner), 1);
    EXPECT_EQ(DataMgr::Instance()->mLastRewardADType, CommonAdType::CommonAD_Runner);
    EXPECT_EQ(presses, (std::vector<bool>{false, true}));
    EXPECT_EQ(engine::Haptics::Requests().size(), 2u) << "every press asks for a light tap";
}

} // namespace
