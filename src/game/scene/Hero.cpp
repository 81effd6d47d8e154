/*
 * Drives one ball view through its states. ReadyFly starts Fly, which waits and moves to the born
 * point; Queue carries the ball on to the factory's entry point, and Physic hands it to the
 * physics engine. In the other states the body is kinematic and moved by code, if at all. Entering
 * Physic sets the record's mCanMerge and leaving it clears the flag. ClearData ends the cycle from
 * any state, dropping the record and recycling the object.
 */
#include "game/scene/Hero.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "framework/pool/ObjectPool.h"
#include "framework/timing/CoDelegator.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/model/ModelSettings.h"
#include "game/scene/CameraMgr.h"
#include "game/scene/CheckPoint.h"
#include "game/scene/DelayClearModel.h"
#include "game/scene/Factory.h"
#include "game/scene/GameViewMgr.h"

#include <glm/geometric.hpp>

namespace Gyrell {

Hero::Hero() {
    // Handler names join a state and a phase. None and Disappear have no SuperUpdate, as they do
    // no work per frame.
    RegisterHandler("None_EnterState", [this] { None_EnterState(); });
    RegisterHandler("Queue_EnterState", [this] { Queue_EnterState(); });
    RegisterHandler("Queue_SuperUpdate", [this] { Queue_SuperUpdate(); });
    RegisterHandler("Queue_ExitState", [this] { Queue_ExitState(); });
    RegisterHandler("Physic_EnterState", [this] { Physic_EnterState(); });
    RegisterHandler("Physic_SuperUpdate", [this] { Physic_SuperUpdate(); });
    RegisterHandler("Physic_ExitState", [this] { Physic_ExitState(); });
    RegisterHandler("Disappear_EnterState", [this] { Disappear_EnterState(); });
    RegisterHandler("Disappear_ExitState", [this] { Disappear_ExitState(); });
    RegisterHandler("Fly_EnterState", [this] { Fly_EnterState(); });
    RegisterHandler("Fly_SuperUpdate", [this] { Fly_SuperUpdate(); });
    RegisterHandler("Fly_ExitState", [this] { Fly_ExitState(); });
}

Hero::~Hero() = default;

void Hero::Awake() {
    if (!mRigidbody) mRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    mRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    // Without a sphere collider the radius keeps its default, and the label is placed by that.
    if (const auto* sphere = gameObject().GetComponent<engine::SphereCollider>()) mRadius = sphere->radius();
}

void Hero::SetData(Factory& baseFactory, HeroInfo& heroInfo) {
    mFactory = &baseFactory;
    mRecord = &heroInfo;
    mID = heroInfo.mHeroID();
    mIsSpecial = heroInfo.mIsSpecialHero();
    // A reused object must forget its last checkpoint, or its new ball would earn nothing there on
    // first touch.
    mScorePoint = nullptr;
    mClearScheduled = false;
}

void Hero::ReadyFly(float delay) {
    mFlyWaitTime = delay;
    ChangeState(HeroState::Fly);
}

void Hero::LateUpdate() {
    // Only a ball someone saw last frame needs its number turned to the camera.
    if (!mLabel || !mRenderer || !mRenderer->isVisible()) return;
    const Tansy::CameraMgr* cameraMgr = Tansy::CameraMgr::IsEnabled() ? Tansy::CameraMgr::Instance() : nullptr;
    const engine::Transform* cam = cameraMgr ? cameraMgr->mCameraTrans() : nullptr;
    if (!cam) return;
    // On the ball's surface on the camera's side, read from the camera, whatever the roll.
    mLabel->SetPosition(transform().position() - cam->forward() * (mRadius * 1.02f));
    mLabel->SetRotation(cam->rotation());
}

void Hero::OnTriggerEnter(engine::Collider& other) { TriggerDoor(other.gameObject()); }
void Hero::OnTriggerStay(engine::Collider& other) { TriggerDoor(other.gameObject()); }

void Hero::TriggerDoor(engine::GameObject& go) {
    if (!go.CompareTag(CheckPoint::kTag)) return;
    CheckPoint* checkPoint = go.GetComponent<CheckPoint>();
    if (!checkPoint) return;
    // Stay events repeat the call every physics step, so only a change of checkpoint pays.
    // Touching A, A, B, A pays A twice. Checkpoints that give no coins are remembered too, and so
    // let the previous one pay again.
    if (checkPoint != mScorePoint) {
        mScorePoint = checkPoint;
        if (checkPoint->mIsTriggerAddCoin) {
            if (mAnimation) mAnimation->Play();
            // Once the record is forgotten the animation still plays, but nothing is credited.
            if (mRecord && mFactory) {
                double gain = mRecord->TriggerAddCoin();
                GameViewMgr::NoteEarn(mRecord->mFactoryInfo().RefFactoryID(), gain);
                mFactory->ShowEarn(mID, gain, glm::vec3(0));
            }
        }
    }
    checkPoint->PlayTrigger();
    // Pushes on every call until the speed reaches mFinalV. With mFinalV 10, a ball at rest gains
    // 3 per call along the checkpoint's forward axis: 3, 6, 9, 12, then no more, other forces
    // aside.
    if (checkPoint->mIsTriggerForce && mRigidbody && glm::length(mRigidbody->velocity()) < checkPoint->mFinalV)
        mRigidbody->AddForce(checkPoint->transform().forward() * (0.3f * checkPoint->mFinalV),
                             engine::ForceMode::VelocityChange);
}

void Hero::ClearData(bool clearInParent) {
    // Comes first because the effect needs the special flag, the id and the position, which the
    // steps below reset or may change.
    if (const ModelSettings* launch = ModelSettings::Published(); mIsSpecial && mID >= 0 && launch)
        DelayClearModel::PlayEffect(launch->ProjectResPath("Hero/StarBurst2D"), transform().position(), 2);
    if (mAnimation) {
        mAnimation->Rewind();
        mAnimation->Stop();
    }
    // The record must still be set here: leaving Physic clears its mCanMerge.
    ChangeState(HeroState::None);
    if (mID >= 0) {
        // Passing this keeps a newer view stored under the same id in the map.
        if (clearInParent && mFactory) mFactory->ClearHero(mID, this);
        mRecord = nullptr;
        mID = -1;
        mIsSpecial = false;
    }
    mClearScheduled = false;
    ObjectPool::Instance().Recycle(gameObject(), true);
    if (mRigidbody) {
        mRigidbody->SetVelocity(glm::vec3(0));
        mRigidbody->SetAngularVelocity(glm::vec3(0));
        mRigidbody->SetPosition(transform().position());
    }
}

// ---- States ----------------------------------------------------------------------------

void Hero::Kinematic() {
    if (mRigidbody) mRigidbody->SetIsKinematic(true);
}

void Hero::Physical() {
    if (mRigidbody) mRigidbody->SetIsKinematic(false);
}

void Hero::MoveTowards(const glm::vec3& target, float maxStep) {
    glm::vec3 p = transform().position();
    glm::vec3 d = target - p;
    float distance = glm::length(d);
    // Lands exactly on the target instead of overshooting: from 10 away with steps of 4, the ball
    // covers 4, 4 and the last 2.
    transform().SetPosition(distance <= maxStep || distance <= 0 ? target : p + d * (maxStep / distance));
}

void Hero::None_EnterState() { Kinematic(); }

void Hero::Queue_EnterState() { Kinematic(); }

void Hero::Queue_SuperUpdate() {
    if (!mFactory) return;
    glm::vec3 entry = mFactory->mFinalPos();
    if (glm::distance(transform().position(), entry) > kArriveDistance) {
        MoveTowards(entry, mBornSpeed * engine::Time::deltaTime());
        return;
    }
    transform().SetPosition(entry);
    // Comes before the velocities are zeroed, so the body is already non-kinematic when they are
    // set.
    ChangeState(HeroState::Physic);
    // Released from rest: the slope sets it rolling.
    if (mRigidbody) {
        mRigidbody->SetVelocity(glm::vec3(0));
        mRigidbody->SetAngularVelocity(glm::vec3(0));
    }
}

void Hero::Queue_ExitState() { Physical(); }

void Hero::Physic_EnterState() {
    Physical();
    if (mRecord) mRecord->mCanMerge = true;
}

void Hero::Physic_SuperUpdate() {
    // A ball at exactly -50 still counts as on the track. The flag keeps later frames from
    // scheduling a second take-down.
    if (mClearScheduled || transform().position().y >= kFallHeight) return;
    // Off the track: taken down after the frame, not during the factory view's walk over its
    // balls. The record lives on, so the factory view makes the ball again at the born point.
    mClearScheduled = true;
    // A handle, not a raw pointer, since the object may be destroyed before the callback runs.
    engine::Handle<Hero> self(this);
    CoDelegator::WaitForEndCall([self] {
        Hero* hero = self.Get();
        // Checked again because the ball may have been cleared, reused or moved to another state
        // since; ClearData and SetData both reset the flag.
        if (hero && hero->mClearScheduled && hero->State() == HeroState::Physic) hero->ClearData(true);
    });
}

void Hero::Physic_ExitState() {
    Physical();
    if (mRecord) mRecord->mCanMerge = false;
}

void Hero::Disappear_EnterState() {
    Kinematic();
    gameObject().SetActive(false);
}

// Leaving the state reactivates the object, so any transition out of Disappear shows the ball
// again.
void Hero::Disappear_ExitState() {
    Physical();
    gameObject().SetActive(true);
}

void Hero::Fly_EnterState() {
    Kinematic();
    mPassTime = 0;
}

void Hero::Fly_SuperUpdate() {
    mPassTime += engine::Time::deltaTime();
    if (mPassTime < mFlyWaitTime || !mFactory) return;
    glm::vec3 born = mFactory->mBornPos();
    // Tested before moving, so a ball that reaches the born point this frame enters Queue on the
    // next.
    if (glm::distance(transform().position(), born) < kArriveDistance) {
        transform().SetPosition(born);
        ChangeState(HeroState::Queue);
        return;
    }
    MoveTowards(born, mBornSpeed * engine::Time::deltaTime());
}

// The change to Queue makes the body kinematic again at once, as the new state's enter follows
// this exit.
void Hero::Fly_ExitState() { Physical(); }

} // namespace Gyrell
