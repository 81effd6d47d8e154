/*
 * Keeps a main camera and a scene-interface camera at a distance behind a follow point. Drags move
 * that point or turn the camera, and the last step of each LogicUpdate eases the camera towards
 * the point minus its forward direction times the distance. Zoom is a product of scale factors on
 * a base value: an orthographic camera takes it through RefreshRatio as view size, a perspective
 * one through TrailingStep as distance. Init records the base values, so it has to run before any
 * of this.
 */
#include "game/scene/CameraMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "framework/util/Util.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace Tansy {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

std::string VecText(const glm::vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// The result is not normalised: a camera looking 60 degrees down gives a flat forward of length
// 0.5, so drags along it move half as far.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

} // namespace

CameraMgr::CameraMgr() = default;
CameraMgr::~CameraMgr() = default;

engine::Transform* CameraMgr::mCameraTrans() const { return mCamera ? &mCamera->transform() : nullptr; }

void CameraMgr::Init() {
    // The scene normally brings the cameras and the follow point; a bare scene gets defaults.
    if (!mCamera) {
        engine::GameObject& cam = gameObject().scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        mCamera = &cam.AddComponent<engine::Camera>();
    }
    if (!mSceneUICamera) {
        engine::GameObject& ui = gameObject().scene().CreateObject("SceneUICamera");
        // As a child with no offset of its own, the second camera follows every move and turn of
        // the main one.
        ui.transform().SetParent(&mCamera->transform(), false);
        mSceneUICamera = &ui.AddComponent<engine::Camera>();
        mSceneUICamera->SetClearFlags(engine::CameraClearFlags::Depth);
        mSceneUICamera->SetDepth(mCamera->depth() + 1);
        // The twin draws the scene-space interface only, over the scene the camera drew: with
        // the default mask of every layer it would draw the whole scene a second time, and its
        // see-through objects (texts, effects) twice over each other.
        const std::uint32_t sceneUi = 1u << static_cast<int>(LayerEnums::SceneUI);
        mSceneUICamera->SetCullingMask(sceneUi);
        mCamera->SetCullingMask(mCamera->cullingMask() & ~sceneUi);
    }
    if (!mCameraFollow) mCameraFollow = &gameObject().scene().CreateObject("CameraFollow").transform();

    // Pushes the configured fields into both cameras first, because the base values below are read
    // back from them.
    FixCamera();
    mBornedCameraFollow = mCameraFollow;
    mOrthographic = mCamera->orthographic();
    mOrthographicSize = mCamera->orthographicSize();
    // The start position is kept as the place ResetPos returns to.
    CameraBornPos = mCameraTargetPos;
    _mCameraBornDis = mCameraBaseDis = mCameraDis;
    mCameraBaseOrth = mCamera->orthographicSize();
    mCameraBaseFov = mCamera->fieldOfView();
    DefaultSetBG();
    // RefreshRatio calculates from the base size and field of view, so the routine starts after
    // they are set.
    StartRoutine(RefreshRatioEverySecond());
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    engine::Log::Info(fmt::format("CameraMgr init ratio {} {}/{}", h / w, engine::Screen::height(),
                                  engine::Screen::width()));
}

void CameraMgr::FixCamera() {
    for (engine::Camera* cam : {mCamera, mSceneUICamera}) {
        cam->SetOrthographic(mOrthographic);
        cam->SetFieldOfView(mFieldOfView);
        cam->SetOrthographicSize(mOrthographicSize);
    }
    mCameraFollow->SetLocalPosition(mCameraTargetPos);
    mCamera->transform().SetEulerAngles(mCameraEuler);
    mCameraBaseDis = mCameraDis;
    // The rotation has to be set before this line, since forward depends on it. Looking straight
    // down at a distance of 10 puts the camera 10 units above the point.
    mCamera->transform().SetPosition(mCameraFollow->position() - mCamera->transform().forward() * mCameraDis);
}

// A stored texture wins over the stored colour.
void CameraMgr::DefaultSetBG() {
    if (_mBackGround) SetmBackGround(_mBackGround);
    else SetmBackGroundColor(_mBackGroundColor);
}

void CameraMgr::SetmBackGround(const engine::Texture* texture) {
    _mBackGround = texture;
    if (!texture) {
        SetmBackGroundColor(_mBackGroundColor);
        return;
    }
    // Without a camera the choice is just remembered; Init applies it later through DefaultSetBG.
    if (!mCamera) return;
    mCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    mCamera->SetBackgroundTexture(texture);
}

void CameraMgr::SetmBackGroundColor(const glm::vec4& color) {
    _mBackGroundColor = color;
    if (!mCamera) return;
    mCamera->SetBackgroundTexture(nullptr);
    mCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    mCamera->SetBackgroundColor(color);
}

// Polls the screen, so a resize or rotation is picked up about a second later at the latest while
// frames run normally.
engine::Routine CameraMgr::RefreshRatioEverySecond() {
    for (;;) {
        RefreshRatio(false);
        co_await engine::Seconds(1);
    }
}

void CameraMgr::RefreshRatio(bool isForce) {
    if (!mCamera) return;
    float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    // The ratio alone cannot show that a scale factor changed, so the zoom setters pass isForce to
    // get past this check.
    if (r == mLastRatio && !isForce) return;
    mLastRatio = r;
    bool taller = mIsFixedWidth && r > mStandardRatio;
    if (mCamera->orthographic()) {
        float size = mCameraBaseOrth * mCameraStaticOrthScale * mCameraOrthScale;
        // Growing the view height with the ratio keeps the visible width: at a standard ratio of
        // 1.5 and a screen ratio of 2, a size of 6 becomes 8.
        if (taller) size *= r / mStandardRatio;
        if (size != mOrthographicSize) ResetOrth(size);
    } else {
        float fov = mCameraBaseFov;
        // Width is kept by scaling the tangent of the half angle, not the angle itself: 60 degrees
        // on a screen 4/3 taller than standard becomes about 75.
        if (taller) fov = glm::degrees(2 * std::atan(r / mStandardRatio * std::tan(glm::radians(fov) / 2)));
        if (fov != mFieldOfView) ResetFov(fov);
    }
}

void CameraMgr::ResetOrth(float orth) {
    mOrthographicSize = orth;
    for (engine::Camera* cam : {mCamera, mSceneUICamera})
        if (cam) cam->SetOrthographicSize(orth);
}

void CameraMgr::ResetFov(float fov) {
    mFieldOfView = fov;
    for (engine::Camera* cam : {mCamera, mSceneUICamera})
        if (cam) cam->SetFieldOfView(fov);
}

// The order matters: input and zoom settle this frame's point and scale before TrailingStep places
// the camera from them.
void CameraMgr::LogicUpdate() {
    if (!mCamera || !mCameraFollow) return;
    if (mCtrlMode == CtrlMode::RotationFree || mCtrlMode == CtrlMode::RotationY) RotationStep();
    else if (mCtrlMode != CtrlMode::None) MoveStep();
    StaticZoomStep();
    TrailingStep();
}

// True while the point is more than 6 units below its upper limit on the one controlled axis; with
// a limit of 20 that is below 14. Plane and rotation modes have no single axis and give false.
bool CameraMgr::ClosestLast() const {
    int axis = mCtrlMode == CtrlMode::X ? 0 : mCtrlMode == CtrlMode::Y ? 1 : mCtrlMode == CtrlMode::Z ? 2 : -1;
    if (axis < 0) return false;
    return mCameraFollow->localPosition()[axis] < CameraHighest[axis] - 6;
}

void CameraMgr::UpdateCloset(bool) { _IsClosest = ClosestLast(); }

void CameraMgr::MoveStep() {
    UpdateCloset(false);
    float dt = engine::Time::deltaTime();
    if (CanCtrl()) {
        glm::vec3 pointer(engine::Input::pointerPosition(), 0);
        // Starting from the press position keeps the first drag step from jumping by the distance
        // to the previous touch.
        if (engine::Input::GetPointerDown()) mLastMousePos = pointer;
        // The drag speed is divided by dt, so a frame of zero length, as when time is stopped,
        // must be skipped.
        if (engine::Input::GetPointer() && dt > 0) {
            float width = static_cast<float>(engine::Screen::width());
            // Negated so the scene follows the finger. A drag of 54 px right on a 1080 px screen
            // with sensitivity 10 and dt 0.02 gives -25 units per second, and ChangeCamera's
            // factor dt turns that into -0.5 units.
            glm::vec3 d = -(pointer - mLastMousePos) / width * mMoveSensitive / dt;
            MoveCameraFollow(d.x, d.y);
            mLastMousePos = pointer;
        }
        if (engine::Input::GetPointerUp()) mAutoMove = true;
    }
    // Outside the CanCtrl check, so a glide already under way runs on when control is taken away.
    // It fades the last drag speed and ends below 0.1.
    if (mAutoMove) {
        mMoveSpeed = Util::SmoothDampValue(mMoveSpeed, 0, mRefAutoMoveVelocity, mDampTime, kInfinity, dt);
        if (mMoveSpeed < 0.1f) mAutoMove = false;
        else ChangeCamera();
    }
}

void CameraMgr::MoveCameraFollow(float dx, float dy) {
    const engine::Transform& cam = mCamera->transform();
    glm::vec3 right = Flat(cam.right());
    glm::vec3 forward = Flat(cam.forward());
    glm::vec3 up(0, 1, 0);
    glm::vec3 motion(0);
    switch (mCtrlMode) {
    case CtrlMode::X: motion = right * dx; break;
    case CtrlMode::Y: motion = up * dy; break;
    case CtrlMode::Z: motion = forward * dy; break;
    case CtrlMode::PlaneXZ: motion = right * dx + forward * dy; break;
    case CtrlMode::PlaneXY: motion = right * dx + up * dy; break;
    default: break;
    }
    // Speed and direction are stored apart so the glide can fade one and keep the other: a motion
    // of (3, 0, 4) is speed 5 along (0.6, 0, 0.8).
    mMoveSpeed = glm::length(motion);
    // A motion near zero has no usable direction, and dividing by its length could give NaN.
    mMoveDir = mMoveSpeed > 1e-5f ? motion / mMoveSpeed : glm::vec3(0);
    ChangeCamera();
}

void CameraMgr::ChangeCamera() {
    mCameraFollow->SetPosition(mCameraFollow->position() + mMoveDir * mMoveSpeed * engine::Time::deltaTime());
    // The move is made in world space but the limits apply to the local position, so they shift
    // with the point's parent. Each lowest value must not exceed its highest, or the clamp is
    // undefined.
    mCameraFollow->SetLocalPosition(glm::clamp(mCameraFollow->localPosition(), CameraLowest, CameraHighest));
}

void CameraMgr::RotationStep() {
    if (!CanCtrl()) return;
    glm::vec3 pointer(engine::Input::pointerPosition(), 0);
    if (engine::Input::GetPointerDown()) mLastMousePos = pointer;
    if (!engine::Input::GetPointer()) return;
    float width = static_cast<float>(engine::Screen::width());
    // The drag is measured as a share of the screen width and yields degrees: half the width at
    // sensitivity 180 turns by 90.
    float dx = mRotateSensitive * (pointer.x - mLastMousePos.x) / width;
    float dy = mRotateSensitive * (pointer.y - mLastMousePos.y) / width;
    mLastMousePos = pointer;
    engine::Transform& cam = mCamera->transform();
    if (mCtrlMode == CtrlMode::RotationFree) {
        glm::quat turn = glm::angleAxis(glm::radians(dx), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(-dy), glm::vec3(1, 0, 0));
        // Multiplying on the right turns about the camera's own axes, not the world's.
        cam.SetRotation(cam.rotation() * turn);
    } else {
        // Pitch stays as stored and roll is forced to 0. Adding 360 keeps the remainder from going
        // negative: a yaw of 5 turned by -10 becomes 355.
        cam.SetEulerAngles({mCameraEuler.x, std::fmod(cam.eulerAngles().y + dx + 360, 360.0f), 0});
    }
}

void CameraMgr::StaticZoomStep() {
    if (mCameraStaticScale == mScaleStaticTarget) return;
    float next = Util::SmoothDampValue(mCameraStaticScale, mScaleStaticTarget, mScaleVelocity, mDelayTime, kInfinity,
                                       engine::Time::deltaTime());
    // Smoothing approaches its target ever more slowly; snapping within 0.01 ends the zoom and
    // lets the first check stop later frames.
    if (std::abs(next - mScaleStaticTarget) < 0.01f) next = mScaleStaticTarget;
    if (next == mCameraStaticScale) return;
    mCameraStaticScale = next;
    if (mCamera->orthographic()) {
        mCameraStaticOrthScale = next;
        RefreshRatio(true);
    } else {
        mCameraStaticDisScale = next;
    }
}

void CameraMgr::TrailingStep() {
    engine::Transform& cam = mCamera->transform();
    // A base of 20 with factors 0.5 and 1.5 gives a distance of 15.
    float dis = mCameraBaseDis * mCameraStaticDisScale * mCameraDisScale;
    glm::vec3 desired = mCameraFollow->position() - cam.forward() * dis;
    glm::vec3 pos = cam.position();
    if (glm::length(pos - desired) >= 0.01f) {
        float dt = engine::Time::deltaTime();
        for (int i = 0; i < 3; ++i)
            pos[i] = Util::SmoothDampValue(pos[i], desired[i], mRefFollowVelocity[i], mFollowDelay, kInfinity, dt);
        cam.SetPosition(pos);
    } else {
        // Close enough to snap, which ends the endless last bit of smoothing.
        cam.SetPosition(desired);
    }
    // Written back so the fields mirror the live camera; RotationStep takes its fixed pitch from
    // mCameraEuler.
    mCameraTargetPos = mCameraFollow->localPosition();
    mCameraDis = dis;
    mCameraEuler = cam.eulerAngles();
}

// Moves the follow point without applying the limits; the camera itself eases there in the
// following updates.
void CameraMgr::ChangePos(const glm::vec3& pos) {
    engine::Log::Info("CamraMgr ChangePos:" + VecText(pos));
    if (mCameraFollow) mCameraFollow->SetLocalPosition(pos);
}

void CameraMgr::ResetPos() {
    engine::Log::Info("CamraMgr ResetPos");
    if (mCameraFollow) mCameraFollow->SetLocalPosition(CameraBornPos);
}

glm::vec3 CameraMgr::PosOfDis(float dis) const {
    const engine::Transform& cam = mCamera->transform();
    return cam.position() + cam.forward() * dis;
}

void CameraMgr::LookCamera(engine::Transform& obj) const {
    const engine::Transform& cam = mCamera->transform();
    obj.SetRotation(Util::UpForwardQuat(cam.up(), cam.forward(), false));
}

glm::vec3 CameraMgr::ScreenToWorldPoint(float x, float y) const {
    // The depth handed over is the base distance, without the zoom factors.
    return mCamera->ScreenToWorldPoint({x, y, mCameraBaseDis});
}

// An orthographic camera changes size at once, while a perspective one gets a new distance that
// TrailingStep eases into.
void CameraMgr::ScaleScene(float multi) {
    if (multi == mCameraScale) return;
    mCameraScale = multi;
    if (mCamera && mCamera->orthographic()) {
        mCameraOrthScale = multi;
        RefreshRatio(true);
    } else {
        mCameraDisScale = multi;
    }
}

void CameraMgr::ScaleStaticScene(float multi) {
    if (multi == mCameraStaticScale) return;
    mCameraStaticScale = multi;
    if (mCamera && mCamera->orthographic()) {
        mCameraStaticOrthScale = multi;
        RefreshRatio(true);
    } else {
        mCameraStaticDisScale = multi;
    }
}

void CameraMgr::ScaleByOrth(float multi) {
    mCameraOrthScale = multi;
    RefreshRatio(true);
}

void CameraMgr::ScaleStaticByOrth(float multi) {
    mCameraStaticOrthScale = multi;
    RefreshRatio(true);
}

// No refresh is needed, because TrailingStep reads the distance factors on every update.
void CameraMgr::ScaleByDis(float multi) { mCameraDisScale = multi; }
void CameraMgr::ScaleStaticByDis(float multi) { mCameraStaticDisScale = multi; }

// Sets just the target; StaticZoomStep does the zooming frame by frame. The delay also becomes the
// camera's follow delay and stays so after the zoom has finished.
void CameraMgr::ScaleStaticSceneByDelay(float multi, float delayTime) {
    mScaleStaticTarget = multi;
    mDelayTime = delayTime;
    mFollowDelay = delayTime;
}

void CameraMgr::Shake(float secs, float strength) {
    // The follow point is shaken, not the camera, so the shake reaches the view through
    // TrailingStep's smoothing and a long follow delay softens it.
    if (mCameraFollow) engine::DOShakePosition(*mCameraFollow, secs, strength, 10, 90, false, true);
}

} // namespace Tansy
