#pragma once

#include "framework/fsm/SXStateMachine.h"
#include "game/scene/HeroState.h"

#include <glm/vec3.hpp>

namespace engine {
class Animation;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
class Transform;
} // namespace engine

namespace Gyrell {

class CheckPoint;
class Factory;
class HeroInfo;

// The view of one ball: a pooled scene object with a rigid body, run by a state machine that
// takes it from the born point through the queue onto the track (Physic), and hides or flies
// it during merges. While rolling it earns at coin checkpoints and is pushed by pushing ones.
//
// The view keeps its ball's id and special flag itself: the model deletes a record before it
// announces a merge or an expiry, so a view must be able to go on (and come down) without it.
class Hero : public Tansy::SXStateMachine<HeroState> {
public:
    Hero();
    ~Hero() override;

    void Awake() override;
    // Keeps the number label upright and turned to the camera while the ball rolls.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Called by the factory view right after taking the object from the pool.
    void SetData(Factory& baseFactory, HeroInfo& heroInfo);
    // A full transition: the old state's exit, then the new state's enter, also into the same state.
    void ChangeState(HeroState heroState) { SetCurrentState(heroState); }
    void ReadyFly(float delay);
    void LogicUpdate() { StateUpdate(); }
    // Takes the view down and returns it to the pool; with clearInParent the factory view's
    // map entry goes too.
    void ClearData(bool clearInParent);
    // A checkpoint touched (on entry and every physics step inside).
    void TriggerDoor(engine::GameObject& go);
    // The model deleted the record: the view no longer reads or writes it.
    void ForgetRecord() { mRecord = nullptr; }

    Factory* mBaseFactory() const { return mFactory; }
    // The record shown; null once forgotten.
    HeroInfo* mHeroInfo() const { return mRecord; }
    int mHeroID() const { return mID; }
    bool mIsSpecialHero() const { return mIsSpecial; }
    HeroState State() const { return currentState().value_or(HeroState::None); }

    engine::Animation* mAnimation = nullptr;  // played when earning; may be empty
    float mBornSpeed = 80;                    // units per second of the queue and fly moves
    float mLadderForce = 1;                   // tuning value, read by nothing
    engine::Rigidbody* mRigidbody = nullptr;
    CheckPoint* mScorePoint = nullptr;        // the last checkpoint touched
    float mPassTime = 0;                      // seconds in Fly
    float mFlyWaitTime = 0;                   // seconds to hang before flying
    engine::Transform* mLabel = nullptr;      // the level number, a child; may be empty

    // Height below which a rolling ball has left the track.
    // The batch group of the balls' level numbers: the factory's "BallLabels" batch draws them
    // all in one call.
    static constexpr int kLabelBatchGroup = 1;
    static constexpr float kFallHeight = -50;
    // Distance at which a kinematic move has arrived.
    static constexpr float kArriveDistance = 0.1f;

private:
    void Kinematic();
    void Physical();
    void MoveTowards(const glm::vec3& target, float maxStep);

    void None_EnterState();
    void Queue_EnterState();
    void Queue_SuperUpdate();
    void Queue_ExitState();
    void Physic_EnterState();
    void Physic_SuperUpdate();
    void Physic_ExitState();
    void Disappear_EnterState();
    void Disappear_ExitState();
    void Fly_EnterState();
    void Fly_SuperUpdate();
    void Fly_ExitState();

    engine::MeshRenderer* mRenderer = nullptr;  // the ball's body
    float mRadius = 0.25f;                      // of the collider, for the label's place
    Factory* mFactory = nullptr;
    HeroInfo* mRecord = nullptr;
    int mID = -1;
    bool mIsSpecial = false;
    bool mClearScheduled = false;  // a fall-off take-down waits for the end of the frame
};

} // namespace Gyrell
