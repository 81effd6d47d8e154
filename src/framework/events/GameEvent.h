#pragma once

namespace Tansy {

// Base of every bus event. An event class holds public fields set by its constructor and no
// behaviour; listeners read the fields during the call and keep no reference to the event, so
// a sender may reuse one object and overwrite its fields before each broadcast.
class GameEvent {
public:
    virtual ~GameEvent() = default;
};

} // namespace Tansy
