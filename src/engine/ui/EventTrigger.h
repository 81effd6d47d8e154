#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {

// The pointer and submit events an EventTrigger can forward.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
};

// Forwards the events its object receives to the callbacks of its entries, one entry per
// event type or several; for pieces of interface that are not controls (a drag area, an icon).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISubmitHandler {
public:
    struct Entry {
        EventTriggerType eventID;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData& event) override { Send(EventTriggerType::PointerEnter, event); }
    void OnPointerExit(PointerEventData& event) override { Send(EventTriggerType::PointerExit, event); }
    void OnPointerDown(PointerEventData& event) override { Send(EventTriggerType::PointerDown, event); }
    void OnPointerUp(PointerEventData& event) override { Send(EventTriggerType::PointerUp, event); }
    void OnPointerClick(PointerEventData& event) override { Send(EventTriggerType::PointerClick, event); }
    void OnInitializePotentialDrag(PointerEventData& event) override {
        Send(EventTriggerType::InitializePotentialDrag, event);
    }
    void OnBeginDrag(PointerEventData& event) override { Send(EventTriggerType::BeginDrag, event); }
    void OnDrag(PointerEventData& event) override { Send(EventTriggerType::Drag, event); }
    void OnEndDrag(PointerEventData& event) override { Send(EventTriggerType::EndDrag, event); }
    void OnScroll(PointerEventData& event) override { Send(EventTriggerType::Scroll, event); }
    void OnSubmit() override {
        PointerEventData none;
        Send(EventTriggerType::Submit, none);
    }

private:
    // Walks the entries as they stood when the event came; an entry added by a callback waits
    // for the next event.
    void Send(EventTriggerType type, PointerEventData& event);
};

} // namespace engine
