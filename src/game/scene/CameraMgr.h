#pragma once

#include "engine/core/Routine.h"
#include "framework/singleton/SXSingletonBehaviour.h"
#include "framework/util/EnumNames.h"

#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Camera;
class GameObject;
class Texture;
class Transform;
} // namespace engine

namespace Tansy {

// How a drag on the screen acts on the camera.
enum class CtrlMode { None = 0, PlaneXZ = 1, X = 2, Y = 3, Z = 4, RotationFree = 5, RotationY = 6, PlaneXY = 7 };
constexpr auto EnumNamesOf(CtrlMode) {
    return MakeEnumNames<CtrlMode>({{CtrlMode::None, "None"},
                                    {CtrlMode::PlaneXZ, "PlaneXZ"},
                                    {CtrlMode::X, "X"},
                                    {CtrlMode::Y, "Y"},
                                    {CtrlMode::Z, "Z"},
                                    {CtrlMode::RotationFree, "RotationFree"},
                                    {CtrlMode::RotationY, "RotationY"},
                                    {CtrlMode::PlaneXY, "PlaneXY"}});
}

// The scene camera and its twin for scene-space interface. The camera trails a follow point at
// a fixed distance along its own view direction; drags move the follow point inside a box (or
// turn the camera), and the camera glides after it.
class CameraMgr : public SXSingletonBehaviour<CameraMgr> {
public:
    using FuncCanCtrl = std::function<bool()>;

    CameraMgr();
    ~CameraMgr() override;

    // Places the camera at its starting pose, shows the background and starts checking the
    // screen's aspect once a second. Creates a camera and a follow point when the scene has
    // none.
    void Init();
    void LogicUpdate();
    bool CanCtrl() const { return mCanCtrl ? mCanCtrl() : true; }

    engine::Camera* Camera() const { return mCamera; }
    engine::Camera* SceneUICamera() const { return mSceneUICamera; }
    engine::Transform* mCameraTrans() const;
    float mCameraBornDis() const { return _mCameraBornDis; }
    bool IsClosest() const { return _IsClosest; }
    const FuncCanCtrl& CanCtrlPredicate() const { return mCanCtrl; }
    void SetmCanCtrl(FuncCanCtrl canCtrl) { mCanCtrl = std::move(canCtrl); }
    // Shows a background picture (the camera then clears depth only); null shows the colour.
    void SetmBackGround(const engine::Texture* texture);
    void SetmBackGroundColor(const glm::vec4& color);

    void ChangePos(const glm::vec3& pos);
    void ResetPos();
    glm::vec3 PosOfDis(float dis) const;
    // Turns `obj` to face the way the camera faces (floating texts).
    void LookCamera(engine::Transform& obj) const;
    glm::vec3 ScreenToWorldPoint(float x, float y) const;
    void ResetOrth(float orth);
    void ResetFov(float fov);
    void ScaleScene(float multi);
    void ScaleByOrth(float multi);
    void ScaleByDis(float multi);
    void ScaleStaticScene(float multi);
    void ScaleStaticByOrth(float multi);
    void ScaleStaticByDis(float multi);
    void ScaleStaticSceneByDelay(float multi, float delayTime);
    void ForceSetDis(float dis) { mCameraBaseDis = dis; }
    void SetCameraFollow(engine::Transform* follow) { mCameraFollow = follow; }
    void ResetFollow() { mCameraFollow = mBornedCameraFollow; }
    void Shake(float secs, float strength);
    // Compares the screen's aspect with the last one applied and fits the projection.
    void RefreshRatio(bool isForce);

    // Scene values (authored content; the factory view sets mode, box and follow position).
    CtrlMode mCtrlMode = CtrlMode::None;
    bool mIsFixedWidth = true;
    engine::Camera* mSceneUICamera = nullptr;
    engine::Camera* mCamera = nullptr;
    engine::Transform* mCameraFollow = nullptr;
    engine::Transform* mBornedCameraFollow = nullptr;
    bool mOrthographic = false;
    float mOrthographicSize = 8;
    float mFieldOfView = 60;
    glm::vec3 mCameraTargetPos{0};
    float mCameraDis = 20;
    glm::vec3 mCameraEuler{45, 0, 0};
    glm::vec3 CameraHighest{0};
    glm::vec3 CameraBornPos{0};
    glm::vec3 CameraLowest{0};
    float mMoveSensitive = 10;
    float mRotateSensitive = 180;
    float mDampTime = 0.05f;
    float mFollowDelay = 0.1f;
    float mCameraScale = 1;
    float mCameraBaseDis = 0;
    float mCameraDisScale = 1;
    float mCameraBaseOrth = 0;
    float mCameraOrthScale = 1;
    float mCameraStaticScale = 1;
    float mCameraStaticOrthScale = 1;
    float mCameraStaticDisScale = 1;
    float mStandardRatio = 1.778667f;
    float mLastRatio = 0;
    float mCameraBaseFov = 60;
    float mScaleStaticTarget = 1;
    float mDelayTime = 0;

private:
    void FixCamera();
    void DefaultSetBG();
    engine::Routine RefreshRatioEverySecond();
    void MoveStep();
    void RotationStep();
    void StaticZoomStep();
    void TrailingStep();
    void UpdateCloset(bool force);
    bool ClosestLast() const;
    void MoveCameraFollow(float dx, float dy);
    void ChangeCamera();

    const engine::Texture* _mBackGround = nullptr;
    glm::vec4 _mBackGroundColor{1, 0.8f, 0.4f, 1};
    bool _IsClosest = false;
    float _mCameraBornDis = 0;
    glm::vec3 mRefFollowVelocity{0};
    glm::vec3 mLastMousePos{0};
    glm::vec3 mMoveDir{0};
    float mMoveSpeed = 0;
    bool mAutoMove = false;
    float mRefAutoMoveVelocity = 0;
    float mScaleVelocity = 0;
    FuncCanCtrl mCanCtrl;
};

} // namespace Tansy
