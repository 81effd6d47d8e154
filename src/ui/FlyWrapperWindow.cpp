/*
 * Flies a reward over the canvas and turns a touch into the reward window. The announcing event
 * leads to Show, which resets the flight, picks the model and starts the entry move; its
 * completion starts RepeMove, which then repeats through a delay routine. LogicUpdate ends the
 * hovering, and the exit move finishes in Hide. Targets are kept in plane coordinates, while the
 * transform holds canvas units, with FixedPos converting between them.
 */
#include "ui/FlyWrapperWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/EventManager.h"
#include "game/model/FactoryMgr.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/FlyMgr.h"
#include "ui/ArtViews.h"
#include "ui/FlyRewardWindow.h"
#include "ui/ShowcaseModel.h"
#include "ui/UIRootTwoD.h"

#include <glm/geometric.hpp>

namespace {

// The flyer plane's origin: one unit above the middle of the interface camera's view.
constexpr glm::vec3 kAboveCamera{0, 1, 0};

// Canvas units per flyer-plane unit. The interface camera is orthographic and sees the canvas
// as the plane 150 units in front of it: its 2 × orthographicSize units of height span the
// canvas's height, whatever the screen's shape.
float CanvasUnitsPerPlaneUnit() {
    const UIRootTwoD* root = UIRootTwoD::Instance();
    // The fallback scale equals an orthographic size of 5 at the reference height, as 2 × 5 = 10.
    // The size test also keeps the division below from dividing by zero.
    if (!root || !root->UICamera || !root->normalCanvas || root->UICamera->orthographicSize() <= 0)
        return engine::Canvas::kReferenceHeight / 10;
    return root->normalCanvas->size().y / (2 * root->UICamera->orthographicSize());
}

} // namespace

// The two directions undo each other. With a scale of 100, plane (2, 3, 0) becomes canvas (200,
// 400, 0), and back again 400 / 100 - 1 = 3.
glm::vec3 FlyWrapperWindow::FixedPos(const glm::vec3& pos, bool reverse) {
    // The plane is the canvas itself, so its depth in front of the camera drops out.
    const float scale = CanvasUnitsPerPlaneUnit();
    return reverse ? pos / scale - kAboveCamera : scale * (kAboveCamera + pos);
}

float FlyWrapperWindow::GetRamdomLength(int i) {
    return i % 2 == 1 ? engine::Random::Range(0.05f, 0.15f) : engine::Random::Range(-0.15f, -0.05f);
}

// Spaces x in equal steps, then overwrites the last point with EndVec, so the last leg is two
// steps long. From x 2 to -2 with 5 points the step is -0.8 and x runs 2, 1.2, 0.4, -0.4, -2.
// Heights are offset from startY, not from the previous point, so the wiggle doesn't drift. With
// one point, only EndVec is left.
void FlyWrapperWindow::GetMovePath(const glm::vec3& StartVec, const glm::vec3& EndVec, int number,
                                   std::vector<glm::vec3>& out) {
    out.clear();
    if (number < 1) number = 1;
    const float startY = 1.2f * StartVec.y;
    const float stepX = (EndVec.x - StartVec.x) / static_cast<float>(number);
    out.emplace_back(StartVec.x, startY, StartVec.z);
    for (int i = 1; i < number; ++i) out.emplace_back(out.back().x + stepX, startY + GetRamdomLength(i), 0.0f);
    out.back() = EndVec;
    for (glm::vec3& point : out) point = FixedPos(point, false);
}

engine::Transform& FlyWrapperWindow::FindOrMakeChild(engine::Transform& parent, const char* childName) {
    if (engine::Transform* found = parent.Find(childName)) return *found;
    engine::GameObject& child = gameObject().scene().CreateObject(childName);
    child.transform().SetParent(&parent, false);
    return child.transform();
}

void FlyWrapperWindow::InitCtrl() {
    // The controls of the flyer; a window template may provide them, otherwise they are made
    // here so the flyer works without art.
    mFlyRewardTrans = &FindOrMakeChild(transform(), "mFlyRewardTrans");
    rewardModelContainer = &FindOrMakeChild(*mFlyRewardTrans, "rewardModelContainer");
    for (const auto& entry : EnumNameTable<FlyRewardType>())
        FindOrMakeChild(*rewardModelContainer, std::string(entry.name).c_str());
    addHeroContainer = &FindOrMakeChild(*mFlyRewardTrans, "addHeroContainer");
    specialHeroContainer = &FindOrMakeChild(*mFlyRewardTrans, "specialHeroContainer");
    rewardModelList.clear();
    for (int i = 0; i < rewardModelContainer->childCount(); ++i) rewardModelList.push_back(rewardModelContainer->GetChild(i));
    mPath.reserve(kPathPoints);
    if (const auto* art = gameObject().GetComponent<SXArt::FlyWrapperArtWin>()) btnReward = art->btnReward;
    gameObject().SetActive(false);
}

void FlyWrapperWindow::OnOpen() {
    // Open for the whole run, but shown only while a flyer is out.
    gameObject().SetActive(false);
    // A nonzero mRewardListener marks a registered listener, so opening again doesn't add a second
    // one.
    if (btnReward && !mRewardListener) mRewardListener = btnReward->onClick().AddListener([this] { OnClickReward(); });
}

void FlyWrapperWindow::OnClose() {
    if (btnReward && mRewardListener) btnReward->onClick().RemoveListener(mRewardListener);
    mRewardListener = 0;
}

void FlyWrapperWindow::InitMsg() {
    Tansy::EventManager::AddListener<LGEventShowFlyReward>(this, &FlyWrapperWindow::OnShowFlyReward);
}

void FlyWrapperWindow::ClearMsg() {
    Tansy::EventManager::RemoveListener<LGEventShowFlyReward>(this, &FlyWrapperWindow::OnShowFlyReward);
    // The tweens and the delay routine call back into this window, so they end together with its
    // messages.
    StopAnim();
}

void FlyWrapperWindow::OnShowFlyReward(const LGEventShowFlyReward&) {
    engine::Log::Info("OnShowFlyReward");
    isRecycle = false;
    Show();
}

void FlyWrapperWindow::Show() {
    Reset();
    // The manager has drawn the kind from the enabled ones when it announced the flyer.
    curRewardType = FlyMgr::Instance()->curRewardType();
    const std::string kindName = ToString(curRewardType);
    for (engine::Transform* model : rewardModelList) model->gameObject().SetActive(model->gameObject().name() == kindName);

    // Models of a flyer still out go back before their fields are overwritten; otherwise their
    // pointers would be lost.
    RecycleModels();
    if (curRewardType == FlyRewardType::AddHero)
        mHeroModelOfAdBtn = TakeModel(FactoryMgr::Instance().CurMaxHeroShowTemplate(), addHeroContainer);
    else if (curRewardType == FlyRewardType::SpecialHero)
        mSpecialHeroModelOfAdBtn = TakeModel(Gyrell::ModelSettings::Current().ProjectResPath("Hero/SpecialHero"), specialHeroContainer);
    gameObject().SetActive(true);
}

engine::GameObject* FlyWrapperWindow::TakeModel(const std::string& path, engine::Transform* container) {
    // Without a place on the flyer there is nothing to show it in.
    if (!container) return nullptr;
    return ShowcaseModel::Take(path, *container);
}

void FlyWrapperWindow::RecycleModels() {
    // Works on the addresses of both fields, so each is nulled after its return and a second call
    // returns nothing twice.
    for (engine::GameObject** model : {&mHeroModelOfAdBtn, &mSpecialHeroModelOfAdBtn}) {
        if (*model) ShowcaseModel::Return(**model);
        *model = nullptr;
    }
}

void FlyWrapperWindow::Reset() {
    StopAnim();
    RandomPos();
    isRecycle = false;
    mFlyRewardTrans->SetLocalPosition(FixedPos(spawnPos, false));
    startTime = engine::Time::time();
    // The entry ends at the unmirrored target; the first RepeMove then flips dir and goes to the
    // mirrored side.
    dir = 1;
    moveTW = engine::DOLocalMove(*mFlyRewardTrans, FixedPos(repePos, false), kEnterSeconds)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] { RepeMove(); });
}

// Needs at least two distinct points in posList to end. repePos is stored unmirrored, so a target
// and its mirror image count as the same point.
void FlyWrapperWindow::RandomPos() {
    glm::vec3 next = repePos;
    // posList holds distinct points, so this ends after a few draws.
    while (glm::dot(next - repePos, next - repePos) < 1e-10f)
        next = posList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(posList.size())))];
    repePos = next;
}

// If dir goes from 1 to -1, a drawn (2, -3, 0) is flown to as (-2, -3, 0). The current position is
// turned back into plane units because GetMovePath converts its points itself.
void FlyWrapperWindow::RepeMove() {
    RandomPos();
    dir = -dir;
    GetMovePath(FixedPos(mFlyRewardTrans->localPosition(), true),
                glm::vec3(repePos.x * static_cast<float>(dir), repePos.y, repePos.z), kPathPoints, mPath);
    repeTW = engine::DOLocalPath(*mFlyRewardTrans, mPath, ANIM_TIME, 10).SetEase(engine::Ease::InOutQuad);
    if (coDelay) StopRoutine(coDelay);
    coDelay = StartRoutine(WaitAndRepeMove());
}

engine::Routine FlyWrapperWindow::WaitAndRepeMove() {
    co_await engine::Seconds(ANIM_TIME + WAIT_TIME);
    // Cleared first because RepeMove stops whatever coDelay refers to, which would be this running
    // routine.
    coDelay = {};
    RepeMove();
}

void FlyWrapperWindow::LogicUpdate() {
    if (!gameObject().activeSelf() || isRecycle) return;
    if (engine::Time::time() - startTime >= REWARD_DISAPPEAR_TIME) {
        // Keeps later ticks from starting the exit again. StopAnim has to precede the exit, or the
        // pending wait could start another hover during it.
        isRecycle = true;
        StopAnim();
        RecycleMove();
    }
}

// Leaves on the side given by dir: -1 leads to x -4. The exit is held in repeTW, so StopAnim
// cancels it too.
void FlyWrapperWindow::RecycleMove() {
    GetMovePath(FixedPos(mFlyRewardTrans->localPosition(), true),
                glm::vec3(spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z), kPathPoints, mPath);
    repeTW = engine::DOLocalPath(*mFlyRewardTrans, mPath, kEnterSeconds, 10)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] { Hide(); });
}

void FlyWrapperWindow::StopAnim() {
    moveTW.Kill();
    repeTW.Kill();
    if (coDelay) StopRoutine(coDelay);
    coDelay = {};
}

void FlyWrapperWindow::Hide() {
    RecycleModels();
    if (FlyMgr::HasInstance()) FlyMgr::Instance()->SetIsShowFly(false);
    StopAnim();
    gameObject().SetActive(false);
}

void FlyWrapperWindow::Recycle() {
    StopAnim();
    RecycleMove();
}

// Also answers during the exit move, since the object stays active until Hide. Hide leaves
// curRewardType alone, so it is still valid for the window.
void FlyWrapperWindow::OnClickReward() {
    if (!IsFlying()) return;
    Hide();
    if (FlyRewardWindow* window = FlyRewardWindow::Instance()) window->OpenWindow(curRewardType);
}

bool FlyWrapperWindow::IsFlying() const { return hasOpen && gameObject().activeSelf(); }

const engine::GameObject* FlyWrapperWindow::ShownRewardModel() const {
    for (const engine::Transform* model : rewardModelList)
        if (model->gameObject().activeSelf()) return &model->gameObject();
    return nullptr;
}
