/*
 * Turns the frame's pointer and key input into handler calls on interface objects. Process() lays
 * out the canvases, finds the hit object, then handles hover, press, movement, release, scroll and
 * submit in that order. Objects are remembered between steps by instance id and resolved again
 * before use, because any handler may deactivate or destroy them. The raw pointers in mPointer are
 * refreshed from those ids before events go out.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {
namespace {

GameObject* Resolve(std::uint64_t id) {
    Scene* scene = Scene::Current();
    if (!scene || id == 0) return nullptr;
    GameObject* o = scene->FindObject(id);
    // Objects being destroyed or inactive count as gone, so callers need only one null check.
    return o && !o->IsDestroying() && o->activeInHierarchy() ? o : nullptr;
}

std::uint64_t IdOf(const GameObject* o) { return o ? o->InstanceId() : 0; }

// Calls every active, enabled component of `object` that takes H. Components added by a
// handler are seen by the walk; the index is checked each time.
template <class H, class F>
bool ExecuteOn(GameObject* object, F&& call) {
    // Null is accepted so that results of Resolve() and FindHandler() can be passed straight in.
    if (!object) return false;
    bool any = false;
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        auto* handler = dynamic_cast<H*>(c);
        if (!handler || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        any = true;
        call(*handler);
        // A handler may switch off its own object; the remaining components then get nothing.
        if (!object->activeInHierarchy() || object->IsDestroying()) break;
    }
    return any;
}

template <class H>
bool Handles(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<H*>(c.get()) && !c->IsDestroying() && c->isActiveAndEnabled()) return true;
    return false;
}

// The first object from `start` up through its parents with a component taking H.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (Handles<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

} // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

void EventSystem::Reset() {
    mPointer = {};
    mSelected = mPress = mRawPress = mDrag = mLastClick = 0;
    mPressed = mPressOverUI = mHasLastPosition = false;
    mHovered.clear();
    mScratch.clear();
}

GameObject* EventSystem::RaycastTop(glm::vec2 screen) const {
    const auto& canvases = Canvas::AllInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (const Canvas::DrawItem* item = (*it)->Raycast(screen)) return &item->graphic->gameObject();
    return nullptr;
}

bool EventSystem::IsPointerOverUIObject(glm::vec2 screen) const { return RaycastTop(screen) != nullptr; }

bool EventSystem::IsPointerOverUIObject() const {
    // Holds for the whole press, even after the pointer has slid off the interface.
    if (mPressed && mPressOverUI) return true;
    return IsPointerOverUIObject(Input::pointerPosition());
}

GameObject* EventSystem::currentSelected() const { return Resolve(mSelected); }

void EventSystem::SetSelected(GameObject* object) {
    if (IdOf(object) == mSelected) return;
    if (GameObject* old = Resolve(mSelected)) ExecuteOn<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    // Changed between the two calls: OnDeselect() still sees the old selection, OnSelect() already
    // sees the new one.
    mSelected = IdOf(object);
    ExecuteOn<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ResolvePointerObjects() {
    mPointer.pointerPress = Resolve(mPress);
    mPointer.rawPointerPress = Resolve(mRawPress);
    mPointer.pointerDrag = Resolve(mDrag);
}

void EventSystem::Process() {
    if (!Scene::Current()) return;
    // Comes first because the raycasts below read the lists built here.
    for (Canvas* canvas : Canvas::AllInDrawOrder()) canvas->Rebuild();

    glm::vec2 position = Input::pointerPosition();
    // The first frame after a reset has no earlier position, so its delta is zero rather than a
    // jump.
    mPointer.delta = mHasLastPosition ? position - mLastPosition : glm::vec2(0);
    mPointer.position = position;
    mPointer.scrollDelta = Input::mouseScrollDelta();
    mLastPosition = position;
    mHasLastPosition = true;

    GameObject* hit = RaycastTop(position);
    UpdateHover(hit);
    if (Input::GetPointerDown()) Press(hit, Time::unscaledTimeAsDouble());
    if (mPressed) MoveWhilePressed(hit);
    // Checked after the press, so a press and release within one frame still make a click. A
    // pointer no longer held also ends the press when no release was reported.
    if (mPressed && (Input::GetPointerUp() || !Input::GetPointer())) {
        // A finger lifted leaves nothing under it: its hover ends with the touch.
        bool touch = Input::touchCount() > 0;
        // Cast again because the press and drag handlers may have hidden what was hit at the start
        // of the frame.
        Release(RaycastTop(position));
        if (touch) UpdateHover(nullptr);
    }
    if (mPointer.scrollDelta != glm::vec2(0)) {
        ResolvePointerObjects();
        GameObject* target = FindHandler<IScrollHandler>(hit);
        ExecuteOn<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(mPointer); });
    }
    if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter")) {
        if (GameObject* selected = Resolve(mSelected))
            ExecuteOn<ISubmitHandler>(selected, [](ISubmitHandler& h) { h.OnSubmit(); });
    }
}

void EventSystem::UpdateHover(GameObject* hit) {
    mScratch.clear();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) mScratch.push_back(t->gameObject().InstanceId());
    // Ids run from the hit object up to its root. Going from {A, panel} to {B, panel}, only A gets
    // an exit and only B an enter.
    if (mScratch == mHovered) return;
    ResolvePointerObjects();
    for (std::uint64_t id : mHovered)
        if (std::find(mScratch.begin(), mScratch.end(), id) == mScratch.end())
            ExecuteOn<IPointerExitHandler>(Resolve(id), [&](IPointerExitHandler& h) { h.OnPointerExit(mPointer); });
    // Set between the two loops, so exit handlers still see the object being left.
    mPointer.pointerEnter = hit;
    for (std::uint64_t id : mScratch)
        if (std::find(mHovered.begin(), mHovered.end(), id) == mHovered.end())
            ExecuteOn<IPointerEnterHandler>(Resolve(id), [&](IPointerEnterHandler& h) { h.OnPointerEnter(mPointer); });
    mHovered.swap(mScratch);
}

void EventSystem::Press(GameObject* hit, double now) {
    mPressed = true;
    mPressOverUI = hit != nullptr;
    mPointer.pressPosition = mPointer.position;
    mPointer.eligibleForClick = true;
    mPointer.dragging = false;
    mRawPress = IdOf(hit);

    GameObject* target = FindHandler<IPointerDownHandler>(hit);
    if (!target) target = FindHandler<IPointerClickHandler>(hit);
    // Time is measured from the previous press, and mLastClick requires that a click on this
    // object came before. Clicks on one button pressed at 1.00, 1.25 and 1.50 s count 1, 2 and 3;
    // a next press at 1.90 s starts again at 1.
    if (target && IdOf(target) == mLastClick && now - mPointer.clickTime < kDoubleClickSeconds) ++mPointer.clickCount;
    else mPointer.clickCount = 1;
    mPointer.clickTime = now;
    mPress = IdOf(target);
    mDrag = IdOf(FindHandler<IDragHandler>(hit));

    ResolvePointerObjects();
    ExecuteOn<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(mPointer); });
    // Resolved again because OnPointerDown() may have deactivated the drag object.
    ResolvePointerObjects();
    ExecuteOn<IInitializePotentialDragHandler>(mPointer.pointerDrag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(mPointer);
    });
    // Pressing where nothing takes selection passes null and so clears the current one.
    SetSelected(FindHandler<ISelectHandler>(hit));
}

void EventSystem::MoveWhilePressed(GameObject*) {
    ResolvePointerObjects();
    GameObject* drag = mPointer.pointerDrag;
    if (!drag) return;
    // Measured from where the press began, so slow movement adds up: an offset of (6, 8) is
    // exactly 10 pixels and starts the drag.
    if (!mPointer.dragging && glm::distance(mPointer.position, mPointer.pressPosition) >= kDragThresholdPixels) {
        mPointer.dragging = true;
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(mPointer); });
        // The drag takes the pointer from a press on something else: that press ends unclicked.
        if (GameObject* press = Resolve(mPress); press && press != drag) {
            ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(mPointer); });
            // With the id cleared, Release() finds no press and sends no second pointer-up.
            mPress = 0;
        }
        // Also rules out a click when the same object takes both press and drag. OnDrag() starts
        // on a later frame in which the pointer moves.
        mPointer.eligibleForClick = false;
        return;
    }
    if (mPointer.dragging && mPointer.delta != glm::vec2(0))
        ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(mPointer); });
}

void EventSystem::Release(GameObject* hit) {
    ResolvePointerObjects();
    GameObject* press = mPointer.pointerPress;
    ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(mPointer); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // mPress is resolved again because OnPointerUp() may have deactivated the object.
    if (press && clickTarget == press && mPointer.eligibleForClick && Resolve(mPress)) {
        mLastClick = IdOf(press);
        ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(mPointer); });
    }
    if (mPointer.dragging)
        if (GameObject* drag = Resolve(mDrag))
            ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(mPointer); });
    mPressed = mPressOverUI = false;
    // mLastClick stays, as do the click time and count in mPointer, since the next press needs
    // them to recognise a double click.
    mPress = mRawPress = mDrag = 0;
    mPointer.dragging = false;
    mPointer.eligibleForClick = false;
    mPointer.pointerPress = mPointer.rawPointerPress = mPointer.pointerDrag = nullptr;
}

} // namespace engine
