/*
 * Turns pointer events into a movement direction. A touch places the base and the knob, a drag
 * moves the knob and perhaps the base, and both pass through OutputDir, which stores MoveDir and
 * raises OnMoving or OnSmallMoving; release zeroes MoveDir and raises OnMoveStop. Event positions
 * go through ToLocal first, so later arithmetic is in units from the lower-left corner.
 * SetJoyScale works out the limits that ClampBase relies on, and Start calls it once the children
 * have been looked up.
 */
#include "ui/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

// The child's rectangle, anchored at the parent's lower-left corner and centred on its
// position, so positions read as units from that corner.
engine::RectTransform* TakeChild(engine::Transform& parent, const char* name, engine::CanvasGroup*& group,
                                 bool logMissing) {
    engine::Transform* child = parent.Find(name);
    if (!child) {
        if (logMissing) engine::Log::Error(std::string("VirtualJoystick: no child \"") + name + "\"");
        return nullptr;
    }
    engine::RectTransform* rect = engine::RectOf(*child);
    if (!rect) rect = &child->gameObject().AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    // The caller's group is written only when the child exists; otherwise it stays null, which
    // SetJoyVisible checks for.
    group = child->gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = &child->gameObject().AddComponent<engine::CanvasGroup>();
    return rect;
}

} // namespace

// Silent, because Start searches again and reports what is still missing then.
void VirtualJoystick::InitSingleton() { FindParts(false); }

void VirtualJoystick::FindParts(bool logMissing) {
    // A part already found is skipped, so a second call retries just the missing ones.
    if (!_bgRectTrans) _bgRectTrans = TakeChild(transform(), "Bg", mBgGroup, logMissing);
    if (!_handleRectTrans) _handleRectTrans = TakeChild(transform(), "Handle", mHandleGroup, logMissing);
}

void VirtualJoystick::Start() {
    // A template may add the children after the component: look again, and say what is missing.
    FindParts(true);
    // Has to follow FindParts, since it sizes the parts that were found.
    SetJoyScale(_joyScale);
    SetJoyVisible(false);
}

// Sizes are diameters: at scale 1 the default radii 128 and 64 give a base 256 wide and a knob 128
// wide. The limits come from the rectangle's size at this moment, so a later resize needs another
// call.
void VirtualJoystick::SetJoyScale(float scale) {
    _joyScale = scale;
    if (_bgRectTrans) _bgRectTrans->SetSizeDelta(glm::vec2(2 * JoyMoveRadius()));
    if (_handleRectTrans) _handleRectTrans->SetSizeDelta(glm::vec2(2 * JoystickRadius()));
    // The radius loses its fraction before the integer halving: 128 gives 64, 126.72 gives 63.
    // With margin 64 an 800 by 600 rectangle lets the base centre range over x 64 to 736 and y 64
    // to 536.
    const int margin = _limitRangeOffset + static_cast<int>(JoyMoveRadius()) / 2;
    const float m = static_cast<float>(margin);
    const engine::RectTransform* own = engine::RectOf(transform());
    const glm::vec2 size = own ? own->rect().size() : glm::vec2(0);
    _minPos = {m, m};
    _maxPos = {size.x - m, size.y - m};
}

void VirtualJoystick::SetJoyVisible(bool isVisible) {
    const float alpha = isVisible ? _showAlpha : _hideAlpha;
    if (mBgGroup) mBgGroup->SetAlpha(alpha);
    if (mHandleGroup) mHandleGroup->SetAlpha(alpha);
}

glm::vec2 VirtualJoystick::BasePos() const { return _bgRectTrans ? _bgRectTrans->anchoredPosition() : glm::vec2(0); }

glm::vec2 VirtualJoystick::HandlePos() const {
    return _handleRectTrans ? _handleRectTrans->anchoredPosition() : glm::vec2(0);
}

void VirtualJoystick::SetBasePos(glm::vec2 p) {
    if (_bgRectTrans) _bgRectTrans->SetAnchoredPosition(p);
}

void VirtualJoystick::SetHandlePos(glm::vec2 p) {
    if (_handleRectTrans) _handleRectTrans->SetAnchoredPosition(p);
}

// On an 800 wide rectangle with a central pivot, min().x is -400, so a pivot-relative x of -100
// becomes 300. On false, the callers leave base and knob where they are.
bool VirtualJoystick::ToLocal(const engine::PointerEventData& event, glm::vec2& local) const {
    const engine::RectTransform* own = engine::RectOf(transform());
    if (!own || !own->ScreenPointToLocal(event.position, local)) return false;
    // From the pivot to the lower-left corner.
    local -= own->rect().min();
    return true;
}

glm::vec2 VirtualJoystick::ClampBase(glm::vec2 p) const {
    // A rectangle smaller than two margins keeps the base at its lower bound.
    return {std::max(_minPos.x, std::min(p.x, _maxPos.x)), std::max(_minPos.y, std::min(p.y, _maxPos.y))};
}

// Pulls a point back onto the travel circle along its own direction: base (100, 100), radius 128
// and point (100, 356) give (100, 228). Points inside the circle come back unchanged.
glm::vec2 VirtualJoystick::LimitToBase(glm::vec2 p) const {
    const glm::vec2 base = BasePos();
    const glm::vec2 offset = p - base;
    const float distance = glm::length(offset);
    if (distance <= JoyMoveRadius() || distance <= 0) return p;
    return base + offset / distance * JoyMoveRadius();
}

void VirtualJoystick::OutputDir(glm::vec2 point) {
    glm::vec2 v = point - BasePos();
    const float d = glm::length(v);
    if (_normalDis) {
        const float radius = JoyMoveRadius();
        // Length grows linearly up to the rim: an offset of (64, 0) with radius 128 gives (0.5,
        // 0), and anything past 128 gives length 1.
        const float reach = radius > 0 ? std::clamp(d / radius, -1.0f, 1.0f) : 0.0f;
        v = d <= 0.00001f ? glm::vec2(0) : v / d * reach;
    }
    MoveDir = v;
    // The raw distance in canvas units is compared, not the normalised length; exactly
    // _stopSetDirDistance still counts as a small move.
    if (d > _stopSetDirDistance) OnMoving.Invoke(v);
    else OnSmallMoving.Invoke(v);
}

void VirtualJoystick::OnPointerDown(engine::PointerEventData& event) {
    glm::vec2 p;
    if (!ToLocal(event, p)) return;
    // Near an edge the base stops at its limit and the knob starts off centre, so the touch itself
    // already reports a direction: with limit 64, a finger at x 10 gives an offset of -54, or
    // about -0.42 normalised.
    SetBasePos(ClampBase(p));
    SetHandlePos(LimitToBase(p));
    OutputDir(HandlePos());
    SetJoyVisible(true);
}

void VirtualJoystick::OnDrag(engine::PointerEventData& event) {
    _lastDagTime = engine::Time::time();
    glm::vec2 p;
    if (!ToLocal(event, p)) return;
    if (_isFollowHandle) {
        const glm::vec2 offset = p - BasePos();
        const float distance = glm::length(offset);
        // Drags the base along so that the finger sits on its rim. ClampBase may hold the base
        // back, which is why the knob is still limited below.
        if (distance > JoyMoveRadius()) SetBasePos(ClampBase(p - offset / distance * JoyMoveRadius()));
    }
    SetHandlePos(LimitToBase(p));
    // The finger's own point is used, not the limited knob, so with _normalDis off the vector can
    // be longer than the travel radius.
    OutputDir(p);
}

void VirtualJoystick::OnPointerUp(engine::PointerEventData& /*event*/) {
    // Zeroed before OnMoveStop is raised, so its listeners already read no movement.
    MoveDir = {0, 0};
    SetJoyVisible(false);
    OnMoveStop.Invoke();
}

// In follow mode, once no drag has come for longer than _resetCenterAfterSecs, the base moves
// under the knob and the next drag is measured from there. A negative delay turns this off.
// MoveDir is not touched here and keeps its last value until the next pointer event.
void VirtualJoystick::Update() {
    if (!_isFollowHandle || _resetCenterAfterSecs < 0) return;
    const float now = engine::Time::time();
    if (now - _lastDagTime <= _resetCenterAfterSecs) return;
    SetBasePos(HandlePos());
    _lastDagTime = now;
}
