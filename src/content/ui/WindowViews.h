#pragma once

namespace engine {
class GameObject;
struct ObjectTemplate;
} // namespace engine

// The authored views of the game's windows: each builds the controls of one window under its
// root and fills the window's control record. Every control a record names is a direct child
// of the root named as the record's field (panels behind them come first), so a script taps
// "Win_MainWindow/mFreeRunner/btnMain" or "Win_SettingsWindow/mBtnSound".
namespace content::ui {

void BuildMainWindowView(engine::GameObject& root);
void BuildCoinWindowView(engine::GameObject& root);
void BuildLoadingWindowView(engine::GameObject& root);
void BuildMsgTipWindowView(engine::GameObject& root);
void BuildSettingsWindowView(engine::GameObject& root);
void BuildLanguagesWindowView(engine::GameObject& root);
void BuildNewWorldWindowView(engine::GameObject& root);
void BuildOfflineWindowView(engine::GameObject& root);
void BuildRateWindowView(engine::GameObject& root);
void BuildNewFloorWindowView(engine::GameObject& root);
void BuildBallsInfoWindowView(engine::GameObject& root);
void BuildHeroSelectWindowView(engine::GameObject& root);
void BuildFlyWrapperWindowView(engine::GameObject& root);
void BuildFlyRewardWindowView(engine::GameObject& root);

// The flying coin icon of the coin window ("Particle/FxFly"): a small picture child "imgIcon".
const engine::ObjectTemplate& FxFlyTemplate();

} // namespace content::ui
