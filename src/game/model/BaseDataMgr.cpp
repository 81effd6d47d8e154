/*
 * Holds the player's settings, diamonds and guide level in persisted keys, which Init creates, so
 * Init must run before the accessors, toggles or play calls. Changes are written to the key first
 * and announced afterwards, so a listener that reads back finds the new value. The play calls
 * check their switch on every request. The current sub-status is the top of a stack, while the
 * main status is derived from it on each change.
 */
#include "game/model/BaseDataMgr.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "framework/events/AppEvents.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/persist/CfgKeys.h"
#include "framework/sound/SoundMgr.h"

#include <fmt/format.h>

BaseDataMgrCore::BaseDataMgrCore() = default;
BaseDataMgrCore::~BaseDataMgrCore() = default;

void BaseDataMgrCore::Init(const std::string& resDir) {
    engine::Haptics::Init();
    mProjectShortName = resDir;
    // These strings name the save entries, odd spelling included; renaming one would leave the
    // player's stored value unread and start again from the default.
    mKeySound = std::make_unique<Tansy::BoolCfgKey>("Global_Sound", true);
    mKeyMusic = std::make_unique<Tansy::BoolCfgKey>("Global_Music", true);
    mKeyVibration = std::make_unique<Tansy::BoolCfgKey>("Global_Vibration", true);
    mKeyLanguage = std::make_unique<Tansy::StringCfgKey>("Global_Lauguage", engine::Localization::CurrentLanguage());
    // The player's earlier choice of language holds from the first text of the run on; a
    // stored name the term table does not know leaves the table's own language.
    engine::Localization::SetCurrentLanguage(mKeyLanguage->Val());
    mKeyDiamond = std::make_unique<Tansy::DoubleCfgKey>("Global_Diamond", 0);
    mKeyGuideLevel = std::make_unique<Tansy::IntCfgKey>("Global_GuideLevel", 1);
}

void BaseDataMgrCore::ClearData() { engine::PlayerPrefs::Store().DeleteAll(); }

bool BaseDataMgrCore::mSound() const { return mKeySound->Val(); }
bool BaseDataMgrCore::mMusic() const { return mKeyMusic->Val(); }
bool BaseDataMgrCore::mVibration() const { return mKeyVibration->Val(); }
const std::string& BaseDataMgrCore::mLaungue() const { return mKeyLanguage->Val(); }
int BaseDataMgrCore::mGuideLevel() const { return mKeyGuideLevel->Val(); }
double BaseDataMgrCore::mDiamond() const { return mKeyDiamond->Val(); }

void BaseDataMgrCore::SetmLaungue(const std::string& language) {
    mKeyLanguage->SetVal(language);
    // Switched before the broadcast, so listeners that fetch their texts again get the new
    // language.
    engine::Localization::SetCurrentLanguage(language);
    Tansy::EventManager::Broadcast(LGEventSettingChange("Global_Lauguage"));
}

void BaseDataMgrCore::ToggleSound() {
    mKeySound->SetVal(!mKeySound->Val());
    Tansy::EventManager::Broadcast(LGEventSettingChange(mKeySound->Key()));
}

void BaseDataMgrCore::ToggleMusic() {
    mKeyMusic->SetVal(!mKeyMusic->Val());
    Tansy::EventManager::Broadcast(LGEventSettingChange(mKeyMusic->Key()));
}

void BaseDataMgrCore::ToggleVibration() {
    mKeyVibration->SetVal(!mKeyVibration->Val());
    Tansy::EventManager::Broadcast(LGEventSettingChange(mKeyVibration->Key()));
}

void BaseDataMgrCore::PlaySound(std::string_view name) {
    // The name is prefixed with the directory given to Init: "Game" and "Click" make "Game/Click".
    if (mSound()) SoundMgr::Instance()->PlaySound(ProjectResPath(name));
}

void BaseDataMgrCore::PlayMusic(std::string_view name) {
    if (mMusic()) SoundMgr::Instance()->PlayMusic(ProjectResPath(name));
}

void BaseDataMgrCore::PlayVibrate(int presetType) {
    if (mVibration()) engine::Haptics::Play(static_cast<engine::HapticPreset>(presetType));
}

void BaseDataMgrCore::TriggerGuide(int conditionLevel) {
    // The exact match makes each step fire once: at level 3, TriggerGuide(3) moves to 4, and a
    // second TriggerGuide(3) or an early TriggerGuide(5) does nothing.
    if (mKeyGuideLevel->Val() != conditionLevel) return;
    mKeyGuideLevel->SetVal(conditionLevel + 1);
    Tansy::EventManager::Broadcast(LGEventGuideLVChange(conditionLevel + 1));
}

void BaseDataMgrCore::ChangeStatus(GameSubStatus subStatus) {
    GameSubStatus oldSub = mSubStatus();
    // A repeated status is neither stacked nor announced. An empty stack reads as Idle, so asking
    // for Idle at the start also ends here.
    if (subStatus == oldSub) return;
    // Saved before the overwrite below, because both the log line and the event need the old main
    // status.
    GameMainStatus oldMain = mGameStatus;
    GameMainStatus newMain = GameStatusExtension::ToGameStatus(subStatus);
    engine::Log::Info(fmt::format("DataMgr ChangeStatus {}=>{} {}=>{}", ::ToString(oldMain), ::ToString(newMain),
                                  ::ToString(oldSub), ::ToString(subStatus)));
    mGameStatus = newMain;
    mSubGameStatuses.push(subStatus);
    // Bounds the history: the push that makes 21 entries drops them all and keeps just the newest
    // status.
    if (mSubGameStatuses.size() > kMaxStatusDepth) {
        mSubGameStatuses = {};
        mSubGameStatuses.push(subStatus);
    }
    // Raised last, so handlers that query the manager see the new main status and sub-status.
    ActGameStatusChange.Raise(GameStatusData{oldMain, newMain, subStatus});
}

void BaseDataMgrCore::PopStatus() {
    if (!mSubGameStatuses.empty()) mSubGameStatuses.pop();
    ChangeStatus(mSubGameStatuses.empty() ? GameSubStatus::Ready : mSubGameStatuses.top());
}

void BaseDataMgrCore::AddDiamond(double val) {
    mKeyDiamond->SetVal(mKeyDiamond->Val() + val);
    // Neither notice carries an amount; listeners read the balance, which is already stored.
    OnDiamondChange0.Raise();
    Tansy::EventManager::Broadcast(LGDiamondChange());
}
