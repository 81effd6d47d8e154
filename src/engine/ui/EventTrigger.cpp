/*
 * Runs matching callbacks in list order, rechecking the list's size each time because a callback
 * may shorten it.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::Send(EventTriggerType type, PointerEventData& event) {
    if (!isActiveAndEnabled()) return;
    const std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(event);
}

} // namespace engine
