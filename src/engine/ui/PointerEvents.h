#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// The pointer as the event system hands it to controls. Positions are screen pixels from the
// bottom-left corner, y up (as Input reports them).
struct PointerEventData {
    glm::vec2 position{0};
    glm::vec2 delta{0};           // moved since the last frame
    glm::vec2 pressPosition{0};   // where the current press began
    glm::vec2 scrollDelta{0};     // wheel steps this frame
    int clickCount = 0;           // 1 for a single click, 2 for a double click, ...
    double clickTime = 0;         // unscaled seconds of the last click
    bool eligibleForClick = false;// the press may still end in a click
    bool dragging = false;
    GameObject* pointerEnter = nullptr;  // object under the pointer that took the enter
    GameObject* pointerPress = nullptr;  // object that took the current press
    GameObject* rawPointerPress = nullptr; // object hit when the press began
    GameObject* pointerDrag = nullptr;   // object that takes the drag
};

// Controls receive pointer and keyboard events by deriving from these. The event system
// hands an event to the first object, from the one hit up through its parents, that has an
// active and enabled component taking it, and to every such component of that object.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
// A press released over the object that took it, unless a drag took the pointer over.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
// At the press, on the object that would take a drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};
// Return, Enter or a controller's "a" with the object selected.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

} // namespace engine
