#pragma once

#include "engine/core/Component.h"
#include "framework/fsm/StateMachineCore.h"

namespace Tansy {

// The state machine as a component of a scene object (the ball is one).
template <NamedEnum TState>
class SXStateMachine : public engine::Component, public StateMachineCore<TState> {};

// The same machine as a plain object.
template <NamedEnum TState>
class SXPureStateMachine : public StateMachineCore<TState> {};

} // namespace Tansy
