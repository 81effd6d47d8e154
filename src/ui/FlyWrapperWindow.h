#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/rewards/FlyRewardType.h"
#include "ui/BaseWindow.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Button;
class GameObject;
class Transform;
}
struct LGEventShowFlyReward;

// The flyer: opened once at start-up and kept hidden until the flying-reward manager announces
// a flyer. It enters from the side, hovers from target to target (alternating sides every
// 7 s), leaves after 30 s by itself, and opens the reward window when touched.
//
// Positions are given in the flyer plane, 150 units in front of the interface camera
// (FixedPos), which the canvas stands for; the moving part sits at its FixedPos in the
// window and carries one model per reward kind, named like the kind. The window stays open
// for the whole run; only its object is hidden between flyers.
class FlyWrapperWindow : public BaseWindowWrapper<FlyWrapperWindow> {
public:
    static constexpr float ANIM_TIME = 4;               // seconds of one hover move
    static constexpr float WAIT_TIME = 3;               // rest after a hover move
    static constexpr float REWARD_DISAPPEAR_TIME = 30;  // the flyer leaves by itself after this
    static constexpr float kEnterSeconds = 2;           // entry and exit moves
    static constexpr int kPathPoints = 5;

    // Plane to the window's canvas units (reverse false) or back (reverse true): the plane's
    // origin is one unit above the middle of the screen, and the interface camera's
    // 2 × orthographicSize units span the canvas's height.
    static glm::vec3 FixedPos(const glm::vec3& pos, bool reverse);
    // `number` (≥ 1) world points from StartVec to EndVec (plane coordinates) that wiggle
    // up, down, up round 1.2 × StartVec.y, ending exactly at EndVec; written into `out`.
    static void GetMovePath(const glm::vec3& StartVec, const glm::vec3& EndVec, int number,
                            std::vector<glm::vec3>& out);
    // The wiggle of inner point i: up by [0.05, 0.15] for odd i, down by as much for even i.
    static float GetRamdomLength(int i);

    // Places the flyer at the entry point, picks its model and starts the entry move.
    void Show();
    // Returns the ball models to the pool, ends the flyer (the schedule restarts) and hides it.
    void Hide();
    void Reset();
    void RepeMove();
    void RecycleMove();
    void RandomPos();
    void StopAnim();
    // Leaves now along the exit path.
    void Recycle();
    // The flyer was touched: it goes, and the reward window opens for its kind.
    void OnClickReward();

    glm::vec3 spawnPos{4, 0, 0};
    glm::vec3 repePos{2, 3, 0};
    std::array<glm::vec3, 3> posList{glm::vec3{2, 3, 0}, glm::vec3{0, 0, 0}, glm::vec3{2, -3, 0}};
    int dir = 1;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    float startTime = 0;
    bool isRecycle = false;

    // The flyer is on screen (its object shown).
    bool IsFlying() const;
    // The moving part, and the model container child shown for the current kind.
    engine::Transform& FlyRewardTrans() const { return *mFlyRewardTrans; }
    const engine::GameObject* ShownRewardModel() const;

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    // While the flyer is out: it leaves REWARD_DISAPPEAR_TIME seconds after it appeared.
    void LogicUpdate() override;

private:
    void OnShowFlyReward(const LGEventShowFlyReward&);
    engine::Routine WaitAndRepeMove();
    void RecycleModels();
    // Takes `path` from the pool into `container` as an interface-layer model at rest.
    engine::GameObject* TakeModel(const std::string& path, engine::Transform* container);
    engine::Transform& FindOrMakeChild(engine::Transform& parent, const char* childName);

    engine::Transform* mFlyRewardTrans = nullptr;
    engine::Button* btnReward = nullptr;  // null on a template without a view
    std::uint32_t mRewardListener = 0;
    engine::Transform* rewardModelContainer = nullptr;
    engine::Transform* addHeroContainer = nullptr;
    engine::Transform* specialHeroContainer = nullptr;
    std::vector<engine::Transform*> rewardModelList;
    engine::GameObject* mHeroModelOfAdBtn = nullptr;
    engine::GameObject* mSpecialHeroModelOfAdBtn = nullptr;
    engine::Tween moveTW;
    engine::Tween repeTW;
    engine::RoutineHandle coDelay;
    std::vector<glm::vec3> mPath;  // reused by every move
};
