#pragma once

#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Routes the primary pointer and the submit keys to interface controls, once a frame, before
// the scene's Update. It lays out every canvas, finds the topmost raycast target under the
// pointer (the highest canvas first, later siblings first) and sends, through the handler
// interfaces of PointerEvents.h:
//  - enter / exit as the object under the pointer changes (to the objects left and entered,
//    parents included, not to those both share);
//  - down at a press, to the first object up from the hit that takes it (or else takes
//    clicks); up at the release, to that same object; click when the release is over the
//    object that took the press; a second click within kDoubleClickSeconds on the same object
//    counts 2, and so on;
//  - begin drag / drag / end drag once the pointer has moved kDragThresholdPixels from the
//    press, to the first object up from the hit that takes drags. A drag taken by another
//    object (a scroll area under a button) releases the press: the button gets up and no click.
//  - scroll (the wheel) under the pointer, and submit to the selected object.
// Objects deactivated or destroyed while an event is under way are left out of later ones.
class EventSystem {
public:
    static constexpr float kDragThresholdPixels = 10;
    static constexpr double kDoubleClickSeconds = 0.3;

    static EventSystem& Current();

    // One frame of routing: reads Input, sends events. The runtime calls it each frame.
    void Process();
    // Forgets the pointer's state (a new run, a test's SetUp).
    void Reset();

    // Whether a raycast target lies under the screen point, on any canvas.
    bool IsPointerOverUIObject(glm::vec2 screen) const;
    // Under the current pointer, or the current press began on one: a drag that starts on a
    // control never reaches the scene.
    bool IsPointerOverUIObject() const;
    // The topmost raycast target under a screen point, or null.
    GameObject* RaycastTop(glm::vec2 screen) const;

    GameObject* currentSelected() const;
    // Deselects the old object and selects the new one (null: none).
    void SetSelected(GameObject* object);
    // The pointer as the last event saw it; its object fields are valid during that event only.
    const PointerEventData& pointer() const { return mPointer; }

private:
    // Objects are kept by instance id: one may be destroyed between two frames.
    using ObjectId = std::uint64_t;
    void UpdateHover(GameObject* hit);
    void Press(GameObject* hit, double now);
    void Release(GameObject* hit);
    void MoveWhilePressed(GameObject* hit);
    void ResolvePointerObjects();

    PointerEventData mPointer;
    ObjectId mSelected = 0;
    ObjectId mPress = 0;
    ObjectId mRawPress = 0;
    ObjectId mDrag = 0;
    ObjectId mLastClick = 0;
    bool mPressed = false;
    bool mPressOverUI = false;
    glm::vec2 mLastPosition{0};
    bool mHasLastPosition = false;
    std::vector<ObjectId> mHovered;  // the object under the pointer and its parents, leaf first
    std::vector<ObjectId> mScratch;
};

} // namespace engine
