/*
 * Keeps the scene objects of one world in step with its data: the track layout, the ball views,
 * merge animations and earn texts, nearly all taken from the object pool. SetData binds the data,
 * builds the layout, sets up the camera and starts a countdown; LogicUpdate then drives merges,
 * balls and countdown in that order, and ClearData takes everything down and recycles the factory
 * itself. _mHeros maps a ball id to its view and is the shared state of most methods. Merged balls
 * leave that map at once and live on in the merge animation until FinishMerge clears them.
 */
#include "game/scene/Factory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/ObjectPool.h"
#include "framework/timing/CountDown.h"
#include "game/model/DataMgr.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelSettings.h"
#include "game/scene/CameraMgr.h"
#include "game/scene/FxEarnProxy.h"
#include "game/scene/Hero.h"
#include "game/scene/Layout.h"
#include "game/scene/MergeAnimProxy.h"
#include "game/scene/SceneTemplates.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace Gyrell {
namespace {

// Scene layer of ball objects.
constexpr int kBallLayer = 7;
constexpr const char* kEarnTextPath = "Particle/CoinFlyTxt";
// Initial capacity only, not a limit; more texts than this make the list grow.
constexpr std::size_t kEarnTextReserve = 128;

void SetLayerRecursively(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::Transform* child : go.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

// The launcher's tuning, or null without a launcher (the views' own defaults apply then).
const ModelSettings* Launcher() { return ModelSettings::Published(); }

// Null while no camera manager is enabled, so callers test the result before use.
Tansy::CameraMgr* Camera() { return Tansy::CameraMgr::IsEnabled() ? Tansy::CameraMgr::Instance() : nullptr; }

std::string ProjectPath(std::string_view path) {
    const ModelSettings* launch = Launcher();
    return launch ? launch->ProjectResPath(path) : "Gyrell/" + std::string(path);
}

// Each missing template is reported once per process, with what asked for it first.
void ReportMissing(const std::string& path, const std::string& what) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) engine::Log::Error(what);
}

} // namespace

Factory::Factory() { earnProxyList.reserve(kEarnTextReserve); }

Factory::~Factory() = default;

// ---- Positions -------------------------------------------------------------------------

glm::vec3 Factory::mBornPos() const { return mBornTrans ? mBornTrans->position() : transform().position(); }

// The layout's own end point wins over the factory's, so a changed layout can move the goal; the
// factory's position is the last resort.
glm::vec3 Factory::mFinalPos() const {
    if (_mLayout && _mLayout->mFinalTrans) return _mLayout->mFinalTrans->position();
    return mFinalTrans ? mFinalTrans->position() : transform().position();
}

// Worked out from the camera at each call, so two calls differ if the camera has moved between
// them. Without a camera, merges take place at the birth point.
glm::vec3 Factory::mMergePos() const {
    const ModelSettings* launch = Launcher();
    Tansy::CameraMgr* camera = Camera();
    float distance = launch ? launch->mDisForMerge : 10;
    return camera ? camera->PosOfDis(distance) : mBornPos();
}

// ---- Building and taking down ------------------------------------------------------------

void Factory::SetData(FactoryInfo& factoryInfo) {
    engine::Log::Info(fmt::format("Factory SetData _factoryInfo:{0}", factoryInfo.RefFactoryID()));
    // Set before the calls below, because CreateLayoutView and RefreshBannerLayout do nothing
    // without it. The pointer is borrowed, so the record must outlive the binding that ClearData
    // ends.
    _mFacInfo = &factoryInfo;
    CreateLayoutView();
    gameObject().SetActive(true);
    // The new-world window belongs to the interface; it follows the factory's lock flag itself.
    if (Tansy::CameraMgr* camera = Camera()) camera->SetmBackGround(mBackGroundTex);
    RefreshBannerLayout();
    // The callback holds `this`; the factory owns the countdown and ClearData destroys it, so it
    // does not tick for a recycled factory.
    mCountDown = std::make_unique<Tansy::CountDown>(mBornInterval, [this] { FixedLogicUpdate(); });
}

void Factory::ClearData() {
    engine::Log::Info(fmt::format("BaseFactory ClearData FactoryID {0} mHeros {1}",
                                  _mFacInfo ? _mFacInfo->RefFactoryID() : 0, _mHeros.size()));
    // Dropped first, so that CreateHeroView, AddHeroView and CreateLayoutView return early if
    // something calls them during the teardown.
    _mFacInfo = nullptr;
    ClearHeros();
    // Walks a copy, because HideEarn erases from earnProxyList and would break the loop if a text
    // reported itself gone while being cleared.
    std::vector<IFlyTxtChild*> texts = earnProxyList;
    for (IFlyTxtChild* text : texts) text->ClearData();
    earnProxyList.clear();
    for (auto& anim : mBallMergeAnims) anim->ClearData();
    mBallMergeAnims.clear();
    mFinishedAnims.clear();
    ClearLayoutView();
    mCountDown.reset();
    // Last, since this gives the factory's own object back to the pool.
    ObjectPool::Instance().Recycle(gameObject(), true);
}

void Factory::LogicUpdate() {
    // Goes backwards because an animation that ends erases itself from the list through
    // FinishMerge. With three entries, erasing index 2 leaves 1 and 0 where they were; going
    // forwards would skip one. The check inside covers a tick that removes more than its own
    // entry.
    for (std::size_t i = mBallMergeAnims.size(); i-- > 0;) {
        if (i >= mBallMergeAnims.size()) continue;
        mBallMergeAnims[i]->LogicUpdate();
    }
    mFinishedAnims.clear();
    for (auto& [id, hero] : _mHeros) hero->LogicUpdate();
    if (mCountDown) mCountDown->Tick();
}

// ---- Ball views ----------------------------------------------------------------------------

void Factory::CreateHeroView() {
    if (!_mFacInfo) return;
    for (const auto& record : _mFacInfo->mHeros()) {
        if (_mHeros.contains(record->mHeroID())) continue;
        if (Hero* hero = GenHero(*record)) hero->ChangeState(HeroState::Queue);
        return;
    }
}

// Tries the ball's own template and falls back to the plain one. An object that loads but carries
// no Hero goes back to the pool before the fallback is taken, so it is not left in the scene.
engine::GameObject* Factory::TakeBallObject(HeroInfo& heroInfo) {
    std::string path = heroInfo.TemplatePath();
    engine::GameObject* go = ObjectPool::Instance().Get(path, &transform(), true);
    if (go && go->GetComponent<Hero>()) return go;
    if (go) ObjectPool::Instance().Recycle(*go, true);
    const auto& row = heroInfo.mRefHero();
    ReportMissing(path, fmt::format("Factory: no ball template \"{0}\" for ball {1} of level {2} in world {3} "
                              "(Refdata/Hero row {4}); a plain ball stands in",
                              path, heroInfo.mHeroID(), heroInfo.mLevel(), _mFacInfo ? _mFacInfo->RefFactoryID() : 0,
                              row ? std::to_string(row->HeroID()) : std::string("missing")));
    return ObjectPool::Instance().Get(kFallbackHeroPath, &transform(), true);
}

// Sets up a view but leaves its state to the caller: Queue for a normal birth, Fly for an added
// ball, Disappear for the result of a merge. It overwrites any entry with the same id, so callers
// first check that the id is free or clear the old view.
Hero* Factory::GenHero(HeroInfo& heroInfo) {
    engine::GameObject* go = TakeBallObject(heroInfo);
    if (!go) return nullptr;
    // A pooled object can still carry the pose and scale of its last use, so all three are reset.
    go->transform().SetPosition(mBornPos());
    go->transform().SetEulerAngles(glm::vec3(0));
    go->transform().SetLocalScale(glm::vec3(1));
    SetLayerRecursively(*go, kBallLayer);
    Hero* hero = go->GetComponent<Hero>();
    // Entered before SetData, so a lookup by id made from there already finds this view.
    _mHeros[heroInfo.mHeroID()] = hero;
    hero->SetData(*this, heroInfo);
    return hero;
}

void Factory::PlayMergeEffect() {
    if (!mMergeEffect) return;
    mMergeEffect->transform().SetPosition(mMergePos());
    mMergeEffect->Play();
}

// Shows a ball that appears at the merge point and flies in, instead of queueing at the birth
// point. An id that already has a view is left alone.
void Factory::AddHeroView(int heroID) {
    if (_mHeros.contains(heroID) || !_mFacInfo) return;
    HeroInfo* record = _mFacInfo->HeroOfID(heroID);
    if (!record) return;
    Hero* hero = GenHero(*record);
    if (!hero) return;
    PlayMergeEffect();
    // Replaces the birth position that GenHero has just set.
    hero->transform().SetPosition(mMergePos());
    const ModelSettings* launch = Launcher();
    // Set before the state change, so the wait is in place when Fly is entered.
    hero->mFlyWaitTime = launch ? launch->mMergeEffectTime : 0.5f;
    hero->ChangeState(HeroState::Fly);
}

// Runs in three steps: take the merged views out of the map, create the new ball in the Disappear
// state, then start an animation whose end calls FinishMerge. With dels {4, 5, 6} and new id 4,
// the old view 4 leaves the map first, so the new ball can use the id while the old one is still
// flying.
void Factory::OnMergeHero(int newHeroID, const std::vector<int>& dels) {
    std::vector<Hero*> merged;
    std::vector<engine::Transform*> balls;
    for (int id : dels) {
        auto it = _mHeros.find(id);
        // A record whose view has not been created yet has nothing to animate. One such id among
        // three logs "mergeHeros 2 dels 3" below, and the merge goes on with two balls.
        if (it == _mHeros.end()) continue;
        Hero* hero = it->second;
        _mHeros.erase(it);
        // The model has already deleted the record.
        hero->ForgetRecord();
        hero->ChangeState(HeroState::None);
        merged.push_back(hero);
        balls.push_back(&hero->transform());
    }
    if (merged.size() != 3) engine::Log::Error(fmt::format("mergeHeros {0} dels {1}", merged.size(), dels.size()));

    Hero* newHero = nullptr;
    if (HeroInfo* record = _mFacInfo ? _mFacInfo->HeroOfID(newHeroID) : nullptr) {
        // With place ids the new ball may take the id of a merged one; that view left the map above.
        if (Hero* stale = GetHeroViewWithID(newHeroID)) {
            stale->ForgetRecord();
            stale->ClearData(true);
        }
        newHero = GenHero(*record);
        if (newHero) {
            newHero->transform().SetPosition(mMergePos());
            newHero->ChangeState(HeroState::Disappear);
        }
    }

    const ModelSettings* launch = Launcher();
    Tansy::CameraMgr* camera = Camera();
    // `balls` is moved into the animation, while `merged` is copied into the callback, which needs
    // the views again at the end. Without a launcher the animation keeps its own default timings.
    auto anim = std::make_unique<MergeAnimProxy>(
        std::move(balls), nullptr,
        [this, merged, newHero](MergeAnimProxy& self) { FinishMerge(self, merged, newHero); });
    if (launch) {
        anim->mAnimTimeStep1 = launch->mMergeFlyTime;
        anim->mAnimTimeStep2 = launch->mMergeRotationTime;
        anim->mRotationDis = launch->mMergeRadius;
        anim->mRotationSpeed = launch->mRotationAngles;
    }
    // Fixed here for the whole flight; the burst in FinishMerge asks for the merge point again.
    anim->mTarget = mMergePos();
    if (camera && camera->mCameraTrans()) {
        // Turning about the viewing direction makes the circle face the camera, and the start
        // direction is the right of the screen.
        anim->mRotationAxis = camera->mCameraTrans()->forward();
        anim->mRotationStartDir = camera->mCameraTrans()->right();
    }
    // Called once the timings, target and axes are set.
    anim->BuildData();
    mBallMergeAnims.push_back(std::move(anim));
}

void Factory::FinishMerge(MergeAnimProxy& anim, std::vector<Hero*> merged, Hero* newHero) {
    // These views left _mHeros in OnMergeHero, so only the animation's callback still refers to
    // them.
    for (Hero* hero : merged) hero->ClearData(false);
    auto it = std::find_if(mBallMergeAnims.begin(), mBallMergeAnims.end(),
                           [&](const auto& held) { return held.get() == &anim; });
    if (it != mBallMergeAnims.end()) {
        // Kept alive until the tick that is running it has returned.
        mFinishedAnims.push_back(std::move(*it));
        // Erases an empty pointer. Without the move above, this would destroy the animation while
        // its callback is still running.
        mBallMergeAnims.erase(it);
    }
    PlayMergeEffect();
    // The new ball is still the view of its id unless something replaced it meanwhile.
    if (newHero && GetHeroViewWithID(newHero->mHeroID()) == newHero) {
        const ModelSettings* launch = Launcher();
        newHero->mFlyWaitTime = launch ? launch->mMergeEffectTime : 0.5f;
        newHero->ChangeState(HeroState::Fly);
    }
}

void Factory::OnReloadHero(int heroID, bool /*isCreate*/) {
    engine::Log::Info(fmt::format("OnReloadRunner mHeroID {0} ", heroID));
    const HeroInfo* record = _mFacInfo ? _mFacInfo->HeroOfID(heroID) : nullptr;
    if (Hero* hero = GetHeroViewWithID(heroID)) {
        // An expired special ball's record is gone already.
        if (!record || hero->mHeroInfo() != record) hero->ForgetRecord();
        hero->ClearData(true);
        // Passing the view limits this to its own entry: if ClearData has already removed it, or
        // another view has taken the id, nothing is erased.
        ClearHero(heroID, hero);
    }
    // With isCreate the record lives on without a view, so the creation timer makes it again,
    // one ball a second like every record without a view. (A merge that raises the summon level
    // upgrades every ball at once; made here, all of them would reach the entry in the same
    // frame, land on each other and be thrown off the track.)
}

void Factory::ClearHeros() {
    // Collected first, because clearing a ball may lead to ClearHero, which erases from the map
    // and would invalidate a loop over it.
    std::vector<Hero*> views;
    views.reserve(_mHeros.size());
    for (auto& [id, hero] : _mHeros) views.push_back(hero);
    for (Hero* hero : views) hero->ClearData(true);
    _mHeros.clear();
}

// With a view given, the entry goes only if it still points to that view, so a late call from an
// old ball cannot remove its successor. With null, whatever holds the id is removed.
void Factory::ClearHero(int heroID, const Hero* view) {
    auto it = _mHeros.find(heroID);
    if (it != _mHeros.end() && (!view || it->second == view)) _mHeros.erase(it);
}

Hero* Factory::GetHeroViewWithID(int heroPos) const {
    auto it = _mHeros.find(heroPos);
    return it == _mHeros.end() ? nullptr : it->second;
}

// ---- Layout --------------------------------------------------------------------------------

void Factory::CreateLayoutView() {
    if (_mLayout || !_mFacInfo) return;
    engine::Log::Info(fmt::format("CreateLayoutView level {0}", _mFacInfo->mLayoutLevel()));
    std::string path = ProjectPath("Layout/" + _mFacInfo->mLayoutTemplateName());
    engine::GameObject* go = ObjectPool::Instance().Get(path, mLayoutContainer ? mLayoutContainer : &transform(), true);
    Layout* layout = go ? go->GetComponent<Layout>() : nullptr;
    if (!layout) {
        if (go) ObjectPool::Instance().Recycle(*go, true);
        ReportMissing(path, fmt::format("Factory: no layout template \"{0}\" for world {1} level {2} (Refdata/Layout); "
                                  "the fallback track stands in",
                                  path, _mFacInfo->RefFactoryID(), _mFacInfo->mLayoutLevel()));
        go = ObjectPool::Instance().Get(kFallbackLayoutPath, mLayoutContainer ? mLayoutContainer : &transform(), true);
        layout = go ? go->GetComponent<Layout>() : nullptr;
    }
    if (!layout) return;
    // Stored before SetData, so mFinalPos already answers with the new layout's end point if it is
    // asked for from there.
    _mLayout = layout;
    _mLayout->SetData(*this);
    _mLayout->OnUpgrade();
}

void Factory::ClearLayoutView() {
    if (!_mLayout) return;
    _mLayout->ClearData();
    _mLayout = nullptr;
}

void Factory::OnReloadLayout() {
    engine::Log::Info("OnReloadLayout");
    // Has to come first: CreateLayoutView returns at once while the old layout is still held.
    ClearLayoutView();
    CreateLayoutView();
    RefreshBannerLayout();
}

// Sets the drag mode, the box that limits the follow point, and the starting position. It depends
// on the extended-layout flag, so it runs again after a layout reload.
void Factory::RefreshBannerLayout() {
    Tansy::CameraMgr* camera = Camera();
    if (!camera || !_mFacInfo) return;
    const glm::vec3 base(kFrameX, kFrameY, 0);
    if (!_mFacInfo->mIsExtLayout()) {
        camera->mCtrlMode = Tansy::CtrlMode::PlaneXZ;
        // Equal corners make a box of no size, which leaves a drag no room to move the view.
        camera->CameraHighest = camera->CameraLowest = base;
        camera->ChangePos(base);
    } else if (_mFacInfo->mRefFactory().Index() % 5 == 2) {
        camera->mCtrlMode = Tansy::CtrlMode::PlaneXY;
        camera->CameraHighest = base + glm::vec3(0, kExtPan / 2, 0);
        camera->CameraLowest = base - glm::vec3(0, kExtPan / 2, 0);
        camera->ChangePos(base);
    } else {
        camera->mCtrlMode = Tansy::CtrlMode::PlaneXZ;
        camera->CameraHighest = base + glm::vec3(kExtPan, 0, 0);
        camera->CameraLowest = base;
        camera->ChangePos(camera->CameraHighest);
    }
}

// ---- Earn texts ------------------------------------------------------------------------------

void Factory::ShowEarn(int heroID, double gain, const glm::vec3& offset) {
    Hero* hero = GetHeroViewWithID(heroID);
    const DataMgr* dataMgr = DataMgr::IsEnabled() ? DataMgr::Instance() : nullptr;
    if (!hero || !dataMgr || !dataMgr->mIsShowFlyTxt) return;
    engine::GameObject* go = ObjectPool::Instance().Get(kEarnTextPath, nullptr, false);
    if (!go) return;
    // The random direction scatters the texts, so that gains in quick succession do not cover each
    // other.
    go->transform().SetPosition(hero->transform().position() + dataMgr->FlyEarnTxtOffset +
                                engine::Random::onUnitSphere() * dataMgr->FlyEarnTxtRandom + offset);
    int layoutLevel = _mFacInfo ? _mFacInfo->mLayoutLevel() : 1;
    // Level 1 uses the base scale alone; level 3 adds the per-level step twice.
    float scale = dataMgr->FlyTxtBaseScale + dataMgr->FlyTxtMultiByLevel * static_cast<float>(layoutLevel - 1);
    go->transform().SetLocalScale(glm::vec3(scale));
    if (Tansy::CameraMgr* camera = Camera()) camera->LookCamera(go->transform());
    FxEarnProxy* text = go->GetComponent<FxEarnProxy>();
    if (!text) text = &go->AddComponent<FxEarnProxy>();
    text->SetData(gain, this);
    IFlyTxtChild* child = text;
    // The pool can hand out a text that is still listed, and a second entry would outlive the
    // single erase in HideEarn.
    if (std::find(earnProxyList.begin(), earnProxyList.end(), child) == earnProxyList.end()) earnProxyList.push_back(child);
}

// Forgets the text without recycling it, and ignores one that is not listed. The upcast is needed
// because the list holds interface pointers.
void Factory::HideEarn(FxEarnProxy& fxEarnProxy) {
    IFlyTxtChild* child = &fxEarnProxy;
    auto it = std::find(earnProxyList.begin(), earnProxyList.end(), child);
    if (it != earnProxyList.end()) earnProxyList.erase(it);
}

} // namespace Gyrell
