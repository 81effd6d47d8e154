#pragma once

#include <cstdint>

namespace engine {

class Component;

// What a component is to the interface's per-frame walks (the canvas layout, the interaction
// test of CanvasGroup), worked out once with type tests and kept on the component
// (Component::cachedKind): GCC's dynamic_cast compares type names with strcmp, and the walks
// meet every component of every interface object every frame.
enum class InterfaceRole : std::uint8_t {
    Unknown = 0,  // not worked out yet
    Other,
    Rect,
    NestedCanvas,
    Group,
    Layout,
    Mask,
    Model,
    Graphic,
};

InterfaceRole InterfaceRoleOf(const Component& c);

} // namespace engine
