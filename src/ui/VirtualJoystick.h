#pragma once

#include "framework/singleton/SXSingletonBehaviour.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec2.hpp>

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
}

// An on-screen stick on an interface rectangle with the children "Bg" (the base) and
// "Handle" (the knob). Touched, the base comes under the finger and the knob follows it
// within the travel radius; the direction from base to finger is reported while dragging.
// Positions are canvas units from the rectangle's lower-left corner.
class VirtualJoystick : public SXSingletonBehaviour<VirtualJoystick>,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    glm::vec2 MoveDir{0};
    // Normalise the output to length at most 1.
    bool _normalDis = true;
    // Extra margin of the base from the rectangle's edges, canvas units.
    int _limitRangeOffset = 0;
    // Knob offsets up to this distance count as small moves.
    float _stopSetDirDistance = 10;
    float _joyScale = 1;
    float _joyMoveRadius = 128;
    float _joystickRadius = 64;
    float _lastDagTime = 0;
    float _hideAlpha = 0;
    float _showAlpha = 0.2f;
    glm::vec2 _minPos{0};
    glm::vec2 _maxPos{0};
    // The interface camera; screen-space canvases convert pointer positions without it.
    engine::Camera* UICamera = nullptr;

    engine::UiEvent<glm::vec2> OnMoving;
    engine::UiEvent<glm::vec2> OnSmallMoving;
    engine::UiEvent<> OnMoveStop;

    float JoyMoveRadius() const { return _joyMoveRadius * _joyScale; }
    float JoystickRadius() const { return _joystickRadius * _joyScale; }
    bool IsFollowHandle() const { return _isFollowHandle; }
    void SetIsFollowHandle(bool follow) { _isFollowHandle = follow; }
    float ResetCenterAfterSecs() const { return _resetCenterAfterSecs; }
    void SetResetCenterAfterSecs(float secs) { _resetCenterAfterSecs = secs; }

    void SetJoyScale(float scale);
    void SetJoyVisible(bool isVisible);

    // Base and knob positions, canvas units from the lower-left corner.
    glm::vec2 BasePos() const;
    glm::vec2 HandlePos() const;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

protected:
    void InitSingleton() override;
    void Start() override;
    void Update() override;

private:
    void FindParts(bool logMissing);
    bool ToLocal(const engine::PointerEventData& event, glm::vec2& local) const;
    glm::vec2 ClampBase(glm::vec2 p) const;
    glm::vec2 LimitToBase(glm::vec2 p) const;
    void SetBasePos(glm::vec2 p);
    void SetHandlePos(glm::vec2 p);
    void OutputDir(glm::vec2 point);

    bool _isFollowHandle = false;
    float _resetCenterAfterSecs = -1;
    engine::RectTransform* _bgRectTrans = nullptr;
    engine::RectTransform* _handleRectTrans = nullptr;
    engine::CanvasGroup* mBgGroup = nullptr;
    engine::CanvasGroup* mHandleGroup = nullptr;
};
